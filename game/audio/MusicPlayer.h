// Music that outlives its scene: it moves to the scene root, survives
// scene loads, and fades in and out through a mixer fader on its object.
// The first bar of a level's own music stops every player that was
// playing when that music took over.
#pragma once

#include "engine/audio/AudioSource.h"
#include "game/audio/AudioPlayerAdapter.h"
#include "game/audio/MixerParameter.h"
#include "game/framework/Common.h"
#include "game/framework/IntValue.h"
#include "game/framework/RegisteredBehaviour.h"

namespace game {

class MusicPlayer : public RegisteredBehaviour<MusicPlayer> {
    ENGINE_OBJECT(MusicPlayer, RegisteredBehaviour<MusicPlayer>)
public:
    IntValue playButton{0};
    IntValue stopButton{0};
    Ref<AudioSource> source;
    Ref<MixerParameterFader> fader;
    Ref<AudioPlayerAdapter> adapter;
    bool playing = false;

    void Play();
    void Stop();
    void FinishStop();

    static void PlayAll();
    static void StopAll();

    void Awake() override;
};

}  // namespace game
