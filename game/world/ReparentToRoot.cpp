/*
 * Cuts out the parents in between, so their later movement no longer carries the object.
 */
#include "game/world/ReparentToRoot.h"

#include "engine/core/TypeBuilder.h"

namespace game {

void ReparentToRoot::Start() {
    Transform* root = transform()->root();
    if (root != transform()) transform()->SetParent(root, true);
}

ENGINE_REGISTER(ReparentToRoot) {}

}  // namespace game
