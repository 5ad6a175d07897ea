// The engine's clocks. Every clock advances once per frame; headless runs use
// a fixed frame step, so a run is repeatable. Inside FixedUpdate, `time` and
// `deltaTime` read the fixed clock and step.
#pragma once

namespace engine {

class Time {
public:
    static float time();
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    // The same clock as unscaledTime: it does not move within a frame.
    static float realtimeSinceStartup();
    static float fixedDeltaTime();
    static void set_fixedDeltaTime(float value);
    static float fixedTime();
    static float fixedUnscaledTime();
    static float timeScale();
    static void set_timeScale(float value);
    static int frameCount();
    static float maximumDeltaTime();
    static void set_maximumDeltaTime(float value);
    static float smoothDeltaTime();
    static bool inFixedTimeStep();

    // Double-precision readings for the engine's own schedulers.
    static double timeAsDouble();
    static double unscaledTimeAsDouble();

private:
    friend class World;
    struct State {
        double time = 0, unscaledTime = 0, fixedTime = 0, fixedUnscaledTime = 0;
        float deltaTime = 0, unscaledDeltaTime = 0, smoothDeltaTime = 0;
        float fixedDeltaTime = 0.02f, timeScale = 1, maximumDeltaTime = 1.0f / 3.0f;
        int frameCount = 0;
        bool inFixedStep = false;
    };
    static State state;
};

}  // namespace engine
