/*
 * Looks up the main camera afresh in each physics step and does nothing while there is no camera
 * or no body.
 */
#include "game/world/OutOfViewPush.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "game/framework/GameUtil.h"

namespace game {

void OutOfViewPush::Start() { body = Ref(GetComponent<Rigidbody>()); }

void OutOfViewPush::FixedUpdate() {
    Camera* camera = Camera::main();
    if (!body || !camera) return;
    const Vector3 offset = GameUtil::ClampToCameraView(camera, transform()->position(), margins);
    if (offset.x == 0 && offset.y == 0) return;
    // As an acceleration the push does not depend on mass: 3 units outside, at strength 100 and a
    // step of 0.02, gives 6 back towards the view.
    body->AddForce(-offset * Time::deltaTime() * strength, ForceMode::Acceleration);
}

ENGINE_REGISTER(OutOfViewPush) {
    type.Field("strength", &OutOfViewPush::strength)
        .Field("margins", &OutOfViewPush::margins)
        .Field("body", &OutOfViewPush::body)
        .RuntimeState();
}

}  // namespace game
