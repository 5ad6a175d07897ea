// A handle to an engine object that reads as null once the object is destroyed.
// Fields that may outlive their target hold a Ref, never a raw pointer. A
// pointer becomes a handle, and a handle a pointer, only when the code says so
// (Ref(p), get()), so a handle never loses its null-once-destroyed meaning unseen.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Object.h"

namespace engine {

namespace detail {
// Reports a dereferenced handle that reads null, naming the target type and
// whether the target was destroyed or never set.
[[noreturn]] void ThrowDeadRefDereference(const std::type_info& target, bool destroyed);
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(T* object) : life_(object ? object->life() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : life_(other.life_) {}

    // Adopts any object, yielding null when it is not a T.
    static Ref FromObject(Object* object) { return Ref(dynamic_cast<T*>(object)); }

    T* get() const {
        if (!life_ || life_->object == nullptr) return nullptr;
        return static_cast<T*>(life_->object);
    }
    // Reading null through get() is how code tests for a destroyed target;
    // reaching through a null handle is a fault, caught in development builds.
    T* operator->() const { return checked(); }
    T& operator*() const { return *checked(); }
    explicit operator bool() const { return get() != nullptr; }

    void reset() { life_.reset(); }

    // Handles compare by identity of their target; two handles to destroyed
    // objects both read null and compare equal to null.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

    // True when the handle was set to an object that has since been destroyed.
    bool IsStale() const { return life_ && life_->object == nullptr; }

private:
    T* checked() const {
#ifdef DEVELOPMENT_BUILD
        if (T* object = get()) return object;
        detail::ThrowDeadRefDereference(typeid(T), IsStale());
#else
        return get();
#endif
    }

    template <class U>
    friend class Ref;
    // Always an ObjectLife of an object that is a T, so the static cast in get() holds.
    std::shared_ptr<ObjectLife> life_;
};

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    size_t operator()(const engine::Ref<T>& r) const noexcept { return std::hash<const void*>()(r.get()); }
};
