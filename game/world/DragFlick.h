// Throws a quickly dragged body sideways: when the Draggable on the same
// object ends a drag that lasted less than flickWindow, an impulse of
// `impulse` goes along world right, signed by the finger's last horizontal
// movement, at forcePoint (or the body's centre without one).
#pragma once

#include "game/framework/Common.h"

namespace game {

class Draggable;

class DragFlick : public MonoBehaviour {
    ENGINE_OBJECT(DragFlick, MonoBehaviour)
public:
    float impulse = 100;
    float flickWindow = 0.5f;
    Ref<Transform> forcePoint;

    Ref<Draggable> draggable;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDragEnded();
};

}  // namespace game
