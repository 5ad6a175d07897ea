// Plays and stops the sounds of objects from animation events and scene
// events, and the two entry points (PlayOn, StopOn) every other sound
// request goes through: both work through the object's AudioPlayerAdapter,
// added on first use.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "game/audio/AudioPlayerAdapter.h"
#include "game/framework/Common.h"

namespace game {

class AnimationEventAudio : public MonoBehaviour {
    ENGINE_OBJECT(AnimationEventAudio, MonoBehaviour)
public:
    // Appended to a child index to name the child an int event addresses.
    static constexpr const char* kChildIndexSuffix = "_sound";

    bool noDoublePlay = false;
    Ref<Animator> animator;

    static AudioPlayerAdapter* PlayOn(GameObject* target, bool keepPlaying);
    static AudioPlayerAdapter* StopOn(GameObject* target);

    // Events of a clip that is fading out of a blend are ignored.
    void PlaySound(const AnimationEvent& event);
    void StopSound(const AnimationEvent& event);
    void PlaySoundOn(GameObject* target);
    void StopSoundOn(GameObject* target);
    void PlayChildSound(int index);
    void StopChildSound(int index);
    void PlayChildSoundNamed(std::string name);
    void StopChildSoundNamed(std::string name);

    // First match wins: object reference, string, positive int. None (with
    // an error logged) when the event names no usable target.
    GameObject* ResolveTarget(const AnimationEvent& event);
    // True when the event comes from the clip its layer now plays.
    static bool IsEventFromCurrentClip(const AnimationEvent& event, Animator& animator);
    GameObject* FromObject(Object* object);
    GameObject* FromChildName(const std::string& name);
    GameObject* FromChildIndex(int index);

    void Start() override;
};

}  // namespace game
