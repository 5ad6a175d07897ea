// A shapeable hill with a rest height. Its handles are drawn to one height,
// the snap height, inside the limits of its first handle; around it lies a
// snap zone of +-snapRange. Soft snapping bends the dragged height through a
// curve towards the snap height and, on release, glides a handle in the zone
// to it with a tween. Hard snapping takes the hill away from the finger as
// soon as a handle enters the zone and glides it there.
//
// The handles follow virtual positions that accumulate the finger's
// movement without limits; soft snapping reshapes only their height. The
// walking lock stays held until the glide ends the drag, and the hill cannot
// be grabbed while it glides.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/math/AnimationCurve.h"
#include "game/shaping/ShapeableHill.h"

namespace game {

class Tween;

class SnappingHill : public ShapeableHill {
    ENGINE_OBJECT(SnappingHill, ShapeableHill)
public:
    static constexpr int kSnapBottom = 0;
    static constexpr int kSnapMiddle = 1;
    static constexpr int kSnapTop = 2;

    SnappingHill();

    bool hardSnapping = false;
    // Where the snap height lies in the first handle's rectangle; other
    // values keep snapHeight as set in the scene.
    int snapMode = kSnapMiddle;
    float snapHeight = 0.0f;
    float snapRange = 5.0f;
    // Soft snapping over 0..1.
    AnimationCurve snapCurve;
    // Seconds of the glide for a handle a whole snapRange away.
    float snapTweenDuration = 0.5f;
    // Circular out.
    int snapEase = 20;
    float zoneBottom = 0.0f;
    float zoneTop = 0.0f;
    // One per handle of the hill, in the order of `handles`.
    std::vector<Vector3> virtualPositions;
    float lastSnappedY = 0.0f;
    bool snapTweenRunning = false;
    bool inSnapZone = false;
    bool atSnapHeight = false;
    Vector2 releasePosition;
    int releasePointerId = 0;

    void BeginDrag(int pointerId, Vector2 screenPosition) override;
    bool Drag(int pointerId, Vector3 delta, Vector3 screenPosition) override;
    void EndDrag(int pointerId, bool fromTouch, Vector2 screenPosition) override;
    Vector3 ProjectTouch(BoundsLimits& handle, int pointerId, int index, Vector3 delta) override;

    // The glide's end: the drag ends for the release that started it.
    void FinishSnapTween();
    // The snap height and the zone from the first handle's rectangle.
    void ComputeSnapZone();
    bool IsSnapRunning() const override { return snapping || snapTweenRunning; }
    const std::shared_ptr<Tween>& snapTween() const { return snapTween_; }

    void Start() override;

protected:
    void StopSnapping() override;

private:
    std::shared_ptr<Tween> snapTween_;
};

}  // namespace game
