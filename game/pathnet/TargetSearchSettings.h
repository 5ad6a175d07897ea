// The settings of a tap-target search: how far from the tap a target may
// project, which paths may serve (by tag), whether the camera must see the
// target, and the per-axis weights of the screen offset that sorts targets.
// The weights are stored normalised and doubled, so (1, 1) is kept as
// (sqrt 2, sqrt 2) and every sort key is then sqrt 2 times the distance.
#pragma once

#include <string>

#include "game/framework/Common.h"

namespace game {

class ISplinePosition;

class TargetSearchSettings {
public:
    // A copy of the shared default.
    TargetSearchSettings();
    TargetSearchSettings(std::string tag, bool checkLineOfSight, bool projectTap, float maxDistance, float weightX,
                         float weightY);

    // Infinite distance, no tag, no line of sight, no tap projection.
    static const TargetSearchSettings& Default();

    float MaxDistance() const { return maxDistance; }
    void set_MaxDistance(float value) { maxDistance = value; }
    const std::string& Tag() const { return tag; }
    void set_Tag(std::string value) { tag = std::move(value); }
    bool CheckLineOfSight() const { return checkLineOfSight; }
    void set_CheckLineOfSight(bool value) { checkLineOfSight = value; }
    bool ProjectTap() const { return projectTap; }
    void set_ProjectTap(bool value) { projectTap = value; }
    Vector2 Weights() const { return weights; }
    void SetWeights(Vector2 value) { weights = value.normalized() * 2.0f; }

    // True without the line-of-sight check; otherwise whether the game
    // camera sees the point as belonging to the candidate's paths.
    bool HasLineOfSight(const ISplinePosition& candidate, Vector3 point) const;

private:
    float maxDistance = Mathf::Infinity;
    std::string tag;
    bool checkLineOfSight = false;
    bool projectTap = false;
    Vector2 weights;
};

}  // namespace game
