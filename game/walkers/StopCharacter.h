// Two older components that stop the player when this object is dragged,
// or pressed. Walkers react to shaping and camera moves by themselves, so
// new scenes do without them.
#pragma once

#include "engine/input/EventInterfaces.h"
#include "game/walkers/MoveOnSpline.h"

namespace game {

class StopCharacterOnDrag : public MonoBehaviour, public engine::IDragHandler {
    ENGINE_OBJECT(StopCharacterOnDrag, MonoBehaviour)
public:
    Ref<MoveOnSpline> player;

    void Start() override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void StopPlayer();
};

class StopCharacterOnPointerDown : public MonoBehaviour, public engine::IPointerDownHandler {
    ENGINE_OBJECT(StopCharacterOnPointerDown, MonoBehaviour)
public:
    Ref<MoveOnSpline> player;

    void Start() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void StopPlayer();
};

}  // namespace game
