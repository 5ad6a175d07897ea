/*
 * Registers three component types with the engine; only the debug marker exposes methods by name.
 */
#include "game/splines/SceneMarkers.h"

#include "engine/core/TypeBuilder.h"

namespace game {

ENGINE_REGISTER(SplineToolMarker) {}

ENGINE_REGISTER(MeshToolMarker) {}

ENGINE_REGISTER(DebugToolMarker) {
    type.Method("Activate", &DebugToolMarker::Activate).Method("Deactivate", &DebugToolMarker::Deactivate);
}

}  // namespace game
