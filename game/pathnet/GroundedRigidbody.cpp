/*
 * Keeps a rolling body's follower on the right spline by choosing, each frame, between two tests
 * for a change of path. Start finds the follower and the body and lets the game controller's
 * events flip rayMode; Update then runs either the ray test or the crossing test. Both tests end
 * in SwitchTo, which shifts the follower's offset, moves it to the new spline and refreshes the
 * crossing list that the next test reads. Start itself builds no crossings: LeaveRayMode and
 * SwitchTo do.
 */
#include "game/pathnet/GroundedRigidbody.h"

#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/MathSerializers.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameController.h"
#include "game/framework/GameUtil.h"
#include "game/framework/Mapping.h"
#include "game/pathnet/Intersection.h"
#include "game/pathnet/Intersector.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineAttachedFollower.h"
#include "game/splines/SplineRegistry.h"

namespace game {

void GroundedRigidbody::Start() {
    follower = Ref(GetComponent<SplineAttachedFollower>());
    if (GameController* controller = GameController::Instance()) {
        controller_ = Ref(controller);
        // Only entering ray mode depends on the setting. The leave listener is added either way,
        // because LeaveRayMode also builds the crossing list.
        if (switchByRayWhileShaping)
            controller->onWalkingDisabled.AddListener(Action<>(this, &GroundedRigidbody::EnterRayMode));
        controller->onWalkingEnabled.AddListener(Action<>(this, &GroundedRigidbody::LeaveRayMode));
    }
    body = Ref(GetComponent<Rigidbody>());
}

void GroundedRigidbody::OnDestroy() {
    // The controller outlives the body in a scene tear-down; removing a
    // listener that was never added does nothing.
    if (GameController* controller = controller_.get()) {
        // Each Action is built anew here, so removal relies on it matching the added one by object
        // and method. Keep these pairs in step with Start.
        controller->onWalkingDisabled.RemoveListener(Action<>(this, &GroundedRigidbody::EnterRayMode));
        controller->onWalkingEnabled.RemoveListener(Action<>(this, &GroundedRigidbody::LeaveRayMode));
    }
}

void GroundedRigidbody::EnterRayMode() {
    rayMode = true;
    ComputeRay();
}

// Shaping can move the places where paths meet, so the crossings are gathered again before Update
// goes back to testing them.
void GroundedRigidbody::LeaveRayMode() {
    rayMode = false;
    RebuildCrossings();
}

// The ray is a snapshot in world space. CheckRay reuses it every frame, and it changes only when
// this runs again, on entering ray mode or after a switch.
void GroundedRigidbody::ComputeRay() {
    Vector3 lower = transform()->position();
    // Half the extent below the centre: inside the lower half of the body,
    // never in the ground it rests on.
    if (const auto* collider = GetComponent<Collider>()) lower.y -= collider->bounds().extents.y * 0.5f;
    const Camera* camera = Camera::main();
    if (!camera) throw NullReferenceError(GameUtil::Describe(this) + ": no main camera to cast the ray towards");
    ray = Ray(lower, camera->transform()->position() - lower);
}

// Without a follower the old list stays as it is. With a spline but no intersector the list is
// already cleared when the error is thrown, so no crossing of an earlier path survives.
void GroundedRigidbody::RebuildCrossings() {
    if (!follower) return;
    Spline* spline = follower->Spline();
    if (!spline) throw NullReferenceError(GameUtil::Describe(this) + ": the follower is on no spline");
    // The window is a world distance, while crossings are compared by spline parameter, so it is
    // converted once for this spline and shared by all its crossings.
    const float span = spline->DistanceToParameter(crossingWindow);
    crossings.clear();
    const auto* intersector = spline->GetComponent<Intersector>();
    if (!intersector)
        throw NullReferenceError(GameUtil::Describe(this) + ": the spline " + spline->gameObject()->name() +
                                 " has no intersector");
    // This path's depth is the z of its spline object, but the other path's depth is taken at the
    // crossing itself. Equal depths do not count as nearer.
    const float ownZ = spline->transform()->position().z;
    for (const auto& [key, node] : intersector->intersections) {
        std::shared_ptr<Intersection> partner = node->GetOther();
        if (!partner || !partner->GetIntersector() || partner->GetIntersector()->ignoreTaps) continue;
        // Only a path nearer the camera (smaller z) is one the body rolls onto.
        if (!(ownZ > partner->Position().z)) continue;
        // The span is the same for the whole list, so two keys differ only when their parameters
        // do.
        const Vector2 crossingKey(node->Parameter(), span);
        bool taken = false;
        for (const Crossing& c : crossings) taken = taken || c.key == crossingKey;
        if (!taken) crossings.push_back({crossingKey, node});
    }
}

// Measured from where the body is now. CheckRay calls it for both splines, so the old and new
// parameters describe the same place in the world.
float GroundedRigidbody::ClosestParameter(const Spline& spline) const {
    return spline.GetClosestPointParam(transform()->position(), 3, 0.0f, 1.0f, 0.01f);
}

// This guard covers both checks, which use the follower without testing it again.
void GroundedRigidbody::Update() {
    if (!follower) return;
    if (rayMode)
        CheckRay();
    else
        CheckCrossings();
}

void GroundedRigidbody::CheckRay() {
    Spline* current = follower->Spline();
    Spline* found = nullptr;
    // Hits come nearest first, ties by instance id: the path network's order.
    for (const RaycastHit& hit : Physics::RaycastAll(ray, kRayLength, LayerMask::GetMask({kRayLayer}))) {
        // A hit without a registry, or one on the path the body already follows, is passed over
        // and the next hit is tried, so the current path never hides another behind it.
        const Collider* collider = hit.collider();
        const auto* registry = collider ? collider->GetComponent<SplineRegistry>() : nullptr;
        Spline* candidate = registry ? registry->FindSpline() : nullptr;
        if (candidate && candidate != current) {
            found = candidate;
            break;
        }
    }
    // SwitchTo throws when the follower is on no spline; here that case just means no switch this
    // frame.
    if (!found || !current) return;
    SwitchTo(found, ClosestParameter(*current), ClosestParameter(*found));
}

void GroundedRigidbody::CheckCrossings() {
    // The limit itself is excluded: with minSpin 1, a spin of 1 does nothing, while -1.5 passes
    // because the sign is dropped.
    if (crossings.empty() || !body || body->IsSleeping() || std::abs(body->angularVelocity().z) <= minSpin) return;
    Spline* current = follower->Spline();
    if (!current) return;
    const float t = ClosestParameter(*current);
    // Motion towards positive x is taken as rising parameter, and a standing x velocity counts as
    // forwards.
    const bool forwards = !(body->velocity().x < 0.0f);
    for (const Crossing& c : crossings) {
        const float at = c.key.x, span = c.key.y;
        // The window lies behind the body in its direction of travel. With a crossing at 0.5 and a
        // span of 0.02, a forward roll switches for t from 0.5 up to but not including 0.52, a
        // backward roll for t above 0.48 up to 0.5.
        const bool passed = forwards ? (at <= t && t < at + span) : (at - span < t && t <= at);
        if (!passed) continue;
        std::shared_ptr<Intersection> partner = c.node->GetOther();
        // A rebuild of the other path since has taken the crossing away.
        if (!partner || !partner->Spline()) continue;
        // The switch rebuilds the list this loop walks: leave it at once.
        SwitchTo(partner->Spline(), t, partner->Parameter());
        return;
    }
}

// Choosing by |b.z| keeps the divisor away from zero: for a unit b, the two squares summed come to
// about 0.5 or more in either branch. So (1, 0, 0) gives (0, 1, 0) and (0, 0, 1) gives (0, -1, 0).
// A zero vector must not be passed.
Vector3 GroundedRigidbody::SwitchSideways(const Vector3& b) {
    constexpr float kInvSqrt2 = 0.70710678f;
    if (std::abs(b.z) <= kInvSqrt2) {
        const float length = std::sqrt(b.x * b.x + b.y * b.y);
        return Vector3(-b.y / length, b.x / length, 0.0f);
    }
    const float length = std::sqrt(b.y * b.y + b.z * b.z);
    return Vector3(0.0f, -b.z / length, b.y / length);
}

// Both splines are checked before anything changes, so these two errors leave the follower where
// it was.
void GroundedRigidbody::SwitchTo(Spline* spline, float oldParameter, float newParameter) {
    if (!spline) throw NullReferenceError(GameUtil::Describe(this) + ": no spline to switch to");
    Spline* current = follower->Spline();
    if (!current) throw NullReferenceError(GameUtil::Describe(this) + ": the follower is on no spline");
    const Vector3 a = current->GetTangentToSpline(oldParameter).normalized();
    const Vector3 b = spline->GetTangentToSpline(newParameter).normalized();
    // Tangents that agree need no shift; the more they part, the more the
    // body is moved aside so it does not sink into the new path.
    const float k = Mapping::Map(true, Vector3::Dot(a, b), 0.0f, 1.0f, 1.0f, 0.0f);
    // A zero tangent has no sideways direction and would divide by zero, so the offset is then
    // kept. Otherwise, with a factor of 0.2, tangents at right angles shift it by 0.2 and tangents
    // 60 degrees apart (dot 0.5) by 0.1.
    if (b != Vector3::zero()) {
        const Vector3 sideways = SwitchSideways(b);
        // The offset is measured from the old spline's point, so it is read while the follower is
        // still on that spline.
        follower->SetOffset(follower->GetOffset(current->GetPositionOnSpline(oldParameter)) +
                            sideways * (k * switchOffsetFactor));
    }
    // The parameter belongs to the new spline, so the spline is set first. RebuildCrossings must
    // follow, since it asks the follower for its spline and would otherwise list the old path's
    // crossings.
    follower->set_Spline(spline);
    follower->set_Parameter(newParameter);
    RebuildCrossings();
    if (switchByRayWhileShaping) ComputeRay();
}

// RuntimeState applies to the field named just before it: follower, rayMode and body are state,
// while the first four fields are settings.
ENGINE_REGISTER(GroundedRigidbody) {
    type.Require<Rigidbody>()
        .Field("crossingWindow", &GroundedRigidbody::crossingWindow)
        .Field("minSpin", &GroundedRigidbody::minSpin)
        .Field("switchOffsetFactor", &GroundedRigidbody::switchOffsetFactor)
        .Field("switchByRayWhileShaping", &GroundedRigidbody::switchByRayWhileShaping)
        .Field("follower", &GroundedRigidbody::follower)
        .RuntimeState()
        .Field("rayMode", &GroundedRigidbody::rayMode)
        .RuntimeState()
        .Field("body", &GroundedRigidbody::body)
        .RuntimeState();
}

}  // namespace game
