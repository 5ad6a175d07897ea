// Reads and writes a named public member (a registered field or property) of
// an object's run-time type. The lookup in the type registry happens once, when
// the accessor is made; every call after that goes straight to the member (a
// field of exactly the value type is written through its address).
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/MathSerializers.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Serializer.h"
#include "engine/core/TypeInfo.h"

namespace game {

using namespace engine;

template <class V>
using MemberSetter = std::function<void(const V&)>;
template <class V>
using MemberGetter = std::function<V()>;

// Raised by an accessor whose object has been destroyed since it was made.
struct MissingTargetError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

namespace member_access {
const FieldInfo* FindField(const Object& target, std::string_view name);
const PropertyInfo* FindProperty(const Object& target, std::string_view name);
void ReportMissing(const Object& target, std::string_view name, std::string_view what);
[[noreturn]] void ThrowDestroyed(std::string_view name);
}  // namespace member_access

// A setter for the named member, or an empty function (with a warning that
// names the member and the type) when the type has no writable member of
// that name.
template <class V>
MemberSetter<V> GetMemberSetter(Object* target, const std::string& name) {
    if (!IsAlive(target)) return {};
    Ref<Object> life(target);
    if (const PropertyInfo* p = member_access::FindProperty(*target, name); p && p->set) {
        return [life, p, name](const V& value) {
            Object* o = life.get();
            if (!o) member_access::ThrowDestroyed(name);
            SerializeContext context;
            p->set(o, Serializer<V>::ToValue(value, context), context);
        };
    }
    if (const FieldInfo* f = member_access::FindField(*target, name)) {
        if (V* address = f->AddressAs<V>(target)) {
            return [life, address, name](const V& value) {
                if (!life) member_access::ThrowDestroyed(name);
                *address = value;
            };
        }
        return [life, f, name](const V& value) {
            Object* o = life.get();
            if (!o) member_access::ThrowDestroyed(name);
            SerializeContext context;
            f->set(o, Serializer<V>::ToValue(value, context), context);
        };
    }
    member_access::ReportMissing(*target, name, "writable");
    return {};
}

// A getter for the named member; a type without one is a broken contract and
// raises std::invalid_argument.
template <class V>
MemberGetter<V> GetMemberGetter(Object* target, const std::string& name) {
    if (!IsAlive(target)) member_access::ThrowDestroyed(name);
    Ref<Object> life(target);
    if (const PropertyInfo* p = member_access::FindProperty(*target, name); p && p->get) {
        return [life, p, name]() {
            Object* o = life.get();
            if (!o) member_access::ThrowDestroyed(name);
            SerializeContext context;
            V value{};
            Serializer<V>::FromValue(p->get(o, context), value, context);
            return value;
        };
    }
    if (const FieldInfo* f = member_access::FindField(*target, name)) {
        if (const V* address = f->AddressAs<V>(target)) {
            return [life, address, name]() {
                if (!life) member_access::ThrowDestroyed(name);
                return *address;
            };
        }
        return [life, f, name]() {
            Object* o = life.get();
            if (!o) member_access::ThrowDestroyed(name);
            SerializeContext context;
            V value{};
            Serializer<V>::FromValue(f->get(o, context), value, context);
            return value;
        };
    }
    member_access::ReportMissing(*target, name, "readable");
    throw std::invalid_argument("no readable member '" + name + "' on " + target->GetType().name());
}

}  // namespace game
