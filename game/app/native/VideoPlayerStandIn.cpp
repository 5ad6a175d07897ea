/*
 * Plays a list of textures as a video by turning elapsed time into a frame index. Loading must
 * finish before Play has any effect: FinishLoading sets the loaded state after its yield and
 * raises the event, Play rewinds, and Update then advances the position and hands the index to
 * Show.
 */
#include "game/app/native/VideoPlayerStandIn.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Graphics.h"
#include "game/framework/debug/DebugLogger.h"

namespace game {

void VideoPlayerStandIn::Load() {
    if (frames.empty()) {
        DebugLogger::LogWarning("the video has no frames to load", this);
        return;
    }
    if (loaded_ || loading_) return;
    loading_ = StartCoroutine(FinishLoading());
}

IEnumerator VideoPlayerStandIn::FinishLoading() {
    co_yield nullptr;
    // The state is settled before the event is raised, so a handler may call Play right away.
    loading_ = Coroutine();
    loaded_ = true;
    DebugLogger::Log("video loaded: " + std::to_string(frames.size()) + " frames", this);
    loaded.Invoke();
}

void VideoPlayerStandIn::Play() {
    if (!loaded_) {
        DebugLogger::LogWarning("the video is played before it has loaded", this);
        return;
    }
    playing_ = true;
    position_ = 0.0;
    // Forces Show(0) to draw even when frame 0 was the last one shown.
    shownFrame_ = -1;
    framesShown_ = 0;
    Show(0);
}

void VideoPlayerStandIn::Update() {
    if (!playing_) return;
    position_ += Time::deltaTime();
    const int count = int(frames.size());
    // At 25 frames a second, 0.5 s gives floor(12.5) = 12, and a slow update skips frames.
    // position_ is not wrapped when looping: with 50 frames, 2.14 s gives 53, which becomes 3.
    int frame = framesPerSecond > 0.0f ? int(std::floor(position_ * framesPerSecond)) : 0;
    if (frame >= count) {
        if (!loop) {
            playing_ = false;
            return;
        }
        frame %= count;
    }
    Show(frame);
}

void VideoPlayerStandIn::Show(int frame) {
    if (frame == shownFrame_) return;
    shownFrame_ = frame;
    ++framesShown_;
    Texture* source = frames[size_t(frame)].get();
    if (source && targetTexture) Graphics::Blit(source, targetTexture.get());
}

ENGINE_REGISTER(VideoPlayerStandIn) {
    type.Field("frames", &VideoPlayerStandIn::frames)
        .Field("framesPerSecond", &VideoPlayerStandIn::framesPerSecond)
        .Field("loop", &VideoPlayerStandIn::loop)
        .Field("targetTexture", &VideoPlayerStandIn::targetTexture)
        .Field("loaded", &VideoPlayerStandIn::loaded)
        .Method("Load", &VideoPlayerStandIn::Load)
        .Method("Play", &VideoPlayerStandIn::Play)
        .Method("Stop", &VideoPlayerStandIn::Stop);
}

}  // namespace game
