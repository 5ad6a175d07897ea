// Fades and switches off interaction for a part of a UI tree: alpha
// multiplies the graphics below it, interactable gates its selectables
// (buttons), blocksRaycasts lets pointers through when off. Groups above
// combine with it unless ignoreParentGroups.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class GameObject;

class CanvasGroup : public Behaviour {
    ENGINE_OBJECT(CanvasGroup, Behaviour)
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Whether the live groups on `go` and above it allow interaction.
    static bool AllowsInteraction(const GameObject* go);
};

}  // namespace engine
