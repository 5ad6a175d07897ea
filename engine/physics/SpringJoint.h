// Pulls the anchor towards the connected anchor with a damped spring once
// their distance leaves [minDistance, maxDistance]; inside that range (to
// within `tolerance`) it pulls nothing. The force acts at the anchors, on
// both bodies.
#pragma once

#include "engine/physics/Joint.h"

namespace engine {

class SpringJoint : public Joint {
    ENGINE_OBJECT(SpringJoint, Joint)
public:
    SpringJoint() = default;

    float spring() const { return spring_; }
    void set_spring(float value);  // at least 0
    float damper() const { return damper_; }
    void set_damper(float value);  // at least 0
    float minDistance() const { return minDistance_; }
    void set_minDistance(float value);  // at least 0
    float maxDistance() const { return maxDistance_; }
    void set_maxDistance(float value);  // at least 0
    float tolerance() const { return tolerance_; }
    void set_tolerance(float value);  // at least 0

protected:
    void Build(physics::JointBuild& build) override;
    void ApplyForces(physics::JointBuild& build) override;

    float spring_ = 10;
    float damper_ = 0.2f;
    float minDistance_ = 0;
    float maxDistance_ = 0;
    float tolerance_ = 0.025f;
};

}  // namespace engine
