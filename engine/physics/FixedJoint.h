// Holds the body where it is relative to the connected body (or the world).
#pragma once

#include "engine/physics/Joint.h"

namespace engine {

class FixedJoint : public Joint {
    ENGINE_OBJECT(FixedJoint, Joint)
public:
    FixedJoint() = default;

protected:
    void Build(physics::JointBuild& build) override;
};

}  // namespace engine
