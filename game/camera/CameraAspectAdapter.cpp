/*
 * Picks one of two shots by the main camera's aspect, has the camera's controller blend there and
 * raises onAdapted when the camera arrives. Awake finds the controller, Apply chooses the shot and
 * starts the blend, and OnArrived listens to the controller for one arrival only.
 */
#include "game/camera/CameraAspectAdapter.h"

#include <cmath>
#include <string>

#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "game/framework/GameUtil.h"
#include "game/framework/debug/DebugLogger.h"

namespace game {

namespace {

constexpr float kWideAspect = 16.0f / 9.0f;

}  // namespace

void CameraAspectAdapter::Awake() {
    if (Camera* main = Camera::main()) controller = engine::Ref(main->GetComponent<CameraController>());
}

void CameraAspectAdapter::Apply() {
    if (!controller) return;
    Camera* camera = Camera::main();
    // Without a main camera 16:9 only feeds the log lines; the choice below then falls to
    // otherSetting.
    const float aspect = camera ? camera->aspect() : kWideAspect;
    DebugLogger::Log("Screen aspect " + std::to_string(aspect), this);
    DebugLogger::Log("Away from 16:9 by " + std::to_string(std::abs(aspect - kWideAspect)), this);
    CameraSetting* shot = (camera && GameUtil::IsWideAspect(camera) ? wideSetting : otherSetting).get();
    if (useBlendTime) controller->SetNextMoveDuration(blendTime);
    // Registered before BlendTo, so that an arrival raised during the call is heard too.
    const Action<> arrived(this, &CameraAspectAdapter::OnArrived);
    controller->arrived.AddListener(arrived);
    if (controller->BlendTo(shot)) return;
    controller->arrived.RemoveListener(arrived);
    // Closer than the mover's minimum distance counts as being there. A missing shot gives false
    // and no event.
    const bool there = shot && (controller->transform()->position() - shot->transform()->position()).magnitude() <
                                   TweenMover::kMinimumMoveDistance;
    if (there) onAdapted.Invoke();
}

void CameraAspectAdapter::OnArrived() {
    // Taken off before onAdapted is raised: a listener that calls Apply again keeps its new
    // registration.
    controller->arrived.RemoveListener(Action<>(this, &CameraAspectAdapter::OnArrived));
    onAdapted.Invoke();
}

ENGINE_REGISTER(CameraAspectAdapter) {
    type.Field("wideSetting", &CameraAspectAdapter::wideSetting)
        .Field("otherSetting", &CameraAspectAdapter::otherSetting)
        .Field("useBlendTime", &CameraAspectAdapter::useBlendTime)
        .Field("blendTime", &CameraAspectAdapter::blendTime)
        .Field("onAdapted", &CameraAspectAdapter::onAdapted)
        .Field("controller", &CameraAspectAdapter::controller)
        .RuntimeState()
        .Method("Apply", &CameraAspectAdapter::Apply);
}

}  // namespace game
