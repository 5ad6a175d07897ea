// Range mappings that scene authors configure: a value normalised from an
// input range (optionally clamped, optionally shaped by a curve) and mapped to
// an output range. The ranges are not ordered: From [10, 2] maps 10 to 0 and
// 2 to 1. An empty input range normalises every value to 0.
#pragma once

#include <array>

#include "engine/core/MathSerializers.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/Common.h"

namespace game {

template <class T>
class MappingBase {
public:
    virtual ~MappingBase() = default;

    std::array<T, 2> From{};
    std::array<T, 2> To{};
    bool Clamp = true;
    bool UseCurve = false;
    AnimationCurve Curve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

    T Map(T value) const {
        float n = Normalize(Clamp, value);
        if (UseCurve) n = Curve.Evaluate(n);
        return Interpolate(n);
    }
    virtual float Normalize(bool clamp, T value) const = 0;
    virtual T Interpolate(float factor) const = 0;

    T ToMin() const { return To[0]; }
    T ToMax() const { return To[1]; }
};

class Mapping : public MappingBase<float> {
public:
    Mapping() : Mapping(0.0f, 1.0f, 0.0f, 1.0f) {}
    Mapping(Vector2 from, Vector2 to) : Mapping(from.x, from.y, to.x, to.y) {}
    Mapping(float fromMin, float fromMax, float toMin, float toMax) {
        From = {fromMin, fromMax};
        To = {toMin, toMax};
    }

    using MappingBase::Map;

    float Normalize(bool clamp, float value) const override { return Normalize(clamp, value, From[0], From[1]); }
    // Not clamped.
    float Interpolate(float t) const override { return To[0] + (To[1] - To[0]) * t; }

    // 0 for an empty range.
    static float Normalize(bool clamp, float value, float min, float max);
    static float Normalize(bool clamp, float value, Vector2 range) { return Normalize(clamp, value, range.x, range.y); }
    static float Map(bool clamp, float value, float fromMin, float fromMax, float toMin, float toMax);
    static float Map(bool clamp, float value, Vector2 from, Vector2 to) {
        return Lerp(to, Normalize(clamp, value, from));
    }
    // Not clamped.
    static float Lerp(Vector2 range, float t) { return range.x + (range.y - range.x) * t; }
    static float Lerp(bool clamp, Vector2 range, float t) { return Lerp(range, clamp ? Mathf::Clamp01(t) : t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    static float ClampValue(float value, float min, float max) { return Mathf::Clamp(value, min, max); }
};

// The output range is cut into To[1] - To[0] + 1 equal bins, and a factor of
// exactly 1 still gives To[1].
class MappingInt : public MappingBase<int> {
public:
    MappingInt() : MappingInt(0, 1, 0, 1) {}
    MappingInt(int fromMin, int fromMax, int toMin, int toMax) {
        From = {fromMin, fromMax};
        To = {toMin, toMax};
    }

    float Normalize(bool clamp, int value) const override { return Normalize(value, From[0], From[1], clamp); }
    int Interpolate(float t) const override { return Interpolate(To[0], To[1], t); }

    // 0 for an empty range.
    static float Normalize(int value, int min, int max, bool clamp);
    // max when t is exactly 1, else min + (max - min + 1) t truncated toward
    // zero (saturating; a NaN factor gives 0).
    static int Interpolate(int min, int max, float t);
};

}  // namespace game

ENGINE_DECLARE_RECORD(game::Mapping)
ENGINE_DECLARE_RECORD(game::MappingInt)
