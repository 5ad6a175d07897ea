// A level's music is an animator controller used as a state machine: each
// state carries a MusicState with its clip, and a MusicConductor on the
// layer holds the shared switch time. A state that ends computes the next
// allowed switch point on the beat grid and ends its source exactly there;
// the next state's source starts at that same audio-clock time.
#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/audio/AudioSource.h"
#include "game/framework/Common.h"

namespace game {

enum class MusicQuantization { Beat = 0, Bar = 1, ClipEnd = 2 };

class MusicPlayer;
class MusicState;

class MusicConductor : public StateMachineBehaviour {
    ENGINE_OBJECT(MusicConductor, StateMachineBehaviour)
public:
    Ref<AudioMixerGroup> outputGroup;
    bool resetTriggers = true;

    double switchTime() const { return switchTime_; }
    void set_switchTime(double value) { switchTime_ = value; }
    MusicState* current() const { return current_.get(); }

    void SetCurrent(MusicState* state);
    void PrepareTransition(MusicState* state);
    // Runs the level-start handover the first time an animator reaches this
    // conductor, whichever of its behaviours the animator calls first.
    void Attach(Animator* animator);

    void OnStateEnter(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;

private:
    void OnAnimatorChanged();

    Ref<Animator> animator_;
    double switchTime_ = 0;
    Ref<MusicState> current_;
};

class MusicState : public StateMachineBehaviour {
    ENGINE_OBJECT(MusicState, StateMachineBehaviour)
public:
    Ref<AudioClip> clip;
    bool loop = true;
    float volume = 1;
    MusicQuantization quantization = MusicQuantization::Bar;
    int transitionCount = 1;
    int skipBars = 0;
    Ref<AudioClip> stopClip;
    bool playOnEnter = false;

    Ref<MusicConductor> conductor;
    Ref<AudioSource> source;
    Ref<AudioSource> stopSource;

    // The audio-clock time at which this state may end.
    double NextTransitionTime();
    int UnitsIntoCycle();
    double TimeToTransition();
    double TransitionLength();

    void OnStateEnter(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateExit(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;

private:
    void Init(Animator* animator);
};

}  // namespace game

ENGINE_ENUM(game::MusicQuantization, {"Beat", 0}, {"Bar", 1}, {"ClipEnd", 2})
