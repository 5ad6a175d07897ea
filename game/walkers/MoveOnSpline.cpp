#include "game/walkers/MoveOnSpline.h"

#include "engine/core/TypeBuilder.h"
#include "game/splines/Spline.h"
#include "game/walkers/SplineWalkOffset.h"

namespace game {

void MoveOnSpline::ComputeOffset() {
    if (!offsetFromPosition && halfHeightOffset) {
        offset.z = 0.0f;
        offset.y = transform()->localScale().y * 0.5f;
    }
    // After the half height, so that an offset taken from the position wins.
    SplineAttachedObject::ComputeOffset();
    if (updateOnParameterChange) UpdateTransform();
}

void MoveOnSpline::SetSpline(game::Spline* value, bool force) {
    const bool changes = force || value != Spline();
    SplineAttachedObject::SetSpline(value, force);
    // Only a real change: setting the same spline again must not add an
    // additive offset twice.
    if (!changes) return;
    if (applySplineOffset && value) {
        if (const auto* walkOffset = value->GetComponent<SplineWalkOffset>())
            SetOffset(walkOffset->additive ? offset + walkOffset->offset : walkOffset->offset);
    }
    splineChanged.Invoke();
}

bool MoveOnSpline::IsOnSpline(const Component* component, [[maybe_unused]] bool nextOnly) const {
    // nextOnly narrows the answer to the next spline of a pending switch,
    // which only a route has; without one the current spline decides.
    const game::Spline* current = Spline();
    if (!current || !IsAlive(component)) return false;
    const Transform* mine = current->transform();
    if (mine->IsChildOf(component->transform())) return true;
    const Transform* parent = component->transform()->parent();
    return parent && parent->GetComponent<game::Spline>() && mine->IsChildOf(parent);
}

ENGINE_REGISTER(MoveOnSpline) {
    type.Field("applySplineOffset", &MoveOnSpline::applySplineOffset)
        .Tooltip("Take the offset from each new spline's walk offset")
        .Field("started", &MoveOnSpline::started)
        .Field("cantReach", &MoveOnSpline::cantReach)
        .Field("reached", &MoveOnSpline::reached)
        .Field("stopped", &MoveOnSpline::stopped)
        .Field("splineChanged", &MoveOnSpline::splineChanged);
}

}  // namespace game
