/*
 * Multiplies the base class's mapped turn by a walker's direction, looked up anew on each call.
 */
#include "game/pathnet/DirectionalZRotation.h"

#include "engine/core/TypeBuilder.h"
#include "game/framework/GameUtil.h"
#include "game/framework/debug/DebugLogger.h"

namespace game {

// Null both for an empty source and for one that isn't a walker.
IPathWalker* DirectionalZRotation::Walker() const { return dynamic_cast<IPathWalker*>(directionSource.get()); }

void DirectionalZRotation::Start() {
    MappedZRotation::Start();
    // An empty source is allowed and stays silent.
    if (directionSource && !Walker())
        DebugLogger::LogWarning(
            GameUtil::Describe(this) + ": the direction source is not a path walker; turning forwards", this);
}

float DirectionalZRotation::GetTurn(float value) const {
    const IPathWalker* walker = Walker();
    // A mapped turn of 30 becomes -30 at direction -1.
    const float direction = walker ? float(walker->GetDirection()) : 1.0f;
    return direction * MappedZRotation::GetTurn(value);
}

ENGINE_REGISTER(DirectionalZRotation) { type.Field("directionSource", &DirectionalZRotation::directionSource); }

}  // namespace game
