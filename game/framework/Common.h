// What every game header starts from: the engine's names, usable unqualified
// inside namespace game. A game type of the same name as an engine type
// hides the engine's one within namespace game, so the two never clash.
#pragma once

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Math.h"

namespace game {
using namespace engine;
}  // namespace game
