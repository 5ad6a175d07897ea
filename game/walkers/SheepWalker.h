// One sheep of a herd: a path walker that takes its routes from its herd.
// Its per-frame check runs on a clock shared by every sheep of the world,
// so at most twice a real-time second all herds are looked at together. A
// sheep finishes a leap before anything else it is told: a stop waits, and
// a route given in the air is walked from the landing.
#pragma once

#include <string>

#include "game/walkers/MoveOnSpline.h"

namespace game {

class SheepHerd;

class SheepWalker : public MoveOnSpline {
    ENGINE_OBJECT(SheepWalker, MoveOnSpline)
public:
    // Real-time seconds between two checks of the herds.
    static constexpr float kCheckInterval = 0.5f;
    // The animator bool that marks a resting sheep.
    static constexpr const char* kRestParameter = "Rest";
    // The child whose sprite fades out and in over a leap.
    static constexpr const char* kFadeChildName = "Fade";

    SheepWalker() = default;

    Ref<Collider> ownCollider;
    Ref<Animator> sheepAnimator;
    bool rested = false;

    SheepHerd* GetHerd() const { return herd_.get(); }
    void SetHerd(SheepHerd* value) { herd_ = Ref(value); }
    Animator* GetSheepAnimator() const { return sheepAnimator.get(); }
    void SetSheepAnimator(Animator* value) { sheepAnimator = Ref(value); }
    // Marks the sheep as resting, or not, on its animator too.
    void SetRested(bool value);
    void SetRestParameter(bool value);

    bool FollowRoute(const Route& newRoute, bool copy, bool sendCantReach) override;
    bool MoveTo(const ISplinePosition& target, bool sendCantReach) override;
    void Stop() override;
    void SetSwitching(bool value) override;
    void OnObstacle(Collider* collider) override;
    void SmoothSwitch() override;
    bool IsOnSpline(const Component*, bool) const override { return false; }

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider* other) override;

private:
    IEnumerator FadeChildSprite(Transform* child);

    Ref<SheepHerd> herd_;
    Coroutine fadeRoutine_;
};

}  // namespace game
