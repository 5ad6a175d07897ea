/*
 * Checks how a listener shapes what its sources sound like: rolloff with distance, spatial blend,
 * panning by side, and the listener-wide volume and pause. The tests build a MixRig, whose null
 * device writes the mix to a WAV file, run the world for some frames, then read back stereo levels
 * or play positions. Sources play a constant 1, so a sample read from the mix is the gain itself.
 * Volume and pause are static settings of AudioListener, and a new world puts them back to their
 * defaults.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/core/Transform.h"
#include "tests/engine/audio/MixRig.h"

using namespace engine;
using audio_test::MixRig;

namespace {

// Objects made here share the name "Listener", which matters to a test that looks one up by name.
AudioListener* Listener(const Vector3& position, const Quaternion& rotation = Quaternion::identity()) {
    auto* go = GameObject::Create("Listener");
    go->transform()->SetPositionAndRotation(position, rotation);
    return go->AddComponent<AudioListener>();
}

// The left and right levels of a constant 1 played for a frame.
std::pair<float, float> Levels(MixRig& rig, AudioSource* source) {
    source->Play();
    rig.Frames(1);
    std::vector<float> mix = rig.Mix();
    // The last stereo pair of the file belongs to the frame just run, so a second call in the same
    // world reads the new level, not the earlier one.
    return {mix[mix.size() - 2], mix.back()};
}

TEST(AudioListenerTest, DistanceAttenuatesByTheRolloff) {
    struct Case {
        const char* name;
        AudioRolloffMode mode;
        float minDistance, maxDistance, distance, blend;
        float level;
    };
    // Logarithmic at 4 with min 1 gives 1/4; past the max it stays at min/max, 2/10 = 0.2. Linear
    // at 6 gives (11 - 6) / (11 - 1) = 0.5. Half blend averages the 2-D level 1 with 0.25, giving
    // 0.625.
    const Case cases[] = {
        {"logarithmic inside the min distance", AudioRolloffMode::Logarithmic, 1, 500, 0.5f, 1, 1.0f},
        {"logarithmic is min over distance", AudioRolloffMode::Logarithmic, 1, 500, 4, 1, 0.25f},
        {"logarithmic holds beyond the max distance", AudioRolloffMode::Logarithmic, 2, 10, 1000, 1, 0.2f},
        {"linear halfway", AudioRolloffMode::Linear, 1, 11, 6, 1, 0.5f},
        {"linear beyond the max distance is silent", AudioRolloffMode::Linear, 1, 11, 20, 1, 0.0f},
        {"custom curve over distance / max", AudioRolloffMode::Custom, 1, 10, 2.5f, 1, 0.75f},
        {"half spatial blends the 2-D level in", AudioRolloffMode::Logarithmic, 1, 500, 4, 0.5f, 0.625f},
        {"a 2-D source ignores distance", AudioRolloffMode::Linear, 1, 11, 20, 0, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MixRig rig;
        Listener(Vector3(0, 0, 0));
        auto* source = rig.Source(audio_test::Constant(48000, 1.0f));
        // Straight ahead on z, so panning plays no part and both sides must show the same level.
        source->transform()->set_position(Vector3(0, 0, c.distance));
        source->set_rolloffMode(c.mode);
        source->set_minDistance(c.minDistance);
        source->set_maxDistance(c.maxDistance);
        source->set_spatialBlend(c.blend);
        // Set for every case, though the expected levels depend on it in Custom mode alone: 2.5 /
        // 10 = 0.25 along a curve falling from 1 to 0 gives 0.75.
        source->SetCustomCurve(AudioSourceCurveType::CustomRolloff, AnimationCurve::Linear(0, 1, 1, 0));
        auto [left, right] = Levels(rig, source);
        EXPECT_NEAR(left, c.level, 1e-6f);
        EXPECT_NEAR(right, c.level, 1e-6f);
    }
}

TEST(AudioListenerTest, TheListenersSidePans) {
    struct Case {
        const char* name;
        Vector3 source;
        Quaternion listenerRotation;
        float left, right;
    };
    const Case cases[] = {
        {"to the right", Vector3(3, 0, 0), Quaternion::identity(), 0.0f, 1.0f},
        {"to the left", Vector3(-3, 0, 0), Quaternion::identity(), 1.0f, 0.0f},
        {"ahead", Vector3(0, 0, 3), Quaternion::identity(), 1.0f, 1.0f},
        {"right of a listener turned round", Vector3(3, 0, 0), Quaternion::Euler(0, 180, 0), 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MixRig rig;
        Listener(Vector3(0, 0, 0), c.listenerRotation);
        auto* source = rig.Source(audio_test::Constant(48000, 1.0f));
        source->transform()->set_position(c.source);
        source->set_spatialBlend(1);
        // Keeps the sources, 3 units away, inside the min distance, so distance takes nothing off
        // and the levels show the pan alone.
        source->set_minDistance(10);
        auto [left, right] = Levels(rig, source);
        EXPECT_NEAR(left, c.left, 1e-6f);
        EXPECT_NEAR(right, c.right, 1e-6f);
    }
}

TEST(AudioListenerTest, ASpatialBlendCurveWithKeysOverridesTheBlend) {
    MixRig rig;
    Listener(Vector3(0, 0, 0));
    auto* source = rig.Source(audio_test::Constant(48000, 1.0f));
    source->transform()->set_position(Vector3(0, 0, 5));
    source->set_rolloffMode(AudioRolloffMode::Linear);
    source->set_minDistance(0);
    source->set_maxDistance(10);
    // The blend itself is left unset: the curve is read at 5 / 10 and gives 0.5, so the level is
    // 0.5 * 1 + 0.5 * 0.5 = 0.75.
    source->SetCustomCurve(AudioSourceCurveType::SpatialBlend, AnimationCurve::Linear(0, 0, 1, 1));
    // Blend 0.5 at half the max distance, where the linear rolloff is 0.5.
    EXPECT_NEAR(Levels(rig, source).first, 0.75f, 1e-6f);
}

TEST(AudioListenerTest, TheFirstListenerEnabledHears) {
    MixRig rig;
    Listener(Vector3(0, 0, 3));
    AudioListener* second = Listener(Vector3(0, 0, 100));
    EXPECT_EQ(MixRig::CountLogs(LogType::Warning, "there are 2 audio listeners in the scene"), 1);
    auto* source = rig.Source(audio_test::Constant(48000, 1.0f));
    source->transform()->set_position(Vector3(0, 0, 7));
    source->set_spatialBlend(1);
    // The source is 4 from the first listener, hence 1/4; from the second it would be 93 away.
    EXPECT_NEAR(Levels(rig, source).first, 0.25f, 1e-6f);
    // Both objects have the same name. Once the second is inactive, the lookup must find the
    // first, or a listener would remain and the level below would still be 1/4.
    second->gameObject()->SetActive(false);
    Object::Destroy(GameObject::Find("Listener"));
    // Destroy takes effect at the end of a frame, so one has to pass before the level without a
    // listener is measured.
    rig.Frames(1);
    EXPECT_NEAR(Levels(rig, source).first, 1.0f / 7.0f, 1e-6f) << "without a listener, distances are from the origin";
}

TEST(AudioListenerTest, ListenerVolumeScalesAllButTheSourcesThatIgnoreIt) {
    MixRig rig;
    AudioListener::set_volume(0.5f);
    EXPECT_EQ(AudioListener::volume(), 0.5f);
    auto* plain = rig.Source(audio_test::Constant(48000, 1.0f));
    auto* ignoring = rig.Source(audio_test::Constant(48000, 1.0f));
    ignoring->set_ignoreListenerVolume(true);
    // Hard pans give each source a side of its own, so one mix shows both levels: left for the
    // scaled source, right for the one that ignores the volume.
    ignoring->set_panStereo(1);
    plain->set_panStereo(-1);
    ignoring->Play();
    auto [left, right] = Levels(rig, plain);
    EXPECT_EQ(left, 0.5f);
    EXPECT_EQ(right, 1.0f);
}

TEST(AudioListenerTest, ListenerPauseHoldsAllButTheSourcesThatIgnoreIt) {
    MixRig rig;
    auto* held = rig.Source(audio_test::Constant(48000, 1.0f));
    auto* going = rig.Source(audio_test::Constant(48000, 1.0f));
    going->set_ignoreListenerPause(true);
    held->Play();
    going->Play();
    // Set before any frame has run, so the held source is still at sample 0. Three frames of 800
    // samples then move only the other one, to 2400.
    AudioListener::set_pause(true);
    rig.Frames(3);
    EXPECT_EQ(held->timeSamples(), 0);
    EXPECT_EQ(going->timeSamples(), 2400);
    AudioListener::set_pause(false);
    rig.Frames(1);
    EXPECT_EQ(held->timeSamples(), 800);
}

TEST(AudioListenerTest, ListenerSettingsStartOverInANewWorld) {
    {
        // The inner scope ends the first world before the second rig is made; the static settings
        // would otherwise carry over from it.
        MixRig rig;
        AudioListener::set_volume(0.25f);
        AudioListener::set_pause(true);
    }
    MixRig rig;
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_FALSE(AudioListener::pause());
}

}  // namespace
