// Switches a spline mesh's segment count between two values while an object
// is handled: scenes wire SwitchOn and Restore to their events. The switch
// listens to the settling of the draggable bodies below it, which raise that
// event only where a switch is found above them.
#pragma once

#include <vector>

#include "game/framework/Common.h"

namespace game {

class IDraggable;
class Spline;
class SplineMesh;

class HoverValueSwitch : public MonoBehaviour {
    ENGINE_OBJECT(HoverValueSwitch, MonoBehaviour)
public:
    HoverValueSwitch() = default;

    int value = 0;
    // Taken from the object on start.
    Ref<SplineMesh> splineMesh;
    int originalValue = 0;
    Ref<game::Spline> spline;
    bool switched = false;
    // The drag components of the object and its children, by handle, so
    // that one destroyed first is skipped.
    std::vector<Ref<Component>> draggables;

    // Only the field changes: the mesh takes the count at its next rebuild.
    void SwitchOn();
    void Restore();
    // What a settled body calls: nothing to do.
    void OnBodySettled() {}

    void Start() override;
    void OnDestroy() override;
};

}  // namespace game
