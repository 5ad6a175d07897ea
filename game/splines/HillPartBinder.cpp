/*
 * Finds the hill to follow, copies its values into the hill on this object and rebuilds that one
 * last, so that a single rebuild sees them together. Spline and range mode are copied in any case,
 * the range by rangeLink, the rest by the copy flags. It is a one-time copy: later changes to the
 * parent's hill arrive when SyncParameters runs again.
 */
#include "game/splines/HillPartBinder.h"

#include <string>

#include "engine/core/TypeBuilder.h"
#include "game/framework/GameUtil.h"
#include "game/framework/debug/DebugLogger.h"
#include "game/splines/SplineMeshHill.h"

namespace game {

namespace {

// A null transform gives null, so the parent of a root object can be passed straight in.
SplineMeshHill* HillOn(const Transform* transform) {
    return transform ? transform->gameObject()->GetComponent<SplineMeshHill>() : nullptr;
}

}  // namespace

void HillPartBinder::Start() { SyncParameters(); }

void HillPartBinder::SyncParameters() {
    const Transform* parent = transform()->parent();
    parentHill = engine::Ref(HillOn(parent));
    // The grandparent is asked when the parent has no hill, so the nearer one wins.
    if (!parentHill && parent) parentHill = engine::Ref(HillOn(parent->parent()));
    if (!parentHill) {
        if (!GameUtil::IsEditorOnlyObject(gameObject()))
            DebugLogger::LogWarning(GameUtil::Describe(this) + " finds no SplineMeshHill on its parent " +
                                        (parent ? GameUtil::GetPath(parent->gameObject()) : std::string("<none>")) +
                                        " or grandparent to follow",
                                    this);
        // Leaves before the own hill is touched; parentHill stays null.
        return;
    }
    hill = engine::Ref(GetComponent<SplineMeshHill>());
    // Dereferenced unchecked: the registration below requires a SplineMeshHill on the same object.
    SplineMeshHill& own = *hill;
    const SplineMeshHill& from = *parentHill;
    own.spline = from.spline;
    own.rangeMode = from.rangeMode;
    // With a parent range of 0.3 to 0.6, kSameRange gives 0.3 to 0.6, kBefore 0 to 0.3 and kAfter
    // 0.6 to 1. An unknown value keeps the own range.
    switch (rangeLink) {
        case kSameRange:
            own.rangeStart = from.rangeStart;
            own.rangeEnd = from.rangeEnd;
            break;
        case kBefore:
            own.rangeStart = 0.0f;
            own.rangeEnd = from.rangeStart;
            break;
        case kAfter:
            own.rangeStart = from.rangeEnd;
            own.rangeEnd = 1.0f;
            break;
        default:
            break;
    }
    if (copyMaterials) {
        own.texture = from.texture;
        own.uvRemap = from.uvRemap;
        // Comes after the texture and remapping are set, so that the materials are made from the
        // copied values.
        own.UpdateMaterials(true);
    }
    if (copyUv) {
        own.uvScale = from.uvScale;
        own.uvOffset = from.uvOffset;
    }
    if (copySize) own.size = from.size;
    if (copyInsets) {
        own.noUInset = from.noUInset;
        own.noVInset = from.noVInset;
    }
    if (copyFlipU) own.flipU = from.flipU;
    own.UpdateMesh();
}

ENGINE_REGISTER(HillPartBinder) {
    type.Require<SplineMeshHill>()
        .Field("rangeLink", &HillPartBinder::rangeLink)
        .Field("copyUv", &HillPartBinder::copyUv)
        .Field("copySize", &HillPartBinder::copySize)
        .Field("copyMaterials", &HillPartBinder::copyMaterials)
        .Field("copyInsets", &HillPartBinder::copyInsets)
        .Field("copyFlipU", &HillPartBinder::copyFlipU)
        .Field("hill", &HillPartBinder::hill)
        .RuntimeState()
        .Field("parentHill", &HillPartBinder::parentHill)
        .RuntimeState()
        .Field("syncParametersButton", &HillPartBinder::syncParametersButton)
        .Button("SyncParameters", "Sync parameters to parent.SplineMeshHill")
        .Method("SyncParameters", &HillPartBinder::SyncParameters);
}

}  // namespace game
