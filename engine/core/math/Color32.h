// An RGBA colour in 8 bits a component, as textures and vertex colours store
// it. Converts implicitly to and from Color: components are clamped to
// [0, 1] and rounded (half to even) to the nearest 1/255.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <stdexcept>

#include "engine/core/math/Color.h"
#include "engine/core/math/Mathf.h"

namespace engine {

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) : r(r), g(g), b(b), a(a) {}
    Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}
    constexpr operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

    constexpr std::uint8_t& operator[](int index) {
        if (index == 0) return r;
        if (index == 1) return g;
        if (index == 2) return b;
        if (index == 3) return a;
        throw std::out_of_range("Invalid Color32 index!");
    }
    constexpr std::uint8_t operator[](int index) const { return const_cast<Color32&>(*this)[index]; }

    // Each component truncated towards zero, as the engine does, and kept in
    // [0, 255] when LerpUnclamped extrapolates.
    static constexpr Color32 Lerp(const Color32& x, const Color32& y, float t) {
        return LerpUnclamped(x, y, Mathf::Clamp01(t));
    }
    static constexpr Color32 LerpUnclamped(const Color32& x, const Color32& y, float t) {
        return {Mix(x.r, y.r, t), Mix(x.g, y.g, t), Mix(x.b, y.b, t), Mix(x.a, y.a, t)};
    }

    friend constexpr bool operator==(const Color32&, const Color32&) = default;

private:
    static std::uint8_t ToByte(float v) { return std::uint8_t(Mathf::Round(Mathf::Clamp01(v) * 255.0f)); }
    static constexpr std::uint8_t Mix(std::uint8_t x, std::uint8_t y, float t) {
        return std::uint8_t(Mathf::Clamp(int(float(x) + float(y - x) * t), 0, 255));
    }
};

// RGBA(r, g, b, a) with integer components.
std::ostream& operator<<(std::ostream& os, const Color32& c);

}  // namespace engine
