/*
 * Two ways of making the camera follow something. CameraFollow moves its own object to a target in
 * LateUpdate, once the frame's Update calls have moved that target. MoverCameraFollow sits on a
 * moving object and draws the main camera towards endShot in step with the mover's progress along
 * x: BeginFollow records both starting points, Update works from them, and EndFollow or StopFollow
 * ends it.
 */
#include "game/camera/CameraFollow.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/math/Mathf.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraController.h"
#include "game/walkers/PlayerWalker.h"

namespace game {

void CameraFollow::Start() {
    // A target set in the scene wins over the tagged player.
    if (target) return;
    if (GameObject* player = GameObject::FindWithTag(kPlayerTag)) target = engine::Ref(player->transform());
}

void CameraFollow::LateUpdate() {
    if (!target) return;
    const Vector3 own = transform()->position();
    const Vector3 goal = target->position();
    const float dt = Time::deltaTime();
    // Smoothing of zero or less jumps straight to the target on that axis. Otherwise smoothing
    // times frame time is the fraction given to SmoothStep: 5 at 0.02 seconds gives 0.1, which
    // eases to about 0.028 of the gap.
    const float x = smoothingX > 0.0f ? engine::Mathf::SmoothStep(own.x, goal.x, smoothingX * dt) : goal.x;
    const float y = smoothingY > 0.0f ? engine::Mathf::SmoothStep(own.y, goal.y, smoothingY * dt) : goal.y;
    // The target's depth cancels out and z is always -distance: with goal.z 3 and distance 10, 3 -
    // 13 = -10.
    transform()->set_position(Vector3(x, y, goal.z - (distance + goal.z)));
}

void MoverCameraFollow::Start() {
    mover = engine::Ref(GetComponent<TweenMover>());
    if (!mover) return;
    const Action<> begin(this, &MoverCameraFollow::BeginFollow);
    // A completely set trigger replaces the mover's own start as the beginning; the end is the
    // mover's arrival in both cases.
    if (trigger.target && !trigger.memberName.empty())
        trigger.SetListener(begin);
    else
        mover->started.AddListener(begin);
    mover->arrived.AddListener(Action<>(this, &MoverCameraFollow::EndFollow));
    // An arrival of the camera, by cut or blend, also ends the following, so that Update does not
    // pull the camera off the shot it has just reached.
    if (Camera* main = Camera::main())
        if (auto* controller = main->GetComponent<CameraController>())
            controller->arrived.AddListener(Action<>(this, &MoverCameraFollow::StopFollow));
}

void MoverCameraFollow::BeginFollow() {
    following = true;
    startPosition = transform()->position();
    // An explicit start wins over the camera's present position. With neither, the position
    // recorded earlier stays.
    if (cameraStart) {
        cameraStartPosition = cameraStart->position();
    } else if (Camera* main = Camera::main()) {
        cameraStartPosition = main->transform()->position();
    }
}

void MoverCameraFollow::Update() {
    if (!following || !mover || !mover->target || !endShot) return;
    Camera* main = Camera::main();
    if (!main) return;
    // Only x measures progress. From 2 to 10 with the mover at 6, t is 0.5 and the camera has gone
    // 0.25 of its way: squaring makes it start slowly and catch up near the end.
    const float t = engine::Mathf::InverseLerp(startPosition.x, mover->target->position().x, transform()->position().x);
    main->transform()->set_position(Vector3::Lerp(cameraStartPosition, endShot->transform()->position(), t * t));
}

void MoverCameraFollow::EndFollow() {
    following = false;
    if (endShot) endShot->SetCameraPosition();
}

// Unlike EndFollow this does not call on endShot, so the camera stays where it is.
void MoverCameraFollow::StopFollow() { following = false; }

ENGINE_REGISTER(CameraFollow) {
    type.Field("target", &CameraFollow::target)
        .Field("smoothingX", &CameraFollow::smoothingX)
        .Field("smoothingY", &CameraFollow::smoothingY)
        .Field("distance", &CameraFollow::distance);
}

ENGINE_REGISTER(MoverCameraFollow) {
    type.Field("cameraStart", &MoverCameraFollow::cameraStart)
        .Field("endShot", &MoverCameraFollow::endShot)
        .Field("trigger", &MoverCameraFollow::trigger)
        .Field("mover", &MoverCameraFollow::mover)
        .RuntimeState()
        .Field("startPosition", &MoverCameraFollow::startPosition)
        .RuntimeState()
        .Field("cameraStartPosition", &MoverCameraFollow::cameraStartPosition)
        .RuntimeState()
        .Field("following", &MoverCameraFollow::following)
        .RuntimeState()
        .Method("BeginFollow", &MoverCameraFollow::BeginFollow)
        .Method("EndFollow", &MoverCameraFollow::EndFollow)
        .Method("StopFollow", &MoverCameraFollow::StopFollow);
}

}  // namespace game
