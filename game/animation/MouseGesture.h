// Hints that show a gesture and fade away once the player has made it: a
// press and drag (MouseHoldGesture) or a press and release without moving
// (MouseTapGesture), with mouse button 0 (the first touch on touch screens).
// Movement is measured in fractions of the screen's width and height.
#pragma once

#include "engine/core/Coroutine.h"
#include "engine/ui/Graphic.h"
#include "game/framework/Common.h"

namespace game {

class MouseGestureBase : public MonoBehaviour {
    ENGINE_OBJECT(MouseGestureBase, MonoBehaviour)
public:
    // Seconds the fade-out takes.
    float duration = 1.0f;
    Vector3 downPosition;
    Vector3 moved;
    Ref<engine::Graphic> graphic;
    bool triggered = false;

    // Whether this frame's input completes the gesture.
    virtual bool IsPerformed() const = 0;

    // Without a graphic on the object the hint disables itself.
    void Awake() override;
    void Update() override;

private:
    IEnumerator FadeOut();
};

class MouseHoldGesture : public MouseGestureBase {
    ENGINE_OBJECT(MouseHoldGesture, MouseGestureBase)
public:
    static constexpr float kMinimumDrag = 0.1f;

    bool IsPerformed() const override;
};

class MouseTapGesture : public MouseGestureBase {
    ENGINE_OBJECT(MouseTapGesture, MouseGestureBase)
public:
    static constexpr float kMaximumMovement = 0.01f;

    bool IsPerformed() const override;
};

}  // namespace game
