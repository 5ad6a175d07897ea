// The level menu: one button per level, open up to the first level not yet
// finished. The first tap on a button selects it (its animation plays), a tap
// after the selection animation has played loads its level, after starting
// the menu's colour and music fades when it has them. With a load action on
// the menu, the scene's events load the stored index once the fade is over.
#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioMixer.h"
#include "engine/ui/Button.h"
#include "game/framework/Common.h"

namespace game {

class ColorFaderBase;
class LevelList;
class LoadLevelAction;
class MixerParameterFader;

// On each level button's object: the level it opens.
class LevelButton : public MonoBehaviour {
    ENGINE_OBJECT(LevelButton, MonoBehaviour)
public:
    int levelNumber = 1;
};

class LevelSelectMenu : public MonoBehaviour {
    ENGINE_OBJECT(LevelSelectMenu, MonoBehaviour)
public:
    // The animator bool that marks a button as selected.
    static constexpr const char* kSelectedParameter = "Selected";
    // The child of a level button whose Text shows the level's number.
    static constexpr const char* kLabelName = "Label";

    Ref<AudioMixer> mixer;
    Ref<LevelList> levelList;
    // Found at start: every LevelButton among the children, in hierarchy
    // order, with the Button and Animator of each.
    std::vector<Ref<LevelButton>> levelButtons;
    std::vector<Ref<Button>> buttons;
    std::vector<Ref<Animator>> buttonAnimators;
    // Found on the menu's own object at start.
    Ref<ColorFaderBase> fader;
    Ref<MixerParameterFader> musicFader;
    Ref<LoadLevelAction> loadAction;

    // The highest level whose button is open: the first unfinished one, and
    // never below 1.
    int UnlockedLevel() const;
    // The build index of a level: where the list has a scene of that number,
    // else firstPlayableIndex + levelNumber - 1.
    int BuildIndexOf(int levelNumber) const;

    void Start() override;
    void OnLevelButtonClicked(LevelButton* button);
    void DeselectAll();

private:
    int IndexOf(const LevelButton* button) const;
};

}  // namespace game
