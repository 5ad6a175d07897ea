/*
 * The tests drive one exposed mixer parameter, MusicVolume, through two components. MixerParameter
 * writes its stored value at once, while MixerParameterFader moves the value over a duration, and
 * both remember the value they found at start for a later reset. Since that value is read on
 * start, a test that cares about it sets the mixer before calling Make. A running fade drops new
 * fade requests; finishing, resetting or deactivating frees the fader again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Time.h"
#include "game/animation/EventRelay.h"
#include "game/audio/AudioUtil.h"
#include "game/audio/MixerParameter.h"
#include "tests/engine/audio/MixRig.h"

using namespace engine;
using audio_test::MixRig;
using game::AudioUtil;
using game::MixerParameter;
using game::MixerParameterFader;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class MixerTest : public ::testing::Test {
protected:
    // Music sits below Master and exposes its volume as MusicVolume, the single name that Read()
    // follows. Failure is reported with EXPECT because gtest's ASSERT macros cannot be used in a
    // constructor.
    MixerTest() {
        const auto file = rig.content.Write("test.mixer.json", R"({"groups": [{"name": "Master"},
            {"name": "Music", "parent": "Master"}],
            "exposedParameters": {"MusicVolume": {"group": "Music", "property": "volume"}}})");
        std::string error;
        mixer = AudioMixer::Load(file, error);
        EXPECT_NE(mixer, nullptr) << error;
    }

    // A fader on an inactive object, so its fields are set before it starts.
    template <class T = MixerParameterFader>
    T* Make(float duration = 1.0f, bool inDecibels = false) {
        GameObject* go = GameObject::Create("Fader");
        go->SetActive(false);
        auto* p = go->AddComponent<T>();
        p->mixer = Ref(mixer);
        p->parameterName = "MusicVolume";
        // MixerParameter is built through the same template, so the fader's own fields are set in
        // a branch that is dropped at compile time for other types.
        if constexpr (std::is_same_v<T, MixerParameterFader>) {
            p->duration = duration;
            p->inDecibels = inDecibels;
        }
        go->SetActive(true);
        // The component starts in this frame and takes the mixer's present value as its initial
        // one.
        rig.Frames(1);
        return p;
    }

    float Read() const {
        float v = 0;
        mixer->GetFloat("MusicVolume", v);
        return v;
    }

    MixRig rig;
    AudioMixer* mixer = nullptr;
};

TEST_F(MixerTest, APlainParameterWritesAtOnceAndResetsToWhatItFound) {
    mixer->SetFloat("MusicVolume", -10.0f);
    auto* p = Make<MixerParameter>();
    EXPECT_FLOAT_EQ(p->initialValue, -10.0f);
    p->storedValue = -30.0f;
    p->Apply();
    EXPECT_FLOAT_EQ(Read(), -30.0f);
    // With autoReset off the call changes nothing. The later message reaches the same method by
    // name and, with the flag on, restores -10.
    p->autoReset = false;
    p->AutoReset();
    EXPECT_FLOAT_EQ(Read(), -30.0f);
    p->autoReset = true;
    p->gameObject()->SendMessage("AutoReset");
    EXPECT_FLOAT_EQ(Read(), -10.0f);
    p->Store();
    EXPECT_FLOAT_EQ(p->storedValue, -10.0f);
}

TEST_F(MixerTest, AnUnexposedNameReadsZeroAndIgnoresWrites) {
    auto* p = Make<MixerParameter>();
    p->parameterName = "Nothing";
    p->storedValue = -20.0f;
    p->Apply();
    EXPECT_EQ(p->ReadValue(), 0.0f);
    // The write to the unknown name must not spill over into the parameter that does exist.
    EXPECT_FLOAT_EQ(Read(), 0.0f);
}

// Halfway from -80 to 0 is -40 when the decibel numbers are blended. In amplitude the ends are
// 0.0001 and 1, whose mean 0.50005 is about -6.02 dB.
TEST_F(MixerTest, FadesAtTheirMidpoint) {
    struct Case {
        const char* name;
        bool inDecibels;
        float expected;
    };
    const Case cases[] = {
        {"linear: halfway between the values", false, -40.0f},
        {"decibels: halfway in amplitude", true, AudioUtil::LinearToDecibel(0.50005f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* fader = Make(1.0f, c.inDecibels);
        // FadeFrom starts at the given value and ends at the one the mixer holds when called, so
        // the end must be set first.
        mixer->SetFloat("MusicVolume", 0.0f);
        fader->FadeFrom(-80.0f);
        rig.Frames(30, kDt);
        EXPECT_NEAR(Read(), c.expected, 0.05f);
        // 61 frames in all, one more than the fade needs.
        rig.Frames(31, kDt);
        EXPECT_FLOAT_EQ(Read(), 0.0f);
        EXPECT_FALSE(fader->IsFading());
        Object::DestroyImmediate(fader->gameObject());
    }
    EXPECT_NEAR(AudioUtil::LinearToDecibel(0.50005f), -6.02f, 0.01f);
}

TEST_F(MixerTest, ARunningFadeIsNotReplacedButAResetCancelsIt) {
    mixer->SetFloat("MusicVolume", -5.0f);
    auto* fader = Make();
    fader->FadeFrom(-80.0f);
    rig.Frames(10);
    fader->FadeTo(-80.0f);
    rig.Frames(10);
    // After 20 of 60 frames the climb from -80 to -5 has covered about 25 dB and stands near -55.
    // Had the second fade replaced it, the value would be on its way down again.
    EXPECT_GT(Read(), -80.0f + 20.0f) << "the second fade was dropped, the first goes on up";
    fader->ResetParameter();
    EXPECT_FLOAT_EQ(Read(), -5.0f);
    // Further frames show that the fade has ended and does not write over the reset value.
    rig.Frames(5);
    EXPECT_FLOAT_EQ(Read(), -5.0f);
    EXPECT_FALSE(fader->IsFading());
}

// No frame is run: with a duration of zero the end value is written within the call.
TEST_F(MixerTest, AFadeOfNoLengthWritesItsEnd) {
    auto* fader = Make(0.0f);
    fader->FadeTo(-12.0f);
    EXPECT_FLOAT_EQ(Read(), -12.0f);
    EXPECT_FALSE(fader->IsFading());
}

// A fader that still counted as fading after deactivation would drop the next request. Here Apply
// begins a new fade to -6, and 62 frames outlast its one second.
TEST_F(MixerTest, AFadeCutShortByDeactivationDoesNotBlockTheNext) {
    auto* fader = Make();
    fader->FadeTo(-80.0f);
    fader->gameObject()->SetActive(false);
    fader->gameObject()->SetActive(true);
    fader->storedValue = -6.0f;
    fader->Apply();
    EXPECT_TRUE(fader->IsFading());
    rig.Frames(62);
    EXPECT_FLOAT_EQ(Read(), -6.0f);
}

TEST_F(MixerTest, TheApplyEventFadesAndStopsWithTheFader) {
    auto* relay = GameObject::Create("Relay")->AddComponent<game::EventRelay>();
    // Built by hand and not by Make, because the event's target and member name must also be set
    // before activation.
    GameObject* go = GameObject::Create("Fader");
    go->SetActive(false);
    auto* fader = go->AddComponent<MixerParameterFader>();
    fader->mixer = Ref(mixer);
    fader->parameterName = "MusicVolume";
    fader->storedValue = -20.0f;
    fader->applyEvent.target = Ref<Object>(relay);
    fader->applyEvent.memberName = "eventA";
    go->SetActive(true);
    rig.Frames(1);
    relay->RaiseA();
    EXPECT_TRUE(fader->IsFading()) << "the event runs the fader's own Apply";
    rig.Frames(62);
    EXPECT_FLOAT_EQ(Read(), -20.0f);
    Object::DestroyImmediate(go);
    // The relay outlives the fader, so raising the event again shows that the destroyed fader no
    // longer responds.
    relay->RaiseA();
    EXPECT_FLOAT_EQ(Read(), -20.0f);
}

TEST_F(MixerTest, AFadeToSilenceEndsSilentInTheMix) {
    auto* source = rig.Source(audio_test::Constant(48000 * 3, 0.5f), "Music");
    source->set_outputAudioMixerGroup(mixer->FindMatchingGroups("Music").front());
    source->Play();
    auto* fader = Make(1.0f);
    // The clip lasts 3 s and the run about 1.5 s, so silence at the end comes from the fade and
    // not from the clip running out.
    fader->FadeTo(game::AudioUtil::kSilenceDecibels);
    rig.Frames(90);
    const auto left = rig.Left();
    ASSERT_GT(left.size(), 48000u * 3 / 2);
    EXPECT_NEAR(left[100], 0.5f, 0.05f) << "full level before the fade";
    // One second of fade, two frames for the start and 800 samples, one more frame, of slack make
    // 50400. From there on the samples must be exactly zero, not just quiet.
    const size_t end = size_t(48000 * (2.0 / 60.0 + 1.0)) + 800;
    for (size_t i = end; i < left.size(); ++i) ASSERT_EQ(left[i], 0.0f) << "frame " << i;
}

}  // namespace
