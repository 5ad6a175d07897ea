/*
 * Start, end and snap handlers switch the shaping flag, and the per-frame work runs only while it
 * is set. Each frame turns the change in hill height into a level, maps that level through the
 * volume curve to the loop's loudness, clicks if the band changed, and then lets the level decay.
 * Awake has to run before any handler, because both audio sources are created there and used
 * without a null check.
 */
#include "game/audio/ShapingSound.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"

namespace game {

void ShapingSound::Awake() {
    oneShotSource = Ref(gameObject()->AddComponent<AudioSource>());
    oneShotSource->set_outputAudioMixerGroup(mixerGroup.get());
    oneShotSource->set_loop(false);
    oneShotSource->set_playOnAwake(false);
    oneShotSource->set_spatialBlend(0);
    // The loop gets its own source because its volume is rewritten every frame; on a shared source
    // that would also scale the one-shots.
    loopSource = Ref(gameObject()->AddComponent<AudioSource>());
    loopSource->set_outputAudioMixerGroup(mixerGroup.get());
    loopSource->set_volume(loopVolume);
    loopSource->set_loop(true);
    loopSource->set_playOnAwake(false);
    loopSource->set_spatialBlend(0);
    loopSource->set_clip(loopClip.get());
    hill = Ref(gameObject()->GetComponent<ShapeableHill>());
    shaping = false;
    lastClickIndex = -1;
}

ShapeableHill& ShapingSound::Hill() const {
    // A missing hill does not stop Awake; it throws on the first use.
    if (!hill) throw std::logic_error("ShapingSound on " + gameObject()->name() + " has no ShapeableHill");
    return *hill;
}

void ShapingSound::OneShot(AudioClip* clip, float volume) {
    if (clip) oneShotSource->PlayOneShot(clip, volume);
}

void ShapingSound::StartShaping() {
    const float h = Hill().GetAverageNormalizedHeight();
    if (h >= 0.0f) lastHeight = h;
    OneShot(startClip.get(), startVolume);
    loopSource->Play();
    shaping = true;
    // Shaping opens at full level, so the loop is heard at once and fades out unless the hill
    // keeps moving.
    level = 1;
}

void ShapingSound::EndShaping() {
    // After a snap the flag is already down, so an end event that follows plays no release sound.
    if (!shaping) return;
    OneShot(releaseClip.get(), releaseVolume);
    loopSource->Stop();
    shaping = false;
}

void ShapingSound::SnapShaping() {
    OneShot(snapClip.get(), snapVolume);
    loopSource->Stop();
    shaping = false;
}

// The hill reports a height below 0 while no handle follows the finger (just
// after release, before shaping ends): taken as a height it would click the
// lowest band and make the next real reading look like a leap. StartShaping
// keeps the last real height for the same reason.
void ShapingSound::Update() {
    if (!shaping) return;
    const float h = Hill().GetAverageNormalizedHeight();
    const bool moving = h >= 0.0f;
    // The normalized change is scaled by the hill's height range. A change of 0.1 over a range of
    // 4 in a 0.02 second frame at speed 50 adds 0.1 * 4 * 0.02 * 50 = 0.4.
    const float push =
        moving ? std::abs(h - lastHeight) * Hill().GetAverageHeightRange() * Time::deltaTime() * fullVolumeSpeed : 0.0f;
    // The clamp also lifts a level that the previous frame's decay left below zero.
    level = std::clamp(level + push, 0.0f, 1.0f);
    if (moving) lastHeight = h;
    ApplyLevel();
    // Decay follows ApplyLevel, so this frame's push is heard undiminished. With a fade time of
    // 0.2 and 0.02 second frames the level loses 0.1 per frame, going from 1 to 0 in ten. The fade
    // time must be above 0.
    level -= Time::deltaTime() / fadeOutTime;
}

void ShapingSound::ApplyLevel() {
    const float a = volumeCurve.Evaluate(level);
    const int count = int(clickClips.size());
    // With 4 clips a height of 0.5 gives band 2, and a height of 1 gives 4, which is clamped to 3.
    // With no clips the clamp yields -1, which equals the initial lastClickIndex, so the empty
    // list is not indexed.
    int band = int(lastHeight * float(count));
    band = band < 0 ? 0 : (band > count - 1 ? count - 1 : band);
    // One click per change, however many bands were jumped. The index survives between shapings,
    // so starting again in the same band is silent.
    if (band != lastClickIndex) {
        OneShot(clickClips[size_t(band)].get(), clickVolume * (curveForClicks ? a : 1.0f));
        lastClickIndex = band;
    }
    loopSource->set_volume(a * loopVolume);
}

ENGINE_REGISTER(ShapingSound) {
    type.Field("mixerGroup", &ShapingSound::mixerGroup)
        .Field("startClip", &ShapingSound::startClip)
        .Field("startVolume", &ShapingSound::startVolume)
        .Range(0, 1)
        .Field("releaseClip", &ShapingSound::releaseClip)
        .Field("releaseVolume", &ShapingSound::releaseVolume)
        .Range(0, 1)
        .Field("snapClip", &ShapingSound::snapClip)
        .Field("snapVolume", &ShapingSound::snapVolume)
        .Range(0, 1)
        .Field("loopClip", &ShapingSound::loopClip)
        .Field("loopVolume", &ShapingSound::loopVolume)
        .Range(0, 1)
        .Field("clickClips", &ShapingSound::clickClips)
        .Field("clickVolume", &ShapingSound::clickVolume)
        .Range(0, 1)
        .Field("curveForClicks", &ShapingSound::curveForClicks)
        .Tooltip("Use the shaping speed dependent volume courve for clicks as well?")
        .Field("fullVolumeSpeed", &ShapingSound::fullVolumeSpeed)
        .Tooltip("How fast the shaping sound will be at full volume when shaping")
        .Field("fadeOutTime", &ShapingSound::fadeOutTime)
        .Tooltip("TIme it takes for the shaping sound to fade out when it was on it's full volume")
        .Field("volumeCurve", &ShapingSound::volumeCurve)
        .Tooltip("How shaping volume changes when spline if changed at constant speed. Stay in [0..1]")
        .Field("oneShotSource", &ShapingSound::oneShotSource)
        .RuntimeState()
        .Field("loopSource", &ShapingSound::loopSource)
        .RuntimeState()
        .Field("hill", &ShapingSound::hill)
        .RuntimeState()
        .Field("shaping", &ShapingSound::shaping)
        .RuntimeState()
        .Field("lastClickIndex", &ShapingSound::lastClickIndex)
        .RuntimeState()
        .Field("lastHeight", &ShapingSound::lastHeight)
        .RuntimeState()
        .Field("level", &ShapingSound::level)
        .RuntimeState()
        .Method("StartShaping", &ShapingSound::StartShaping)
        .Method("EndShaping", &ShapingSound::EndShaping)
        .Method("SnapShaping", &ShapingSound::SnapShaping);
}

}  // namespace game
