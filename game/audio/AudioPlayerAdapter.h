// Added on demand to any sound object: drives the object's own sound
// component (an IAudioPlayer) when it has an enabled one, or else its plain
// AudioSource. The choice is made once, on first use, and kept.
#pragma once

#include "engine/audio/AudioSource.h"
#include "game/audio/IAudioPlayer.h"
#include "game/framework/Common.h"

namespace game {

class AudioPlayerAdapter : public MonoBehaviour, public IAudioPlayer {
    ENGINE_OBJECT(AudioPlayerAdapter, MonoBehaviour)
public:
    IAudioPlayer* AudioPlayer();
    AudioSource* Source();
    bool HasPlayer();

    void Play() override;
    void Stop() override;
    bool IsActive() const override { return enabled(); }
    bool IsPlaying() const override;
    float RemainingTime() const override;

private:
    void ResolveIfNeeded() const;

    // Kept as a component handle, so a destroyed player reads as none.
    mutable Ref<Component> audioPlayer_;
    mutable Ref<AudioSource> source_;
    mutable bool resolved_ = false;
};

}  // namespace game
