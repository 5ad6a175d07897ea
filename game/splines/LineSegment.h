// A straight segment between two transforms; without them, the object's own
// local x from -0.5 to +0.5. Ropes and joint tracks read its two points.
#pragma once

#include "game/framework/Common.h"

namespace game {

class LineSegment : public MonoBehaviour {
    ENGINE_OBJECT(LineSegment, MonoBehaviour)
public:
    LineSegment() = default;

    Ref<Transform> start;
    Ref<Transform> end;

    Vector3 StartPoint() const;
    Vector3 EndPoint() const;

    // A red line between the two points.
    void OnDrawGizmos() override;
};

}  // namespace game
