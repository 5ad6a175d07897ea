/*
 * Looks the tagged player up afresh on each call, caching nothing.
 */
#include "game/walkers/PlayerWalker.h"

namespace game {

MoveOnSpline* FindPlayerWalker() {
    GameObject* player = GameObject::FindWithTag(kPlayerTag);
    return player ? player->GetComponent<MoveOnSpline>() : nullptr;
}

}  // namespace game
