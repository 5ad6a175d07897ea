/*
 * Runs a storm from a single timer: Update waits for the due time, calls Strike and arms the timer
 * again. Strike draws one intensity and derives the bolt's length, forks and width from it, then
 * hands the same number to the Thunder coroutine, which turns it into a delay, a clip set and a
 * volume. Strike does not touch the timer, so a direct call leaves the next timed strike where it
 * was, and with manualOnly set such calls are the only source of strikes.
 */
#include "game/world/environment/ThunderstormController.h"

#include "engine/core/MathSerializers.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/math/Random.h"
#include "engine/render/Camera.h"

namespace game {

void ThunderstormController::Start() {
    audioSource = Ref(GetComponent<AudioSource>());
    if (!audioSource) audioSource = Ref(gameObject()->AddComponent<AudioSource>());
    // Without this the due time would still be 0 and the first Update would strike at once.
    RearmTimer();
}

void ThunderstormController::Update() {
    if (manualOnly || engine::Time::time() < nextStrikeTime) return;
    Strike();
    // Rearmed even when Strike gave up for want of a point, so its error is logged once an
    // interval and not every frame.
    RearmTimer();
}

// Counts from now rather than from the last due time, so a late frame brings no run of catch-up
// strikes. With the default 10 to 25, a strike at 100 s puts the next between 110 and 125 s.
void ThunderstormController::RearmTimer() { nextStrikeTime = engine::Time::time() + strikeInterval.RandomValue(); }

void ThunderstormController::Strike() {
    if (!startPoint || !endPoint) {
        Debug::LogError("ThunderstormController on '" + gameObject()->name() +
                        "' has no start or end point; the strike is skipped");
        return;
    }
    const bool intense = engine::Random::value() < intenseProbability;
    const float intensity = intense ? engine::Random::Range(0.8f, 1.0f) : engine::Random::Range(0.0f, 0.8f);
    const Vector3 s = startPoint->position();
    const Vector3 span = endPoint->position() - s;
    Vector3 boltStart = s;
    if (intense) {
        if (fullscreenFlash) fullscreenFlash->Play();
    } else if (Camera* camera = Camera::main()) {
        const float y = camera->WorldToScreenPoint(s).y;
        const int x = engine::Random::Range(0, camera->pixelWidth());
        // ScreenToWorldPoint takes z as the distance from the camera, hence the subtraction: with
        // the camera at z -10 and the start point at 0 it is 10. This relies on a camera that
        // looks along +z.
        boltStart = camera->ScreenToWorldPoint(Vector3(float(x), y, s.z - camera->transform()->position().z));
        boltStart.z += farDistance;
    } else {
        Debug::LogError("ThunderstormController on '" + gameObject()->name() +
                        "' found no main camera; the ordinary strike starts at the start point");
    }
    // The end keeps the direction from start point to end point wherever the bolt begins. With the
    // default shortenFactor of 0.5, intensity 0.4 gives 0.7 of the span.
    const Vector3 boltEnd = boltStart + span * Mathf::Lerp(shortenFactor, 1, intensity);

    // Without a bolt script the storm still flashes and rumbles.
    if (LightningBoltScript* bolt = boltScript.get()) {
        bolt->forkedness = Mathf::Lerp(forkednessRange.x, forkednessRange.y, intensity);
        // Kept to be put back after Trigger. Left scaled, the widths would shrink from strike to
        // strike: a factor of 0.7 would leave 0.49 after two. Forkedness needs no such care, being
        // overwritten on each strike.
        const Vector2 widths = bolt->trunkWidthRange, durations = bolt->durationRange;
        if (intense) {
            // Both ends take the maximum, so a draw from the range can give nothing smaller.
            bolt->trunkWidthRange = Vector2(widths.y, widths.y);
            bolt->durationRange = Vector2(durations.y, durations.y);
        } else {
            const float f = Mathf::Lerp(trunkWidthFactorRange.x, trunkWidthFactorRange.y, intensity);
            bolt->trunkWidthRange = widths * f;
        }
        bolt->Trigger(boltStart, boltEnd);
        bolt->trunkWidthRange = widths;
        bolt->durationRange = durations;
    }
    StartCoroutine(Thunder(intensity, kIntenseThreshold));
}

engine::IEnumerator ThunderstormController::Thunder(float intensity, float threshold) {
    // The intensity is reversed so that strong strikes sound sooner: with the default 0.2 to 0.8,
    // intensity 0.9 waits 0.26 s and 0.4 waits 0.56 s.
    const float delay = Mathf::Lerp(thunderDelayRange.x, thunderDelayRange.y, 1 - intensity);
    const std::vector<Ref<AudioClip>>& clips = intensity < threshold ? normalThunder : intenseThunder;
    if (clips.empty()) co_return;
    co_await engine::WaitForSeconds(delay);
    // Drawn among the clips other than the last one, so that a set holding one
    // clip many times repeats it instead of redrawing for ever.
    std::vector<AudioClip*> fresh;
    // Clips listed more than once keep their weight: from A, A, B after B, A is entered twice,
    // while after A only B is left.
    for (const Ref<AudioClip>& clip : clips)
        if (clips.size() < 2 || clip != lastClip) fresh.push_back(clip.get());
    AudioClip* clip = fresh.empty() ? clips[engine::Random::Range(0, int(clips.size()))].get()
                                    : fresh[engine::Random::Range(0, int(fresh.size()))];
    // Set after the delay and shared by both clip sets, so a clip found in both is not repeated
    // across them either.
    lastClip = Ref(clip);
    if (audioSource) audioSource->PlayOneShot(clip, Mathf::Lerp(thunderVolumeRange.x, thunderVolumeRange.y, intensity));
}

// The due time, audio source and last clip are left out, being run-time state that Start and the
// strikes fill in.
ENGINE_REGISTER(ThunderstormController) {
    type.Field("boltScript", &ThunderstormController::boltScript)
        .Tooltip("Lightning bolt script - optional, leave null if you don't want lightning bolts")
        .Field("fullscreenFlash", &ThunderstormController::fullscreenFlash)
        .Tooltip("Fullscreen Flash - optional, leave null if you don't want it")
        .Field("intenseProbability", &ThunderstormController::intenseProbability)
        .Range(0, 1)
        .Tooltip(
            "Probability (0-1) of an intense lightning bolt that hits really close. Intense lightning has increased "
            "brightness and louder thunder compared to normal lightning, and the thunder sounds plays a lot sooner.")
        .Field("anywhereProbability", &ThunderstormController::anywhereProbability)
        .Range(0, 1)
        .Tooltip(
            "Probability that a lightning, that is not intense, will appear anywhere on screen (horizontaly) and not "
            "at the start point.")
        .Field("strikeInterval", &ThunderstormController::strikeInterval)
        .Tooltip("Random interval between strikes.")
        .Field("startPoint", &ThunderstormController::startPoint)
        .Tooltip(
            "start point. z value of this is the closest a ligthning can be to the camera, e.g. when it is intense")
        .Field("endPoint", &ThunderstormController::endPoint)
        .Field("farDistance", &ThunderstormController::farDistance)
        .Tooltip("How far less intense lightnings will be from the start point")
        .Field("shortenFactor", &ThunderstormController::shortenFactor)
        .Tooltip("less intense lightnings are shorter. in percentage of (end-start).magnitude.")
        .Field("forkednessRange", &ThunderstormController::forkednessRange)
        .Tooltip("Forkedness of lightning determined by intensity. Will overwrite value in LightningBoltScript")
        .Field("trunkWidthFactorRange", &ThunderstormController::trunkWidthFactorRange)
        .Tooltip(
            "Forkedness of lightning determined by intensity. Will be multiplied with values of LightningBoltScript")
        .Field("thunderDelayRange", &ThunderstormController::thunderDelayRange)
        .Tooltip(
            "How late after a lightning a thunder is played. Determined by intensity. Intense lighnings will play "
            "thunder sooner (that is at Minimum of range)")
        .Field("thunderVolumeRange", &ThunderstormController::thunderVolumeRange)
        .Tooltip("Volume of thunder determined by intensity")
        .Field("normalThunder", &ThunderstormController::normalThunder)
        .Tooltip(
            "Sounds to play for normal thunder. One will be chosen at random for each lightning strike. Depending on "
            "intensity, some normal lightning may not play a thunder sound.")
        .Field("intenseThunder", &ThunderstormController::intenseThunder)
        .Tooltip("Sounds to play for intense thunder. One will be chosen at random for each lightning strike.")
        .Field("manualOnly", &ThunderstormController::manualOnly);
}

}  // namespace game
