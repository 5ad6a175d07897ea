/*
 * Reads every clock through one pointer, which Follow aims at a world's state or, with no world,
 * at a constant default state. Setters go through Writable instead, which gives null when no world
 * exists, so they never touch the defaults.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

namespace {
// Constant-initialized, as is the pointer to it below, so clocks can be read even from static
// initializers.
constexpr Time::State kNoWorld{};
}  // namespace

const Time::State* Time::current_ = &kNoWorld;

Time::State* Time::Writable() { return World::exists() ? &World::current().time_ : nullptr; }

// The pointer leads into the world itself, so it must be moved on before that world is gone.
void Time::Follow(const World* world) { current_ = world ? &world->time_ : &kNoWorld; }

// Clocks add up in double and are narrowed only when read.
float Time::time() { return float(current_->inFixedStep ? current_->fixedTime : current_->time); }
float Time::deltaTime() { return current_->inFixedStep ? current_->fixedDeltaTime : current_->deltaTime; }
float Time::unscaledTime() {
    return float(current_->inFixedStep ? current_->fixedUnscaledTime : current_->unscaledTime);
}
float Time::unscaledDeltaTime() { return current_->unscaledDeltaTime; }
float Time::realtimeSinceStartup() { return float(current_->unscaledTime); }
float Time::fixedDeltaTime() { return current_->fixedDeltaTime; }
void Time::set_fixedDeltaTime(float value) {
    // The floor keeps the step above zero.
    if (State* s = Writable()) s->fixedDeltaTime = std::max(value, 0.0001f);
}
float Time::fixedTime() { return float(current_->fixedTime); }
float Time::fixedUnscaledTime() { return float(current_->fixedUnscaledTime); }
float Time::timeScale() { return current_->timeScale; }
void Time::set_timeScale(float value) {
    if (State* s = Writable()) s->timeScale = std::max(value, 0.0f);
}
int Time::frameCount() { return current_->frameCount; }
float Time::maximumDeltaTime() { return current_->maximumDeltaTime; }
void Time::set_maximumDeltaTime(float value) {
    // A frame's limit cannot be set below one fixed step: with a step of 0.02, asking for 0.01
    // stores 0.02.
    if (State* s = Writable()) s->maximumDeltaTime = std::max(value, s->fixedDeltaTime);
}
float Time::smoothDeltaTime() { return current_->smoothDeltaTime; }
bool Time::inFixedTimeStep() { return current_->inFixedStep; }
double Time::timeAsDouble() { return current_->inFixedStep ? current_->fixedTime : current_->time; }
double Time::unscaledTimeAsDouble() { return current_->unscaledTime; }

}  // namespace engine
