// The loading screen: every change of level goes through it. The usual road
// remembers the target and opens the small loading scene; the resident
// LoadingScreen there loads the target asynchronously, tints and fills the
// progress bar, and keeps the load going for at least minimumDuration of
// real time, holding the target back from replacing the loading scene until
// then. The bar grows from its left end as it fills: its authored length
// (centred, as a sprite's pivot is) is the full bar. The first LoadingScreen that starts stays
// resident across scene loads; a later copy hands its start over to it and
// destroys itself. At boot (no target) it resumes the saved level, or the
// first level.
//
// It also owns the game's level-number helpers: a level scene's name begins
// with its two-digit level number.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Coroutine.h"
#include "game/animation/TwoColorBlend.h"
#include "game/framework/Common.h"

namespace game {

class LevelList;

class LoadingScreen : public MonoBehaviour {
    ENGINE_OBJECT(LoadingScreen, MonoBehaviour)
public:
    static constexpr const char* kLoadingSceneName = "Loading";
    static constexpr const char* kProgressBarName = "Progress Bar";
    // The shortest load when no resident screen gives one.
    static constexpr float kDefaultMinimumDuration = 1.0f;
    // The engine's progress of a load waiting to replace the open scenes.
    static constexpr float kReadyProgress = 0.9f;

    Ref<engine::AudioMixer> mixer;
    Ref<LevelList> levelList;
    float minimumDuration = kDefaultMinimumDuration;
    // Found by kProgressBarName on first use, and again once it is gone.
    Ref<TwoColorBlend> progressBar;

    // The first two characters parsed leniently as a decimal integer:
    // surrounding white space and one sign allowed, then ASCII digits only;
    // 0 when they do not parse (so "1a" is 0, " 3" is 3, "-1" is -1).
    static int LevelNumberOf(std::string_view sceneName);
    static std::string ActiveSceneName();
    static int ActiveLevelNumber();

    // The resident screen of the current world.
    static LoadingScreen* instance();
    // The scene to load next; none: resume the saved level. It stays after a
    // load until the next LoadViaLoadingScene.
    static const std::optional<std::string>& pendingScene();

    // Remembers the target and opens the loading scene at the end of the frame.
    static void LoadViaLoadingScene(std::optional<std::string> sceneName);
    // Saves a numbered target as the current level, then loads it on the
    // shared coroutine host; returns that coroutine.
    static Coroutine LoadWithLoadingScreen(const std::string& sceneName);
    // An empty handle (and an error) without a pending scene.
    static Coroutine LoadPendingScene();

    // The bar while loading: the engine's progress, but never ahead of a
    // linear ramp over the minimum duration.
    static float BarValue(float progress, float elapsed, float minimum);

    void Start() override;
    void RunStartRoutine();
    // Blends the bar from colour A (0) to colour B (1) and sets its length,
    // when there is one.
    void SetProgress(float value);

private:
    IEnumerator StartRoutine();
    static IEnumerator LoadRoutine(std::string sceneName);
    static float ResidentMinimumDuration();
    TwoColorBlend* ProgressBar();
    // Tints the bar from the previous level's dark colour to the target
    // level's light colour; a table without those entries skips the tint.
    void TintFor(const std::string& sceneName, TwoColorBlend& bar);

    bool tintWarned_ = false;
    // The full bar, measured when a bar is first found.
    Ref<TwoColorBlend> measuredBar_;
    float barFullWidth_ = 1.0f;
    float barLeft_ = -0.5f;
};

}  // namespace game
