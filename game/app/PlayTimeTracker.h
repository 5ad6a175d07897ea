// The clocks the analytics report: a level clock that leaves out the time
// the app spent paused, and a play-session clock that ends, and is reported,
// whenever the app is paused or quit. Times are real seconds since start-up.
// The session belongs to the world, so it survives scene changes.
#pragma once

#include "game/framework/Common.h"
#include "game/framework/Singleton.h"

namespace game {

class PlayTimeTracker : public Singleton<PlayTimeTracker> {
    ENGINE_OBJECT(PlayTimeTracker, Singleton<PlayTimeTracker>)
public:
    // Run-time state.
    float levelStart = 0;
    float pausedTotal = 0;
    // 0 while no pause runs.
    float pauseStart = 0;

    static float Now();
    float LevelTime() const;
    // Rounded to the nearest second, halves to even.
    int LevelSeconds() const;
    void SetPaused(bool paused);

    static bool sessionActive();
    static float sessionStart();
    static float SessionTime();
    // When on, losing and regaining the focus pauses and resumes the level
    // clock.
    static bool pauseOnFocusLoss();
    static void set_pauseOnFocusLoss(bool value);
    static void StartSession();
    // Reports the open session's time and levels, then closes it.
    static void EndSession();

    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;
};

}  // namespace game
