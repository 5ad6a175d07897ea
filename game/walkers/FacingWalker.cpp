/*
 * Looks for the next target along the facing direction and hands it to MoveTo; once
 * FollowRouteAndContinue has added the listener, reaching a target starts the next search. The
 * facing field is shared state: SetDirection changes it, and the search reads it back through
 * GetRouteDirection on its next pass.
 */
#include "game/walkers/FacingWalker.h"

#include <cmath>

#include "engine/core/TypeBuilder.h"
#include "game/framework/Exceptions.h"
#include "game/splines/Spline.h"

namespace game {

void FacingWalker::SetDirection(int direction) {
    facing = direction;
    Vector3 scale = transform()->localScale();
    // The absolute value keeps repeated calls from flipping the sprite back: a scale of -2 with
    // direction 1 gives 2. The direction must be 1 or -1, or the size changes.
    scale.x = float(direction) * std::fabs(scale.x);
    transform()->set_localScale(scale);
}

bool FacingWalker::WalkOn() { return WalkFrom(Parameter()); }

bool FacingWalker::WalkFrom(float p) {
    game::Spline* spline = Spline();
    const Intersector* intersector = spline ? spline->GetComponent<Intersector>() : nullptr;
    if (!intersector)
        throw NullReferenceError("FacingWalker '" + gameObject()->name() +
                                 "': its spline has no intersector to find crossings with");
    // Turning at an end is no failure, and stepping past a crossing moves p
    // towards an end, so the attempts end once both directions have failed.
    int failed = 0;
    Intersector::NodeList found;
    found.reserve(1);
    while (failed < 2) {
        const int dir = GetRouteDirection();
        if ((p <= kEndEpsilon && dir < 0) || (p >= 1.0f - kEndEpsilon && dir >= 1)) {
            SetDirection(-dir);
            // Stepping past a crossing can overshoot the end, as from 0.99995 to 1.00005.
            p = Mathf::Clamp01(p);
            continue;
        }
        found.clear();
        intersector->AddNeighboursAt(found, dir, p);
        bool startedWalk = false;
        if (!found.empty()) {
            std::shared_ptr<Intersection> next = found.front();
            // A crossing exactly at p is where the walker already stands. It is taken, by walking
            // to its other side, only if its kind equals the direction; otherwise p moves 0.0001
            // on and the search repeats.
            if (next->Parameter() == p) {
                std::shared_ptr<Intersection> other = next->GetOther();
                if (!other || next->GetKind() != dir) {
                    p += float(dir) * kEndEpsilon;
                    continue;
                }
                next = other;
            }
            startedWalk = MoveTo(*next, true);
        } else {
            startedWalk = MoveTo(SplinePosition(spline, dir >= 0 ? 1.0f : 0.0f), true);
        }
        if (startedWalk) return true;
        ++failed;
        SetDirection(-GetRouteDirection());
    }
    return false;
}

void FacingWalker::FollowRouteAndContinue(const Route& newRoute, bool copy) {
    reached.AddListener(Action<>(this, &FacingWalker::Walk));
    FollowRoute(newRoute, copy, true);
}

void FacingWalker::StopWalking() {
    // Removed before stopping, so that a reached event raised by the stop could not set the walker
    // off again.
    reached.RemoveListener(Action<>(this, &FacingWalker::Walk));
    Stop();
}

void FacingWalker::Start() {
    MoveOnSpline::Start();
    WalkOn();
}

ENGINE_REGISTER(FacingWalker) {
    type.Field("facing", &FacingWalker::facing)
        .Method("Walk", &FacingWalker::Walk)
        .Method("StopWalking", &FacingWalker::StopWalking);
}

}  // namespace game
