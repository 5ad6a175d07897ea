#include "game/app/levels/LoadingScreen.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/app/SavedSettings.h"
#include "game/app/levels/LevelList.h"
#include "game/framework/CoroutineHost.h"
#include "game/framework/Exceptions.h"
#include "game/framework/debug/DebugLogger.h"

namespace game {

namespace {

// The resident screen and the pending scene of one world: they persist
// across its scene loads, never into another world.
struct LoadingState {
    Ref<LoadingScreen> resident;
    std::optional<std::string> pending;
};

LoadingState& State() { return engine::World::current().Module<LoadingState>(); }

std::optional<std::string>& Pending() { return State().pending; }

Ref<LoadingScreen>& Resident() { return State().resident; }

bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

int LoadingScreen::LevelNumberOf(std::string_view sceneName) {
    std::string_view s = sceneName.substr(0, 2);
    while (!s.empty() && IsWhiteSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsWhiteSpace(s.back())) s.remove_suffix(1);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return 0;
    int n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return negative ? -n : n;
}

std::string LoadingScreen::ActiveSceneName() { return engine::SceneManager::GetActiveScene().name(); }

int LoadingScreen::ActiveLevelNumber() { return LevelNumberOf(ActiveSceneName()); }

LoadingScreen* LoadingScreen::instance() { return Resident().get(); }

const std::optional<std::string>& LoadingScreen::pendingScene() { return Pending(); }

void LoadingScreen::LoadViaLoadingScene(std::optional<std::string> sceneName) {
    Pending() = std::move(sceneName);
    engine::SceneManager::LoadScene(kLoadingSceneName);
}

Coroutine LoadingScreen::LoadWithLoadingScreen(const std::string& sceneName) {
    int level = LevelNumberOf(sceneName);
    if (level >= 1) SavedSettings::SetCurrentLevel(level);
    // The load runs across its own scene switch, so its host must survive it.
    return CoroutineHost::GetOrCreate()->StartCoroutine(LoadRoutine(sceneName));
}

Coroutine LoadingScreen::LoadPendingScene() {
    if (!Pending()) {
        DebugLogger::LogError("the loading screen has no scene to load");
        return {};
    }
    return LoadWithLoadingScreen(*Pending());
}

float LoadingScreen::BarValue(float progress, float elapsed, float minimum) {
    if (!(minimum > 0)) return progress;
    return std::min(progress, elapsed / minimum);
}

float LoadingScreen::ResidentMinimumDuration() {
    LoadingScreen* resident = instance();
    return resident ? resident->minimumDuration : kDefaultMinimumDuration;
}

void LoadingScreen::Start() {
    SavedSettings::Init(mixer.get());
    Ref<LoadingScreen>& resident = Resident();
    if (!resident) {
        resident = engine::Ref(this);
        DontDestroyOnLoad(gameObject());
        RunStartRoutine();
        return;
    }
    // The resident screen keeps its own level list and minimum; this copy goes
    // at the end of the frame.
    resident->RunStartRoutine();
    Destroy(gameObject());
}

void LoadingScreen::RunStartRoutine() { StartCoroutine(StartRoutine()); }

void LoadingScreen::SetProgress(float value) {
    TwoColorBlend* bar = ProgressBar();
    if (!bar) return;
    bar->Blend(value);
    // The bar grows from its left end to the length it was made with.
    const float fraction = Mathf::Clamp01(value);
    engine::Transform* t = bar->transform();
    Vector3 scale = t->localScale();
    scale.x = barFullWidth_ * fraction;
    t->set_localScale(scale);
    Vector3 position = t->localPosition();
    position.x = barLeft_ + scale.x * 0.5f;
    t->set_localPosition(position);
}

TwoColorBlend* LoadingScreen::ProgressBar() {
    if (!progressBar)
        if (GameObject* go = GameObject::Find(kProgressBarName))
            progressBar = engine::Ref(go->GetComponent<TwoColorBlend>());
    if (progressBar && progressBar.get() != measuredBar_.get()) {
        measuredBar_ = progressBar;
        const engine::Transform* t = progressBar->transform();
        barFullWidth_ = t->localScale().x;
        barLeft_ = t->localPosition().x - barFullWidth_ * 0.5f;
    }
    return progressBar.get();
}

void LoadingScreen::TintFor(const std::string& sceneName, TwoColorBlend& bar) {
    int level = LevelNumberOf(sceneName);
    int count = levelList ? int(levelList->levelColors.size()) : 0;
    int dark = std::max(level - 1, 0);
    int light = std::min(level, count - 1);
    if (dark >= count || light < 0) {
        // A short table must not keep the game in the loading scene.
        if (!tintWarned_)
            DebugLogger::LogWarning(
                "the level list has no colours for level " + std::to_string(level) + "; the loading bar is not tinted",
                this);
        tintWarned_ = true;
        return;
    }
    bar.SetColorA(levelList->levelColors[size_t(dark)].darkColor);
    bar.SetColorB(levelList->levelColors[size_t(light)].lightColor);
}

IEnumerator LoadingScreen::StartRoutine() {
    if (TwoColorBlend* bar = ProgressBar(); bar && Pending()) TintFor(*Pending(), *bar);
    SetProgress(0);
    if (!Pending()) {
        if (!levelList) throw NullReferenceError("the loading screen has no level list to resume from");
        Pending() = levelList->SavedLevelScene();
    }
    engine::Scene* first = engine::SceneManager::GetSceneAt(0);
    if (first && first->name() == *Pending()) {
        if (!levelList) throw NullReferenceError("the loading screen has no level list to find the first level");
        Pending() = levelList->FirstLevelScene();
    }
    if (Coroutine load = LoadPendingScene()) co_await load;
}

IEnumerator LoadingScreen::LoadRoutine(std::string sceneName) {
    // Real time, so that a time scale of 0 does not stall the load.
    float startTime = engine::Time::realtimeSinceStartup();
    float elapsed = 0;
    std::shared_ptr<engine::AsyncOperation> load = engine::SceneManager::LoadSceneAsync(sceneName);
    if (!load) {
        DebugLogger::LogError("the loading screen cannot load scene '" + sceneName + "'");
        co_return;
    }
    // The target would replace the loading scene as soon as it is loaded:
    // it is held back until the minimum time is over, so that the screen
    // and its bar are seen.
    load->allowSceneActivation = false;
    while (!(load->isDone() && elapsed >= ResidentMinimumDuration())) {
        co_yield nullptr;
        // The bar follows the previous frame's elapsed time; a load held back
        // is as good as done.
        const float progress =
            !load->allowSceneActivation && load->progress() >= kReadyProgress ? 1.0f : load->progress();
        if (LoadingScreen* screen = instance())
            screen->SetProgress(BarValue(progress, elapsed, screen->minimumDuration));
        elapsed = engine::Time::realtimeSinceStartup() - startTime;
        if (elapsed >= ResidentMinimumDuration()) load->allowSceneActivation = true;
    }
    if (LoadingScreen* screen = instance()) screen->SetProgress(1);
    co_yield nullptr;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", double(elapsed));
    Debug::Log("loaded scene " + sceneName + " in " + seconds + " s");
}

ENGINE_REGISTER(LoadingScreen) {
    type.Field("mixer", &LoadingScreen::mixer)
        .Field("levelList", &LoadingScreen::levelList)
        .Field("minimumDuration", &LoadingScreen::minimumDuration)
        .Field("progressBar", &LoadingScreen::progressBar)
        .Method("RunStartRoutine", &LoadingScreen::RunStartRoutine)
        .Method("SetProgress", &LoadingScreen::SetProgress);
}

}  // namespace game
