// The desktop stand-in of the video plug-in: a "video" is a sequence of
// frame textures shown one after another, at a fixed rate, into a render
// texture. As with the plug-in, loading completes on a later frame and is
// announced by the loaded event; only a loaded video plays.
#pragma once

#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/render/RenderTexture.h"
#include "game/audio/VideoPlayback.h"
#include "game/framework/Common.h"

namespace game {

class VideoPlayerStandIn : public MonoBehaviour, public VideoPlayback {
    ENGINE_OBJECT(VideoPlayerStandIn, MonoBehaviour)
public:
    std::vector<Ref<Texture>> frames;
    float framesPerSecond = 25.0f;
    bool loop = false;
    // Where the frames are shown; without one the player only keeps time.
    Ref<RenderTexture> targetTexture;
    Event<> loaded;

    // Loads the configured frames; a video without frames never loads.
    void Load();
    // Plays from the start; a video that is not loaded does not start.
    void Play();
    void Stop() { playing_ = false; }
    bool IsLoaded() const { return loaded_; }
    bool IsPlaying() const override { return playing_; }
    double PositionSeconds() const override { return position_; }
    // The frame on screen, -1 before the first.
    int CurrentFrame() const { return shownFrame_; }
    // Frames written into the target since the video started.
    int FramesShown() const { return framesShown_; }

    void Update() override;

private:
    IEnumerator FinishLoading();
    void Show(int frame);

    bool loaded_ = false;
    bool playing_ = false;
    double position_ = 0.0;
    int shownFrame_ = -1;
    int framesShown_ = 0;
    Coroutine loading_;
};

}  // namespace game
