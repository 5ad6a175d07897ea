// Passes a hill's blocked-touch feedback on to the hills below it in the
// hierarchy, so that a hill built of parts shows the blocked look on every
// part.
#pragma once

#include <optional>
#include <vector>

#include "game/framework/Common.h"

namespace game {

class DraggableSpline;

class ChildComponentGroup : public MonoBehaviour {
    ENGINE_OBJECT(ChildComponentGroup, MonoBehaviour)
public:
    // Every hill in the hierarchy, the group's own object included; filled
    // at start.
    std::optional<std::vector<Ref<DraggableSpline>>> components;

    // OnTouchBlocked on every hill of the list but the one on the group's
    // own transform, in list order. NullReferenceError before start.
    void ForwardToChildren();

    void Start() override;
};

}  // namespace game
