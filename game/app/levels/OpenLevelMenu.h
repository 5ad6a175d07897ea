// Opens the level menu behind the loading screen, like any other scene
// change; the menu is not one of the build's scenes, so the levels keep their
// build indices and the last level stays the last scene.
#pragma once

#include <string>

#include "game/framework/Common.h"

namespace game {

class OpenLevelMenu : public MonoBehaviour {
    ENGINE_OBJECT(OpenLevelMenu, MonoBehaviour)
public:
    // A scene file, relative to the content folder.
    std::string menuScene = "scenes/level-menu.scene.json";
    // Open first reports the level as finished (with a game controller), so
    // that the menu opens the next level.
    bool finishLevel = false;

    void Open();
};

}  // namespace game
