/*
 * Carries the parent sideways with a target and feeds the same movement to a curve mesh's two
 * shader values. Start records the positions that Update measures against, so it has to run while
 * parent and target stand in their starting places. The mesh is optional; a missing parent or
 * target makes Start throw.
 */
#include "game/camera/MappedPositionFollower.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"
#include "engine/core/math/Mathf.h"
#include "game/camera/CurveShaderValues.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameUtil.h"

namespace game {

void MappedPositionFollower::Start() {
    curveMesh = nullptr;
    // The first component that implements the interface wins. It is held as a plain Component,
    // which is why Update casts it again.
    for (Component* c : gameObject()->GetComponents<Component>())
        if (dynamic_cast<ICurveShaderValues*>(c)) {
            curveMesh = Ref(c);
            break;
        }
    follower = Ref(transform()->parent());
    if (!follower || !target)
        throw NullReferenceError("a mapped position follower needs a parent and a target: " +
                                 GameUtil::GetPath(gameObject()));
    parentStart = follower->position();
    startX = parentStart.x;
    targetStartY = target->position().y;
    parentOffset = parentStart - target->position();
}

void MappedPositionFollower::Update() {
    if (!follower || !target) return;
    // With the parent starting at x = 1 and the target at x = 3 the offset is -2; a target at x =
    // 12 would ask for 10, and the parent stops at 8.
    const float x = std::min(target->position().x + parentOffset.x, kMaxX);
    follower->set_position(Vector3(x, parentStart.y, parentStart.z));
    if (auto* mesh = dynamic_cast<ICurveShaderValues*>(curveMesh.get())) {
        // Uses the limited x, so this value stops growing once the parent is held at kMaxX.
        mesh->SetShaderFloatA(shaderFactorA * (x - startX));
        // The bounds run downwards: with riseRange 5 a rise of 0.1 gives 1, 2.55 gives 0.5 and 5
        // gives 0.
        mesh->SetShaderFloatB(Mathf::InverseLerp(riseRange, 0.1f, target->position().y - targetStartY));
    }
}

ENGINE_REGISTER(MappedPositionFollower) {
    type.Field("target", &MappedPositionFollower::target)
        .Field("shaderFactorA", &MappedPositionFollower::shaderFactorA)
        .Field("riseRange", &MappedPositionFollower::riseRange)
        .Field("follower", &MappedPositionFollower::follower)
        .RuntimeState()
        .Field("parentOffset", &MappedPositionFollower::parentOffset)
        .RuntimeState()
        .Field("parentStart", &MappedPositionFollower::parentStart)
        .RuntimeState()
        .Field("curveMesh", &MappedPositionFollower::curveMesh)
        .RuntimeState()
        .Field("startX", &MappedPositionFollower::startX)
        .RuntimeState()
        .Field("targetStartY", &MappedPositionFollower::targetStartY)
        .RuntimeState();
}

}  // namespace game
