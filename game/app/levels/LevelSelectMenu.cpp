/*
 * Sets up the level buttons at start, then turns taps into a selection and a scene load. Start
 * fills three parallel lists, and each button's click listener calls OnLevelButtonClicked, which
 * uses the button's position in the first list to reach its animator in the third. The animator's
 * bool is the only record of which button is selected. The level number becomes a build index only
 * when the load is due.
 */
#include "game/app/levels/LevelSelectMenu.h"

#include <algorithm>
#include <string>

#include "engine/core/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/animation/ColorFader.h"
#include "game/app/SavedSettings.h"
#include "game/app/levels/LevelList.h"
#include "game/app/levels/LoadLevelAction.h"
#include "game/audio/MixerParameter.h"
#include "game/framework/GameUtil.h"

namespace game {

// Once every level is finished, NextUnplayedLevel gives the number of the last scene, so the
// buttons up to it stay open. A scene without a number would give 0, which is raised to 1.
int LevelSelectMenu::UnlockedLevel() const { return levelList ? std::max(1, levelList->NextUnplayedLevel()) : 1; }

int LevelSelectMenu::BuildIndexOf(int levelNumber) const {
    if (!levelList) return -1;
    if (auto scene = levelList->SceneOfLevel(levelNumber)) return levelList->IndexOfScene(*scene);
    // With firstPlayableIndex 2, level 5 without a scene of its own gives 2 + 5 - 1 = 6. Nothing
    // here checks that the list reaches that far; LoadSceneByIndex throws if it does not.
    return levelList->firstPlayableIndex + levelNumber - 1;
}

void LevelSelectMenu::Start() {
    SavedSettings::Init(mixer.get());
    fader = engine::Ref(GetComponent<ColorFaderBase>());
    musicFader = engine::Ref(GetComponent<MixerParameterFader>());
    loadAction = engine::Ref(GetComponent<LoadLevelAction>());
    if (!levelList) Debug::LogError(GameUtil::Describe(this) + ": no level list; only level 1 is open", this);

    levelButtons.clear();
    buttons.clear();
    buttonAnimators.clear();
    const int unlocked = UnlockedLevel();
    for (LevelButton* levelButton : GetComponentsInChildren<LevelButton>()) {
        const int number = levelButton->levelNumber;
        auto* button = levelButton->GetComponent<Button>();
        if (button) {
            // With a next unplayed level of 3, buttons 1 to 3 react to taps and button 4 does not.
            button->interactable = unlocked >= number;
            // Each listener keeps its own button.
            button->onClick.AddListener([menu = engine::Ref(this), target = engine::Ref(levelButton)] {
                if (menu && target) menu->OnLevelButtonClicked(target.get());
            });
        }
        if (Transform* label = levelButton->transform()->Find(kLabelName))
            if (auto* text = label->GetComponent<Text>()) text->text = std::to_string(number);
        // A level without a scene keeps the image's own colour. One with a scene needs an entry in
        // levelColors, or GetLightColorOf throws and the remaining buttons are not set up.
        if (levelList)
            if (auto scene = levelList->SceneOfLevel(number))
                if (auto* image = levelButton->GetComponent<Image>()) image->color = levelList->GetLightColorOf(*scene);
        // All three lists grow on every pass, even when the button or animator is missing, because
        // one index has to serve them all.
        levelButtons.push_back(engine::Ref(levelButton));
        buttons.push_back(engine::Ref(button));
        buttonAnimators.push_back(engine::Ref(levelButton->GetComponent<Animator>()));
    }
}

int LevelSelectMenu::IndexOf(const LevelButton* button) const {
    for (size_t i = 0; i < levelButtons.size(); ++i)
        if (levelButtons[i].get() == button) return int(i);
    return -1;
}

void LevelSelectMenu::OnLevelButtonClicked(LevelButton* button) {
    const int i = IndexOf(button);
    if (i < 0 || !buttonAnimators[size_t(i)]) {
        Debug::LogError(GameUtil::Describe(this) + ": a level button without an animator was tapped", this);
        return;
    }
    Animator* animator = buttonAnimators[size_t(i)].get();
    if (!animator->GetBool(kSelectedParameter)) {
        // Deselecting comes first, since it clears the bool on every animator, this one included.
        DeselectAll();
        animator->SetBool(kSelectedParameter, true);
        return;
    }
    // A normalizedTime of 1 means the state has played through once, so a second tap at 0.6 is
    // ignored and the button stays selected.
    if (animator->GetCurrentAnimatorStateInfo(0).normalizedTime < 1.0f) return;
    const int target = BuildIndexOf(button->levelNumber);
    if (fader) fader->BeginFade();
    if (musicFader) musicFader->Apply();
    // With a load action only the index is stored here, so the fades can run before anything
    // loads. Without one, the load is requested in the same call that starts them.
    if (loadAction) {
        loadAction->sceneIndex = target;
        return;
    }
    if (levelList) levelList->LoadSceneByIndex(target, false);
}

void LevelSelectMenu::DeselectAll() {
    for (const Ref<Animator>& animator : buttonAnimators)
        if (animator) animator->SetBool(kSelectedParameter, false);
}

ENGINE_REGISTER(LevelButton) { type.Field("levelNumber", &LevelButton::levelNumber); }

ENGINE_REGISTER(LevelSelectMenu) {
    type.Field("mixer", &LevelSelectMenu::mixer)
        .Field("levelList", &LevelSelectMenu::levelList)
        .Field("levelButtons", &LevelSelectMenu::levelButtons)
        .RuntimeState()
        .Field("buttons", &LevelSelectMenu::buttons)
        .RuntimeState()
        .Field("buttonAnimators", &LevelSelectMenu::buttonAnimators)
        .RuntimeState()
        .Field("fader", &LevelSelectMenu::fader)
        .RuntimeState()
        .Field("musicFader", &LevelSelectMenu::musicFader)
        .RuntimeState()
        .Field("loadAction", &LevelSelectMenu::loadAction)
        .RuntimeState()
        .Method("DeselectAll", &LevelSelectMenu::DeselectAll);
}

}  // namespace game
