// A member reference to an event field of another component, chosen in the
// scene, that keeps exactly one listener attached to that event. Changing the
// listener detaches the old one and re-reads the event from the member.
//
// EventSubscription<> takes a listener without arguments and attaches it to
// an event of any of the argument types float, int, Vector2, Vector3,
// Ref<GameObject>, Ref<Component> and PointerPoint, ignoring the argument.
// The typed forms (FloatEventSubscription and the like) take a listener of
// their event's argument type.
//
// A subscription whose member is unbound attaches nothing: binding has
// already logged why. A listener bound to a component is dropped by the
// engine when that component is destroyed.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Event.h"
#include "game/framework/MemberReference.h"
#include "game/framework/PointerPoint.h"
#include "game/framework/debug/DebugLogger.h"

namespace game {

template <class Listener = void>
class EventSubscription;

// The base over the listener type (an engine::Action<...>).
template <class Listener>
class EventSubscription : public MemberReference<EventTarget> {
public:
    using MemberReference<EventTarget>::MemberReference;

    // The event the listener was last attached to.
    const EventTarget& TargetEvent() const { return targetEvent_; }
    void set_TargetEvent(EventTarget value) { targetEvent_ = std::move(value); }

    bool HasListener() const { return static_cast<bool>(listener_); }

    // An empty listener detaches the current one.
    void SetListener(Listener listener) {
        RebindIfDirty();
        Unsubscribe();
        listener_ = std::move(listener);
        Subscribe();
    }

    void Subscribe() {
        targetEvent_ = GetValue();
        if (listener_) AddListener();
    }

    // The listener stays stored.
    void Unsubscribe() {
        if (listener_) RemoveListener();
        targetEvent_ = {};
    }

    // Moves the listener to the event of another member.
    void Retarget(Object* newTarget, std::string_view name) {
        Unsubscribe();
        BindByName(newTarget, name);
        Subscribe();
    }

    // The argument of the bound event, when it has exactly one.
    const EventArgument* GetEventArgumentType() const {
        const FieldInfo* f = field_.member.field();
        return f && f->eventArguments.size() == 1 ? &f->eventArguments.front() : nullptr;
    }

    virtual void RemoveListener() = 0;
    virtual void AddListener() = 0;

protected:
    EventTarget targetEvent_;
    Listener listener_;
};

template <>
class EventSubscription<void> : public EventSubscription<engine::Action<>> {
public:
    static constexpr const char* kTypeName = "EventSubscription";
    using EventSubscription<engine::Action<>>::EventSubscription;

    void AddListener() override;
    void RemoveListener() override;

private:
    template <class A>
    bool AttachAdapter(const EventArgument& argument);

    // Removes the adapter attached for an event with an argument.
    std::function<void()> detachAdapter_;
};

template <class A>
bool EventSubscription<void>::AttachAdapter(const EventArgument& argument) {
    if (*argument.cppType != typeid(A)) return false;
    auto* event = targetEvent_.As<engine::Event<A>>();
    if (!event) return false;
    engine::Action<A> adapter(listener_.boundObject(), [listener = listener_](A) { listener(); });
    event->AddListener(adapter);
    // The adapter is kept, so removal finds exactly the one added.
    detachAdapter_ = [owner = targetEvent_, adapter] {
        if (auto* e = owner.As<engine::Event<A>>()) e->RemoveListener(adapter);
    };
    return true;
}

// A subscription to an event with one argument of type A.
template <class A>
class TypedEventSubscription : public EventSubscription<engine::Action<A>> {
public:
    using EventSubscription<engine::Action<A>>::EventSubscription;

    void AddListener() override {
        if (this->targetEvent_) RequireEvent()->AddListener(this->listener_);
    }
    void RemoveListener() override {
        if (this->targetEvent_) RequireEvent()->RemoveListener(this->listener_);
    }

private:
    engine::Event<A>* RequireEvent() const {
        auto* event = this->targetEvent_.template As<engine::Event<A>>();
        if (!event)
            throw InvalidCastError("event " + this->memberName + " does not take a " + engine::Serializer<A>::Name());
        return event;
    }
};

class FloatEventSubscription : public TypedEventSubscription<float> {
public:
    static constexpr const char* kTypeName = "FloatEventSubscription";
    using TypedEventSubscription<float>::TypedEventSubscription;
};

class IntEventSubscription : public TypedEventSubscription<int> {
public:
    static constexpr const char* kTypeName = "IntEventSubscription";
    using TypedEventSubscription<int>::TypedEventSubscription;
};

class Vector2EventSubscription : public TypedEventSubscription<Vector2> {
public:
    static constexpr const char* kTypeName = "Vector2EventSubscription";
    using TypedEventSubscription<Vector2>::TypedEventSubscription;
};

class Vector3EventSubscription : public TypedEventSubscription<Vector3> {
public:
    static constexpr const char* kTypeName = "Vector3EventSubscription";
    using TypedEventSubscription<Vector3>::TypedEventSubscription;
};

class PointerPointEventSubscription : public TypedEventSubscription<PointerPoint> {
public:
    static constexpr const char* kTypeName = "PointerPointEventSubscription";
    using TypedEventSubscription<PointerPoint>::TypedEventSubscription;
};

}  // namespace game
