/*
 * Start loads the sprite once and assigns it only when both the sprite and an Image are found;
 * otherwise it changes nothing.
 */
#include "game/app/screens/ResourceSpriteLoader.h"

#include "engine/core/TypeBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Image.h"

namespace game {

void ResourceSpriteLoader::Start() {
    auto* sprite = Resources::Load<Sprite>(kResourcePath);
    if (!sprite) return;
    if (auto* image = GetComponent<Image>()) image->sprite = Ref(sprite);
}

ENGINE_REGISTER(ResourceSpriteLoader) {}

}  // namespace game
