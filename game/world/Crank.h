// An object the player turns about its own centre with a finger. With a
// Rigidbody it is driven by torque towards the angle that puts the grabbed
// point under the finger (so it has inertia, stops at hinge limits and spins
// on after release); without one its rotation is set directly. A CrankValue
// on the same object can lock it at the ends of its value range.
#pragma once

#include "engine/core/Coroutine.h"
#include "engine/core/MathSerializers.h"
#include "engine/input/EventInterfaces.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/Common.h"

namespace game {

class CrankValue;

class Crank : public MonoBehaviour,
              public engine::IPointerDownHandler,
              public engine::IPointerUpHandler,
              public engine::IBeginDragHandler,
              public engine::IDragHandler,
              public engine::IEndDragHandler {
    ENGINE_OBJECT(Crank, MonoBehaviour)
public:
    // pointerId while no pointer holds the crank.
    static constexpr int kNoPointer = -100;

    bool followPointer = true;
    float torqueFactor = 2;
    bool workWhileCameraMoves = false;
    float heldMaxAngularVelocity = 14;
    float heldAngularDrag = 1;
    float holdTime = 0.034f;

    // Run-time state.
    int pointerId = kNoPointer;
    float targetAngle = 0;
    float lastPointerAngle = 0;
    float grabAngleOffset = 0;
    int turnDirection = 1;
    float lastAngleDelta = 0;
    Vector2 screenCenter;
    Vector2 lastPointerPosition;
    float savedMaxAngularVelocity = 0;
    float savedAngularDrag = 0;
    Ref<Rigidbody> body;
    Ref<CrankValue> crankValue;
    bool atLimit = false;
    bool recentlyDragged = false;

    float TargetAngle() const { return targetAngle; }
    void set_TargetAngle(float value) { targetAngle = value; }
    bool IsHeld() const { return pointerId != kNoPointer; }

    // Degrees, 0 with the point straight above the centre, growing
    // counter-clockwise, less the offset; the remainder keeps the sign.
    float PointerAngle(Vector2 screenPoint, float offset) const;

    void Start() override;
    void FixedUpdate() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

private:
    Vector2 ObjectScreenPosition() const;
    // A tap ends in a pointer up without any drag, so both ends free it.
    void Free(int releasedPointer);
    void RestartHold();
    engine::IEnumerator Hold();

    engine::Coroutine hold_;
};

}  // namespace game
