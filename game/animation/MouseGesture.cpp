/*
 * Watches the mouse each frame, records where a press began and how far it has moved, and lets the
 * subclass's IsPerformed decide whether that completes the gesture. A completed gesture starts one
 * coroutine that fades the graphic and then disables the component. The triggered flag links the
 * two: once it is set, input is no longer read.
 */
#include "game/animation/MouseGesture.h"

#include "engine/core/MathSerializers.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"

namespace game {

namespace {

Vector3 NormalisedMousePosition() {
    const Vector3 mouse = engine::Input::mousePosition();
    // Screen sizes are raised to at least 1 so that a zero-sized screen cannot cause a division by
    // zero.
    const float width = static_cast<float>(std::max(engine::Screen::width(), 1));
    const float height = static_cast<float>(std::max(engine::Screen::height(), 1));
    return Vector3(mouse.x / width, mouse.y / height, mouse.z);
}

}  // namespace

void MouseGestureBase::Awake() {
    if (!graphic) graphic = Ref(GetComponent<engine::Graphic>());
    if (!graphic) set_enabled(false);
}

void MouseGestureBase::Update() {
    if (triggered) return;
    if (engine::Input::GetMouseButtonDown(0)) {
        downPosition = NormalisedMousePosition();
        moved = Vector3::zero();
    }
    // While the button is not held, moved keeps its last value, which the tap test still needs on
    // the release frame. On a 1920 pixel wide screen, a 384 pixel sideways drag gives 0.2.
    if (engine::Input::GetMouseButton(0)) moved = NormalisedMousePosition() - downPosition;
    if (IsPerformed()) StartCoroutine(FadeOut());
}

IEnumerator MouseGestureBase::FadeOut() {
    // Makes Update return early from now on, so no second fade starts.
    triggered = true;
    float elapsed = 0.0f;
    // If the graphic is destroyed during the fade, the loop ends without touching it.
    while (graphic) {
        elapsed += Time::deltaTime();
        // A zero duration would make 0 / 0 on a zero frame time.
        const float t = duration > 0.0f ? elapsed / duration : 1.0f;
        Color c = graphic->color;
        c.a = Mathf::Lerp(1.0f, 0.0f, t);
        graphic->color = c;
        if (elapsed >= duration) {
            set_enabled(false);
            co_return;
        }
        co_yield nullptr;
    }
}

bool MouseHoldGesture::IsPerformed() const {
    return engine::Input::GetMouseButton(0) && moved.magnitude() > kMinimumDrag;
}

bool MouseTapGesture::IsPerformed() const {
    return engine::Input::GetMouseButtonUp(0) && moved.magnitude() < kMaximumMovement;
}

ENGINE_REGISTER(MouseGestureBase) {
    type.Field("duration", &MouseGestureBase::duration)
        .Field("downPosition", &MouseGestureBase::downPosition)
        .RuntimeState()
        .Field("moved", &MouseGestureBase::moved)
        .RuntimeState()
        .Field("graphic", &MouseGestureBase::graphic)
        .Field("triggered", &MouseGestureBase::triggered)
        .RuntimeState();
}

ENGINE_REGISTER(MouseHoldGesture) {}

ENGINE_REGISTER(MouseTapGesture) {}

}  // namespace game
