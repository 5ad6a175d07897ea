/*
 * Start finds the sprite renderer once and launches an endless coroutine that logs, then waits a
 * second. The sprite and texture are read afresh on each pass, so changes show up in the log.
 */
#include "game/splines/SpriteTextureLogger.h"

#include <string>

#include "engine/core/TypeBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "game/framework/GameUtil.h"

namespace game {

void SpriteTextureLogger::Start() {
    spriteRenderer = Ref(GetComponent<SpriteRenderer>());
    StartCoroutine(LogTexture());
}

IEnumerator SpriteTextureLogger::LogTexture() {
    for (;;) {
        // A missing renderer, sprite or texture is logged as "(none)" and the loop goes on, so a
        // renderer destroyed later does not end it.
        const Sprite* sprite = spriteRenderer ? spriteRenderer->sprite.get() : nullptr;
        const Texture2D* texture = sprite ? sprite->texture() : nullptr;
        Debug::Log(GameUtil::GetPath(gameObject()) + " shows sprite texture " +
                   (texture ? "'" + texture->name() + "'" : std::string("(none)")));
        co_await WaitForSeconds(1.0f);
    }
}

ENGINE_REGISTER(SpriteTextureLogger) {
    type.Field("spriteRenderer", &SpriteTextureLogger::spriteRenderer).RuntimeState().Hidden();
}

}  // namespace game
