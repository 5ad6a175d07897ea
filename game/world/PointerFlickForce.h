// Flicks its body with a drag gesture: the point where the gesture took
// hold is pushed towards where it let go, by (release - press) x strength.
#pragma once

#include "engine/core/MathSerializers.h"
#include "engine/input/EventInterfaces.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/Common.h"

namespace game {

class PointerFlickForce : public MonoBehaviour,
                          public engine::IBeginDragHandler,
                          public engine::IDragHandler,
                          public engine::IEndDragHandler {
    ENGINE_OBJECT(PointerFlickForce, MonoBehaviour)
public:
    float strength = 1;

    Ref<Rigidbody> body;
    Vector3 pressPoint;
    // The push of the last release.
    Vector3 force;

    void Awake() override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    // Begin and end of a drag only reach an object that also takes its moves.
    void OnDrag(engine::PointerEventData&) override {}
    void OnEndDrag(engine::PointerEventData& eventData) override;
};

}  // namespace game
