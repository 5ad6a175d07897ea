/*
 * Both components look up the player's walker once, when they start, and call its Stop from their
 * own pointer event: one on each drag event, so repeatedly during a single drag, the other once
 * per press. StopPlayer is also registered as a method of its own, so it can run without a pointer
 * event.
 */
#include "game/walkers/StopCharacter.h"

#include "engine/core/TypeBuilder.h"
#include "game/walkers/PlayerWalker.h"

namespace game {

namespace {

constexpr const char* kStopDeprecation =
    "Should not be neccesary, as MoveOnSplines listen to shaping and camera events instead";

}  // namespace

void StopCharacterOnDrag::Start() { player = engine::Ref(FindPlayerWalker()); }

void StopCharacterOnDrag::OnDrag(engine::PointerEventData&) { StopPlayer(); }

void StopCharacterOnDrag::StopPlayer() {
    // Empty until Start has run, or when the lookup found no walker; the drag then passes without
    // effect.
    if (player) player->Stop();
}

void StopCharacterOnPointerDown::Start() { player = engine::Ref(FindPlayerWalker()); }

void StopCharacterOnPointerDown::OnPointerDown(engine::PointerEventData&) { StopPlayer(); }

void StopCharacterOnPointerDown::StopPlayer() {
    if (player) player->Stop();
}

ENGINE_REGISTER(StopCharacterOnDrag) {
    type.MenuPath("Deprecated/StopCharacterOnDrag")
        .Field("player", &StopCharacterOnDrag::player)
        .RuntimeState()
        .Method("StopPlayer", &StopCharacterOnDrag::StopPlayer)
        .Deprecated(kStopDeprecation);
}

ENGINE_REGISTER(StopCharacterOnPointerDown) {
    type.MenuPath("Deprecated/StopCharacterOnPointerDown")
        .Field("player", &StopCharacterOnPointerDown::player)
        .RuntimeState()
        .Method("StopPlayer", &StopCharacterOnPointerDown::StopPlayer)
        .Deprecated(kStopDeprecation);
}

}  // namespace game
