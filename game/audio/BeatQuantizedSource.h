// A sound that starts exactly on the next boundary of a bar grid of the
// level's BeatClock, scheduled on the audio clock. It takes over its
// source's play-on-awake: the engine never starts the sound by itself.
#pragma once

#include "engine/audio/AudioSource.h"
#include "game/audio/IAudioPlayer.h"
#include "game/framework/Common.h"
#include "game/framework/InspectorButtonSlot.h"

namespace game {

class BeatQuantizedSource : public MonoBehaviour, public IAudioPlayer {
    ENGINE_OBJECT(BeatQuantizedSource, MonoBehaviour)
public:
    // The start snaps to 1/barDivision bar; 0 starts at once.
    int barDivision = 1;
    bool continuePlaying = false;
    // Carries the inspector's "Play" button; holds nothing.
    InspectorButtonSlot playButton;
    bool playOnAwake = false;
    Ref<AudioSource> source;
    // 0 for an immediate start.
    double scheduledTime = 0;
    bool playPending = false;

    // Starts on the next grid boundary.
    void StartOnGrid();

    // The adapter's Play waits for the next Update, not the caller's frame.
    void Play() override { playPending = true; }
    void Stop() override;
    bool IsActive() const override { return enabled(); }
    bool IsPlaying() const override { return source && source->isPlaying(); }
    float RemainingTime() const override;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
};

}  // namespace game
