// A mapped z rotation whose turn follows the way a walker walks: each
// reported value turns by the mapped degrees times the walker's direction
// (+1 forwards, -1 backwards, 0 standing), or forwards without a walker.
#pragma once

#include "game/animation/MappedZRotation.h"
#include "game/framework/IPathWalker.h"

namespace game {

class DirectionalZRotation : public MappedZRotation {
    ENGINE_OBJECT(DirectionalZRotation, MappedZRotation)
public:
    // A path walker's component; may be empty.
    Ref<Component> directionSource;

    float GetTurn(float value) const override;
    void Start() override;

private:
    IPathWalker* Walker() const;
};

}  // namespace game
