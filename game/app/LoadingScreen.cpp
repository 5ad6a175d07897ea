/*
 * Turns scene names into level numbers and starts level changes by storing the target before
 * opening the loading scene, where pendingScene makes it available.
 */
#include "game/app/LoadingScreen.h"

#include <cctype>

#include "engine/core/Scene.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/SceneManager.h"

namespace game {

namespace {
// A function-local static outlives the scene change, so the target is still there once the loading
// scene runs.
std::optional<std::string>& Pending() {
    static std::optional<std::string> pending;
    return pending;
}
}  // namespace

// "07 Hills" gives 7, "3 Hills" gives 3 after the blank is trimmed, and "Loading" gives 0. Names
// shorter than two characters are fine, and with at most two digits the sum cannot overflow.
int LoadingScreen::LevelNumberOf(std::string_view sceneName) {
    std::string_view s = sceneName.substr(0, 2);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Covers an empty or blank start as well as a lone sign.
    if (s.empty()) return 0;
    int n = 0;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
        n = n * 10 + (c - '0');
    }
    return negative ? -n : n;
}

std::string LoadingScreen::ActiveSceneName() { return engine::SceneManager::GetActiveScene().name(); }

int LoadingScreen::ActiveLevelNumber() { return LevelNumberOf(ActiveSceneName()); }

void LoadingScreen::LoadViaLoadingScene(std::optional<std::string> sceneName) {
    Pending() = std::move(sceneName);
    engine::SceneManager::LoadSceneAsync(kLoadingSceneName);
}

const std::optional<std::string>& LoadingScreen::pendingScene() { return Pending(); }

ENGINE_REGISTER(LoadingScreen) {}

}  // namespace game
