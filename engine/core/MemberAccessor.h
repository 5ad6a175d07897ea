// One registered member (a field or a property) of one object, looked up once
// and then read and written as a value: what animation curves, tween channels
// and member references reach members through. A field whose C++ type is
// exactly the one asked for is reached through its address; anything else
// goes through the registry's values.
#pragma once

#include <memory>
#include <string_view>
#include <typeinfo>

#include "engine/core/Members.h"
#include "engine/core/Object.h"
#include "engine/core/Serializer.h"

namespace engine {

// A value type whose parts are floats (a scalar has one part): what an
// animation curve writes and a blend mixes. One entry per shape.
struct ValueShape {
    const char* typeName;  // as the registry names it
    const std::type_info* cppType;
    int parts;
    const char* partNames;  // "xyzw" or "rgba"; empty for scalars
    // Ints round to nearest, bools are true above 0.5, quaternions are
    // normalised on the way in.
    void (*read)(const void* member, float* parts);
    void (*write)(void* member, const float* parts);
    void (*fromValue)(const Value& value, float* parts);
    Value (*toValue)(const float* parts);

    // The part a one-letter name ("x", "a") stands for, or -1.
    int PartOf(std::string_view name) const;
    // Null for types that are not of this kind.
    static const ValueShape* Find(std::string_view typeName);
    static const ValueShape* Find(const std::type_info& cppType);
};

class MemberAccessor {
public:
    MemberAccessor() = default;
    MemberAccessor(Object& owner, const FieldInfo& field);
    MemberAccessor(Object& owner, const PropertyInfo& property);

    explicit operator bool() const { return field_ || property_; }
    const FieldInfo* field() const { return field_; }
    const PropertyInfo* property() const { return property_; }
    // Null once the owner has been destroyed; the reads and writes below
    // need a live owner.
    Object* owner() const { return life_ ? life_->object : nullptr; }

    Value GetValue() const;
    void SetValue(const Value& value) const;

    template <class V>
    V Get() const {
        if (const V* at = AddressOf<V>()) return *at;
        SerializeContext context;
        V out{};
        Serializer<V>::FromValue(GetValue(context), out, context);
        return out;
    }
    template <class V>
    void Set(const V& value) const {
        if (V* at = AddressOf<V>()) {
            *at = value;
            return;
        }
        SerializeContext context;
        SetValue(Serializer<V>::ToValue(value, context), context);
    }

    void ReadParts(const ValueShape& shape, float* out) const;
    void WriteParts(const ValueShape& shape, const float* in) const;

private:
    template <class V>
    V* AddressOf() const {
        return address_ && *addressType_ == typeid(V) ? static_cast<V*>(address_) : nullptr;
    }
    Value GetValue(SerializeContext& context) const;
    void SetValue(const Value& value, SerializeContext& context) const;

    std::shared_ptr<ObjectLife> life_;
    const FieldInfo* field_ = nullptr;
    const PropertyInfo* property_ = nullptr;
    void* address_ = nullptr;
    const std::type_info* addressType_ = nullptr;
};

}  // namespace engine
