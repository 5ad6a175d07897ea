/*
 * Fills in search settings and answers their line-of-sight question; both constructors pass the
 * weights through SetWeights, so they share one scale.
 */
#include "game/pathnet/TargetSearchSettings.h"

#include "game/framework/GameCameraAccess.h"
#include "game/splines/SplineGameUtil.h"

namespace game {

TargetSearchSettings::TargetSearchSettings()
    : maxDistance(Default().maxDistance),
      tag(Default().tag),
      checkLineOfSight(Default().checkLineOfSight),
      projectTap(Default().projectTap) {
    // Scaling the default's weights again keeps them: (1.414, 1.414) normalises to (0.707, 0.707)
    // and doubles back.
    SetWeights(Default().weights);
}

TargetSearchSettings::TargetSearchSettings(std::string tag, bool checkLineOfSight, bool projectTap, float maxDistance,
                                           float weightX, float weightY)
    : maxDistance(maxDistance), tag(std::move(tag)), checkLineOfSight(checkLineOfSight), projectTap(projectTap) {
    SetWeights({weightX, weightY});
}

const TargetSearchSettings& TargetSearchSettings::Default() {
    // Must use the constructor with arguments, as the default one calls Default() and would
    // re-enter this initialisation.
    static const TargetSearchSettings instance("", false, false, Mathf::Infinity, 1.0f, 1.0f);
    return instance;
}

bool TargetSearchSettings::HasLineOfSight(const ISplinePosition& candidate, Vector3 point) const {
    return !checkLineOfSight || SplineGameUtil::HasLineOfSightTo(GameCameraAccess::GetCamera(), &candidate, point);
}

}  // namespace game
