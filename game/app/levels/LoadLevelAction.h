// The target scene events call to end a level or to change scenes: it
// reports the level as finished and loads the next scene, or loads a chosen
// build index. Every load goes through the level list, and so through the
// loading screen.
#pragma once

#include "game/framework/Common.h"

namespace game {

class LevelList;

class LoadLevelAction : public MonoBehaviour {
    ENGINE_OBJECT(LoadLevelAction, MonoBehaviour)
public:
    // Used only when the level has no game controller.
    Ref<LevelList> levelList;
    // The build index Load and LoadSelected load.
    int sceneIndex = 0;
    // LoadNext reports the level as finished first.
    bool finishLevel = false;

    // With finishLevel, the controller's LevelFinished (which raises the
    // saved highest level); then the next scene of the controller's level
    // list. NullReferenceError without a controller or its level list.
    void LoadNext();
    // The controller's level list, else levelList; with neither, a warning
    // and nothing loads.
    void LoadAt(int buildIndex);
    void Load() { LoadAt(sceneIndex); }
    void LoadSelected() { LoadAt(sceneIndex); }
};

}  // namespace game
