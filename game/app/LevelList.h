// The game's level list: a data asset naming every scene of the build in
// build order (entry i is build index i), and where the playable levels
// begin. It starts scene changes through the loading screen.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ScriptableObject.h"
#include "game/framework/Common.h"

namespace game {

class LevelList : public ScriptableObject {
    ENGINE_OBJECT(LevelList, ScriptableObject)
public:
    std::vector<std::string> levelScenes;
    int firstPlayableIndex = 2;

    // The next build index, wrapping after the last scene of the build to
    // build index 2 (the first level); std::out_of_range when the list has
    // no such entry.
    void LoadNextScene();
};

}  // namespace game
