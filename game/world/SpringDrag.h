// The small drag of physical bodies, on the event system's drag handlers
// only: a hidden kinematic anchor follows the pointer and a spring joint on
// it pulls the body; a release within flickTime throws the body sideways the
// way the finger last moved. No walking lock, no haptics, no events.
#pragma once

#include <limits>

#include "engine/input/EventInterfaces.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/Common.h"
#include "game/world/Draggable.h"

namespace game {

class SpringDrag : public MonoBehaviour,
                   public engine::IBeginDragHandler,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler {
    ENGINE_OBJECT(SpringDrag, MonoBehaviour)
public:
    static constexpr int kNoPointer = std::numeric_limits<int>::min();

    float dragDrag = 5;
    float spring = 10;
    float damper = 0;
    bool anchorAtPivot = false;
    float depthOffset = 0;
    float breakForce = Mathf::Infinity;
    float flickImpulse = 100;
    float flickTime = 0.5f;
    Ref<Transform> cornerA;
    Ref<Transform> cornerB;

    // Run-time state.
    Ref<Rigidbody> body;
    Ref<Transform> dragAnchor;
    Ref<Transform> dragPoint;
    float savedDrag = -1;
    float dragStartTime = 0;
    int pointerId = kNoPointer;
    // The pointer's last horizontal movement that was not zero.
    float lastDeltaX = 0;

    bool IsDragging() const { return static_cast<bool>(dragAnchor); }

    void Awake() override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

private:
    void Release();
    Ref<JointBreakNotifier> notifier_;
};

}  // namespace game
