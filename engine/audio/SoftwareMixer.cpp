/*
 * Mixes the voices of all channels into one interleaved stereo block and keeps the clock, counted
 * in output frames. Render works out a channel's gain, pitch and pan once, then has MixVoice add
 * the main clip and each one-shot, dropping the voices that report they have finished. Starts and
 * ends are absolute positions on that clock, so they can fall at any sample within a block.
 * Nothing here locks; callers must keep other threads out.
 */
#include "engine/audio/internal/SoftwareMixer.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

namespace {

// Adds one voice into `out` over the block [blockStart, blockStart + frames).
// Returns false once the voice has finished: its clip ran out (not looping)
// or the block reached `endSample`.
bool MixVoice(Voice& v, float* out, int64_t blockStart, int64_t frames, float left, float right, double step, bool loop,
              int64_t endSample) {
    // With a block of 512 frames at 1000, an end at 1200 cuts the voice after 200 frames. An end
    // at 1512 is no cut yet: the next block then mixes nothing and reports the voice finished.
    const bool cut = endSample != kNever && endSample - blockStart < frames;
    // A start already past gives 0, so a late voice begins with the block; one beyond the block
    // leaves nothing to mix and the voice goes on waiting.
    const int64_t begin = std::max<int64_t>(0, v.startSample - blockStart);
    const int64_t end = cut ? std::max<int64_t>(0, endSample - blockStart) : frames;
    const ClipData& clip = *v.clip;
    if (clip.frames == 0) return false;
    // A voice at pitch 0 neither sounds nor moves.
    if (begin >= end || step <= 0) return !cut;

    const float* s = clip.samples.data();
    const int64_t n = clip.frames;
    const int channels = clip.channels;
    // A mono clip feeds its one channel to both sides; channels after the second are not heard.
    const int second = channels > 1 ? 1 : 0;
    double pos = v.position;
    for (int64_t i = begin; i < end; ++i) {
        const int64_t i0 = int64_t(pos);
        const float frac = float(pos - double(i0));
        // Past the last frame the clip continues at its start when looping,
        // and into silence otherwise.
        int64_t i1 = i0 + 1;
        if (i1 >= n) i1 = loop ? 0 : -1;
        const float* a = s + i0 * channels;
        float l = a[0];
        float r = a[second];
        if (frac != 0.0f) {
            const float l1 = i1 >= 0 ? s[i1 * channels] : 0.0f;
            const float r1 = i1 >= 0 ? s[i1 * channels + second] : 0.0f;
            l += (l1 - l) * frac;
            r += (r1 - r) * frac;
        }
        out[2 * i] += l * left;
        out[2 * i + 1] += r * right;
        pos += step;
        if (pos >= double(n)) {
            if (!loop) {
                v.position = pos;
                return false;
            }
            // The remainder keeps the overshoot, so the loop stays in step: in a clip of 100
            // frames, 100.5 becomes 0.5. It also holds when a step is longer than the clip.
            pos = std::fmod(pos, double(n));
        }
    }
    v.position = pos;
    return !cut;
}

}  // namespace

void Channel::Clear() {
    hasMain = false;
    main.position = 0;
    endSample = kNever;
    paused = false;
    oneShots.clear();
}

void SoftwareMixer::Reset(int64_t clock) {
    channels_.clear();
    clock_ = clock;
    listenerPaused = false;
}

void SoftwareMixer::Add(std::shared_ptr<Channel> channel) { channels_.push_back(std::move(channel)); }

void SoftwareMixer::Remove(const Channel* channel) {
    std::erase_if(channels_, [channel](const auto& c) { return c.get() == channel; });
}

void SoftwareMixer::Render(float* out, int64_t frames) {
    std::fill(out, out + kOutputChannels * frames, 0.0f);
    const int64_t blockStart = clock_;
    for (const auto& c : channels_) {
        // A skipped channel keeps its voices' positions and resumes there, although the clock
        // moves on without it.
        if (c->paused || !c->sounding()) continue;
        if (listenerPaused && c->params.followsListenerPause) continue;
        float gain = c->params.gain;
        float pitch = c->params.pitch;
        // Group settings multiply up the chain of parents: two nested groups with gain 0.5 each
        // leave a quarter.
        for (const GroupState* g = c->params.group.get(); g; g = g->parent.get()) {
            gain *= g->gain;
            pitch *= g->pitch;
        }
        // A balance: the centre passes both sides unchanged, and panning
        // lowers only the far side.
        const float pan = std::clamp(c->params.pan, -1.0f, 1.0f);
        // At pan 0.5 the left side gets half the gain and the right side all of it.
        const float left = gain * std::min(1.0f, 1.0f - pan);
        const float right = gain * std::min(1.0f, 1.0f + pan);

        if (c->hasMain) {
            // Clip frames per output frame: a 44,100 Hz clip at pitch 1 steps by 0.91875 at 48
            // kHz.
            const double step = double(pitch) * c->main.clip->frequency / kOutputRate;
            if (!MixVoice(c->main, out, blockStart, frames, left, right, step, c->params.loop, c->endSample)) {
                c->hasMain = false;
                c->main.position = 0;
                c->endSample = kNever;
            }
        }
        for (size_t i = 0; i < c->oneShots.size();) {
            Voice& v = c->oneShots[i];
            const double step = double(pitch) * v.clip->frequency / kOutputRate;
            if (MixVoice(v, out, blockStart, frames, left * v.volumeScale, right * v.volumeScale, step, false,
                         kNever)) {
                ++i;
            } else {
                // The last voice fills the gap and the index stays, so that the moved voice is
                // still mixed in this block. The test avoids moving a voice onto itself.
                if (&v != &c->oneShots.back()) v = std::move(c->oneShots.back());
                c->oneShots.pop_back();
            }
        }
    }
    clock_ += frames;
}

// The clock never runs backwards. Voices do not advance over the skipped stretch.
void SoftwareMixer::SkipTo(int64_t clock) { clock_ = std::max(clock_, clock); }

int64_t SoftwareMixer::FrameAt(double seconds) {
    const double frame = std::round(seconds * kOutputRate);
    // Written as a negation so that NaN also gives kNever, as do infinity and times too large for
    // the cast.
    if (!(frame < 9.0e18)) return kNever;
    if (frame <= 0) return 0;
    return int64_t(frame);
}

}  // namespace engine::audio
