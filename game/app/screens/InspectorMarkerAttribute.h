// Marks a field of a component for a custom inspector drawer. It carries no
// data and does nothing in play.
#pragma once

#include "engine/core/Members.h"

namespace game {

class InspectorMarkerAttribute : public engine::MemberAttribute {};

}  // namespace game
