/*
 * Collects the child shots at start and applies one of them by index, together with the scene
 * changes that go with it. ApplySetting works on the list gathered by Start, so it finds no shots
 * before that, while SetToFirst asks for the children afresh and does not depend on Start.
 */
#include "game/camera/CameraSettingGroup.h"

#include <string>

#include "engine/core/TypeBuilder.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameController.h"

namespace game {

void CameraSettingGroup::Start() {
    settings.clear();
    for (CameraSetting* shot : GetComponentsInChildren<CameraSetting>()) settings.emplace_back(shot);
    distanceActivator = engine::Ref(FindObjectOfType<DistanceActivator>());
}

void CameraSettingGroup::SetToFirst() {
    const std::vector<CameraSetting*> shots = GetComponentsInChildren<CameraSetting>();
    if (!shots.empty()) shots.front()->Apply(false, false, -1.0f);
}

void CameraSettingGroup::ApplySetting(int index, bool applyCharacter, bool blend) {
    if (index < 0)
        throw ArgumentOutOfRangeError("index",
                                      "CameraSettingGroup.ApplySetting: no shot at index " + std::to_string(index));
    // With three shots, index 3 returns here, before any object is activated, input is unblocked
    // or the event is raised.
    if (index >= static_cast<int>(settings.size())) return;
    if (!skipActivation && distanceActivator) distanceActivator->ActivateAll();
    // A shot destroyed since Start is skipped, but input is still unblocked and the event still
    // raised.
    if (CameraSetting* shot = settings[index].get()) shot->Apply(applyCharacter, blend, -1.0f);
    if (GameController* controller = GameController::Instance()) controller->SetInputBlocked(false);
    onSettingApplied.Invoke();
}

ENGINE_REGISTER(CameraSettingGroup) {
    type.Field("settings", &CameraSettingGroup::settings)
        .RuntimeState()
        .Field("onSettingApplied", &CameraSettingGroup::onSettingApplied)
        .Field("distanceActivator", &CameraSettingGroup::distanceActivator)
        .RuntimeState()
        .Field("skipActivation", &CameraSettingGroup::skipActivation)
        .Field("setToFirstButton", &CameraSettingGroup::setToFirstButton)
        .Button("SetToFirst")
        .Method("SetToFirst", &CameraSettingGroup::SetToFirst);
}

}  // namespace game
