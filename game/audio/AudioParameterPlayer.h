// Turns a stream of scene values into sound: each value is mapped through a
// range Mapping and one property of the AudioSource (volume, pitch, stereo
// pan or spatial blend) moves towards it at a limited rate, one rate for a
// rise towards the mapping's second output and another for a fall. It also
// starts the sound, refuses restarts within a replay timeout, and fades out
// before it stops.
#pragma once

#include <array>
#include <functional>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/Common.h"
#include "game/framework/EventSubscription.h"
#include "game/framework/Mapping.h"

namespace game {

enum class AudioSourceParameter { Volume = 0, Pitch = 1, PanStereo = 2, SpatialBlend = 3 };

struct AudioParameterEvents {
    FloatEventSubscription play;
    EventSubscription<> trigger;
};

class AudioParameterPlayer : public MonoBehaviour {
    ENGINE_OBJECT(AudioParameterPlayer, MonoBehaviour)
public:
    AudioSourceParameter parameter = AudioSourceParameter::Volume;
    // Per parameter: silent, normal pitch, centred, fully spatial.
    std::array<float, 4> restValues{0, 1, 0, 1};
    Mapping mapping{1, 20, 0, 1};
    float riseTime = 0;
    float fallTime = 0;
    float replayTimeout = -1;
    bool kickstart = false;
    // play: UpdateValue; trigger: Play.
    AudioParameterEvents primaryEvents;
    bool playOnly = false;
    // play: PlayWithValue; trigger: Stop.
    AudioParameterEvents secondaryEvents;

    float riseRate = std::numeric_limits<float>::infinity();
    float fallRate = -std::numeric_limits<float>::infinity();
    float lastStepTime = -std::numeric_limits<float>::infinity();
    int riseDirection = 1;
    float targetValue = 0;
    bool following = false;
    float lastPlayTime = std::numeric_limits<float>::lowest();
    Ref<AudioSource> source;

    AudioSourceParameter Parameter() const { return parameter; }
    void set_Parameter(AudioSourceParameter value);
    float RiseTime() const { return riseTime; }
    void set_RiseTime(float value);
    float FallTime() const { return fallTime; }
    void set_FallTime(float value);

    void Play();
    void PlayWithValue(float value);
    void UpdateValue(float value);
    void SetRawValue(float value);
    void Stop();

    bool IsFadingOut() const { return !fadeOutRoutine_.isDone(); }
    void CancelFadeOut();
    float TimeSincePlay() const;
    bool CanPlay() const;
    void StartRise(float value);
    void StartSound();
    void FadeOut();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float RestValue() const { return restValues[size_t(parameter)]; }
    void StartFollow(float value, bool forFadeOut);
    IEnumerator Follow(float value, bool forFadeOut);
    IEnumerator FadeOutRoutine();

    std::function<float()> getter_;
    std::function<void(float)> setter_;
    Coroutine followRoutine_;
    Coroutine fadeOutRoutine_;
};

}  // namespace game

ENGINE_ENUM(game::AudioSourceParameter, {"Volume", 0}, {"Pitch", 1}, {"PanStereo", 2}, {"SpatialBlend", 3})
ENGINE_DECLARE_RECORD(game::AudioParameterEvents)
