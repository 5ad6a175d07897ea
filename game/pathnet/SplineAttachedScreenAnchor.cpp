/*
 * Projects the tracked anchor to the screen, searches the candidate splines for the tap target
 * closest to it, and snaps there. SetUp has to run first: it takes the spline from source, seeds
 * the candidates and records where the anchor sits in local space, and UpdateAnchor measures later
 * movement against that record. Both share lastFrame, so an update in the same frame as the set-up
 * is skipped.
 */
#include "game/pathnet/SplineAttachedScreenAnchor.h"

#include <algorithm>

#include "engine/core/MathSerializers.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/GameCameraAccess.h"
#include "game/framework/GameUtil.h"
#include "game/framework/debug/DebugLogger.h"
#include "game/pathnet/Intersector.h"
#include "game/splines/Spline.h"

namespace game {

bool SplineAttachedScreenAnchor::FirstCallThisFrame() {
    const int frame = Time::frameCount();
    // The frame is used up even if the caller then gives up, so a missing camera is warned about
    // once a frame at most.
    if (frame == lastFrame) return false;
    lastFrame = frame;
    return true;
}

void SplineAttachedScreenAnchor::AddCandidate(game::Spline* s) {
    if (!s) return;
    const bool known =
        std::any_of(candidates.begin(), candidates.end(), [&](const auto& entry) { return entry.first.get() == s; });
    if (known) return;
    auto* intersector = s->GetComponent<Intersector>();
    if (!intersector) return;
    candidates.emplace_back(Ref(s), Ref(intersector));
}

void SplineAttachedScreenAnchor::SetUp() {
    if (!FirstCallThisFrame()) return;
    if (source) SetSpline(source->Spline(), false);
    ComputeOffset();
    AddCandidate(Spline());
    if (anchor) localAnchorOffset = transform()->InverseTransformPoint(anchor->position());
}

void SplineAttachedScreenAnchor::UpdateAnchor() {
    if (!FirstCallThisFrame()) return;
    // Without an anchor the difference below is zero and the point is this object's own position.
    // With a recorded offset of (1, 0, 0) and the anchor now at (3, 0, 0), it lies 2 along the
    // local x axis.
    const Vector3 local = anchor ? transform()->InverseTransformPoint(anchor->position()) : localAnchorOffset;
    const Vector3 point = transform()->TransformPoint(local - localAnchorOffset);
    Camera* camera = GameCameraAccess::GetCamera();
    if (!camera) {
        DebugLogger::LogWarning(GameUtil::Describe(this) + " has no game camera to find its anchor on screen", this);
        return;
    }
    const Vector3 s = camera->WorldToScreenPoint(point);
    // A spline the source has just moved onto must be listed before the search, or it could not be
    // chosen this frame.
    if (source) AddCandidate(source->Spline());
    std::vector<Intersector*> intersectors;
    for (const auto& entry : candidates)
        if (entry.second) intersectors.push_back(entry.second.get());
    const std::optional<SplinePosition> target =
        Intersector::FindClosestTarget(&intersectors, nullptr, Vector2(s.x, s.y));
    if (!target) {
        DebugLogger::LogWarning(GameUtil::Describe(this) + " finds no spline point near its anchor", this);
        return;
    }
    SnapTo(*target);
    if (alignRotation) transform()->set_localEulerAngles(TargetRotation());
}

void SplineAttachedScreenAnchor::SetSpline(game::Spline* value, bool force) {
    game::Spline* old = Spline();
    SplineAttachedObject::SetSpline(value, force);
    // Read again after the base call: an unchanged spline keeps its candidate entry and raises no
    // event.
    if (Spline() == old) return;
    std::erase_if(candidates, [&](const auto& entry) { return entry.first.get() == old; });
    onSplineChanged.Invoke();
}

void SplineAttachedScreenAnchor::Start() { SetUp(); }

void SplineAttachedScreenAnchor::Update() {
    SplineAttachedObject::Update();
    UpdateAnchor();
}

ENGINE_REGISTER(SplineAttachedScreenAnchor) {
    type.Field("source", &SplineAttachedScreenAnchor::source)
        .Field("anchor", &SplineAttachedScreenAnchor::anchor)
        .Field("onSplineChanged", &SplineAttachedScreenAnchor::onSplineChanged)
        .Field("localAnchorOffset", &SplineAttachedScreenAnchor::localAnchorOffset)
        .RuntimeState()
        .Hidden()
        .Field("lastFrame", &SplineAttachedScreenAnchor::lastFrame)
        .RuntimeState()
        .Hidden();
}

}  // namespace game
