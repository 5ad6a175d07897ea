// A colour over t in [0, 1], from colour keys and separate alpha keys. Blend
// interpolates linearly between neighbouring keys; Fixed gives each key's
// value to the stretch before it (from the previous key, exclusive, up to the
// key). Outside the keys the end keys' values hold. The default gradient is
// opaque white.
#pragma once

#include <vector>

#include "engine/core/math/Color.h"

namespace engine {

struct GradientColorKey {
    Color color;
    float time = 0.0f;

    constexpr GradientColorKey() = default;
    constexpr GradientColorKey(const Color& color, float time) : color(color), time(time) {}
};

struct GradientAlphaKey {
    float alpha = 0.0f;
    float time = 0.0f;

    constexpr GradientAlphaKey() = default;
    constexpr GradientAlphaKey(float alpha, float time) : alpha(alpha), time(time) {}
};

enum class GradientMode { Blend, Fixed };

class Gradient {
public:
    Gradient() = default;

    // Kept sorted by time (stably).
    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    void set_colorKeys(std::vector<GradientColorKey> keys);
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
    void set_alphaKeys(std::vector<GradientAlphaKey> keys);
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

    GradientMode mode() const { return mode_; }
    void set_mode(GradientMode value) { mode_ = value; }

    // With no colour keys the colour is white; with no alpha keys alpha is 1.
    Color Evaluate(float time) const;

private:
    std::vector<GradientColorKey> colorKeys_{{Color::white(), 0.0f}, {Color::white(), 1.0f}};
    std::vector<GradientAlphaKey> alphaKeys_{{1.0f, 0.0f}, {1.0f, 1.0f}};
    GradientMode mode_ = GradientMode::Blend;
};

}  // namespace engine
