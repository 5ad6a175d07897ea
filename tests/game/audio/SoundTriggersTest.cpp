/*
 * Checks two triggers that start a sound, one when a video passes a given second and one when
 * particles appear, and a gizmo that measures how far a sound is heard. Each test puts the
 * component under test into a fresh rig, sets its input by hand, steps frames of 1/60 s and asks
 * whether the source plays. Sounds are stopped by hand between steps, so that a later start can be
 * told from one still running.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/ParticleSystem.h"
#include "game/audio/ParticleSoundTrigger.h"
#include "game/audio/SoundRangeGizmo.h"
#include "game/audio/VideoTimeSoundTrigger.h"
#include "tests/engine/audio/MixRig.h"

using namespace engine;
using audio_test::MixRig;

namespace {

// A video whose time the test sets.
class ScriptedVideo : public MonoBehaviour, public game::VideoPlayback {
    ENGINE_OBJECT(ScriptedVideo, MonoBehaviour)
public:
    bool IsPlaying() const override { return playing; }
    double PositionSeconds() const override { return position; }
    bool playing = true;
    double position = 0;
};

ENGINE_REGISTER(ScriptedVideo) {}

AudioSource* Sound(MixRig& rig, const char* name) { return rig.Source(audio_test::Constant(48000, 0.5f), name); }

TEST(VideoTimeSoundTriggerTest, FiresWhenTheVideoPassesItsSecond) {
    struct Case {
        const char* name;
        float trigger;
        float from;
        std::vector<double> times;
        std::vector<bool> plays;
    };
    // A frame covers the time from lastTime to the new position. From 2.95 to 3.02 it passes 3.0
    // and fires; the next, from 3.02 to 3.1, does not. Landing on 3.0 counts as passing, leaving
    // it does not. When time runs backwards, from 9.9 to 0.1, the span is the end of the clip plus
    // its start: 9.95 and 0.05 lie in it, 3.0 does not.
    const Case cases[] = {
        {"crossed between frames", 3.0f, 2.95f, {3.02, 3.1}, {true, false}},
        {"landed on exactly, then left", 3.0f, 2.9f, {3.0, 3.04}, {true, false}},
        {"a loop jumps over it", 3.0f, 9.9f, {0.1}, {false}},
        {"a loop past its second at the end", 9.95f, 9.9f, {0.1}, {true}},
        {"a loop past its second at the start", 0.05f, 9.9f, {0.1}, {true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MixRig rig;
        auto* video = GameObject::Create("Video")->AddComponent<ScriptedVideo>();
        AudioSource* source = Sound(rig, "Sound");
        auto* trigger = source->gameObject()->AddComponent<game::VideoTimeSoundTrigger>();
        trigger->video = Ref<Component>(video);
        trigger->triggerTime = c.trigger;
        // Sets where the video stood before the first step, which saves playing up to that point.
        trigger->lastTime = c.from;
        for (size_t i = 0; i < c.times.size(); ++i) {
            // The clip lasts longer than a frame, so without this stop a sound from the previous
            // step would pass for a new one.
            source->Stop();
            video->position = c.times[i];
            rig.Frames(1);
            EXPECT_EQ(source->isPlaying(), c.plays[i]) << "frame at " << c.times[i];
        }
    }
}

TEST(VideoTimeSoundTriggerTest, APausedVideoTriggersNothing) {
    MixRig rig;
    auto* video = GameObject::Create("Video")->AddComponent<ScriptedVideo>();
    AudioSource* source = Sound(rig, "Sound");
    auto* trigger = source->gameObject()->AddComponent<game::VideoTimeSoundTrigger>();
    trigger->video = Ref<Component>(video);
    trigger->triggerTime = 1.0f;
    video->playing = false;
    video->position = 2.0;
    // The position of 2.0 is past the trigger second, yet while paused it is not even stored:
    // lastTime stays 0.
    rig.Frames(2);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(trigger->lastTime, 0.0f);
}

TEST(ParticleSoundTriggerTest, EachBurstPlaysTheSoundOnceAfterItsDelay) {
    MixRig rig;
    AudioSource* sound = Sound(rig, "Splash");
    GameObject* go = GameObject::Create("Spray");
    auto* particles = go->AddComponent<ParticleSystem>();
    particles->main.maxParticles = 10;
    auto* trigger = go->AddComponent<game::ParticleSoundTrigger>();
    trigger->soundObject = Ref(sound->gameObject());
    // A delay of 0.1 s is 6 frames. The checks come 3 and 7 frames after the burst, one on each
    // side.
    trigger->delay = 0.1f;
    rig.Frames(2);
    EXPECT_FALSE(sound->isPlaying());
    particles->Emit(3);
    rig.Frames(3);
    EXPECT_TRUE(trigger->emitting);
    EXPECT_FALSE(sound->isPlaying()) << "waiting for the delay";
    rig.Frames(4);
    EXPECT_TRUE(sound->isPlaying());
    sound->Stop();
    // Particles of the first burst are still alive, so emitting never went back to false and this
    // adds to the same burst.
    particles->Emit(3);
    rig.Frames(10);
    EXPECT_FALSE(sound->isPlaying()) << "the same burst goes on: no second sound";
    // An empty system seen for a frame ends the burst and arms the trigger again.
    particles->Clear();
    rig.Frames(1);
    EXPECT_FALSE(trigger->emitting);
    particles->Emit(1);
    rig.Frames(10);
    EXPECT_TRUE(sound->isPlaying()) << "a new burst after the system was empty";
}

TEST(SoundRangeGizmoTest, MovesItsObjectToTheSoundDepthAndMeasuresTheRange) {
    MixRig rig;
    AudioSource* source = Sound(rig, "Bird");
    source->transform()->set_position(Vector3(3, 4, 5));
    source->set_maxDistance(20.0f);
    auto* gizmo = source->gameObject()->AddComponent<game::SoundRangeGizmo>();
    rig.Frames(1);
    EXPECT_FLOAT_EQ(source->transform()->position().z, game::SoundRangeGizmo::kSoundDepth);
    EXPECT_EQ(gizmo->OriginalPosition(), Vector3(3, 4, 5));
    // The range is a circle where a sphere of radius maxDistance cuts the sound plane, which lies
    // 11 units from the listener: sqrt(400 - 121) is about 16.7. With a distance of 5 the root is
    // of 25 - 121 = -96, hence NaN.
    EXPECT_FLOAT_EQ(gizmo->RangeRadius(), std::sqrt(400.0f - 121.0f));
    source->set_maxDistance(5.0f);
    EXPECT_TRUE(std::isnan(gizmo->RangeRadius())) << "the listener lies out of reach";
    // Drawing must also cope with the NaN radius, so it is called in that state.
    gizmo->DrawCircle();
}

}  // namespace
