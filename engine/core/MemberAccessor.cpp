/*
 * Reads and writes one member of an object as a short run of floats or as a registry value. A
 * table holds, for each supported type, functions that turn it into floats and back, in memory or
 * through a Value. An accessor binds to one field or property when built and keeps a typed address
 * only for fields. ReadParts and WriteParts use that address when its type is the shape's own, and
 * otherwise go through the registry's get and set. Reads and writes need a live owner, and float
 * arrays with room for the shape's parts.
 */
#include "engine/core/MemberAccessor.h"

#include <cstring>

#include "engine/core/MathSerializers.h"
#include "engine/core/math/Mathf.h"

namespace engine {

namespace {

// Left undefined, so that an Entry for a type without a specialisation fails to compile.
template <class T>
struct Shape;

template <>
struct Shape<float> {
    static void Read(const float& v, float* out) { out[0] = v; }
    static float Make(const float* in) { return in[0]; }
    static Value ToValue(const float* in) { return Value(double(in[0])); }
    static void FromValue(const Value& v, float* out) { out[0] = v.asFloat(); }
};

template <>
struct Shape<double> {
    // Doubles pass through a float and keep only about seven significant digits.
    static void Read(const double& v, float* out) { out[0] = float(v); }
    static double Make(const float* in) { return double(in[0]); }
    static Value ToValue(const float* in) { return Value(double(in[0])); }
    static void FromValue(const Value& v, float* out) { out[0] = v.asFloat(); }
};

template <>
struct Shape<int> {
    // Floats hold whole numbers exactly only up to 2^24, so 16777217 comes back as 16777216.
    static void Read(const int& v, float* out) { out[0] = float(v); }
    static int Make(const float* in) { return Mathf::RoundToInt(in[0]); }
    // Goes through Make so that both write paths round alike: 2.7 is stored as 3 either way.
    static Value ToValue(const float* in) { return Value(int64_t(Make(in))); }
    static void FromValue(const Value& v, float* out) { out[0] = v.asFloat(); }
};

template <>
struct Shape<bool> {
    static void Read(const bool& v, float* out) { out[0] = v ? 1.0f : 0.0f; }
    // Exactly 0.5 is false, so a blend from false to true switches just after its midpoint.
    static bool Make(const float* in) { return in[0] > 0.5f; }
    static Value ToValue(const float* in) { return Value(Make(in)); }
    static void FromValue(const Value& v, float* out) { out[0] = v.asBool() ? 1.0f : 0.0f; }
};

// Vector, quaternion and colour types index their parts.
template <class T, int N>
struct IndexedShape {
    static void Read(const T& v, float* out) {
        for (int k = 0; k < N; ++k) out[k] = v[k];
    }
    static T Make(const float* in) {
        T v{};
        for (int k = 0; k < N; ++k) v[k] = in[k];
        // Parts mixed one by one seldom keep unit length: (0, 0, 0, 2) becomes (0, 0, 0, 1).
        // ToValue calls Make too, so values are normalised as well.
        if constexpr (std::is_same_v<T, Quaternion>) v = Quaternion::Normalize(v);
        return v;
    }
    static Value ToValue(const float* in) {
        SerializeContext plain;
        return Serializer<T>::ToValue(Make(in), plain);
    }
    static void FromValue(const Value& v, float* out) {
        SerializeContext plain;
        T t{};
        Serializer<T>::FromValue(v, t, plain);
        Read(t, out);
    }
};

template <>
struct Shape<Vector2> : IndexedShape<Vector2, 2> {};
template <>
struct Shape<Vector3> : IndexedShape<Vector3, 3> {};
template <>
struct Shape<Vector4> : IndexedShape<Vector4, 4> {};
template <>
struct Shape<Quaternion> : IndexedShape<Quaternion, 4> {};
template <>
struct Shape<Color> : IndexedShape<Color, 4> {};

// Lambdas without captures convert to the plain function pointers of ValueShape. Their casts are
// unchecked, so `member` must point to exactly a T; callers compare cppType first.
template <class T>
ValueShape Entry(const char* typeName, int parts, const char* partNames) {
    return {typeName,
            &typeid(T),
            parts,
            partNames,
            [](const void* member, float* out) { Shape<T>::Read(*static_cast<const T*>(member), out); },
            [](void* member, const float* in) { *static_cast<T*>(member) = Shape<T>::Make(in); },
            &Shape<T>::FromValue,
            &Shape<T>::ToValue};
}

// Find returns pointers into this array, which lasts for the whole program. The letters in
// partNames must follow the order in which the type indexes its parts.
const ValueShape kShapes[] = {
    Entry<float>("float", 1, ""),
    Entry<double>("double", 1, ""),
    Entry<int>("int", 1, ""),
    Entry<bool>("bool", 1, ""),
    Entry<Vector2>("Vector2", 2, "xy"),
    Entry<Vector3>("Vector3", 3, "xyz"),
    Entry<Vector4>("Vector4", 4, "xyzw"),
    Entry<Quaternion>("Quaternion", 4, "xyzw"),
    Entry<Color>("Color", 4, "rgba"),
};

}  // namespace

int ValueShape::PartOf(std::string_view name) const {
    // strchr also matches the closing zero, so without the second test a name of one zero
    // character would give 4 for "xyzw". With "rgba", "b" gives 2; scalars have no letters and
    // give -1.
    if (name.size() != 1 || name[0] == '\0') return -1;
    const char* at = std::strchr(partNames, name[0]);
    return at ? int(at - partNames) : -1;
}

const ValueShape* ValueShape::Find(std::string_view typeName) {
    for (const ValueShape& s : kShapes)
        if (typeName == s.typeName) return &s;
    return nullptr;
}

const ValueShape* ValueShape::Find(const std::type_info& cppType) {
    for (const ValueShape& s : kShapes)
        if (cppType == *s.cppType) return &s;
    return nullptr;
}

// The address is taken once and is good only while the owner lives. The FieldInfo is kept by
// pointer, so it must outlive the accessor. A field without an address or C++ type goes through
// the registry.
MemberAccessor::MemberAccessor(Object& owner, const FieldInfo& field) : life_(owner.life()), field_(&field) {
    if (field.address && field.cppType) {
        address_ = field.address(&owner);
        addressType_ = field.cppType;
    }
}

// Leaves the address null, so each access to a property runs its get or set.
MemberAccessor::MemberAccessor(Object& owner, const PropertyInfo& property)
    : life_(owner.life()), property_(&property) {}

Value MemberAccessor::GetValue(SerializeContext& context) const {
    // A default-built accessor has neither pointer, so test it with operator bool before any read
    // or write.
    return field_ ? field_->get(owner(), context) : property_->get(owner(), context);
}

void MemberAccessor::SetValue(const Value& value, SerializeContext& context) const {
    // A read-only property has an empty `set`, and calling an empty std::function throws
    // std::bad_function_call.
    if (field_)
        field_->set(owner(), value, context);
    else
        property_->set(owner(), value, context);
}

Value MemberAccessor::GetValue() const {
    SerializeContext context;
    return GetValue(context);
}

void MemberAccessor::SetValue(const Value& value) const {
    SerializeContext context;
    SetValue(value, context);
}

void MemberAccessor::ReadParts(const ValueShape& shape, float* out) const {
    if (address_ && *addressType_ == *shape.cppType)
        shape.read(address_, out);
    else
        shape.fromValue(GetValue(), out);
}

void MemberAccessor::WriteParts(const ValueShape& shape, const float* in) const {
    // The direct write does not run the field's `set`; only the value path below does.
    if (address_ && *addressType_ == *shape.cppType)
        shape.write(address_, in);
    else
        SetValue(shape.toValue(in));
}

}  // namespace engine
