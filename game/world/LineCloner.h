// A scene author's tool: builds a row of `count` copies of its object to
// the right, each one the width of the object's renderers further on, under
// a container child. Run from the inspector's "Clone" button, and at start
// when the container is missing.
#pragma once

#include "engine/core/MathSerializers.h"
#include "game/framework/Common.h"

namespace game {

class LineCloner : public MonoBehaviour {
    ENGINE_OBJECT(LineCloner, MonoBehaviour)
public:
    static constexpr const char* kContainerName = "Clones";

    int count = 3;
    // Kept for the scenes that set it; the row is laid out by the width of
    // the renderers alone.
    Vector3 offset;

    void Start() override;
    void Clone();
};

}  // namespace game
