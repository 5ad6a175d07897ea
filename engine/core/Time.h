// The engine's clocks, one set per world. Every clock advances once per frame;
// headless runs use a fixed frame step, so a run is repeatable. Inside
// FixedUpdate, `time` and `deltaTime` read the fixed clock and step. With no
// world the clocks read their starting values and setting them does nothing.
#pragma once

namespace engine {

class World;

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

    struct State {
        double time = 0, unscaledTime = 0, fixedTime = 0, fixedUnscaledTime = 0;
        float deltaTime = 0, unscaledDeltaTime = 0, smoothDeltaTime = 0;
        float fixedDeltaTime = 0.02f, timeScale = 1, maximumDeltaTime = 1.0f / 3.0f;
        int frameCount = 0;
        bool inFixedStep = false;
    };

private:
    friend class World;
    // The current world's clocks, kept by the world as it becomes current and
    // hands back to the one it was made in, so that reading a clock costs one load.
    static const State* current_;
    static State* Writable();
    static void Follow(const World* world);
};

}  // namespace engine
