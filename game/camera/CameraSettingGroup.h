// The level's list of shots (the group's children), applied by index from
// menus and scene events.
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "game/camera/CameraSetting.h"
#include "game/framework/InspectorButtonSlot.h"
#include "game/framework/Singleton.h"
#include "game/walkers/DistanceActivator.h"

namespace game {

class CameraSettingGroup : public Singleton<CameraSettingGroup> {
    ENGINE_OBJECT(CameraSettingGroup, Singleton<CameraSettingGroup>)
public:
    // The shots among the children, filled at start.
    std::vector<Ref<CameraSetting>> settings;
    Event<> onSettingApplied;
    // The scene's activator, found at start.
    Ref<DistanceActivator> distanceActivator;
    // Leave the objects waiting for the player's approach alone.
    bool skipActivation = false;
    // Carries the inspector button of SetToFirst; holds no data.
    InspectorButtonSlot setToFirstButton;

    void Start() override;
    // A copy: callers may keep or change it.
    std::vector<Ref<CameraSetting>> GetSettings() const { return settings; }
    // Cuts to the first shot among the children as they are now.
    void SetToFirst();
    // Applies the shot at the index (no blend time of its own) after
    // activating every waiting object, unblocks input and raises
    // onSettingApplied. An index past the end is ignored;
    // ArgumentOutOfRangeError for a negative one.
    void ApplySetting(int index, bool applyCharacter, bool blend);
};

}  // namespace game
