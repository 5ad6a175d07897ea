// Serialisable events with one argument, for fields that scene authors wire
// to listeners taking that argument.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/MathSerializers.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "game/framework/Common.h"

namespace game {

using ColliderEvent = Event<Ref<Collider>>;
using GameObjectEvent = Event<Ref<GameObject>>;
using FloatEvent = Event<float>;
using IntEvent = Event<int>;
using Vector2Event = Event<Vector2>;
using Vector3Event = Event<Vector3>;

}  // namespace game
