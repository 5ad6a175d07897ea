#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

Time::State Time::state;

float Time::time() { return float(state.inFixedStep ? state.fixedTime : state.time); }
float Time::deltaTime() { return state.inFixedStep ? state.fixedDeltaTime : state.deltaTime; }
float Time::unscaledTime() { return float(state.inFixedStep ? state.fixedUnscaledTime : state.unscaledTime); }
float Time::unscaledDeltaTime() { return state.unscaledDeltaTime; }
float Time::realtimeSinceStartup() { return float(state.unscaledTime); }
float Time::fixedDeltaTime() { return state.fixedDeltaTime; }
void Time::set_fixedDeltaTime(float value) { state.fixedDeltaTime = std::max(value, 0.0001f); }
float Time::fixedTime() { return float(state.fixedTime); }
float Time::fixedUnscaledTime() { return float(state.fixedUnscaledTime); }
float Time::timeScale() { return state.timeScale; }
void Time::set_timeScale(float value) { state.timeScale = std::max(value, 0.0f); }
int Time::frameCount() { return state.frameCount; }
float Time::maximumDeltaTime() { return state.maximumDeltaTime; }
void Time::set_maximumDeltaTime(float value) { state.maximumDeltaTime = std::max(value, state.fixedDeltaTime); }
float Time::smoothDeltaTime() { return state.smoothDeltaTime; }
bool Time::inFixedTimeStep() { return state.inFixedStep; }
double Time::timeAsDouble() { return state.inFixedStep ? state.fixedTime : state.time; }
double Time::unscaledTimeAsDouble() { return state.unscaledTime; }

}  // namespace engine
