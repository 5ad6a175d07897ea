/*
 * Registers the group's fields and decides whether an object may take input by walking from it up
 * to the root of its tree.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

ENGINE_REGISTER(CanvasGroup) {
    type.Field("alpha", &CanvasGroup::alpha)
        .Tooltip("Multiplies the alpha of every graphic below")
        .Range(0, 1)
        .Field("interactable", &CanvasGroup::interactable)
        .Tooltip("Buttons below take input")
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Tooltip("Graphics below take pointers")
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups)
        .Tooltip("Groups above have no effect below this one");
}

// The nearest group that blocks or ignores its parents settles the answer; with no such group, or
// a null `go`, interaction is allowed.
bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->isActiveAndEnabled()) continue;
            // Tested before ignoreParentGroups, so a group that shuts out its parents can still
            // block its own subtree.
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) return true;
        }
    return true;
}

}  // namespace engine
