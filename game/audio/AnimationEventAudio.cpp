/*
 * Turns the different ways of naming a sound's object (an animation event, an object, a child's
 * index or its name) into one GameObject and hands it to PlayOn or StopOn, which drive that
 * object's AudioPlayerAdapter. The event handlers first drop animator events whose clip is not the
 * current one, then resolve the target; a lookup that finds none ends the request. A small
 * SoundPlayback implementation, provided during static initialisation, leads to the same PlayOn.
 */
#include "game/audio/AnimationEventAudio.h"

#include <memory>
#include <stdexcept>

#include "engine/core/TypeBuilder.h"
#include "game/animation/AnimatorUtil.h"
#include "game/framework/SoundPlayback.h"
#include "game/framework/debug/DebugLogger.h"

namespace game {

namespace {

// Throws on a null target instead of returning none, so PlayOn and StopOn can use the result
// unchecked.
AudioPlayerAdapter* AdapterOf(GameObject* target) {
    if (!target) throw std::invalid_argument("no object to play a sound on");
    if (auto* adapter = target->GetComponent<AudioPlayerAdapter>()) return adapter;
    return target->AddComponent<AudioPlayerAdapter>();
}

class AdapterPlayback final : public SoundPlayback {
public:
    void PlayOn(GameObject& object, bool keepPlaying) override { AnimationEventAudio::PlayOn(&object, keepPlaying); }
};

// The comma expression runs Provide while statics are initialised; the bool only gives that call a
// place to run, hence maybe_unused.
[[maybe_unused]] const bool provided = (SoundPlayback::Provide(std::make_unique<AdapterPlayback>()), true);

}  // namespace

AudioPlayerAdapter* AnimationEventAudio::PlayOn(GameObject* target, bool keepPlaying) {
    AudioPlayerAdapter* adapter = AdapterOf(target);
    // With keepPlaying a sound that is still running goes on undisturbed; without it Play is
    // called again.
    if (keepPlaying && adapter->IsPlaying()) return adapter;
    adapter->Play();
    return adapter;
}

// Stopping also goes through AdapterOf, so it adds an adapter to an object that had none.
AudioPlayerAdapter* AnimationEventAudio::StopOn(GameObject* target) {
    AudioPlayerAdapter* adapter = AdapterOf(target);
    adapter->Stop();
    return adapter;
}

// Without an Animator on this object the reference stays empty, and PlaySound and StopSound then
// skip the clip check.
void AnimationEventAudio::Start() { animator = Ref(gameObject()->GetComponent<Animator>()); }

// An event sent by other code than the animator has no clip to compare.
void AnimationEventAudio::PlaySound(const AnimationEvent& event) {
    if (animator && event.isFiredByAnimator && !IsEventFromCurrentClip(event, *animator)) return;
    if (GameObject* target = ResolveTarget(event)) PlayOn(target, noDoublePlay);
}

void AnimationEventAudio::StopSound(const AnimationEvent& event) {
    if (animator && event.isFiredByAnimator && !IsEventFromCurrentClip(event, *animator)) return;
    if (GameObject* target = ResolveTarget(event)) StopOn(target);
}

bool AnimationEventAudio::IsEventFromCurrentClip(const AnimationEvent& event, Animator& animator) {
    return AnimatorUtil::IsEventFromCurrentClip(event.animatorStateInfo, event.animatorClipInfo, &animator);
}

// A null target is not filtered here; AdapterOf throws std::invalid_argument for it.
void AnimationEventAudio::PlaySoundOn(GameObject* target) { PlayOn(target, noDoublePlay); }

void AnimationEventAudio::StopSoundOn(GameObject* target) { StopOn(target); }

void AnimationEventAudio::PlayChildSound(int index) {
    if (GameObject* target = FromChildIndex(index)) PlayOn(target, noDoublePlay);
}

void AnimationEventAudio::StopChildSound(int index) {
    if (GameObject* target = FromChildIndex(index)) StopOn(target);
}

void AnimationEventAudio::PlayChildSoundNamed(std::string name) {
    if (GameObject* target = FromChildName(name)) PlayOn(target, noDoublePlay);
}

void AnimationEventAudio::StopChildSoundNamed(std::string name) {
    if (GameObject* target = FromChildName(name)) StopOn(target);
}

// A reference or string that leads nowhere does not fall through to the next kind: its own lookup
// logs the error and returns none. An event with the string "step" and the int 2 looks only for
// the child "step".
GameObject* AnimationEventAudio::ResolveTarget(const AnimationEvent& event) {
    if (event.objectReferenceParameter) return FromObject(event.objectReferenceParameter.get());
    if (!event.stringParameter.empty()) return FromChildName(event.stringParameter);
    if (event.intParameter > 0) return FromChildIndex(event.intParameter);
    // The constant null makes this assertion fail whenever it is reached, which is how an event
    // without any target gets reported.
    DebugLogger::AssertNotNull(static_cast<const Object*>(nullptr), "the sound event's target", this);
    return nullptr;
}

GameObject* AnimationEventAudio::FromObject(Object* object) {
    GameObject* target = nullptr;
    // A component stands for the object it sits on; anything else must itself be a GameObject, or
    // the second cast gives null.
    if (auto* component = dynamic_cast<Component*>(object))
        target = component->gameObject();
    else
        target = dynamic_cast<GameObject*>(object);
    if (!target) DebugLogger::LogError("the sound event's object is neither a game object nor a component", this);
    return target;
}

GameObject* AnimationEventAudio::FromChildName(const std::string& name) {
    Transform* child = transform()->Find(name);
    if (!child) {
        DebugLogger::LogError("no sound child named \"" + name + "\"", this);
        return nullptr;
    }
    return child->gameObject();
}

// Index 3 looks for the child "3_sound". Index 0 means no child and returns none without logging,
// while an index whose child is missing is logged by FromChildName.
GameObject* AnimationEventAudio::FromChildIndex(int index) {
    if (index == 0) return nullptr;
    return FromChildName(std::to_string(index) + kChildIndexSuffix);
}

ENGINE_REGISTER(AnimationEventAudio) {
    type.Field("noDoublePlay", &AnimationEventAudio::noDoublePlay)
        .Tooltip("Prevent the sound from playing twice")
        .Field("animator", &AnimationEventAudio::animator)
        .RuntimeState()
        .Method("PlaySound", &AnimationEventAudio::PlaySound)
        .Method("StopSound", &AnimationEventAudio::StopSound)
        .Method("PlaySoundOn", &AnimationEventAudio::PlaySoundOn)
        .Method("StopSoundOn", &AnimationEventAudio::StopSoundOn)
        .Method("PlayChildSound", &AnimationEventAudio::PlayChildSound)
        .Method("StopChildSound", &AnimationEventAudio::StopChildSound)
        .Method("PlayChildSoundNamed", &AnimationEventAudio::PlayChildSoundNamed)
        .Method("StopChildSoundNamed", &AnimationEventAudio::StopChildSoundNamed);
}

}  // namespace game
