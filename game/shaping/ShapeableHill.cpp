/*
 * Turns finger movement into handle movement and runs the spring-back, the crossing markers and
 * the highlight. BeginDrag files the nearest handle under the pointer id, Drag moves it, and
 * EndDrag removes the entry, at once or after a swing. The flags overLimit, holdingAtLimit and
 * snapping belong to the hill, not to a pointer, and decide which of these steps acts. Highlight
 * fades are started mostly by the game controller's events, and one shared fade record keeps them
 * from competing.
 */
#include "game/shaping/ShapeableHill.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameController.h"
#include "game/framework/GameUtil.h"
#include "game/framework/debug/DebugLogger.h"
#include "game/pathnet/Intersector.h"
#include "game/shaping/BoundsLimits.h"
#include "game/shaping/ChildComponentGroup.h"
#include "game/shaping/HillHighlightSettings.h"
#include "game/shaping/SplineSelector.h"
#include "game/splines/SplineMeshHill.h"

namespace game {

namespace {

// The relation flags of the first edge line of each ribbon: the one crossing
// of a pair that gets a marker.
constexpr int kMarkedRelation = 1025;
// Markers sit just in front of their crossing.
constexpr float kMarkerDepthOffset = 0.01f;
// Equals the settings' own default; used when the controller's object carries no settings.
constexpr float kDefaultFadeDuration = 0.25f;

Camera& MainCamera(const Component* who) {
    Camera* camera = Camera::main();
    if (!camera) throw NullReferenceError("no main camera for " + GameUtil::Describe(who));
    return *camera;
}

// Drops the depth, so distances to the finger are plain pixels on screen.
Vector2 ScreenPointOf(const Transform& transform, const Camera& camera) {
    Vector3 p = camera.WorldToScreenPoint(transform.position());
    return Vector2(p.x, p.y);
}

}  // namespace

// --- drag --------------------------------------------------------------------

bool ShapeableHill::IsHandleInUse(const BoundsLimits* handle) const {
    // Looks at the picked handle of each pointer, so a handle counts as in use from the pick until
    // EndDrag erases the entry.
    for (const auto& [pointerId, picked] : touchHandle)
        if (picked.get() == handle) return true;
    return false;
}

void ShapeableHill::BeginDrag(int pointerId, Vector2 screenPosition) {
    // Both flags are reset before an old swing is finished below: an EndDrag that found overLimit
    // set and holdingAtLimit clear would start another spring-back.
    overLimit = false;
    holdingAtLimit = false;
    const Vector3 position(screenPosition.x, screenPosition.y, 0.0f);
    // A new grab completes a running swing first, still under the old currentPointerId, which is
    // why that field is replaced only afterwards. FinishSnap returns early if the old finger still
    // holds the hill, so EndDrag is called here as well; it gets past its own check because
    // FinishSnap has cleared snapping.
    if (snapping) {
        StopCoroutine(snapRoutine);
        FinishSnap(currentPointerId, position);
        EndDrag(currentPointerId, false, screenPosition);
    }
    currentPointerId = pointerId;

    BoundsLimits* picked = nullptr;
    float best = Mathf::Infinity;
    const Camera* camera = nullptr;
    for (const Ref<BoundsLimits>& handle : handles) {
        if (!handle)
            throw NullReferenceError("a tagged handle node has no BoundsLimits on " + GameUtil::Describe(this));
        if (!handle->CompareTag(kHandleTag)) continue;
        // Fetched at the first tagged handle, so a hill without any does not fail for want of a
        // main camera.
        if (!camera) camera = &MainCamera(this);
        const float distance = Vector2::Distance(ScreenPointOf(*handle->transform(), *camera), screenPosition);
        // Only a strictly nearer handle wins, so the first of equals stays.
        if (distance < best) {
            best = distance;
            picked = handle.get();
        }
    }
    // Without a handle the base BeginDrag is not reached, so no shaping starts and no walking lock
    // is taken. A hill with a dragTarget stays silent about it.
    if (!picked) {
        if (!dragTarget)
            DebugLogger::LogWarning("a hill without handles was asked to shape at (" +
                                        std::to_string(screenPosition.x) + ", " + std::to_string(screenPosition.y) +
                                        ")",
                                    this);
        return;
    }
    // Checked before either map is changed, so a refused second grab leaves the first one intact.
    if (touchHandle.count(pointerId))
        throw std::invalid_argument("pointer " + std::to_string(pointerId) + " already shapes " +
                                    GameUtil::Describe(this));
    touchHandle[pointerId] = Ref(picked);
    OnTouchHeld();
    touchHandles[pointerId] = {Ref<BoundsLimits>(picked)};
    // Comes last because it raises shaping-started: whoever reacts to that already finds the
    // pointer's handle in both maps.
    DraggableSpline::BeginDrag(pointerId, screenPosition);
}

bool ShapeableHill::Drag(int pointerId, Vector3 delta, Vector3 screenPosition) {
    // False means that no handle was moved for the finger: the pointer picked none here, or,
    // further down, a swing has control.
    if (!touchHandle.count(pointerId)) return false;
    std::vector<Ref<BoundsLimits>>& list = HandlesOf(pointerId);
    for (size_t i = 0; i < list.size(); ++i) {
        BoundsLimits& h = *list[i];
        const Vector3 target = ProjectTouch(h, pointerId, int(i), delta);
        // Only the horizontal limit is enforced here. The vertical overshoot is let through, which
        // lets the handle be pulled beyond its limit.
        const Vector3 clamped = h.ClampHorizontally(target, 0.0f);
        const bool outside = h.IsOutsideVertically(clamped.y);
        // The finger's target is back within the limits, so the episode ends. A swing still
        // running is stopped, or it would go on moving the handle against the finger.
        if (!outside && overLimit) {
            overLimit = false;
            holdingAtLimit = false;
            if (snapping) {
                StopCoroutine(snapRoutine);
                snapping = false;
            }
        }
        // Runs on the first step outside only. It fixes the point from which the finger's further
        // travel is measured and the place where the swing will settle.
        if (!overLimit && outside) {
            overLimit = true;
            overLimitStart = screenPosition;
            h.limitPosition = h.ClampVertically(clamped, 0.0f);
        }
        // After a swing has begun the handle no longer follows; just the target moves on.
        // ProjectTouch continues from that target, so with the limit at 5 and the target at 7 the
        // finger must first bring it back down to 5.
        if (holdingAtLimit) {
            h.targetPosition = clamped;
            continue;
        }
        // Keeps the target current during the overshoot, so that it is a valid base once
        // holdingAtLimit is set.
        if (overLimit) h.targetPosition = clamped;
        h.SetPosition(clamped);
    }
    // The swing's coroutine places the handles and updates the markers itself.
    if (snapping) return false;
    // Only with a swing to run: without half-waves there is no spring-back
    // (as on release), and the swing's curve would divide by zero.
    if (overLimit && !holdingAtLimit && snapHalfWaves > 0) {
        // Scales with the screen: at 2048 pixels width an overshootDistance of 40 allows 80 pixels
        // of travel.
        const float limit = overshootDistance * float(MainCamera(this).pixelWidth()) / 1024.0f;
        if (Vector3::Distance(screenPosition, overLimitStart) > limit) StartSnapBack(pointerId, screenPosition);
    }
    ApplyHandleMoves(pointerId, screenPosition);
    return true;
}

Vector3 ShapeableHill::ProjectTouch(BoundsLimits& handle, int, int, Vector3 delta) {
    const Vector3 base = holdingAtLimit ? handle.targetPosition : handle.transform()->position();
    Vector3 step = delta * dragFactor;
    // Caps the length and keeps the direction: with dragFactor 70 a delta of 0.02 asks for 1.4
    // units and is cut to a maxStep of 1. The test uses the cached square, so a change of maxStep
    // needs CacheMaxStep to take effect.
    if (step.sqrMagnitude() > maxStepSqr) step = step.normalized() * maxStep;
    return base + step;
}

void ShapeableHill::EndDrag(int pointerId, bool fromTouch, Vector2 screenPosition) {
    // The spring-back ends the drag itself when it finishes.
    if (snapping) return;
    if (showCrossingMarkers) DeactivateMarkersFrom(0);
    // Let go beyond the limit, the hill swings back first. The pointer's entries stay in the maps,
    // since the swing needs them, and FinishSnap calls EndDrag again. If the swing already ran
    // while the finger held on, holdingAtLimit leads straight to the normal end.
    if (overLimit && !holdingAtLimit && snapHalfWaves > 0) {
        StartSnapBack(pointerId, Vector3(screenPosition.x, screenPosition.y, 0.0f));
        return;
    }
    DraggableSpline::EndDrag(pointerId, fromTouch, screenPosition);
    // Erased after the base call, so that its refresh and shaping-finished still see the dragged
    // handles and their heights.
    touchHandles.erase(pointerId);
    touchHandle.erase(pointerId);
    overLimitStart = Vector3::zero();
    currentPointerId = -2;
}

// --- spring-back ----------------------------------------------------------------

void ShapeableHill::StartSnapBack(int pointerId, Vector3 screenPosition) {
    // The handle is kept so that a new grab, a returning finger or StopSnapping can stop the
    // swing.
    snapRoutine = StartCoroutine(StartSnapCoroutine(pointerId, screenPosition));
}

IEnumerator ShapeableHill::StartSnapCoroutine(int pointerId, Vector3 screenPosition) {
    holdingAtLimit = true;
    snapping = true;
    // Each handle remembers its overshoot as an offset from its limit; the swing only scales this
    // offset.
    for (const Ref<BoundsLimits>& h : HandlesOf(pointerId)) {
        const Vector3 position = h->transform()->position();
        h->snapStart = position;
        h->snapOffset = position - h->limitPosition;
    }
    float elapsed = 0.0f;
    for (;;) {
        if (elapsed >= snapDuration) {
            FinishSnap(pointerId, screenPosition);
            co_return;
        }
        const float t = Mathf::Clamp(elapsed, Mathf::Epsilon, snapDuration);
        elapsed = t;
        // With 4 half-waves in 0.5 s, t = 0.0625 gives x = pi/2 and f = 0.64, so 64% of the
        // overshoot is left. At 0.125 s the handle crosses its limit, and at 0.1875 s f is -0.21,
        // a swing to the other side. A whole number of half-waves ends at f = 0, so the final
        // placement causes no visible jump.
        const float x = t * Mathf::PI * float(snapHalfWaves) / snapDuration;
        // sin(x)/x tends to 1 at 0; x reaches 0 only when t underflows.
        float f = x == 0.0f ? 1.0f : std::sin(x) / x;
        // The first half-wave ends at 0.5 / 4 = 0.125 s in that example. The curve passes through
        // zero there, so the damping sets in without a jump.
        if (t > snapDuration / float(snapHalfWaves)) f *= snapDamping;
        for (const Ref<BoundsLimits>& h : HandlesOf(pointerId)) h->SetPosition(h->limitPosition + h->snapOffset * f);
        elapsed += Time::deltaTime();
        ApplyHandleMoves(pointerId, Vector3(screenPosition.x, screenPosition.y, 0.0f));
        co_yield nullptr;
    }
}

void ShapeableHill::FinishSnap(int pointerId, Vector3 screenPosition) {
    // Must be cleared before EndDrag is called, which returns at once while it is set.
    snapping = false;
    auto it = touchHandles.find(pointerId);
    if (it == touchHandles.end())
        throw std::out_of_range("no handles of pointer " + std::to_string(pointerId) + " to finish the snap of " +
                                GameUtil::Describe(this));
    for (const Ref<BoundsLimits>& h : it->second) h->SetPosition(h->limitPosition);
    // A finger that still holds the hill keeps it at its limit until the
    // finger's target comes back.
    SplineSelector* selector = SplineSelector::Instance();
    // Here overLimit and holdingAtLimit stay set, so Drag goes on recording the target without
    // moving the handle.
    if (selector && selector->GetGrabbedSpline(pointerId) == this) return;
    overLimit = false;
    EndDrag(pointerId, false, Vector2(screenPosition.x, screenPosition.y));
}

// Leaves the handles where the swing had put them and does not end the drag. The flag is cleared
// because EndDrag and IsSnapRunning both go by it.
void ShapeableHill::StopSnapping() {
    if (snapRoutine) StopCoroutine(snapRoutine);
    snapping = false;
}

// --- crossing markers --------------------------------------------------------------

void ShapeableHill::ApplyHandleMoves(int pointerId, Vector3 screenPosition) {
    if (!showCrossingMarkers) return;
    // The crossings have to be rebuilt after the handles moved, or the markers would be placed at
    // their former positions.
    Refresh(pointerId, false, Vector2(screenPosition.x, screenPosition.y));
    int i = 0;
    const auto& nodes = intersector->intersections;
    for (size_t k = 0; k < nodes.Count(); ++k) {
        const Intersection& n = *nodes.ValueAt(k);
        const std::shared_ptr<Intersection> other = n.GetOther();
        if (!other) throw NullReferenceError("a crossing without a partner on " + GameUtil::Describe(this));
        // A crossing gets a marker only if neither of its two sides is excluded or ignores taps.
        if (n.ExcludeFromCrossingCheck() || n.OtherExcludeFromCrossingCheck()) continue;
        if (n.IgnoreTaps() || n.OtherIgnoreTaps()) continue;
        if (!other->GetIntersector()->IsTagCompatible(kPlayerTag)) continue;
        if (!n.IsPairVisible()) continue;
        if (n.Relation() != kMarkedRelation) continue;
        const Vector3 own = n.Position();
        const Vector3 partner = other->Position();
        // The smaller z of the two sides is used: with 2.0 and 1.5 the marker goes to 1.49.
        Vector3 place = partner.z < own.z ? partner : own;
        place.z -= kMarkerDepthOffset;
        if (GameObject* marker = crossingMarkers[size_t(i)].get()) {
            marker->transform()->set_position(place);
            marker->SetActive(true);
        }
        ++i;
        if (i >= MarkerCount) {
            DebugLogger::LogWarning(
                GameUtil::Describe(this) + " has more crossings than its " + std::to_string(MarkerCount) + " markers",
                this);
            break;
        }
    }
    // Hides what an earlier step showed and this one did not use: after two crossings, slots 2 to
    // 4 are switched off.
    DeactivateMarkersFrom(i);
}

void ShapeableHill::DeactivateMarkersFrom(int index) {
    for (int i = index; i < MarkerCount; ++i)
        if (GameObject* marker = crossingMarkers[size_t(i)].get()) marker->SetActive(false);
}

// --- highlight ------------------------------------------------------------------------

void ShapeableHill::StartHighlight() {
    // Repeated calls are harmless to the fade: only a change of state starts one.
    if (highlighted) return;
    highlighted = true;
    StartCoroutine(HighlightFadeRoutine(0.0f, 1.0f));
}

void ShapeableHill::StopHighlight() {
    GameController* controller = GameController::Instance();
    // While the controller suppresses changes the hill stays marked as highlighted, so a later
    // call can still fade it out.
    if ((controller && controller->highlightSuppressed) || !highlighted) return;
    highlighted = false;
    StartCoroutine(HighlightFadeRoutine(1.0f, 0.0f));
    Invoke(kAfterFadeOperation, FadeDuration());
}

IEnumerator ShapeableHill::HighlightFadeRoutine(float from, float to) {
    if (highlightMeshes.empty() || !highlightMeshes.front()) co_return;
    const float duration = FadeDuration();
    // Written before the running check on purpose: a fade already under way reads these values
    // each frame and so turns to the new target, while this second coroutine ends.
    fade.startTime = Time::time();
    fade.from = from;
    fade.to = to;
    if (fade.running) {
        // The running fade carries on from the present value to the new target.
        const float current = highlightMeshes.front()->GetHighlightFloat();
        // Shifts the start back as if the new fade had already reached the present value. Turned
        // round at 0.4 on the way up, a fade from 1 to 0 is 0.6 done; with a duration of 0.25 s
        // the start moves back 0.15 s and 0.1 s remains.
        fade.startTime -= Mathf::InverseLerp(from, to, current) * duration;
        co_return;
    }
    fade.running = true;
    for (;;) {
        const float elapsed = Time::time() - fade.startTime;
        // A duration of zero goes to the target value in the first pass instead of dividing by
        // zero.
        const float t = duration > 0.0f ? elapsed / duration : 1.0f;
        const float value = Mathf::Lerp(fade.from, fade.to, t);
        for (const Ref<SplineMeshHill>& mesh : highlightMeshes)
            if (mesh) mesh->SetHighlightFloat(value);
        co_yield nullptr;
        if (elapsed >= duration) break;
    }
    fade.running = false;
}

// Uses the highlight colour with state A, where ShowHighlighted uses state B, and fades in this
// hill directly. The child group is told even if the hill has no mesh.
void ShapeableHill::ShowBlocked() {
    if (!highlightMeshes.empty() && highlightMeshes.front()) {
        for (const Ref<SplineMeshHill>& mesh : highlightMeshes) {
            if (!mesh) continue;
            mesh->SetMaterialsColor(HighlightColor());
            mesh->SetStateFloatA();
        }
        StartHighlight();
    }
    if (childGroup) childGroup->ForwardToChildren();
}

// Sets the look of this hill but starts no fade itself; that is left to the controller's event, to
// which each hill subscribes in Start.
void ShapeableHill::ShowHighlighted() {
    if (!highlightMeshes.empty() && highlightMeshes.front()) {
        for (const Ref<SplineMeshHill>& mesh : highlightMeshes) {
            if (!mesh) continue;
            mesh->SetMaterialsColor(HighlightColor());
            mesh->SetStateFloatB();
        }
    }
    if (GameController* controller = GameController::Instance()) controller->InvokeOnHillHighlighted();
}

void ShapeableHill::RaiseHighlightCleared() {
    if (GameController* controller = GameController::Instance()) controller->InvokeOnHillHighlightCleared();
}

// Also runs by name after a fade-out, once FadeDuration has passed, so the colour does not change
// back while the highlight is still visible.
void ShapeableHill::ApplyNormalLook() {
    if (highlightMeshes.empty() || !highlightMeshes.front()) return;
    for (const Ref<SplineMeshHill>& mesh : highlightMeshes)
        if (mesh) mesh->SetMaterialsColor(NormalColor());
    for (const Ref<SplineMeshHill>& mesh : highlightMeshes)
        if (mesh) mesh->ResetStateFloats();
}

Color ShapeableHill::NormalColor() const {
    // Without settings, a temporary default object supplies the colour, so the defaults are kept
    // in one place.
    return highlightSettings ? highlightSettings->normalColor : HillHighlightSettings().normalColor;
}

Color ShapeableHill::HighlightColor() const {
    return highlightSettings ? highlightSettings->highlightColor : HillHighlightSettings().highlightColor;
}

float ShapeableHill::FadeDuration() const {
    return highlightSettings ? highlightSettings->fadeDuration : kDefaultFadeDuration;
}

// --- heights --------------------------------------------------------------------------

float ShapeableHill::GetAverageNormalizedHeight() const {
    // Heights of 0.2 and 0.6 give 0.4. After EndDrag has set currentPointerId to -2 there is
    // normally no entry, and the result is -1.
    auto it = touchHandles.find(currentPointerId);
    if (it == touchHandles.end() || it->second.empty()) return -1.0f;
    float sum = 0.0f;
    for (const Ref<BoundsLimits>& h : it->second) sum += h->GetNormalizedHeight();
    return sum / float(it->second.size());
}

float ShapeableHill::GetAverageHeightRange() const {
    auto it = touchHandles.find(currentPointerId);
    // No handle gives 0 here, not the -1 of the normalised height.
    if (it == touchHandles.end() || it->second.empty()) return 0.0f;
    float sum = 0.0f;
    for (const Ref<BoundsLimits>& h : it->second) sum += h->GetHeightRange();
    return sum / float(it->second.size());
}

// Returns the list inside the map, so the reference is good only until EndDrag erases that
// pointer's entry. An unknown pointer throws instead of getting an empty list.
std::vector<Ref<BoundsLimits>>& ShapeableHill::HandlesOf(int pointerId) {
    auto it = touchHandles.find(pointerId);
    if (it == touchHandles.end())
        throw std::out_of_range("pointer " + std::to_string(pointerId) + " moves no handle of " +
                                GameUtil::Describe(this));
    return it->second;
}

// --- start-up ---------------------------------------------------------------------------

void ShapeableHill::Start() {
    DraggableSpline::Start();
    GameController* controller = GameController::Instance();
    controller->onHillHighlighted.AddListener(Action<>(this, &ShapeableHill::StartHighlight));
    controller->onHillHighlightCleared.AddListener(Action<>(this, &ShapeableHill::StopHighlight));
    touchHandles.clear();
    touchHandle.clear();
    highlightSettings = Ref(controller->GetComponent<HillHighlightSettings>());
    fade = HighlightFade{};
    highlightMeshes.clear();
    // The hill's own mesh must come first: the fade and the look methods test the front entry and
    // do nothing to the meshes if it is null, even when the children have some.
    highlightMeshes.emplace_back(hillMesh.get());
    for (const char* name : {kHighlightChildA, kHighlightChildB})
        if (Transform* child = transform()->Find(name))
            if (auto* mesh = child->GetComponent<SplineMeshHill>()) highlightMeshes.emplace_back(mesh);
    ApplyNormalLook();
    // The list always gets MarkerCount slots, empty ones included, because the marker loops index
    // it without checking its size.
    crossingMarkers.assign(MarkerCount, nullptr);
    if (!crossingMarkerPrefab) {
        // Switching the option off also spares the refresh that ApplyHandleMoves would do on each
        // step.
        showCrossingMarkers = false;
    } else if (showCrossingMarkers) {
        for (Ref<GameObject>& marker : crossingMarkers) {
            marker = Ref(Instantiate(crossingMarkerPrefab.get(), Vector3::zero(), Quaternion::identity()));
            marker->SetActive(false);
        }
    }
    CacheMaxStep();
    childGroup = Ref(GetComponent<ChildComponentGroup>());
}

// StopHighlight refers to ApplyNormalLook by the text in kAfterFadeOperation, so a rename has to
// change that constant and the name registered here together.
ENGINE_REGISTER(ShapeableHill) {
    type.Field("maxStep", &ShapeableHill::maxStep)
        .Field("overshootDistance", &ShapeableHill::overshootDistance)
        .Field("snapHalfWaves", &ShapeableHill::snapHalfWaves)
        .Field("snapDuration", &ShapeableHill::snapDuration)
        .Field("snapDamping", &ShapeableHill::snapDamping)
        .Field("showCrossingMarkers", &ShapeableHill::showCrossingMarkers)
        .Field("crossingMarkerPrefab", &ShapeableHill::crossingMarkerPrefab)
        .Field("crossingMarkers", &ShapeableHill::crossingMarkers)
        .RuntimeState()
        .Field("overLimitStart", &ShapeableHill::overLimitStart)
        .RuntimeState()
        .Field("currentPointerId", &ShapeableHill::currentPointerId)
        .RuntimeState()
        .Field("overLimit", &ShapeableHill::overLimit)
        .RuntimeState()
        .Field("holdingAtLimit", &ShapeableHill::holdingAtLimit)
        .RuntimeState()
        .Field("highlightSettings", &ShapeableHill::highlightSettings)
        .RuntimeState()
        .Field("highlighted", &ShapeableHill::highlighted)
        .RuntimeState()
        .Field("maxStepSqr", &ShapeableHill::maxStepSqr)
        .RuntimeState()
        .Field("childGroup", &ShapeableHill::childGroup)
        .RuntimeState()
        .Method("StartHighlight", &ShapeableHill::StartHighlight)
        .Method("StopHighlight", &ShapeableHill::StopHighlight)
        .Method("ShowBlocked", &ShapeableHill::ShowBlocked)
        .Method("ShowHighlighted", &ShapeableHill::ShowHighlighted)
        .Method("RaiseHighlightCleared", &ShapeableHill::RaiseHighlightCleared)
        .Method("ApplyNormalLook", &ShapeableHill::ApplyNormalLook)
        .Method("GetAverageNormalizedHeight", &ShapeableHill::GetAverageNormalizedHeight)
        .Method("GetAverageHeightRange", &ShapeableHill::GetAverageHeightRange)
        .Method("CacheMaxStep", &ShapeableHill::CacheMaxStep);
}

}  // namespace game
