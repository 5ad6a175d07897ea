// Sends an event to the handlers on an object, or on the nearest object up
// its hierarchy that has one:
//
//     ExecuteEvents::ExecuteHierarchy(target, eventData, ExecuteEvents::pointerDownHandler);
//
// Handlers are the live components of the object that implement the handler
// interface, called in component order. The components are taken before the
// first call, so a handler may add, remove or destroy components and
// objects; one destroyed meanwhile is skipped. An exception from a handler is
// logged with the component and the rest still run.
#pragma once

#include <exception>
#include <memory>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/input/EventInterfaces.h"
#include "engine/input/PointerEventData.h"

namespace engine {

namespace detail {

// The live components of an object at one moment. Storage is reused across
// calls, nested ones included, so sending events does not allocate.
class ComponentSnapshot {
public:
    explicit ComponentSnapshot(const GameObject& go);
    ~ComponentSnapshot();
    ComponentSnapshot(const ComponentSnapshot&) = delete;
    ComponentSnapshot& operator=(const ComponentSnapshot&) = delete;

    size_t size() const { return lives_->size(); }
    // Null once the component is destroyed or no longer live.
    Component* operator[](size_t i) const;

private:
    std::vector<std::shared_ptr<ObjectLife>>* lives_;
};

}  // namespace detail

namespace ExecuteEvents {

template <class Handler, class Data>
using EventFunction = void (*)(Handler& handler, Data& eventData);

inline void pointerEnterHandler(IPointerEnterHandler& h, PointerEventData& d) { h.OnPointerEnter(d); }
inline void pointerExitHandler(IPointerExitHandler& h, PointerEventData& d) { h.OnPointerExit(d); }
inline void pointerDownHandler(IPointerDownHandler& h, PointerEventData& d) { h.OnPointerDown(d); }
inline void pointerUpHandler(IPointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); }
inline void pointerClickHandler(IPointerClickHandler& h, PointerEventData& d) { h.OnPointerClick(d); }
inline void initializePotentialDrag(IInitializePotentialDragHandler& h, PointerEventData& d) {
    h.OnInitializePotentialDrag(d);
}
inline void beginDragHandler(IBeginDragHandler& h, PointerEventData& d) { h.OnBeginDrag(d); }
inline void dragHandler(IDragHandler& h, PointerEventData& d) { h.OnDrag(d); }
inline void endDragHandler(IEndDragHandler& h, PointerEventData& d) { h.OnEndDrag(d); }

// True when a live component of the object implements Handler.
template <class Handler>
bool CanHandleEvent(const GameObject* go) {
    if (!IsAlive(go)) return false;
    for (const auto& c : go->components())
        if (c->IsLive() && dynamic_cast<Handler*>(c.get())) return true;
    return false;
}

// The object itself or its nearest ancestor that can handle the event; null
// when none can.
template <class Handler>
GameObject* GetEventHandler(GameObject* root) {
    for (GameObject* go = IsAlive(root) ? root : nullptr; go; go = go->parentObject())
        if (CanHandleEvent<Handler>(go)) return go;
    return nullptr;
}

// Calls every handler on the object; true when there was one.
template <class Handler, class Data>
bool Execute(GameObject* target, Data& eventData, EventFunction<Handler, Data> functor) {
    if (!IsAlive(target)) return false;
    detail::ComponentSnapshot components(*target);
    bool handled = false;
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i];
        auto* handler = dynamic_cast<Handler*>(c);
        if (!handler) continue;
        handled = true;
        try {
            functor(*handler, eventData);
        } catch (...) {
            Debug::LogException(std::current_exception(), c, "event handler");
        }
    }
    return handled;
}

// Executes on the first object, from `root` up, that can handle the event;
// returns that object, or null.
template <class Handler, class Data>
GameObject* ExecuteHierarchy(GameObject* root, Data& eventData, EventFunction<Handler, Data> functor) {
    // Held by a handle: the handler may destroy its own object.
    Ref<GameObject> target(GetEventHandler<Handler>(root));
    return Execute(target.get(), eventData, functor) ? target.get() : nullptr;
}

}  // namespace ExecuteEvents

}  // namespace engine
