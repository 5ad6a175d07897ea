// The game's scenes in build order, as the game controller holds them for
// the level's components: the scene changes they start. The app's level list
// is the sequence the game plays.
#pragma once

#include "engine/core/ScriptableObject.h"

namespace game {

class LevelSequence : public engine::ScriptableObject {
    ENGINE_OBJECT(LevelSequence, engine::ScriptableObject)
public:
    virtual void LoadNextScene() = 0;
    virtual void LoadSceneByIndex(int index, bool useLoadingScreen) = 0;
};

}  // namespace game
