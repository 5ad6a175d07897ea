// The developer's jump menu: a column of buttons for the build's level
// scenes (the open one marked green) and one for the open level's camera
// shots. Buttons past the end of either list are switched off.
#pragma once

#include "game/framework/Common.h"

namespace game {

class LevelList;

class SceneSelectMenu : public MonoBehaviour {
    ENGINE_OBJECT(SceneSelectMenu, MonoBehaviour)
public:
    // Scene literals: the two button containers among the menu's children,
    // and the child of each button that carries its label.
    static constexpr const char* kScenesName = "Scenes";
    static constexpr const char* kShotsName = "Shots";
    static constexpr const char* kLabelName = "Label";
    // After a shot's number: the shot also places the character.
    static constexpr const char* kCharacterMarker = " *";

    Ref<LevelList> levelList;

    void Start() override;
    // Destroys the menu.
    void Close();

private:
    void BuildSceneColumn(Transform& container);
    void BuildShotColumn(Transform& container);
};

}  // namespace game
