/*
 * Translates between level numbers, scene names and build indices, and passes scene changes on to
 * LoadingScreen. Lookups by level number read the number out of each scene name, and resuming
 * compares those numbers with the progress in SavedSettings. Next, previous and reload start from
 * the active scene's build index and go through LoadSceneByIndex, which looks that index up in
 * levelScenes. The list must therefore keep the order of the build, or these calls load the wrong
 * scene.
 */
#include "game/app/levels/LevelList.h"

#include <stdexcept>

#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/app/SavedSettings.h"
#include "game/app/levels/LoadingScreen.h"
#include "game/framework/GameController.h"

namespace game {

const std::string& LevelList::SceneAt(int index) const {
    if (index < 0 || index >= int(levelScenes.size()))
        throw std::out_of_range("the level list has no scene at index " + std::to_string(index) + " (it lists " +
                                std::to_string(levelScenes.size()) + ")");
    return levelScenes[size_t(index)];
}

// The level number is used directly as the index, so a table of 5 entries covers levels 0 to 4. A
// scene whose name starts with no number needs entry 0.
const LevelColors& LevelList::ColorsOf(int levelNumber) const {
    if (levelNumber < 0 || levelNumber >= int(levelColors.size()))
        throw std::out_of_range("the level list has no colours for level " + std::to_string(levelNumber) + " (it has " +
                                std::to_string(levelColors.size()) + ")");
    return levelColors[size_t(levelNumber)];
}

std::string LevelList::FirstLevelScene() const { return SceneAt(firstPlayableIndex); }

std::string LevelList::NextUnplayedScene() const {
    // SceneAt checks this starting value, so a list with no scene at firstPlayableIndex throws
    // instead of giving an empty name.
    std::string result = FirstLevelScene();
    int highest = SavedSettings::GetHighestLevel();
    // With level scenes 1, 2, 3 and a saved highest level of 1, the loop returns scene 2. With a
    // highest level of 3 it runs out, and result is left holding scene 3. List order decides, not
    // the smallest number.
    for (int i = firstPlayableIndex; i < int(levelScenes.size()); ++i) {
        result = levelScenes[size_t(i)];
        if (LoadingScreen::LevelNumberOf(result) > highest) return result;
    }
    return result;
}

int LevelList::NextUnplayedLevel() const { return LoadingScreen::LevelNumberOf(NextUnplayedScene()); }

std::optional<std::string> LevelList::SceneOfLevel(int levelNumber) const {
    // When two scenes share a number, the earlier one wins. A scene without a number counts as
    // level 0, so asking for 0 can find one.
    for (int i = firstPlayableIndex; i < int(levelScenes.size()); ++i)
        if (LoadingScreen::LevelNumberOf(SceneAt(i)) == levelNumber) return SceneAt(i);
    return std::nullopt;
}

std::string LevelList::SavedLevelScene() const {
    std::optional<std::string> saved = SceneOfLevel(SavedSettings::GetCurrentLevel());
    return saved ? *saved : FirstLevelScene();
}

int LevelList::IndexOfScene(std::string_view sceneName) const {
    for (size_t i = 0; i < levelScenes.size(); ++i)
        if (levelScenes[i] == sceneName) return int(i);
    return -1;
}

int LevelList::ActiveBuildIndex() { return engine::SceneManager::GetActiveScene().buildIndex(); }

int LevelList::SceneCount() { return engine::SceneManager::sceneCountInBuildSettings(); }

Color LevelList::GetLightColor() const { return ColorsOf(LoadingScreen::ActiveLevelNumber()).lightColor; }
Color LevelList::GetDarkColor() const { return ColorsOf(LoadingScreen::ActiveLevelNumber()).darkColor; }

Color LevelList::GetLightColorOf(std::string_view sceneName) const {
    return ColorsOf(LoadingScreen::LevelNumberOf(sceneName)).lightColor;
}

Color LevelList::GetDarkColorOf(std::string_view sceneName) const {
    return ColorsOf(LoadingScreen::LevelNumberOf(sceneName)).darkColor;
}

void LevelList::LoadScene(const std::string& sceneName, bool useLoadingScreen) {
    if (useLoadingScreen)
        LoadingScreen::LoadWithLoadingScreen(sceneName);
    else
        LoadingScreen::LoadViaLoadingScene(sceneName);
}

void LevelList::LoadSceneByName(const std::string& sceneName, bool useLoadingScreen) {
    GameController::set_SceneActive(false);
    LoadScene(sceneName, useLoadingScreen);
}

void LevelList::LoadSceneByIndex(int index, bool useLoadingScreen) {
    // The lookup comes before the flag is cleared: a bad index throws here while the running scene
    // still counts as active.
    const std::string& name = SceneAt(index);
    GameController::set_SceneActive(false);
    LoadScene(name, useLoadingScreen);
}

void LevelList::LoadNextScene() {
    // In a build of 8 scenes, index 6 leads to 7; from 7 the next would be 8, which is not below
    // 8, so index 2 is loaded.
    int next = ActiveBuildIndex() + 1;
    LoadSceneByIndex(next < SceneCount() ? next : 2, false);
}

void LevelList::LoadPreviousScene() { LoadSceneByIndex(ActiveBuildIndex() - 1, false); }

// The name is looked up again in levelScenes by build index, not taken from the active scene.
void LevelList::ReloadScene(bool useLoadingScreen) { LoadSceneByIndex(ActiveBuildIndex(), useLoadingScreen); }

ENGINE_REGISTER(LevelList) {
    type.Field("levelScenes", &LevelList::levelScenes)
        .Serialized()
        .FormerNames({"sceneNames"})
        .Field("levelColors", &LevelList::levelColors)
        .Field("firstPlayableIndex", &LevelList::firstPlayableIndex)
        .Method("LoadNextScene", &LevelList::LoadNextScene)
        .Method("LoadPreviousScene", &LevelList::LoadPreviousScene)
        .Method("ReloadScene", &LevelList::ReloadScene);
}

}  // namespace game

ENGINE_REGISTER_RECORD(game::LevelColors, LevelColors) {
    type.Field("lightColor", &game::LevelColors::lightColor).Field("darkColor", &game::LevelColors::darkColor);
}
