// How the maths types are written in files: vectors, quaternions and colours
// as arrays, rotations as Euler degrees or {"q": [x, y, z, w]}, rects, bounds,
// curves and gradients as objects, layer masks as numbers.
#pragma once

#include "engine/core/Layers.h"
#include "engine/core/Serializer.h"
#include "engine/core/math/AnimationCurve.h"
#include "engine/core/math/Bounds.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Gradient.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Rect.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/core/math/Vector4.h"

namespace engine {

namespace detail {
// Reads N floats from an array value.
void ReadFloats(const Value& v, float* out, size_t n);
// Reads n floats starting at `in`, so a caller that passes the address of a type's first component
// relies on the components lying next to each other in declaration order.
Value WriteFloats(const float* in, size_t n);
}  // namespace detail

// Euler degrees [x, y, z] or a quaternion {"q": [x, y, z, w]}.
Quaternion RotationFromValue(const Value& v);

// Passes &v.x as an array of two, so x and y must stay adjacent floats with nothing between them.
// Vector3, Vector4 and Color depend on their layouts in the same way.
template <>
struct Serializer<Vector2> {
    // This spelling also stands in the shape table of MemberAccessor.cpp, where lookup by name is
    // an exact match, so keep the two alike.
    static std::string Name() { return "Vector2"; }
    static Value ToValue(const Vector2& v, SerializeContext&) { return detail::WriteFloats(&v.x, 2); }
    static void FromValue(const Value& v, Vector2& out, SerializeContext&) { detail::ReadFloats(v, &out.x, 2); }
};

template <>
struct Serializer<Vector3> {
    static std::string Name() { return "Vector3"; }
    // The vector (1, 2, 3) becomes the array [1, 2, 3]. The context is unnamed because plain
    // numbers need nothing from it.
    static Value ToValue(const Vector3& v, SerializeContext&) { return detail::WriteFloats(&v.x, 3); }
    static void FromValue(const Value& v, Vector3& out, SerializeContext&) { detail::ReadFloats(v, &out.x, 3); }
};

template <>
struct Serializer<Vector4> {
    static std::string Name() { return "Vector4"; }
    static Value ToValue(const Vector4& v, SerializeContext&) { return detail::WriteFloats(&v.x, 4); }
    static void FromValue(const Value& v, Vector4& out, SerializeContext&) { detail::ReadFloats(v, &out.x, 4); }
};

template <>
struct Serializer<Quaternion> {
    static std::string Name() { return "Quaternion"; }
    // Always writes the "q" form, so a rotation that was read from Euler degrees is not written
    // back as Euler degrees. The identity gives {"q": [0, 0, 0, 1]}.
    static Value ToValue(const Quaternion& q, SerializeContext&) {
        Value out;
        out.Set("q", detail::WriteFloats(&q.x, 4));
        return out;
    }
    static void FromValue(const Value& v, Quaternion& out, SerializeContext&) { out = RotationFromValue(v); }
};

template <>
struct Serializer<Color> {
    static std::string Name() { return "Color"; }
    static Value ToValue(const Color& c, SerializeContext&) { return detail::WriteFloats(&c.r, 4); }
    static void FromValue(const Value& v, Color& out, SerializeContext&);
};

// A full specialisation is an ordinary class, so functions only declared in it need exactly one
// definition in a source file. A definition placed in this header outside the class body would
// have to be inline.
template <>
struct Serializer<Rect> {
    static std::string Name() { return "Rect"; }
    static Value ToValue(const Rect& r, SerializeContext&);
    static void FromValue(const Value& v, Rect& out, SerializeContext&);
};

template <>
struct Serializer<Bounds> {
    static std::string Name() { return "Bounds"; }
    static Value ToValue(const Bounds& b, SerializeContext&);
    static void FromValue(const Value& v, Bounds& out, SerializeContext&);
};

template <>
struct Serializer<LayerMask> {
    static std::string Name() { return "LayerMask"; }
    // Layer names are not kept: a mask read from a list of names is written back as its number.
    static Value ToValue(const LayerMask& m, SerializeContext&) { return int64_t(m.value); }
    // A number, or a list of layer names.
    static void FromValue(const Value& v, LayerMask& out, SerializeContext&);
};

template <>
struct Serializer<AnimationCurve> {
    static std::string Name() { return "AnimationCurve"; }
    static Value ToValue(const AnimationCurve& c, SerializeContext&);
    static void FromValue(const Value& v, AnimationCurve& out, SerializeContext&);
};

template <>
struct Serializer<Gradient> {
    static std::string Name() { return "Gradient"; }
    static Value ToValue(const Gradient& g, SerializeContext&);
    static void FromValue(const Value& v, Gradient& out, SerializeContext&);
};

}  // namespace engine

// Stands outside the namespace, hence the qualified names. The numbers come from the enum itself,
// so reordering WrapMode leaves the table right, but a new enumerator has no name here until it is
// added.
ENGINE_ENUM(engine::WrapMode, {"Once", int64_t(engine::WrapMode::Once)}, {"Loop", int64_t(engine::WrapMode::Loop)},
            {"PingPong", int64_t(engine::WrapMode::PingPong)}, {"Clamp", int64_t(engine::WrapMode::Clamp)},
            {"ClampForever", int64_t(engine::WrapMode::ClampForever)}, {"Default", int64_t(engine::WrapMode::Default)})
ENGINE_ENUM(engine::GradientMode, {"Blend", int64_t(engine::GradientMode::Blend)},
            {"Fixed", int64_t(engine::GradientMode::Fixed)})
