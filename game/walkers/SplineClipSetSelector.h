// Switches a clip-set player to the set named by the path its walker is on:
// footsteps sound of grass on one hill and of stone on another.
#pragma once

#include <string>

#include "game/framework/Common.h"
#include "game/walkers/IClipSetPlayer.h"
#include "game/walkers/MoveOnSpline.h"

namespace game {

// Names the clip set used on the path spline it sits on.
class SplineClipSetName : public MonoBehaviour {
    ENGINE_OBJECT(SplineClipSetName, MonoBehaviour)
public:
    std::string clipSetName;
};

class SplineClipSetSelector : public MonoBehaviour {
    ENGINE_OBJECT(SplineClipSetSelector, MonoBehaviour)
public:
    Ref<MoveOnSpline> walker;
    // The clip-set player on this object, found in Awake.
    Ref<Component> clipPlayer;

    void OnSplineChanged();

    void Awake() override;
    void Start() override;

private:
    IClipSetPlayer* Player() const;
};

}  // namespace game
