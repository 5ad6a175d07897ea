// The game's level list: a data asset naming every scene of the build in
// build order (entry i is build index i), where the playable levels begin,
// and a pair of colours per level number. It answers which level a scene is,
// which comes next and where the player resumes, and it starts every scene
// change. A level's number is the start of its scene's name (see
// LoadingScreen::LevelNumberOf); the saved progress stores those numbers.
//
// An index outside levelScenes or levelColors is a broken contract and
// throws std::out_of_range; no scene change starts then.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MathSerializers.h"
#include "engine/core/ScriptableObject.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/Common.h"
#include "game/framework/LevelSequence.h"
#include "game/walkers/ILevelColors.h"

namespace game {

struct LevelColors {
    Color lightColor = Color::white();
    Color darkColor = Color::black();
};

class LevelList : public LevelSequence, public ILevelColors {
    ENGINE_OBJECT(LevelList, LevelSequence)
public:
    std::vector<std::string> levelScenes;
    // Entry n belongs to level n; entry 0 to the scenes without a number.
    std::vector<LevelColors> levelColors;
    int firstPlayableIndex = 2;

    const std::vector<std::string>& SceneNames() const { return levelScenes; }
    std::string FirstLevelScene() const;
    // The first level scene whose number is above the saved highest level;
    // the last scene of the list when none is.
    std::string NextUnplayedScene() const;
    int NextUnplayedLevel() const;
    // Only scenes from firstPlayableIndex on are considered.
    std::optional<std::string> SceneOfLevel(int levelNumber) const;
    // The scene of the saved current level, or the first level.
    std::string SavedLevelScene() const;
    // Ordinal comparison; -1 when the list has no such name.
    int IndexOfScene(std::string_view sceneName) const;
    static int ActiveBuildIndex();
    static int SceneCount();

    // The colours of the active scene's level, or of the named scene's.
    Color GetLightColor() const override;
    Color GetDarkColor() const override;
    Color GetLightColorOf(std::string_view sceneName) const;
    Color GetDarkColorOf(std::string_view sceneName) const;

    // Through the resident loading screen at once (useLoadingScreen), or by
    // remembering the target and opening the loading scene, which loads it.
    static void LoadScene(const std::string& sceneName, bool useLoadingScreen);
    // These clear GameController's scene-active flag first, so that
    // components skip their shared clean-up while the whole scene goes.
    static void LoadSceneByName(const std::string& sceneName, bool useLoadingScreen);
    void LoadSceneByIndex(int index, bool useLoadingScreen) override;
    // After the last scene of the build, wraps to build index 2.
    void LoadNextScene() override;
    // Does not wrap: from build index 0 it throws.
    void LoadPreviousScene();
    void ReloadScene(bool useLoadingScreen);

private:
    const std::string& SceneAt(int index) const;
    const LevelColors& ColorsOf(int levelNumber) const;
};

}  // namespace game

ENGINE_DECLARE_RECORD(game::LevelColors)
