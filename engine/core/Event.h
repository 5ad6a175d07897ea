// Listeners and events. `Action<Args...>` is one listener: a callable that may
// be bound to an object, and compares by (target, method). `Delegate` is a
// plain multicast event; `Event` adds the calls authored in scene files.
// Both invoke a snapshot, so listeners may add, remove or destroy while it
// runs, and neither ever calls into a destroyed object.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/Serializer.h"

namespace engine {

namespace detail {
uint64_t NextListenerId();
void ReportListenerException(std::exception_ptr e, const Object* target);
}  // namespace detail

template <class... Args>
class Action {
public:
    Action() = default;

    // A free callable. Copies of this action compare equal; other actions do not.
    template <class F,
              class = std::enable_if_t<std::is_invocable_v<F&, Args...> && !std::is_same_v<std::decay_t<F>, Action>>>
    Action(F fn) : fn_(std::move(fn)), id_(detail::NextListenerId()) {}

    // A callable that lives as long as `owner`: dropped once owner is destroyed.
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...>>>
    Action(const Object* owner, F fn) : fn_(std::move(fn)), id_(detail::NextListenerId()) {
        if (owner) {
            life_ = owner->life();
            bound_ = true;
            target_ = owner;
        }
    }

    // A method of a target; equal to any other action of the same target and method.
    template <class T, class M, class = std::enable_if_t<std::is_member_function_pointer_v<M>>>
    Action(T* target, M method) : target_(target) {
        static_assert(sizeof(M) <= sizeof(methodKey_));
        std::memcpy(methodKey_.data(), &method, sizeof(M));
        fn_ = [target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); };
        if constexpr (std::is_base_of_v<Object, T>) {
            if (target) {
                life_ = static_cast<const Object*>(target)->life();
                bound_ = true;
            }
        }
    }

    explicit operator bool() const { return static_cast<bool>(fn_); }

    // False once a bound target is destroyed.
    bool IsTargetAlive() const { return !bound_ || (life_ && life_->object != nullptr); }
    const void* target() const { return target_; }

    void operator()(Args... args) const {
        if (fn_ && IsTargetAlive()) fn_(std::forward<Args>(args)...);
    }

    friend bool operator==(const Action& a, const Action& b) {
        if (a.id_ != 0 || b.id_ != 0) return a.id_ == b.id_;
        return a.target_ == b.target_ && a.methodKey_ == b.methodKey_;
    }

    uint64_t id() const { return id_; }

    // The object the listener is bound to, for error reports.
    const Object* boundObject() const { return bound_ && life_ ? life_->object : nullptr; }

private:
    std::function<void(Args...)> fn_;
    std::shared_ptr<ObjectLife> life_;
    bool bound_ = false;
    const void* target_ = nullptr;
    std::array<unsigned char, 16> methodKey_{};
    uint64_t id_ = 0;
};

template <class... Args>
class ListenerList {
public:
    void AddListener(Action<Args...> listener) {
        if (listener) listeners_.push_back(std::make_shared<Action<Args...>>(std::move(listener)));
    }

    // Removes the most recently added equal listener, as multicast delegates do.
    void RemoveListener(const Action<Args...>& listener) {
        for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
            if (**it == listener) {
                listeners_.erase(std::next(it).base());
                return;
            }
        }
    }

    void RemoveAllListeners() { listeners_.clear(); }

    void RemoveListenerById(uint64_t id) {
        std::erase_if(listeners_, [id](const auto& l) { return l->id() == id; });
    }

    size_t listenerCount() const {
        size_t n = 0;
        for (const auto& l : listeners_) n += l->IsTargetAlive() ? 1 : 0;
        return n;
    }

protected:
    // Calls a snapshot of the listeners; a throwing listener is logged and the
    // rest still run.
    void InvokeListeners(Args... args) {
        DropDead();
        if (listeners_.empty()) return;
        auto snapshot = listeners_;
        for (const auto& l : snapshot) {
            if (!l->IsTargetAlive()) continue;
            try {
                (*l)(args...);
            } catch (...) {
                detail::ReportListenerException(std::current_exception(), l->boundObject());
            }
        }
    }

private:
    void DropDead() {
        std::erase_if(listeners_, [](const auto& l) { return !l->IsTargetAlive(); });
    }

    std::vector<std::shared_ptr<Action<Args...>>> listeners_;
};

// A plain multicast event of the game's own classes.
template <class... Args>
class Delegate : public ListenerList<Args...> {
public:
    Delegate& operator+=(Action<Args...> listener) {
        this->AddListener(std::move(listener));
        return *this;
    }
    Delegate& operator-=(const Action<Args...>& listener) {
        this->RemoveListener(listener);
        return *this;
    }
    void Invoke(Args... args) { this->InvokeListeners(args...); }
    void operator()(Args... args) { this->InvokeListeners(args...); }
};

}  // namespace engine

namespace engine {

// One call authored in a scene file: a method of a target, by name, with an
// optional constant argument. Resolved against the registry when loaded.
struct PersistentCall {
    Ref<Object> target;
    std::string methodName;
    std::optional<Value> argument;
    const MethodInfo* method = nullptr;
};

namespace detail {
// Calls one persistent call; `dynamic` is the event's own argument, passed to
// a one-parameter method when the call has no constant argument.
void InvokePersistent(const PersistentCall& call, const Value* dynamic);
}  // namespace detail

// The serialisable event of components: the calls a scene file connects, run
// first, then the run-time listeners.
template <class... Args>
class Event : public ListenerList<Args...> {
public:
    void Invoke(Args... args) {
        if (!persistent_.empty()) {
            auto calls = persistent_;
            if constexpr (sizeof...(Args) == 1) {
                SerializeContext plain;
                Value dynamic = (Serializer<std::remove_cvref_t<Args>>::ToValue(args, plain), ...);
                for (const auto& c : calls) detail::InvokePersistent(c, &dynamic);
            } else {
                for (const auto& c : calls) detail::InvokePersistent(c, nullptr);
            }
        }
        this->InvokeListeners(args...);
    }

    int GetPersistentEventCount() const { return int(persistent_.size()); }
    Object* GetPersistentTarget(int index) const { return persistent_.at(size_t(index)).target.get(); }
    const std::string& GetPersistentMethodName(int index) const { return persistent_.at(size_t(index)).methodName; }
    const std::vector<PersistentCall>& persistentCalls() const { return persistent_; }
    void SetPersistentCalls(std::vector<PersistentCall> calls) { persistent_ = std::move(calls); }

    // A listener that takes the arguments as values, for links bound by name.
    uint64_t AddValueListener(std::function<void(const Value::Array&)> fn, const Object* owner) {
        Action<Args...> a(owner, [fn = std::move(fn)](Args... args) {
            SerializeContext plain;
            fn(Value::Array{Serializer<std::remove_cvref_t<Args>>::ToValue(args, plain)...});
        });
        uint64_t id = a.id();
        this->AddListener(std::move(a));
        return id;
    }
    void RemoveValueListener(uint64_t id) { this->RemoveListenerById(id); }

private:
    std::vector<PersistentCall> persistent_;
};

namespace detail {
template <class... Args>
struct EventTraits<Event<Args...>> : std::true_type {
    static std::vector<EventArgument> Arguments() {
        return {EventArgument{&typeid(Args), &Serializer<std::remove_cvref_t<Args>>::Name}...};
    }
};

Value PersistentCallsToValue(const std::vector<PersistentCall>& calls, SerializeContext& c);
std::vector<PersistentCall> PersistentCallsFromValue(const Value& v, int eventArity, SerializeContext& c);
}  // namespace detail

// An event field is written as {"calls": [{"target": ..., "method": ..., "arg": ...}]}.
template <class... Args>
struct Serializer<Event<Args...>> {
    static std::string Name() { return "Event"; }
    static Value ToValue(const Event<Args...>& e, SerializeContext& c) {
        return detail::PersistentCallsToValue(e.persistentCalls(), c);
    }
    static void FromValue(const Value& v, Event<Args...>& out, SerializeContext& c) {
        out.SetPersistentCalls(detail::PersistentCallsFromValue(v, int(sizeof...(Args)), c));
    }
};

}  // namespace engine
