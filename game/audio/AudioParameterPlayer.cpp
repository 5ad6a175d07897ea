/*
 * Moves one AudioSource property towards a target with coroutines. Awake finds the source and
 * binds the property, Start derives the rates from the mapping, and OnEnable connects the events.
 * Value requests end in StartFollow: one Follow loop runs at a time, and a request made meanwhile
 * only replaces targetValue, which the loop reads at each step. A fade out is a second coroutine
 * that sends this loop to the rest value, waits for it to end and then stops the sound. Starting
 * and stopping go through AnimationEventAudio.
 */
#include "game/audio/AudioParameterPlayer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "game/audio/AnimationEventAudio.h"

namespace game {

namespace {
// Three-valued: 0 for 0.
int Sign(float value) { return value > 0 ? 1 : (value < 0 ? -1 : 0); }
}  // namespace

// Binds the accessors that Follow and StartRise use. The lambdas read source when they are called,
// so it must be set before the first step. RestValue goes by the same parameter field, so the rest
// value changes along with the property.
void AudioParameterPlayer::set_Parameter(AudioSourceParameter value) {
    parameter = value;
    switch (value) {
        case AudioSourceParameter::Volume:
            getter_ = [this] { return source->volume(); };
            setter_ = [this](float v) { source->set_volume(v); };
            break;
        case AudioSourceParameter::Pitch:
            getter_ = [this] { return source->pitch(); };
            setter_ = [this](float v) { source->set_pitch(v); };
            break;
        case AudioSourceParameter::PanStereo:
            getter_ = [this] { return source->panStereo(); };
            setter_ = [this](float v) { source->set_panStereo(v); };
            break;
        case AudioSourceParameter::SpatialBlend:
            getter_ = [this] { return source->spatialBlend(); };
            setter_ = [this](float v) { source->set_spatialBlend(v); };
            break;
    }
}

// The rate is signed and per second: outputs 0 to 1 with a riseTime of 2 give 0.5. A riseTime of 0
// gives an infinite rate, which Follow's clamp turns into a jump straight to the target.
void AudioParameterPlayer::set_RiseTime(float value) {
    riseTime = value;
    riseRate = (mapping.To[1] - mapping.To[0]) / riseTime;
}

// The sign is opposite to riseRate's: outputs 0 to 1 with a fallTime of 0.5 give -2 per second.
void AudioParameterPlayer::set_FallTime(float value) {
    fallTime = value;
    fallRate = (mapping.To[0] - mapping.To[1]) / fallTime;
}

void AudioParameterPlayer::Awake() {
    source = Ref(gameObject()->GetComponent<AudioSource>());
    // The accessors use source without a check, so a missing one must fail here.
    if (!source) throw std::logic_error("AudioParameterPlayer needs an AudioSource");
    set_Parameter(parameter);
}

// Passing the fields through their own setters works out the rates. Rates are computed only in
// those setters and riseDirection only here, so a mapping changed later does not reach them by
// itself.
void AudioParameterPlayer::Start() {
    set_RiseTime(riseTime);
    set_FallTime(fallTime);
    riseDirection = Sign(mapping.To[1] - mapping.To[0]);
}

void AudioParameterPlayer::OnEnable() {
    primaryEvents.play.SetListener(Action<float>(this, &AudioParameterPlayer::UpdateValue));
    primaryEvents.trigger.SetListener(Action<>(this, &AudioParameterPlayer::Play));
    secondaryEvents.play.SetListener(Action<float>(this, &AudioParameterPlayer::PlayWithValue));
    secondaryEvents.trigger.SetListener(Action<>(this, &AudioParameterPlayer::Stop));
}

// The engine keeps a disabled behaviour's coroutines running; these must stop,
// and the flags that describe them must say so, or every later follow would
// find one still "running" and the property would never move again.
void AudioParameterPlayer::OnDisable() {
    primaryEvents.play.SetListener({});
    primaryEvents.trigger.SetListener({});
    secondaryEvents.play.SetListener({});
    secondaryEvents.trigger.SetListener({});
    if (followRoutine_) StopCoroutine(followRoutine_);
    if (fadeOutRoutine_) StopCoroutine(fadeOutRoutine_);
    followRoutine_ = {};
    fadeOutRoutine_ = {};
    following = false;
}

// With playOnly the sound starts and the property is left alone; otherwise the property also heads
// for the mapping's second output.
void AudioParameterPlayer::Play() {
    if (!CanPlay()) return;
    if (playOnly)
        StartSound();
    else
        StartRise(mapping.To[1]);
}

void AudioParameterPlayer::PlayWithValue(float value) {
    if (CanPlay()) StartRise(mapping.Map(value));
}

// With kickstart an update also starts the sound when CanPlay allows it; when it does not, the
// value still moves the property.
void AudioParameterPlayer::UpdateValue(float value) {
    if (kickstart && CanPlay())
        StartRise(mapping.Map(value));
    else
        StartFollow(mapping.Map(value), false);
}

// The value is in the property's own units and skips the mapping.
void AudioParameterPlayer::SetRawValue(float value) { StartFollow(value, false); }

void AudioParameterPlayer::Stop() {
    if (source->isPlaying()) FadeOut();
}

void AudioParameterPlayer::CancelFadeOut() {
    if (fadeOutRoutine_) StopCoroutine(fadeOutRoutine_);
    fadeOutRoutine_ = {};
}

float AudioParameterPlayer::TimeSincePlay() const { return Time::time() - lastPlayTime; }

// A sound that is fading out may be restarted whatever the timeout. Otherwise a playing sound
// blocks a restart until it ends if replayTimeout is negative; with 0.5 it may restart half a
// second after lastPlayTime, and with 0 at once.
bool AudioParameterPlayer::CanPlay() const {
    if (IsFadingOut()) return true;
    if (!source->isPlaying()) return true;
    if (replayTimeout < 0) return false;
    return TimeSincePlay() >= replayTimeout;
}

void AudioParameterPlayer::StartRise(float value) {
    // This must come before StartFollow, because Follow refuses an ordinary target during a fade
    // out. The fade's Follow loop is not stopped: it takes the new target and turns the property
    // round from where it is.
    if (IsFadingOut()) CancelFadeOut();
    // A timed rise on a silent source begins at the rest value, set before the sound starts; a
    // source already playing goes on from its present value.
    if (riseTime > 0 && !source->isPlaying()) {
        lastStepTime = Time::fixedTime();
        setter_(RestValue());
    }
    StartFollow(value, false);
    StartSound();
}

// Passes false for keepPlaying so that a sound still playing is started again; CanPlay measures
// the replay timeout from the time stored here.
void AudioParameterPlayer::StartSound() {
    AnimationEventAudio::PlayOn(source->gameObject(), false);
    lastPlayTime = Time::time();
}

// Without a fall time the sound stops at once. A fade already under way is left to finish.
void AudioParameterPlayer::FadeOut() {
    if (fallTime <= 0) {
        AnimationEventAudio::StopOn(source->gameObject());
        return;
    }
    if (IsFadingOut()) return;
    fadeOutRoutine_ = StartCoroutine(FadeOutRoutine());
}

void AudioParameterPlayer::StartFollow(float value, bool forFadeOut) {
    Coroutine routine = StartCoroutine(Follow(value, forFadeOut));
    // A Follow that only hands over its target is done at once. Storing it would overwrite the
    // handle of the loop still running, which OnDisable needs to stop that loop.
    if (!routine.isDone()) followRoutine_ = routine;
}

IEnumerator AudioParameterPlayer::Follow(float value, bool forFadeOut) {
    // During a fade out ordinary targets are dropped, so nothing pulls the property away from the
    // rest value; forFadeOut lets the fade's own request through.
    if (!forFadeOut && IsFadingOut()) co_return;
    targetValue = value;
    if (following) co_return;
    // The time base starts with the follow that runs: one kept from an
    // earlier follow would make the first step span the whole idle gap.
    lastStepTime = Time::fixedTime();
    following = true;
    co_await WaitForFixedUpdate();
    for (;;) {
        const float now = Time::fixedTime();
        const float dt = now - lastStepTime;
        lastStepTime = now;
        // With no time passed there is no step to take: a finite rate would give 0, and an
        // infinite rate times 0 is NaN.
        if (dt > 0) {
            const float current = getter_();
            const float diff = targetValue - current;
            const int s = Sign(diff);
            if (s == 0) break;
            // The rates carry their sign, so maxStep points the same way as diff. With fallRate -2
            // and dt 0.02, maxStep is -0.04; going from 0.5 to 0.2, diff is -0.3 and max(-0.3,
            // -0.04) moves the property to 0.46.
            const float maxStep = (s == riseDirection ? riseRate : fallRate) * dt;
            // An empty output range has no rate (0/0): such a player jumps,
            // and never writes a NaN into the source.
            float step = diff;
            if (mapping.To[0] != mapping.To[1] && !std::isnan(maxStep))
                step = s < 0 ? std::max(diff, maxStep) : std::min(diff, maxStep);
            setter_(current + step);
            // The clamp returns diff itself once the remaining distance fits into one step, so the
            // exact comparison holds and the loop ends on the target.
            if (step == diff) break;
        }
        co_await WaitForFixedUpdate();
    }
    following = false;
}

IEnumerator AudioParameterPlayer::FadeOutRoutine() {
    lastStepTime = Time::fixedTime();
    // StartFollow returns with following true, whether a new loop began or a running one took the
    // target. The wait below therefore suspends at least once, and FadeOut has stored the handle
    // before it is cleared at the end.
    StartFollow(RestValue(), true);
    while (following) co_await WaitForFixedUpdate();
    AnimationEventAudio::StopOn(source->gameObject());
    fadeOutRoutine_ = {};
}

// Parameter, RiseTime and FallTime are registered as properties as well as fields because their
// setters do more than store: they rebind the accessors or recompute a rate.
ENGINE_REGISTER(AudioParameterPlayer) {
    type.Require<AudioSource>()
        .Field("parameter", &AudioParameterPlayer::parameter)
        .Serialized()
        .Field("restValues", &AudioParameterPlayer::restValues)
        .Field("mapping", &AudioParameterPlayer::mapping)
        .Field("riseTime", &AudioParameterPlayer::riseTime)
        .Serialized()
        .Tooltip("The time [s] it takes the parameter to get from Mapping.To[0] to Mapping.To[1]")
        .Field("fallTime", &AudioParameterPlayer::fallTime)
        .Serialized()
        .Tooltip("The time [s] it takes the parameter to get from Mapping.To[1] to Mapping.To[0]")
        .Field("replayTimeout", &AudioParameterPlayer::replayTimeout)
        .Tooltip("If >= 0 a sound can be started multiple times after it played for replayTimeout [s]")
        .Field("kickstart", &AudioParameterPlayer::kickstart)
        .Tooltip("Check to kickstart sound with update event or restart oneshot if done playing")
        .Field("primaryEvents", &AudioParameterPlayer::primaryEvents)
        .Field("playOnly", &AudioParameterPlayer::playOnly)
        .Field("secondaryEvents", &AudioParameterPlayer::secondaryEvents)
        .Field("riseRate", &AudioParameterPlayer::riseRate)
        .RuntimeState()
        .Field("fallRate", &AudioParameterPlayer::fallRate)
        .RuntimeState()
        .Field("lastStepTime", &AudioParameterPlayer::lastStepTime)
        .RuntimeState()
        .Field("riseDirection", &AudioParameterPlayer::riseDirection)
        .RuntimeState()
        .Field("targetValue", &AudioParameterPlayer::targetValue)
        .RuntimeState()
        .Field("following", &AudioParameterPlayer::following)
        .RuntimeState()
        .Field("lastPlayTime", &AudioParameterPlayer::lastPlayTime)
        .RuntimeState()
        .Field("source", &AudioParameterPlayer::source)
        .RuntimeState()
        .Property("Parameter", &AudioParameterPlayer::Parameter, &AudioParameterPlayer::set_Parameter)
        .Property("RiseTime", &AudioParameterPlayer::RiseTime, &AudioParameterPlayer::set_RiseTime)
        .Property("FallTime", &AudioParameterPlayer::FallTime, &AudioParameterPlayer::set_FallTime)
        .Method("Play", &AudioParameterPlayer::Play)
        .Method("PlayWithValue", &AudioParameterPlayer::PlayWithValue)
        .Method("UpdateValue", &AudioParameterPlayer::UpdateValue)
        .Method("SetRawValue", &AudioParameterPlayer::SetRawValue)
        .Method("Stop", &AudioParameterPlayer::Stop);
}

}  // namespace game

ENGINE_REGISTER_RECORD(game::AudioParameterEvents, AudioParameterEvents) {
    type.Field("play", &game::AudioParameterEvents::play).Field("trigger", &game::AudioParameterEvents::trigger);
}
