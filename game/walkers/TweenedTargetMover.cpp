/*
 * MoveToTarget walks the slots and, for each, sets currentSlot and movedTransform, which MoveTo
 * reads as hidden arguments before it stores a tween in that slot. The slot tweens have no
 * finished callback; a single delayed call to RaiseArrived ends the move for all of them. Stop
 * therefore has to cancel both the tweens and that call.
 */
#include "game/walkers/TweenedTargetMover.h"

#include "engine/core/TypeBuilder.h"
#include "game/framework/GameUtil.h"
#include "game/framework/debug/DebugLogger.h"
#include "game/tween/TweenManager.h"

namespace game {

namespace {
// The delayed call is made by name, so this text must match the method name that TweenMover
// registers.
constexpr const char* kArrival = "RaiseArrived";
}  // namespace

bool TweenedTargetMover::SameLengths() const {
    if (movedObjects.size() == targets.size()) return true;
    DebugLogger::LogWarning("TweenedTargetMover on " + gameObject()->name() + ": " +
                                std::to_string(movedObjects.size()) + " moved objects but " +
                                std::to_string(targets.size()) + " targets",
                            this);
    return false;
}

void TweenedTargetMover::Init() {
    SameLengths();
    // Must come before the assign, which would otherwise discard the pointers to tweens that are
    // still running.
    DropSlotTweens();
    tweens.assign(movedObjects.size(), nullptr);
    TweenMover::Init();
}

void TweenedTargetMover::Start() { Init(); }

bool TweenedTargetMover::MoveToTarget() {
    if (!SameLengths()) return false;
    // A move that is still due to arrive is replaced: it never arrives.
    CancelInvoke(kArrival);
    // Covers lists that have grown since Init; the new slots start empty.
    if (tweens.size() != movedObjects.size()) tweens.resize(movedObjects.size());
    for (size_t i = 0; i < movedObjects.size(); ++i) {
        currentSlot = int(i);
        Transform* moved = movedObjects[i].get();
        Transform* goal = targets[i].get();
        if (!moved || !goal) {
            DebugLogger::LogWarning("TweenedTargetMover on " + gameObject()->name() + ": slot " + std::to_string(i) +
                                        " lacks its object or its target",
                                    this);
            // A slot that lacks its object or target is skipped, and the others still move.
            continue;
        }
        movedTransform = Ref(moved);
        if (!MoveTo(goal->position()))
            DebugLogger::LogWarning("TweenedTargetMover slot " + std::to_string(i) + ": " +
                                        GameUtil::GetPath(moved->gameObject()) + " is already at " +
                                        GameUtil::GetPath(goal->gameObject()),
                                    this);
    }
    // Uses the same duration as the tweens: if it is 2, they all run for 2 seconds and arrived is
    // raised once after 2. The call is scheduled even when every object was already in place.
    Invoke(kArrival, nextMoveDuration);
    return true;
}

bool TweenedTargetMover::MoveTo(const Vector3& point) {
    Transform* moved = movedTransform.get();
    if (!moved || currentSlot < 0 || size_t(currentSlot) >= tweens.size()) return false;
    if (Vector3::Distance(moved->position(), point) < kMinimumMoveDistance) return false;
    SetMoving(true);
    std::shared_ptr<TweenBase>& slot = tweens[size_t(currentSlot)];
    // Ends this slot's previous tween, so that it cannot go on moving the object against the new
    // one.
    if (slot) {
        slot->Destroy();
        TweenManager::RemoveTween(slot);
    }
    slot = CreateTween(point);
    TweenManager::AddTween(slot);
    slot->Play();
    return true;
}

void TweenedTargetMover::DropSlotTweens() {
    for (std::shared_ptr<TweenBase>& slot : tweens) {
        if (!slot) continue;
        slot->Destroy();
        TweenManager::RemoveTween(slot);
        slot.reset();
    }
}

void TweenedTargetMover::Stop() {
    // The timer does not depend on the tweens, so without this arrived would still be raised after
    // a stop.
    CancelInvoke(kArrival);
    DropSlotTweens();
    TweenMover::Stop();
}

void TweenedTargetMover::OnDestroy() {
    DropSlotTweens();
    TweenMover::OnDestroy();
}

ENGINE_REGISTER(TweenedTargetMover) {
    type.Field("movedObjects", &TweenedTargetMover::movedObjects)
        .Field("targets", &TweenedTargetMover::targets)
        .Field("currentSlot", &TweenedTargetMover::currentSlot)
        .RuntimeState();
}

}  // namespace game
