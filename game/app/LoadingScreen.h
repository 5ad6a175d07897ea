// The loading screen: every change of level goes through the small loading
// scene, which then loads the target. It also owns the game's level-number
// helpers: a level scene's name begins with its two-digit level number.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/framework/Common.h"

namespace game {

class LoadingScreen : public MonoBehaviour {
    ENGINE_OBJECT(LoadingScreen, MonoBehaviour)
public:
    static constexpr const char* kLoadingSceneName = "Loading";

    // The first two characters as a decimal integer (surrounding blanks and
    // a sign allowed); 0 when they are not one.
    static int LevelNumberOf(std::string_view sceneName);
    static std::string ActiveSceneName();
    static int ActiveLevelNumber();

    // Remembers the target (none: resume the saved level) and opens the
    // loading scene, which then loads it.
    static void LoadViaLoadingScene(std::optional<std::string> sceneName);
    static const std::optional<std::string>& pendingScene();
};

}  // namespace game
