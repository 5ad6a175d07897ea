// The target scene events call to end a level or to change scenes: it
// reports the level as finished and loads the next scene, or loads a chosen
// build index. Every load goes through the level list, and so through the
// loading screen.
#pragma once

#include "game/framework/Common.h"

namespace game {

class LevelList;
class LevelSequence;

class LoadLevelAction : public MonoBehaviour {
    ENGINE_OBJECT(LoadLevelAction, MonoBehaviour)
public:
    // Used only when the level has no game controller.
    Ref<LevelList> levelList;
    // The build index Load and LoadSelected load.
    int sceneIndex = 0;
    // LoadNext reports the level as finished first.
    bool finishLevel = false;

    // With finishLevel and a controller, the controller's LevelFinished
    // (which raises the saved highest level); then the next scene of the
    // level list LoadAt would use, with the same warning when there is none.
    void LoadNext();
    // The controller's level list, else levelList; with neither, a warning
    // and nothing loads.
    void LoadAt(int buildIndex);
    void Load() { LoadAt(sceneIndex); }
    void LoadSelected() { LoadAt(sceneIndex); }

private:
    LevelSequence* ChosenLevelList() const;
};

}  // namespace game
