// Turns its object about its own z axis by the mapped value of every report
// of a float event: each report adds a turn.
#pragma once

#include "game/framework/Common.h"
#include "game/framework/EventSubscription.h"
#include "game/framework/Mapping.h"

namespace game {

class MappedZRotation : public MonoBehaviour {
    ENGINE_OBJECT(MappedZRotation, MonoBehaviour)
public:
    Mapping mapping{0.0f, 10.0f, 0.0f, 10.0f};
    FloatEventSubscription valueSubscription;

    // The degrees one reported value turns; subclasses scale it.
    virtual float GetTurn(float value) const { return mapping.Map(value); }
    void OnValue(float value);

    void Start() override;
};

}  // namespace game
