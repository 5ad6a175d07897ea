// Generic helpers over components, hierarchies and sequences, and accessors
// bound once to a named property of an object through the registry.
//
// The marker that CopyMembers honours is the registry's deprecated flag: a
// property registered with .Deprecated() is never copied.
#pragma once

#include <concepts>
#include <exception>
#include <functional>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Serializer.h"
#include "game/framework/Common.h"
#include "game/framework/Exceptions.h"

namespace game {

class ComponentUtil {
public:
    ComponentUtil() = delete;

    // Copies the registered fields, then the writable properties, that the
    // target's own type declares (inherited members excluded) from source to
    // target. Null when the source is neither of the target's type nor of a
    // subclass of it. A property that fails to copy is logged as a warning
    // and the copy goes on.
    template <class T>
    static T* CopyMembers(T* target, const T* source) {
        return static_cast<T*>(CopyObjectMembers(target, source));
    }

    // The T of the nearest strict ancestor that has one; the object itself is
    // not searched.
    template <class T>
    static T* FindInParents(const Transform* transform) {
        if (!IsAlive(transform)) throw NullReferenceError("FindInParents needs a transform");
        for (const Transform* t = transform->parent(); t; t = t->parent())
            if (T* found = t->gameObject()->template GetComponent<T>()) return found;
        return nullptr;
    }
    template <class T>
    static T* FindInParents(const Component* component) {
        if (!IsAlive(component)) throw NullReferenceError("FindInParents needs a component");
        return FindInParents<T>(component->transform());
    }
    template <class T>
    static T* FindInParents(const GameObject* gameObject) {
        if (!IsAlive(gameObject)) throw NullReferenceError("FindInParents needs a game object");
        return FindInParents<T>(gameObject->transform());
    }

    // Throws std::out_of_range for an empty sequence.
    template <class Sequence>
    static auto FirstElement(const Sequence& sequence) {
        auto it = std::begin(sequence);
        if (it == std::end(sequence)) throw std::out_of_range("the sequence has no first element");
        return *it;
    }

    // Throws std::out_of_range for an empty list, nesting the list's own failure.
    template <class List>
    static auto LastElement(const List& list) {
        try {
            return list.at(list.size() - 1);
        } catch (const std::out_of_range&) {
            std::throw_with_nested(std::out_of_range("the list has no last element"));
        }
    }

    // The elements' texts with the separator between them; a null element
    // throws NullReferenceError.
    template <class Sequence>
    static std::string JoinToString(const Sequence& sequence, std::string_view separator) {
        std::string out;
        bool first = true;
        for (const auto& element : sequence) {
            if (!first) out += separator;
            first = false;
            out += TextOf(element);
        }
        return out;
    }

    // A getter bound to the object's registered property of that name: logs
    // and returns an empty function when there is none; throws
    // InvalidCastError when the property is not a V.
    template <class V>
    static std::function<V()> GetMemberValue(Object* object, std::string_view propertyName) {
        const PropertyInfo* p = FindTypedProperty(object, propertyName, typeid(V));
        if (!p) return {};
        return [p, target = Ref<Object>(object)]() -> V {
            Object* o = RequireAlive(target);
            SerializeContext plain;
            V value{};
            Serializer<V>::FromValue(p->get(o, plain), value, plain);
            return value;
        };
    }

    // The same, bound to the property's setter; a read-only property throws
    // InvalidCastError.
    template <class V>
    static std::function<void(V)> GetMemberValueShared(Object* object, std::string_view propertyName) {
        const PropertyInfo* p = FindTypedProperty(object, propertyName, typeid(V));
        if (!p) return {};
        if (!p->set) throw InvalidCastError("property " + p->name + " has no setter");
        return [p, target = Ref<Object>(object)](V value) {
            Object* o = RequireAlive(target);
            SerializeContext plain;
            p->set(o, Serializer<V>::ToValue(value, plain), plain);
        };
    }

private:
    static Object* CopyObjectMembers(Object* target, const Object* source);
    static const PropertyInfo* FindTypedProperty(Object* object, std::string_view name, const std::type_info& type);
    static Object* RequireAlive(const Ref<Object>& target);

    template <class E>
    static std::string TextOf(const E& element) {
        if constexpr (std::is_pointer_v<E>) {
            if (!element) throw NullReferenceError("JoinToString met a null element");
            if constexpr (std::is_convertible_v<E, std::string_view>)
                return std::string(element);
            else
                return TextOf(*element);
        } else if constexpr (std::is_convertible_v<const E&, std::string_view>) {
            return std::string(std::string_view(element));
        } else if constexpr (requires {
                                 { element.ToString() } -> std::convertible_to<std::string>;
                             }) {
            return element.ToString();
        } else {
            std::ostringstream s;
            s << element;
            return s.str();
        }
    }
};

}  // namespace game
