// What the registry knows of a type's members: serialised fields, properties,
// methods callable by name, and the inspector metadata said about each.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Value.h"

namespace engine {

class SerializeContext;
class TypeInfo;
struct EnumInfo;

// Base of the game's own inspector attributes (conditional ranges and the
// like), kept on a member beside the engine's.
struct MemberAttribute {
    virtual ~MemberAttribute() = default;
};

struct InspectorButton {
    std::string method;
    std::string label;
    float height = 20;
};

struct MemberMeta {
    std::string header;
    std::string tooltip;
    std::optional<std::pair<float, float>> range;
    // A gap above the member, below its header; 0 for none.
    float space = 0;
    // The place in an add-component menu ("/" between segments); an empty
    // path keeps the type out of the menu, no path lists it under its name.
    std::optional<std::string> menuPath;
    std::optional<InspectorButton> button;
    bool hidden = false;
    // A non-public field that is saved and shown (public ones are without it).
    bool serialized = false;
    bool deprecated = false;
    std::string deprecationMessage;
    // Calls to a method with symbols are made only in builds that define one.
    std::vector<std::string> buildSymbols;
    uint32_t flags = 0;
    std::vector<std::shared_ptr<const MemberAttribute>> attributes;

    template <class A>
    const A* Attribute() const {
        for (const auto& a : attributes)
            if (auto* t = dynamic_cast<const A*>(a.get())) return t;
        return nullptr;
    }
};

// Accessors take the owner as `void*`: the Object* of an object type, or the
// address of a plain record.
// Type names are looked up when asked for, not at registration, so that a
// type may hold references to itself.
using TypeNameFn = std::string (*)();

// One argument of the events an event field raises.
struct EventArgument {
    const std::type_info* cppType = nullptr;
    TypeNameFn valueType = nullptr;
};

struct FieldInfo {
    std::string name;
    std::vector<std::string> formerNames;
    TypeNameFn valueType = nullptr;
    const std::type_info* cppType = nullptr;
    std::function<Value(const void* owner, SerializeContext&)> get;
    std::function<void(void* owner, const Value&, SerializeContext&)> set;
    std::function<void*(void* owner)> address;
    // Set for event fields: connects a listener that receives the event's
    // arguments as values, bound to `listenerOwner`'s life; returns a key.
    std::function<uint64_t(void* owner, std::function<void(const Value::Array&)>, const Object* listenerOwner)>
        addListener;
    std::function<void(void* owner, uint64_t key)> removeListener;
    // For event fields: the event's arguments, in order.
    std::vector<EventArgument> eventArguments;
    // Set for fields of a named enum: its members, for an inspector to offer.
    const EnumInfo& (*enumInfo)() = nullptr;
    // State the component writes while it runs and no author sets: saved
    // scenes and the inspector leave it out, code and scene dumps still see it.
    bool runtimeState = false;
    MemberMeta meta;

    bool Answers(std::string_view n) const;
    bool isEvent() const { return static_cast<bool>(addListener); }
    template <class T>
    T* AddressAs(void* owner) const {
        return cppType && *cppType == typeid(T) ? static_cast<T*>(address(owner)) : nullptr;
    }
};

struct PropertyInfo {
    std::string name;
    TypeNameFn valueType = nullptr;
    const std::type_info* cppType = nullptr;
    std::function<Value(const void* owner, SerializeContext&)> get;
    std::function<void(void* owner, const Value&, SerializeContext&)> set;  // empty when read-only
    MemberMeta meta;
};

// One float a type exposes beyond its registered members (a material float
// of a renderer), reached through code the type gives.
struct FloatAccess {
    std::function<float()> get;
    std::function<void(float)> set;
    explicit operator bool() const { return get && set; }
};

// Members whose names start with `prefix`, which the type's own code
// resolves for one object and a whole member name; an empty result means the
// object has no such member.
struct FloatMembers {
    std::string prefix;
    std::function<FloatAccess(Object& owner, std::string_view member)> resolve;
};

struct MethodInfo {
    std::string name;
    int arity = 0;                       // 0 or 1
    TypeNameFn parameterType = nullptr;  // for arity 1
    const std::type_info* parameterCppType = nullptr;
    // When the parameter is an object pointer.
    const TypeInfo& (*parameterObjectType)() = nullptr;
    // typeid(void) for methods without a result.
    const std::type_info* returnCppType = &typeid(void);
    TypeNameFn returnType = nullptr;
    // Returns the method's result as a value (null for none, or for results
    // that have no value form).
    std::function<Value(Object& self, const Value* argument, SerializeContext&)> call;
    MemberMeta meta;

    // Calls with no argument (arity 0) or the given one and returns the
    // result; a wrong argument throws ValueError.
    Value Invoke(Object& self, const Value* argument = nullptr) const;
};

}  // namespace engine
