// A debugging aid: logs once a second which texture its sprite shows.
#pragma once

#include "engine/core/Coroutine.h"
#include "engine/render/SpriteRenderer.h"
#include "game/framework/Common.h"

namespace game {

class SpriteTextureLogger : public MonoBehaviour {
    ENGINE_OBJECT(SpriteTextureLogger, MonoBehaviour)
public:
    SpriteTextureLogger() = default;

    // Taken from the object on start.
    Ref<SpriteRenderer> spriteRenderer;

    void Start() override;

private:
    IEnumerator LogTexture();
};

}  // namespace game
