// Marker components: no fields and no behaviour. Scenes reference them to
// find or tell apart the objects that carry them.
#pragma once

#include "game/framework/Common.h"

namespace game {

class SplineToolMarker : public MonoBehaviour {
    ENGINE_OBJECT(SplineToolMarker, MonoBehaviour)
public:
    SplineToolMarker() = default;
};

class MeshToolMarker : public MonoBehaviour {
    ENGINE_OBJECT(MeshToolMarker, MonoBehaviour)
public:
    MeshToolMarker() = default;
};

// Scene events may name its two operations; neither does anything.
class DebugToolMarker : public MonoBehaviour {
    ENGINE_OBJECT(DebugToolMarker, MonoBehaviour)
public:
    DebugToolMarker() = default;

    void Activate() {}
    void Deactivate() {}
};

}  // namespace game
