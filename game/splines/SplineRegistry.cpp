/*
 * Collects splines once on awakening and answers membership by instance id. Every addition passes
 * through the single-spline Add, which keeps the entries live when added, unique and in order.
 */
#include "game/splines/SplineRegistry.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"
#include "game/framework/ComponentUtil.h"
#include "game/framework/GameUtil.h"
#include "game/framework/debug/DebugLogger.h"
#include "game/splines/Spline.h"

namespace game {

void SplineRegistry::Add(Spline* spline) {
    if (!IsAlive(spline) || Contains(spline)) return;
    splines_.emplace_back(spline->GetInstanceID(), Ref<Spline>(spline));
}

// The live check comes before the id is read, so a destroyed spline is reported as absent although
// its entry remains in the list.
bool SplineRegistry::Contains(const Spline* spline) const {
    if (!IsAlive(spline)) return false;
    const int id = spline->GetInstanceID();
    return std::any_of(splines_.begin(), splines_.end(), [id](const auto& entry) { return entry.first == id; });
}

Spline* SplineRegistry::FindSpline() const { return splines_.empty() ? nullptr : splines_.front().second.get(); }

// Splines on this object or below it win; the parents are searched only when there are none, and
// searchChildren matters only then.
void SplineRegistry::Awake() {
    const auto own = GetComponentsInChildren<Spline>();
    if (!own.empty()) {
        Add(own);
    } else if (Spline* parent = ComponentUtil::FindInParents<Spline>(this)) {
        // With the flag set, splines on sibling branches under that parent join the group too;
        // without it, just the one found.
        if (searchChildren)
            Add(parent->GetComponentsInChildren<Spline>());
        else
            Add(parent);
    }
    DebugLogger::Assert(!splines_.empty(), "a spline registry found no spline: " + GameUtil::Describe(this));
}

ENGINE_REGISTER(SplineRegistry) {
    type.Field("searchChildren", &SplineRegistry::searchChildren)
        .Tooltip("When a Spline is found in a parent, search in its children too");
}

}  // namespace game
