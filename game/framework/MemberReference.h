// A link that scene authors make without code: a target object and the name
// of one of its registered members (a field, a property or a method), bound
// through the registry when first used and again whenever it is marked
// dirty. MemberReference<T> reads, writes or invokes the member as a T.
//
// `target` and `memberName` are what a scene file sets; a reference read
// from a file (or made in code) is dirty, so it binds on its first use. A
// name the target's type does not know logs one warning and the reference
// stays unbound (reads give T's default, writes do nothing) until it is
// marked dirty again. Member names are looked up as the registry does, so a
// field also answers to its former names.
#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/MemberAccessor.h"
#include "engine/core/Serializer.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/Value.h"
#include "game/framework/Common.h"
#include "game/framework/Exceptions.h"

namespace game {

// One registered member: a field, a property or a method, or none.
class Member {
public:
    Member() = default;
    Member(const FieldInfo* field) : field_(field) {}
    Member(const PropertyInfo* property) : property_(property) {}
    Member(const MethodInfo* method) : method_(method) {}

    const FieldInfo* field() const { return field_; }
    const PropertyInfo* property() const { return property_; }
    const MethodInfo* method() const { return method_; }
    explicit operator bool() const { return field_ || property_ || method_; }
    // Empty for none.
    const std::string& name() const;

    friend bool operator==(const Member&, const Member&) = default;

private:
    const FieldInfo* field_ = nullptr;
    const PropertyInfo* property_ = nullptr;
    const MethodInfo* method_ = nullptr;
};

// The type a member yields when read or takes when written; void for none.
struct MemberType {
    const std::type_info* cppType = &typeid(void);
    bool isEvent = false;

    bool isVoid() const { return *cppType == typeid(void); }
};

// A bound member and the object it belongs to.
struct Field {
    Member member;
    Ref<Object> target;

    const std::string& name() const { return member.name(); }
};

// The event a subscription holds: an event field of a live object.
struct EventTarget {
    Ref<Object> owner;
    const FieldInfo* field = nullptr;

    explicit operator bool() const { return field && owner; }
    // The event as an E (an engine::Event<...>), or null when it is of another
    // type or its owner is gone.
    template <class E>
    E* As() const {
        Object* o = owner.get();
        return o && field ? field->AddressAs<E>(o) : nullptr;
    }
};

template <class T = void>
class MemberReference;

// The untyped base: the binding itself.
template <>
class MemberReference<void> {
public:
    static constexpr const char* kTypeName = "MemberReference";
    enum Kind { kNone = 0, kField = 1, kProperty = 2, kMethod = 3 };

    MemberReference() = default;
    MemberReference(Object* target, std::string memberName) : target(target), memberName(std::move(memberName)) {}
    virtual ~MemberReference() = default;

    Ref<Object> target;
    std::string memberName;

    Object* Target() const { return target.get(); }
    int MemberKind() const { return memberKind_; }
    bool dirty() const { return dirty_; }
    virtual const Field& GetField() const { return field_; }

    virtual void Bind(const Member& member, Object* boundTarget);
    // Clears the dirty mark, then binds the first member of that name; logs
    // a warning when there is none.
    virtual void BindByName(Object* boundTarget, std::string_view name);
    void RebindIfDirty() {
        if (dirty_) BindByName(target.get(), memberName);
    }
    void Rebind() { BindByName(target.get(), memberName); }

    void OnBeforeSerialize() {}
    // Values read from a file bind on their first use.
    void OnAfterDeserialize() { dirty_ = true; }

    static int KindOf(const Member& member);
    // The members of the target's registered type with that name (fields,
    // then properties, then methods); every member when the name is empty.
    static std::vector<Member> FindMembers(const Object* target, std::string_view name = {});
    // What a read yields: a field's type, a property's, a method's result.
    static MemberType GetValueType(int kind, const Member& member);
    static MemberType GetValueType(const Member& member) { return GetValueType(KindOf(member), member); }
    MemberType GetValueType() const { return GetValueType(memberKind_, field_.member); }
    // What a write takes: a field's type, a writable property's, the
    // parameter of a method that has one.
    static MemberType GetSetType(int kind, const Member& member);
    static MemberType GetSetType(const Member& member) { return GetSetType(KindOf(member), member); }
    MemberType GetSetType() const { return GetSetType(memberKind_, field_.member); }

    virtual std::string ToString() const;

protected:
    Field field_;
    // Set for fields and properties.
    MemberAccessor access_;
    int memberKind_ = kNone;
    bool dirty_ = true;
};

// Reads, writes and invokes the bound member as a T. T = engine::Value takes
// members of any type; T = EventTarget takes event fields.
template <class T>
class MemberReference : public MemberReference<void> {
public:
    enum Capability { kInvoke = 1, kGet = 2, kSet = 4 };

    using MemberReference<void>::MemberReference;

    int capabilities() const { return capabilities_; }
    bool CanGet() const { return (capabilities_ & kGet) != 0; }
    bool CanSet() const { return (capabilities_ & kSet) != 0; }
    bool CanInvoke() const { return (capabilities_ & kInvoke) != 0; }

    // False for void; otherwise whether the member's type is T.
    virtual bool AcceptsType(const MemberType& type) const {
        if constexpr (std::is_same_v<T, EventTarget>)
            return type.isEvent;
        else if constexpr (std::is_same_v<T, engine::Value>)
            return !type.isVoid();
        else
            return !type.isVoid() && *type.cppType == typeid(T);
    }

    void Bind(const Member& member, Object* boundTarget) override {
        MemberReference<void>::Bind(member, boundTarget);
        capabilities_ = GetCapabilities(member, memberKind_);
    }

    int GetCapabilities(const Member& member, int kind) const;

    // The member's kind and what this reference could do with it.
    static std::pair<int, int> Inspect(const Member& member) {
        MemberReference probe;
        int kind = KindOf(member);
        return {kind, probe.GetCapabilities(member, kind)};
    }

    // T's default when the member cannot be read, its target is gone or it
    // yields nothing; a value that is no T throws InvalidCastError.
    virtual T GetValue();
    // Sets the field or property, or calls the one-parameter method.
    void SetValue(const T& value);
    // Calls the parameterless method and returns its result (null for none,
    // or when the member is not such a method).
    engine::Value Invoke();

protected:
    int capabilities_ = 0;

private:
    static T Cast(const engine::Value& value);
};

class FloatMemberReference : public MemberReference<float> {
public:
    static constexpr const char* kTypeName = "FloatMemberReference";
    using MemberReference<float>::MemberReference;
};

class ObjectMemberReference : public MemberReference<engine::Value> {
public:
    static constexpr const char* kTypeName = "ObjectMemberReference";
    using MemberReference<engine::Value>::MemberReference;
};

template <class T>
int MemberReference<T>::GetCapabilities(const Member& member, int kind) const {
    switch (kind) {
        case kField:
            return AcceptsType(GetValueType(kind, member)) ? kGet | kSet : 0;
        case kProperty:
            if (!AcceptsType(GetValueType(kind, member))) return 0;
            return kGet | (member.property()->set ? kSet : 0);
        case kMethod:
            if (member.method()->arity == 1) return AcceptsType(GetSetType(kind, member)) ? kSet : 0;
            if (member.method()->arity == 0) return AcceptsType(GetValueType(kind, member)) ? kInvoke | kGet : kInvoke;
            return 0;
        default:
            return 0;
    }
}

template <class T>
T MemberReference<T>::GetValue() {
    RebindIfDirty();
    Object* o = field_.target.get();
    if (!CanGet() || !o) return T{};
    if constexpr (std::is_same_v<T, EventTarget>) {
        return EventTarget{field_.target, field_.member.field()};
    } else {
        engine::Value v;
        if (access_) {
            v = access_.GetValue();
        } else {
            SerializeContext plain;
            v = field_.member.method()->call(*o, nullptr, plain);
        }
        if (v.isNull()) return T{};
        return Cast(v);
    }
}

template <class T>
void MemberReference<T>::SetValue(const T& value) {
    static_assert(!std::is_same_v<T, EventTarget>, "events are not written through a reference");
    RebindIfDirty();
    Object* o = field_.target.get();
    if (!CanSet() || !o) return;
    SerializeContext plain;
    engine::Value v;
    if constexpr (std::is_same_v<T, engine::Value>)
        v = value;
    else
        v = Serializer<T>::ToValue(value, plain);
    if (access_)
        access_.SetValue(v);
    else
        field_.member.method()->call(*o, &v, plain);
}

template <class T>
engine::Value MemberReference<T>::Invoke() {
    RebindIfDirty();
    Object* o = field_.target.get();
    if (!CanInvoke() || !o) return {};
    SerializeContext plain;
    return field_.member.method()->call(*o, nullptr, plain);
}

template <class T>
T MemberReference<T>::Cast(const engine::Value& value) {
    if constexpr (std::is_same_v<T, engine::Value>) {
        return value;
    } else {
        SerializeContext plain;
        T out{};
        try {
            Serializer<T>::FromValue(value, out, plain);
        } catch (const engine::ValueError& e) {
            throw InvalidCastError(std::string("a member reference read a value that is not a ") +
                                   Serializer<T>::Name() + ": " + e.what());
        }
        return out;
    }
}

}  // namespace game

// Written as {"target": reference, "memberName": name}; reading marks the
// reference dirty, so it binds anew on its first use.
namespace engine {

template <class T>
requires std::derived_from<T, game::MemberReference<>>
struct Serializer<T> {
    static std::string Name() { return T::kTypeName; }
    static Value ToValue(const T& reference, SerializeContext& c) {
        Value v;
        v.Set("target", reference.target ? c.Reference(reference.target.get()) : Value());
        v.Set("memberName", reference.memberName);
        return v;
    }
    static void FromValue(const Value& v, T& out, SerializeContext& c) {
        if (v.kind() != Value::Kind::Members)
            throw ValueError(std::string("expected an object, found ") + v.kindName());
        if (const Value* t = v.Find("target"))
            out.target = Ref(t->isNull() ? nullptr : c.Resolve(*t, Object::StaticType()));
        if (const Value* n = v.Find("memberName")) out.memberName = n->isNull() ? std::string() : n->asString();
        out.OnAfterDeserialize();
    }
};

}  // namespace engine
