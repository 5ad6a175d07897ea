/*
 * Switches level music in step with the beat as an animator moves between states. A state being
 * left works out the switch time and hands it to the shared conductor; its own source ends at that
 * time, its stop clip starts there, and the next state's source is scheduled for the same moment.
 * When the conductor meets a new animator, it sets the switch to the next bar and has the earlier
 * music players stopped then. Init runs on both entry and exit, so sources are made on first need.
 */
#include "game/audio/MusicState.h"

#include <stdexcept>
#include <string>

#include "engine/audio/AudioSettings.h"
#include "engine/core/TypeBuilder.h"
#include "game/audio/AudioUtil.h"
#include "game/audio/BeatClock.h"
#include "game/audio/MusicPlayer.h"
#include "game/framework/CoroutineHost.h"
#include "game/framework/GameUtil.h"
#include "game/framework/debug/DebugLogger.h"

namespace game {

namespace {

BeatClock& Clock() {
    BeatClock* clock = BeatClock::Instance();
    if (!clock) throw std::logic_error("the music needs a BeatClock in the scene");
    return *clock;
}

// Only the players that were playing when the level's music took over are
// stopped: one the level starts itself before that bar must play on.
IEnumerator StopEarlierMusic(double switchTime, std::vector<Ref<MusicPlayer>> survivors) {
    co_await WaitWhile([switchTime] { return engine::AudioSettings::dspTime() < switchTime; });
    // A player may have been destroyed during the wait, in which case its handle reads as none.
    for (const Ref<MusicPlayer>& player : survivors)
        if (player) player->Stop();
}

}  // namespace

void MusicConductor::SetCurrent(MusicState* state) {
    // Leaving a state or changing the animator clears current_. If neither came first, the error
    // is logged and the new state takes over all the same.
    if (current_) DebugLogger::LogError("a music state was entered while another was still current");
    current_ = Ref(state);
}

void MusicConductor::PrepareTransition(MusicState* state) {
    // Must be worked out while the leaving state's source still plays, since its position decides
    // the boundary.
    switchTime_ = state->NextTransitionTime();
    // A trigger set but not yet consumed would otherwise carry over and could set off a further
    // transition.
    if (resetTriggers && animator_) {
        for (const AnimatorControllerParameter& parameter : animator_->parameters())
            if (parameter.type == AnimatorControllerParameterType::Trigger)
                animator_->ResetTrigger(parameter.nameHash());
    }
    current_ = nullptr;
}

void MusicConductor::Attach(Animator* animator) {
    // States attach on each entry and exit. Without this test, every one of those calls would
    // reset the switch time and clear the current state.
    if (animator_.get() == animator) return;
    animator_ = Ref(animator);
    OnAnimatorChanged();
}

void MusicConductor::OnStateEnter(Animator* animator, const AnimatorStateInfo&, int) { Attach(animator); }

void MusicConductor::OnAnimatorChanged() {
    switchTime_ = Clock().NextBarTime();
    current_ = nullptr;
    std::vector<Ref<MusicPlayer>> survivors;
    // The list is taken now, not at the switch, so that music started in between isn't in it.
    for (MusicPlayer* player : MusicPlayer::GetInstances())
        if (player->playing) survivors.push_back(Ref(player));
    CoroutineHost::GetOrCreate()->StartCoroutine(StopEarlierMusic(switchTime_, std::move(survivors)));
}

void MusicState::Init(Animator* animator) {
    if (!conductor) conductor = Ref(animator->GetBehaviour<MusicConductor>());
    if (!conductor) throw std::logic_error("a music state needs a MusicConductor on its controller");
    // Attaching can clear the current state, so it has to come before OnStateEnter calls
    // SetCurrent.
    conductor->Attach(animator);
    if (!source) {
        source = Ref(animator->gameObject()->AddComponent<AudioSource>());
        source->set_playOnAwake(false);
        source->set_loop(loop);
        source->set_clip(clip.get());
        source->set_outputAudioMixerGroup(conductor->outputGroup.get());
        source->set_reverbZoneMix(0);
    }
    if (!stopSource && stopClip) {
        // Copied from the main source, so it comes after that one is set up; what must differ is
        // then set again.
        stopSource = Ref(GameUtil::CopyAudioSource(animator->gameObject()->AddComponent<AudioSource>(), source.get()));
        stopSource->set_playOnAwake(false);
        stopSource->set_loop(false);
        stopSource->set_clip(stopClip.get());
        stopSource->set_outputAudioMixerGroup(conductor->outputGroup.get());
    }
}

void MusicState::OnStateEnter(Animator* animator, const AnimatorStateInfo&, int) {
    Init(animator);
    conductor->SetCurrent(this);
    // A state without a clip still becomes the current one and simply adds no sound.
    if (!clip) return;
    // Skipped bars become a start position in the clip: one bar of 2 s at 44100 Hz is sample
    // 88200.
    const int offset = Clock().BarsToSamples(clip->frequency(), skipBars);
    source->set_volume(volume);
    source->set_timeSamples(offset);
    if (playOnEnter)
        source->Play();
    else
        source->PlayScheduled(conductor->switchTime());
    DebugLogger::Log("music " + clip->name() + " starts at " + std::to_string(conductor->switchTime()) +
                     " from sample " + std::to_string(offset));
}

void MusicState::OnStateExit(Animator* animator, const AnimatorStateInfo&, int) {
    Init(animator);
    // Sets the switch time that both calls below read, so it must come before them.
    conductor->PrepareTransition(this);
    source->SetScheduledEndTime(conductor->switchTime());
    if (stopClip) stopSource->PlayScheduled(conductor->switchTime());
}

int MusicState::UnitsIntoCycle() {
    if (quantization == MusicQuantization::ClipEnd) return 0;
    const double unit = quantization == MusicQuantization::Beat ? Clock().SecondsPerBeat() : Clock().SecondsPerBar();
    // This is the position in the clip, not the time since the start, so skipped bars count as
    // already played.
    const int units = int(double(source->time()) / unit);
    // Also keeps the remainder below from dividing by zero. The caller then subtracts all the
    // units played, which aims at a boundary already passed and not at a coming one.
    if (transitionCount == 0) return units;
    // The caller is left with n = -1, the boundary before the last one passed.
    if (transitionCount == -1) return 0;
    // At 11 s with 2 s bars, five bars are complete; a count of 4 puts the music one bar into its
    // cycle.
    return units % transitionCount;
}

double MusicState::NextTransitionTime() {
    switch (quantization) {
        case MusicQuantization::Beat:
        case MusicQuantization::Bar: {
            // One bar into a cycle of 4 leaves n = 3, the end of the cycle. When nothing sounds
            // there is no cycle to finish, and the next boundary will do.
            const int n = source->isPlaying() ? transitionCount - UnitsIntoCycle() : 1;
            return quantization == MusicQuantization::Beat ? Clock().NextBeatTime(n) : Clock().NextBarTime(n);
        }
        case MusicQuantization::ClipEnd:
            // Without a clip nothing is sounding: the switch may come at once.
            return source->clip() ? AudioUtil::ClipEndDspTime(*source) : -1.0;
    }
    // Reached only by a value outside the enumeration, such as a bad number in scene data; the
    // time returned lies in the past.
    DebugLogger::LogError("unknown music quantization " + std::to_string(int(quantization)));
    return -1.0;
}

// Negative when the switch time has already passed.
double MusicState::TimeToTransition() { return NextTransitionTime() - engine::AudioSettings::dspTime(); }

double MusicState::TransitionLength() { return Clock().SecondsPerBar() * transitionCount; }

ENGINE_REGISTER(MusicConductor) {
    type.Field("outputGroup", &MusicConductor::outputGroup)
        .Field("resetTriggers", &MusicConductor::resetTriggers)
        .Property("switchTime", &MusicConductor::switchTime, &MusicConductor::set_switchTime);
}

ENGINE_REGISTER(MusicState) {
    type.Field("clip", &MusicState::clip)
        .Field("loop", &MusicState::loop)
        .Field("volume", &MusicState::volume)
        .Range(0, 1)
        .Field("quantization", &MusicState::quantization)
        .Tooltip("The type of quantization that is used for transitions")
        .Field("transitionCount", &MusicState::transitionCount)
        .Tooltip("Transition can happen every x transition units")
        .Field("skipBars", &MusicState::skipBars)
        .Tooltip("How many bars to skip when starting the loop")
        .Field("stopClip", &MusicState::stopClip)
        .Tooltip("If this is set, it is played as a one shot when the Audio Clip is stopped")
        .Field("playOnEnter", &MusicState::playOnEnter)
        .Tooltip("if set the music will be played OnStateEnter isntead of waiting for transition")
        .Field("conductor", &MusicState::conductor)
        .RuntimeState()
        .Field("source", &MusicState::source)
        .RuntimeState()
        .Field("stopSource", &MusicState::stopSource)
        .RuntimeState();
}

}  // namespace game
