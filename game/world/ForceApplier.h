// Pushes its body with direction x strength on request: at the object, at a
// world point or a pointer's point, scaled, or flat in the screen's plane
// for the groups that drive many appliers at once. A scene event given as
// `trigger` pushes it at the object.
#pragma once

#include "engine/core/MathSerializers.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/Common.h"
#include "game/framework/EventSubscription.h"
#include "game/framework/PointerPoint.h"

namespace game {

class ForceApplier : public MonoBehaviour {
    ENGINE_OBJECT(ForceApplier, MonoBehaviour)
public:
    ForceMode mode = ForceMode::Force;
    // AddForce at the centre of mass instead of AddForceAtPosition.
    bool atCentre = false;
    Vector3 direction;
    float strength = 0;
    EventSubscription<> trigger;

    Ref<Rigidbody> body;
    // direction x strength.
    Vector3 force;

    Vector3 Direction() const { return direction; }
    void set_Direction(Vector3 value);
    float Strength() const { return strength; }
    void set_Strength(float value);

    void Awake() override;
    void Start() override;

    void Apply();
    void ApplyAt(Vector3 point);
    void ApplyAtPointer(PointerPoint point);
    void ApplyAtScaled(Vector3 point, float scale);
    // AddForce((x, y, 0) x scale) whatever `direction` is.
    void ApplyPlanar(float x, float y, float scale);
};

}  // namespace game
