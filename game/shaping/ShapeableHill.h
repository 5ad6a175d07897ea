// The hill players reshape. When a finger grabs it, the handle nearest the
// finger on screen follows the finger: clamped hard into its rectangle
// horizontally, pulled past its vertical limit like a rubber band, and
// springing back to the limit with a damped sin(x)/x swing when the finger
// goes on too far past it or lets go there. Each handle move raises the
// handle's moved event; the spline follows its moved nodes and the hill mesh
// follows the spline.
//
// It also shows markers at its crossings while it is shaped (when asked to),
// fades a highlight on its meshes in and out, shows a blocked look when a
// touch may not drag it, and reports the mean height of the dragged handles
// for the shaping sound.
#pragma once

#include <map>
#include <vector>

#include "engine/core/Coroutine.h"
#include "game/shaping/DraggableSpline.h"

namespace game {

class ChildComponentGroup;
class HillHighlightSettings;

struct HighlightFade {
    bool running = false;
    float startTime = 0.0f;
    float from = 0.0f;
    float to = 0.0f;
};

class ShapeableHill : public DraggableSpline {
    ENGINE_OBJECT(ShapeableHill, DraggableSpline)
public:
    static constexpr int MarkerCount = 5;
    // The two child objects whose hill meshes take the highlight too.
    static constexpr const char* kHighlightChildA = "Outline";
    static constexpr const char* kHighlightChildB = "Overlay";
    // The operation StopHighlight calls once the fade has run out.
    static constexpr const char* kAfterFadeOperation = "ApplyNormalLook";

    ShapeableHill() : crossingMarkers(MarkerCount) {}

    // Longest handle movement of one drag step, world units.
    float maxStep = 1.0f;
    // Finger travel past the crossing of the vertical limit before the handle
    // springs back, in 1/1024 of the camera's pixel width.
    float overshootDistance = 40.0f;
    // Half-oscillations of the spring-back; 0 or less: no spring-back.
    int snapHalfWaves = 4;
    float snapDuration = 0.5f;
    // Applied to the swing after its first half-wave.
    float snapDamping = 1.0f;
    bool showCrossingMarkers = false;
    Ref<GameObject> crossingMarkerPrefab;
    std::vector<Ref<GameObject>> crossingMarkers;
    // Per dragging pointer id: the handles it moves and the one it picked.
    std::map<int, std::vector<Ref<BoundsLimits>>> touchHandles;
    std::map<int, Ref<BoundsLimits>> touchHandle;
    // Screen position where a handle first went past its vertical limit.
    Vector3 overLimitStart;
    // -2 once a drag has ended.
    int currentPointerId = 0;
    Coroutine snapRoutine;
    bool overLimit = false;
    // A spring-back ran in this over-limit episode: the handles stay and
    // only record where the finger would put them.
    bool holdingAtLimit = false;
    Ref<HillHighlightSettings> highlightSettings;
    HighlightFade fade;
    std::vector<Ref<SplineMeshHill>> highlightMeshes;
    bool highlighted = false;
    float maxStepSqr = 1.0f;
    Ref<ChildComponentGroup> childGroup;

    // --- overrides ---------------------------------------------------------
    bool IsHandleInUse(const BoundsLimits* handle) const override;
    void BeginDrag(int pointerId, Vector2 screenPosition) override;
    bool Drag(int pointerId, Vector3 delta, Vector3 screenPosition) override;
    void EndDrag(int pointerId, bool fromTouch, Vector2 screenPosition) override;
    void OnWalkingDisabled() override { StartHighlight(); }
    void OnWalkingEnabled() override { StopHighlight(); }
    void OnTouchBlocked() override { ShowBlocked(); }

    // Where the handle should move for this drag step.
    virtual Vector3 ProjectTouch(BoundsLimits& handle, int pointerId, int index, Vector3 delta);

    // The spring-back for the pointer's handles; the caller starts it.
    IEnumerator StartSnapCoroutine(int pointerId, Vector3 screenPosition);
    void FinishSnap(int pointerId, Vector3 screenPosition);
    // Places the crossing markers, when they are shown.
    void ApplyHandleMoves(int pointerId, Vector3 screenPosition);
    void StartHighlight();
    void StopHighlight();
    void ShowBlocked();
    void ShowHighlighted();
    void RaiseHighlightCleared();
    void ApplyNormalLook();
    // -1 when the current pointer moves no handle.
    float GetAverageNormalizedHeight() const;
    float GetAverageHeightRange() const;
    void CacheMaxStep() { maxStepSqr = maxStep * maxStep; }

    void Start() override;

protected:
    void StopSnapping() override;
    // Colours and fade time from the settings, or their defaults.
    Color NormalColor() const;
    Color HighlightColor() const;
    float FadeDuration() const;

private:
    IEnumerator HighlightFadeRoutine(float from, float to);
    void StartSnapBack(int pointerId, Vector3 screenPosition);
    std::vector<Ref<BoundsLimits>>& HandlesOf(int pointerId);
    void DeactivateMarkersFrom(int index);
};

}  // namespace game
