// The player's character is the object with the player tag (scene data); the
// camera shots, shot zones and move commands reach its path walker this way.
#pragma once

#include <string_view>

#include "game/walkers/MoveOnSpline.h"

namespace game {

inline constexpr std::string_view kPlayerTag = "Player";

// The path walker of the active object with the player tag; null without one.
MoveOnSpline* FindPlayerWalker();

}  // namespace game
