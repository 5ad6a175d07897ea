#include "game/walkers/SheepWalker.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/pathnet/RouteFinder.h"
#include "game/walkers/SheepHerd.h"

namespace game {

namespace {

// One clock for all sheep of a world: the herds are looked at together.
struct SheepCheckClock {
    float nextCheckTime = 0.0f;
};

}  // namespace

void SheepWalker::SetRested(bool value) {
    rested = value;
    SetRestParameter(value);
}

void SheepWalker::SetRestParameter(bool value) {
    if (sheepAnimator && sheepAnimator->runtimeAnimatorController)
        sheepAnimator->SetBool(Animator::StringToHash(kRestParameter), value);
}

bool SheepWalker::FollowRoute(const Route& newRoute, bool copy, bool) {
    if (rested) SetRested(false);
    // A sheep always hears of a route it cannot use.
    return MoveOnSpline::FollowRoute(newRoute, copy, true);
}

bool SheepWalker::MoveTo(const ISplinePosition& target, bool sendCantReach) {
    // The herd's finder searches from its owner: for this move, the sheep.
    RouteFinder* finder = routeFinder.get();
    SplineAttachedObject* previous = finder ? finder->GetWalker() : nullptr;
    if (finder) finder->SetWalker(this);
    const bool moved = MoveOnSpline::MoveTo(target, sendCantReach);
    if (finder && IsAlive(finder)) finder->SetWalker(previous);
    return moved;
}

void SheepWalker::Stop() {
    // The leap lands first; the route it was given then ends or is planned afresh.
    if (IsSwitching()) return;
    MoveOnSpline::Stop();
}

void SheepWalker::SetSwitching(bool value) {
    MoveOnSpline::SetSwitching(value);
    if (!herd_ || !ownCollider) return;
    bool any = value;
    bool same = true;
    for (const auto& one : herd_->Sheep()) {
        if (!one) continue;
        if (one->IsSwitching()) any = true;
        if (one->Spline() != Spline()) same = false;
    }
    if (!any && !same) return;
    if (any != ownCollider->enabled()) return;
    for (const auto& one : herd_->Sheep())
        if (one && one->ownCollider) one->ownCollider->set_enabled(!any);
}

void SheepWalker::OnObstacle(Collider* collider) {
    if (!herd_) {
        MoveOnSpline::OnObstacle(collider);
        return;
    }
    for (const auto& one : herd_->Sheep()) {
        if (!one) continue;
        if (one->onObstacle) one->onObstacle(collider);
        if (one->IsWalking()) one->Stop();
    }
    herd_->OnSheepTouched(this, collider);
}

void SheepWalker::SmoothSwitch() {
    // The cue may come on every frame of the take-off: one fade per leap.
    const bool pending = IsSwitching() && !switchSequence;
    if (pending)
        if (Transform* child = transform()->Find(kFadeChildName)) {
            if (fadeRoutine_) StopCoroutine(fadeRoutine_);
            fadeRoutine_ = StartCoroutine(FadeChildSprite(child));
        }
    MoveOnSpline::SmoothSwitch();
}

IEnumerator SheepWalker::FadeChildSprite(Transform* child) {
    SpriteRenderer* sprite = child->GetComponent<SpriteRenderer>();
    if (!sprite) co_return;
    const Color start = sprite->color;
    const float whole = GetSwitchSpeed(GetCurrentSwitchDepth());
    const float half = whole * 0.5f;
    float elapsed = 0.0f;
    while (elapsed < half) {
        Color c = start;
        c.a = Mathf::Lerp(start.a, 0.0f, elapsed / half);
        sprite->color = c;
        co_yield nullptr;
        elapsed += Time::deltaTime();
    }
    co_await WaitForSeconds(0.1f);
    elapsed = 0.0f;
    while (elapsed < whole) {
        Color c = start;
        c.a = Mathf::Lerp(0.0f, start.a, elapsed / half);
        sprite->color = c;
        co_yield nullptr;
        elapsed += Time::deltaTime();
    }
    sprite->color = start;
    fadeRoutine_ = Coroutine();
}

void SheepWalker::Start() {
    MoveOnSpline::Start();
    ownCollider = Ref(GetComponent<Collider>());
    if (!sheepAnimator) sheepAnimator = Ref(GetComponent<Animator>());
}

void SheepWalker::Update() {
    MoveOnSpline::Update();
    SheepCheckClock& clock = World::current().Module<SheepCheckClock>();
    const float now = Time::realtimeSinceStartup();
    if (now < clock.nextCheckTime) return;
    clock.nextCheckTime = now + kCheckInterval;
    // Every herd at once: a check on one herd alone would leave the others
    // to whichever sheep wins the clock first, and with a stable update
    // order that is always the same herd.
    for (SheepHerd* one : SheepHerd::GetInstances()) one->CheckSheep();
}

void SheepWalker::OnTriggerEnter(Collider* other) {
    // Sheep of one herd walk through one another.
    if (herd_ && other)
        for (const auto& one : herd_->Sheep())
            if (one && one->gameObject() == other->gameObject()) return;
    OnObstacle(other);
}

ENGINE_REGISTER(SheepWalker) {
    type.Field("ownCollider", &SheepWalker::ownCollider)
        .RuntimeState()
        .Field("sheepAnimator", &SheepWalker::sheepAnimator)
        .Field("rested", &SheepWalker::rested)
        .RuntimeState();
}

}  // namespace game
