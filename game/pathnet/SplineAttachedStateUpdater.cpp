/*
 * Looks up the spline-attached object once per animator change and keeps it in attached, so that
 * Execute needs only a null test before it updates the transform.
 */
#include "game/pathnet/SplineAttachedStateUpdater.h"

#include "engine/anim/Animator.h"
#include "engine/core/TypeBuilder.h"
#include "game/splines/SplineAttachedObject.h"

namespace game {

void SplineAttachedStateUpdater::OnAnimatorChanged() {
    attached = Ref(animator ? animator->GetComponent<SplineAttachedObject>() : nullptr);
}

void SplineAttachedStateUpdater::Execute() {
    if (attached) attached->UpdateTransform();
}

ENGINE_REGISTER(SplineAttachedStateUpdater) {
    type.Field("attached", &SplineAttachedStateUpdater::attached).RuntimeState();
}

}  // namespace game
