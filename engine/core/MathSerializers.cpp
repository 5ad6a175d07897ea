/*
 * Converts math and layer types to and from the values of saved records. Fixed-size groups of
 * numbers pass through ReadFloats and WriteFloats, which treat a struct's components as
 * consecutive floats, and input of the wrong shape raises ValueError. Several readers accept more
 * than one form, while the writers here produce just one. Readers differ in what a missing member
 * means: Rect, Bounds and Gradient keep what the target already holds, but a curve is rebuilt from
 * scratch.
 */
#include "engine/core/MathSerializers.h"

namespace engine {

namespace detail {

// The length must match exactly and is tested before the first write, so a wrong count leaves
// `out` untouched. The caller must supply room for `n` consecutive floats.
void ReadFloats(const Value& v, float* out, size_t n) {
    const auto& a = v.asArray();
    if (a.size() != n)
        throw ValueError("expected " + std::to_string(n) + " numbers, found " + std::to_string(a.size()));
    for (size_t i = 0; i < n; ++i) out[i] = a[i].asFloat();
}

Value WriteFloats(const float* in, size_t n) {
    Value::Array a;
    for (size_t i = 0; i < n; ++i) a.push_back(Value(in[i]));
    return a;
}

}  // namespace detail

// Two forms are accepted: an object whose "q" holds the four quaternion components, taken as they
// are without normalising, or an array of three Euler angles.
Quaternion RotationFromValue(const Value& v) {
    if (v.kind() == Value::Kind::Members) {
        const Value* q = v.Find("q");
        if (!q) throw ValueError("a rotation object needs \"q\"");
        Quaternion out;
        detail::ReadFloats(*q, &out.x, 4);
        return out;
    }
    Vector3 e;
    detail::ReadFloats(v, &e.x, 3);
    return Quaternion::Euler(e);
}

void Serializer<Color>::FromValue(const Value& v, Color& out, SerializeContext&) {
    // Three components mean an opaque colour.
    const auto& a = v.asArray();
    if (a.size() == 3) {
        detail::ReadFloats(v, &out.r, 3);
        out.a = 1.0f;
        return;
    }
    // Any count other than 3 ends here, so an array of two fails with "expected 4 numbers, found
    // 2".
    detail::ReadFloats(v, &out.r, 4);
}

Value Serializer<Rect>::ToValue(const Rect& r, SerializeContext&) {
    Value out;
    out.Set("x", Value(r.x));
    out.Set("y", Value(r.y));
    out.Set("width", Value(r.width));
    out.Set("height", Value(r.height));
    return out;
}

void Serializer<Rect>::FromValue(const Value& v, Rect& out, SerializeContext&) {
    if (v.kind() == Value::Kind::Array) {
        float f[4];
        detail::ReadFloats(v, f, 4);
        out = Rect(f[0], f[1], f[2], f[3]);
        return;
    }
    // An absent key leaves its component as it was, so a record with only "width" changes nothing
    // else.
    auto get = [&](const char* k, float& dst) {
        if (const Value* e = v.Find(k)) dst = e->asFloat();
    };
    if (v.kind() != Value::Kind::Members) throw ValueError(std::string("expected a rect, found ") + v.kindName());
    get("x", out.x);
    get("y", out.y);
    get("width", out.width);
    get("height", out.height);
}

Value Serializer<Bounds>::ToValue(const Bounds& b, SerializeContext&) {
    Value out;
    out.Set("center", detail::WriteFloats(&b.center.x, 3));
    out.Set("extents", detail::WriteFloats(&b.extents.x, 3));
    return out;
}

void Serializer<Bounds>::FromValue(const Value& v, Bounds& out, SerializeContext&) {
    if (v.kind() != Value::Kind::Members) throw ValueError(std::string("expected bounds, found ") + v.kindName());
    if (const Value* c = v.Find("center")) detail::ReadFloats(*c, &out.center.x, 3);
    if (const Value* e = v.Find("extents")) detail::ReadFloats(*e, &out.extents.x, 3);
    // Read last, so "size" wins when "extents" is present too. Extents are half the size: [2, 4,
    // 6] gives (1, 2, 3).
    if (const Value* s = v.Find("size")) {
        Vector3 size;
        detail::ReadFloats(*s, &size.x, 3);
        out.extents = size * 0.5f;
    }
}

// A number is taken as the mask itself, an array as layer names resolved in the current world.
// Unlike GetMask, an unknown name throws, and `out` is assigned only after every name has
// resolved. With the engine's names, ["Default", "Water"] gives 1 | 16 = 17.
void Serializer<LayerMask>::FromValue(const Value& v, LayerMask& out, SerializeContext&) {
    if (v.isNumber()) {
        out.value = int32_t(v.asInt());
        return;
    }
    int32_t mask = 0;
    for (const Value& name : v.asArray()) {
        int layer = LayerMask::NameToLayer(name.asString());
        if (layer < 0) throw ValueError("unknown layer '" + name.asString() + "'");
        mask |= int32_t(1u << layer);
    }
    out.value = mask;
}

Value Serializer<AnimationCurve>::ToValue(const AnimationCurve& c, SerializeContext& ctx) {
    Value::Array keys;
    for (const Keyframe& k : c.keys()) {
        // The order time, value, in tangent, out tangent must match the one in which FromValue
        // passes the numbers to Keyframe.
        float f[4] = {k.time, k.value, k.inTangent, k.outTangent};
        keys.push_back(detail::WriteFloats(f, 4));
    }
    Value out;
    out.Set("keys", std::move(keys));
    out.Set("preWrapMode", Serializer<WrapMode>::ToValue(c.preWrapMode(), ctx));
    out.Set("postWrapMode", Serializer<WrapMode>::ToValue(c.postWrapMode(), ctx));
    return out;
}

void Serializer<AnimationCurve>::FromValue(const Value& v, AnimationCurve& out, SerializeContext& ctx) {
    if (v.kind() != Value::Kind::Members) throw ValueError(std::string("expected a curve, found ") + v.kindName());
    // Built apart from `out` and moved in at the end, so a key that fails to load leaves the old
    // curve in place. Members missing from the record take a new curve's defaults, not the values
    // `out` had.
    AnimationCurve curve;
    if (const Value* keys = v.Find("keys")) {
        for (const Value& k : keys->asArray()) {
            float f[4];
            detail::ReadFloats(k, f, 4);
            curve.AddKey(Keyframe(f[0], f[1], f[2], f[3]));
        }
    }
    WrapMode mode = WrapMode::Clamp;
    if (const Value* m = v.Find("preWrapMode")) {
        Serializer<WrapMode>::FromValue(*m, mode, ctx);
        curve.set_preWrapMode(mode);
    }
    if (const Value* m = v.Find("postWrapMode")) {
        Serializer<WrapMode>::FromValue(*m, mode, ctx);
        curve.set_postWrapMode(mode);
    }
    out = std::move(curve);
}

Value Serializer<Gradient>::ToValue(const Gradient& g, SerializeContext& ctx) {
    Value::Array colors, alphas;
    for (const auto& k : g.colorKeys()) {
        Value e;
        e.Set("color", detail::WriteFloats(&k.color.r, 4));
        e.Set("time", Value(k.time));
        colors.push_back(std::move(e));
    }
    for (const auto& k : g.alphaKeys()) {
        Value e;
        e.Set("alpha", Value(k.alpha));
        e.Set("time", Value(k.time));
        alphas.push_back(std::move(e));
    }
    Value out;
    out.Set("colorKeys", std::move(colors));
    out.Set("alphaKeys", std::move(alphas));
    out.Set("mode", Serializer<GradientMode>::ToValue(g.mode(), ctx));
    return out;
}

void Serializer<Gradient>::FromValue(const Value& v, Gradient& out, SerializeContext& ctx) {
    if (v.kind() != Value::Kind::Members) throw ValueError(std::string("expected a gradient, found ") + v.kindName());
    // Starts from the current keys because SetKeys replaces both lists together: a record with
    // only "alphaKeys" keeps the colours. A list that is present replaces the old one entirely,
    // even when it is empty.
    std::vector<GradientColorKey> colors = out.colorKeys();
    std::vector<GradientAlphaKey> alphas = out.alphaKeys();
    if (const Value* c = v.Find("colorKeys")) {
        colors.clear();
        for (const Value& e : c->asArray()) {
            GradientColorKey k;
            const Value* color = e.Find("color");
            if (!color) throw ValueError("a colour key needs \"color\"");
            // Goes through the Color reader, so a key's colour may have three numbers and then
            // gets alpha 1. The colour is required, whereas a missing time means 0.
            Serializer<Color>::FromValue(*color, k.color, ctx);
            k.time = e.Find("time") ? e.Find("time")->asFloat() : 0.0f;
            colors.push_back(k);
        }
    }
    if (const Value* a = v.Find("alphaKeys")) {
        alphas.clear();
        for (const Value& e : a->asArray()) {
            GradientAlphaKey k;
            k.alpha = e.Find("alpha") ? e.Find("alpha")->asFloat() : 1.0f;
            k.time = e.Find("time") ? e.Find("time")->asFloat() : 0.0f;
            alphas.push_back(k);
        }
    }
    out.SetKeys(colors, alphas);
    if (const Value* m = v.Find("mode")) {
        GradientMode mode = GradientMode::Blend;
        Serializer<GradientMode>::FromValue(*m, mode, ctx);
        out.set_mode(mode);
    }
}

}  // namespace engine
