// Turns the event system's pointer callbacks on its object into messages
// broadcast to a list of objects and their children, so that scene authors
// can hand pointer input to objects the ray never hits. A receiver registers
// a method named by the message (MessageName) taking a PointerPoint: the
// pointer's id and its screen position.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Serializer.h"
#include "engine/input/EventInterfaces.h"
#include "engine/input/PointerEventData.h"
#include "game/framework/Common.h"

namespace game {

enum class PointerEventKind : int32_t {
    PointerEnter = 1,
    PointerExit = 2,
    PointerDown = 4,
    PointerUp = 8,
    PointerClick = 16,
    InitializePotentialDrag = 32,
    BeginDrag = 64,
    Drag = 128,
    EndDrag = 256
};

class PointerEventBroadcaster : public MonoBehaviour,
                                public IPointerEnterHandler,
                                public IPointerExitHandler,
                                public IPointerDownHandler,
                                public IPointerUpHandler,
                                public IPointerClickHandler,
                                public IInitializePotentialDragHandler,
                                public IBeginDragHandler,
                                public IDragHandler,
                                public IEndDragHandler {
    ENGINE_OBJECT(PointerEventBroadcaster, MonoBehaviour)
public:
    std::vector<Ref<GameObject>> targets;
    // A target with a collider, or else a renderer, receives only when the
    // pointer's ray through the main camera hits its bounds.
    bool onlyWhenHit = false;

    // "OnBroadcast" and the kind's name, for example "OnBroadcastPointerDown".
    static std::string MessageName(PointerEventKind kind);

    void Broadcast(PointerEventKind kind, const PointerEventData& data);
    // Every target, without the bounds test.
    void BroadcastToAll(PointerEventKind kind, const PointerEventData& data);

    void OnPointerEnter(PointerEventData& data) override { Broadcast(PointerEventKind::PointerEnter, data); }
    void OnPointerExit(PointerEventData& data) override { Broadcast(PointerEventKind::PointerExit, data); }
    void OnPointerDown(PointerEventData& data) override { Broadcast(PointerEventKind::PointerDown, data); }
    void OnPointerUp(PointerEventData& data) override { Broadcast(PointerEventKind::PointerUp, data); }
    void OnPointerClick(PointerEventData& data) override { Broadcast(PointerEventKind::PointerClick, data); }
    void OnInitializePotentialDrag(PointerEventData& data) override {
        Broadcast(PointerEventKind::InitializePotentialDrag, data);
    }
    void OnBeginDrag(PointerEventData& data) override { Broadcast(PointerEventKind::BeginDrag, data); }
    void OnDrag(PointerEventData& data) override { Broadcast(PointerEventKind::Drag, data); }
    void OnEndDrag(PointerEventData& data) override { Broadcast(PointerEventKind::EndDrag, data); }

private:
    void Send(PointerEventKind kind, const PointerEventData& data, bool testBounds);
};

}  // namespace game

ENGINE_ENUM(game::PointerEventKind, {"PointerEnter", 1}, {"PointerExit", 2}, {"PointerDown", 4}, {"PointerUp", 8},
            {"PointerClick", 16}, {"InitializePotentialDrag", 32}, {"BeginDrag", 64}, {"Drag", 128}, {"EndDrag", 256})
