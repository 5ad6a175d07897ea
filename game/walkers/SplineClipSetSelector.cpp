/*
 * Finds the clip-set player among its object's components, listens to the walker's spline changes,
 * and on each change picks the set named on the new path, or the default one.
 */
#include "game/walkers/SplineClipSetSelector.h"

#include "engine/core/TypeBuilder.h"
#include "game/splines/Spline.h"

namespace game {

void SplineClipSetSelector::Awake() {
    // The first component that implements the interface wins; with none, clipPlayer stays null and
    // OnSplineChanged does nothing.
    for (Component* component : gameObject()->GetComponents<Component>())
        if (dynamic_cast<IClipSetPlayer*>(component)) {
            clipPlayer = Ref(component);
            return;
        }
}

void SplineClipSetSelector::Start() {
    if (!walker) return;
    walker->splineChanged.AddListener(Action<>(this, &SplineClipSetSelector::OnSplineChanged));
    // The event only reports later changes, so the path the walker already stands on is applied by
    // hand.
    OnSplineChanged();
}

IClipSetPlayer* SplineClipSetSelector::Player() const { return dynamic_cast<IClipSetPlayer*>(clipPlayer.get()); }

void SplineClipSetSelector::OnSplineChanged() {
    IClipSetPlayer* player = Player();
    if (!player || !walker) return;
    const game::Spline* spline = walker->Spline();
    if (const auto* named = spline ? spline->GetComponent<SplineClipSetName>() : nullptr)
        player->SelectClipSet(named->clipSetName);
    else
        player->SelectDefaultClipSet();
}

ENGINE_REGISTER(SplineClipSetName) { type.Field("clipSetName", &SplineClipSetName::clipSetName); }

ENGINE_REGISTER(SplineClipSetSelector) {
    type.Field("walker", &SplineClipSetSelector::walker)
        .Field("clipPlayer", &SplineClipSetSelector::clipPlayer)
        .RuntimeState()
        .Method("OnSplineChanged", &SplineClipSetSelector::OnSplineChanged);
}

}  // namespace game
