#include "game/framework/CoroutineHost.h"

#include "engine/core/TypeBuilder.h"

namespace game {

// A coroutine ends with its host, so the host must not go with a scene.
void CoroutineHost::Awake() { DontDestroyOnLoad(gameObject()); }

ENGINE_REGISTER(CoroutineHost) {}

}  // namespace game
