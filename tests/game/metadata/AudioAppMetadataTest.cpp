// Inspector metadata of the sound, music, level and app-service components:
// the whole expected table, how many of each kind every type carries, and the
// run-time effects an author relies on: old field names still load, required
// components arrive first, and each button calls its own method by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/GUIText.h"
#include "game/app/FeedbackForm.h"
#include "game/app/SceneSequenceController.h"
#include "game/app/debug/DebugValueRange.h"
#include "game/app/debug/DelayedEvent.h"
#include "game/app/levels/LevelList.h"
#include "game/app/screens/FpsHud.h"
#include "game/audio/AudioParameterPlayer.h"
#include "game/audio/AudioPlayerAdapter.h"
#include "game/audio/BeatQuantizedSource.h"
#include "game/audio/MixerParameter.h"
#include "game/audio/MusicCuePlayer.h"
#include "game/audio/ParticleSoundTrigger.h"
#include "game/audio/RandomOneShotPlayer.h"
#include "game/audio/SoundRangeGizmo.h"
#include "game/audio/VideoTimeSoundTrigger.h"
#include "game/metadata/MetadataRegistry.h"
#include "tests/engine/audio/MixRig.h"
#include "tests/support/MetadataTable.h"
#include "tests/support/TempContent.h"
#include "tests/support/TestWorld.h"

namespace testing_support {

// The table is a function-local static, built on the first call and handed out by reference. A row
// holds type, field, kind and text, then two numbers and a last string. An empty field name puts
// the entry on the type itself, as the Requires rows do. For a Range the numbers are the bounds,
// here 0 and 1. For a Button the text is the method to call and the last string, where given, is
// the label: "SubmitGoogleForm" is shown as "Submit".
const std::vector<MetadataRow>& AudioAppMetadataRows() {
    static const std::vector<MetadataRow> rows = {
        // Sound players.
        {"AnimationEventAudio", "noDoublePlay", Meta::Tooltip, "Prevent the sound from playing twice"},
        {"AudioParameterPlayer", "", Meta::Requires, "AudioSource"},
        {"AudioParameterPlayer", "parameter", Meta::Serialized},
        {"AudioParameterPlayer", "riseTime", Meta::Serialized},
        {"AudioParameterPlayer", "riseTime", Meta::Tooltip,
         "The time [s] it takes the parameter to get from Mapping.To[0] to Mapping.To[1]"},
        {"AudioParameterPlayer", "fallTime", Meta::Serialized},
        {"AudioParameterPlayer", "fallTime", Meta::Tooltip,
         "The time [s] it takes the parameter to get from Mapping.To[1] to Mapping.To[0]"},
        {"AudioParameterPlayer", "replayTimeout", Meta::Tooltip,
         "If >= 0 a sound can be started multiple times after it played for replayTimeout [s]"},
        {"AudioParameterPlayer", "kickstart", Meta::Tooltip,
         "Check to kickstart sound with update event or restart oneshot if done playing"},
        {"RandomOneShotPlayer", "", Meta::Requires, "AudioSource"},
        {"RandomOneShotPlayer", "playRandomButton", Meta::Button, "PlayRandom"},
        {"AudioPlayerAdapter", "", Meta::Requires, "AudioSource"},
        {"SoundRangeGizmo", "", Meta::Requires, "AudioSource"},
        {"VideoTimeSoundTrigger", "", Meta::Requires, "AudioSource"},
        {"ParticleSoundTrigger", "", Meta::Requires, "ParticleSystem"},
        // Music.
        {"BeatQuantizedSource", "", Meta::Requires, "AudioSource"},
        {"BeatQuantizedSource", "continuePlaying", Meta::Tooltip,
         "If already (scheduled for) playing, keep playing instead of starting new"},
        {"BeatQuantizedSource", "continuePlaying", Meta::FormerName, "keepPlaying"},
        {"BeatQuantizedSource", "playButton", Meta::Button, "Play"},
        {"MusicState", "volume", Meta::Range, {}, 0, 1},
        {"MusicState", "quantization", Meta::Tooltip, "The type of quantization that is used for transitions"},
        {"MusicState", "transitionCount", Meta::Tooltip, "Transition can happen every x transition units"},
        {"MusicState", "skipBars", Meta::Tooltip, "How many bars to skip when starting the loop"},
        {"MusicState", "stopClip", Meta::Tooltip,
         "If this is set, it is played as a one shot when the Audio Clip is stopped"},
        {"MusicState", "playOnEnter", Meta::Tooltip,
         "if set the music will be played OnStateEnter isntead of waiting for transition"},
        {"MusicPlayer", "playButton", Meta::Button, "Play"},
        {"MusicPlayer", "stopButton", Meta::Button, "Stop"},
        {"MusicCuePlayer", "", Meta::Requires, "AudioSource"},
        {"MusicCuePlayer", "playButton", Meta::Button, "Play"},
        {"MusicCuePlayer", "stopButton", Meta::Button, "Stop"},
        // Mixer.
        {"MixerParameter", "applyButton", Meta::Button, "Apply"},
        {"MixerParameter", "resetButton", Meta::Button, "ResetParameter"},
        {"MixerParameterFader", "fadeButton", Meta::Button, "StartFade"},
        // Shaping sound.
        {"ShapingSound", "loopVolume", Meta::Range, {}, 0, 1},
        {"ShapingSound", "clickVolume", Meta::Range, {}, 0, 1},
        {"ShapingSound", "startVolume", Meta::Range, {}, 0, 1},
        {"ShapingSound", "releaseVolume", Meta::Range, {}, 0, 1},
        {"ShapingSound", "snapVolume", Meta::Range, {}, 0, 1},
        {"ShapingSound", "curveForClicks", Meta::Tooltip,
         "Use the shaping speed dependent volume courve for clicks as well?"},
        {"ShapingSound", "fullVolumeSpeed", Meta::Tooltip,
         "How fast the shaping sound will be at full volume when shaping"},
        {"ShapingSound", "fadeOutTime", Meta::Tooltip,
         "TIme it takes for the shaping sound to fade out when it was on it's full volume"},
        {"ShapingSound", "volumeCurve", Meta::Tooltip,
         "How shaping volume changes when spline if changed at constant speed. Stay in [0..1]"},
        // Levels and app services.
        {"LevelList", "levelScenes", Meta::Serialized},
        {"LevelList", "levelScenes", Meta::FormerName, "sceneNames"},
        {"FeedbackForm", "submitButton", Meta::Button, "Submit"},
        {"FeedbackForm", "googleFormButton", Meta::Button, "SubmitGoogleForm", 0, 0, "Submit"},
        {"FeedbackForm", "openResponseButton", Meta::Button, "OpenResponse", 0, 0, "Open Response File"},
        {"FpsHud", "", Meta::Requires, "GUIText"},
        {"SceneSequenceController", "startAnimationButton", Meta::Button, "StartAnimation"},
        {"SceneSequenceController", "startAnimationNoPausesButton", Meta::Button, "StartAnimationNoPauses"},
        {"DebugValueRange", "resetRangeButton", Meta::Button, "ResetRange"},
        {"DelayedEvent", "startDelayButton", Meta::Button, "StartDelay"},
        {"AutoHideCursor", "thresholds", Meta::Tooltip,
         "First threshold is when the curso will be hidden and 2nd when it will be shown again"},
        {"AutoHideCursor", "hideDelay", Meta::Tooltip,
         "how long should the cursor still be visible although it's unmoved?"},
        // A menu opener of our own, newer than the rest of the table.
        {"OpenLevelMenu", "menuScene", Meta::Tooltip, "the level menu's scene file, relative to the content folder"},
    };
    return rows;
}

}  // namespace testing_support

namespace {

using namespace engine;
using testing_support::Meta;

TEST(AudioAppMetadata, EveryRowIsRegistered) {
    testing_support::ExpectMetadata(testing_support::AudioAppMetadataRows());
}

// Counts catch what the rows cannot: a stray tooltip, range or button left
// on a field that should carry none. Inherited fields count too.
TEST(AudioAppMetadata, EachTypeCarriesExactlyItsOwnMetadata) {
    // The numbers count fields, so the Requires entries, which sit on the type, have no column.
    // AudioParameterPlayer, for example, has tooltips on riseTime, fallTime, replayTimeout and
    // kickstart, which makes 4, and is serialized on parameter, riseTime and fallTime, which makes
    // 3.
    struct Count {
        const char* type;
        int tooltips, buttons, serialized, ranges, formerNames;
    };
    // A number can be higher than the rows of the same type suggest, because of inheritance.
    // MixerParameterFader has one button row, "StartFade", but expects 3: its own and the "Apply"
    // and "ResetParameter" buttons of MixerParameter. A button added to a base type therefore
    // changes the expected count of the types derived from it as well.
    const Count counts[] = {
        {"AnimationEventAudio", 1, 0, 0, 0, 0},
        {"AudioParameterPlayer", 4, 0, 3, 0, 0},
        {"RandomOneShotPlayer", 0, 1, 0, 0, 0},
        {"AudioPlayerAdapter", 0, 0, 0, 0, 0},
        {"SoundRangeGizmo", 0, 0, 0, 0, 0},
        {"VideoTimeSoundTrigger", 0, 0, 0, 0, 0},
        {"ParticleSoundTrigger", 0, 0, 0, 0, 0},
        {"BeatQuantizedSource", 1, 1, 0, 0, 1},
        {"MusicState", 5, 0, 0, 1, 0},
        {"MusicPlayer", 0, 2, 0, 0, 0},
        {"MusicCuePlayer", 0, 2, 0, 0, 0},
        {"MixerParameter", 0, 2, 0, 0, 0},
        {"MixerParameterFader", 0, 3, 0, 0, 0},
        {"ShapingSound", 4, 0, 0, 5, 0},
        {"LevelList", 0, 0, 1, 0, 1},
        {"FeedbackForm", 0, 3, 0, 0, 0},
        {"FpsHud", 0, 0, 0, 0, 0},
        {"SceneSequenceController", 0, 2, 0, 0, 0},
        {"DebugValueRange", 0, 1, 0, 0, 0},
        {"DelayedEvent", 0, 1, 0, 0, 0},
        {"AutoHideCursor", 2, 0, 0, 0, 0},
        // Sound and app services that carry no metadata of their own.
        {"BeatClock", 0, 0, 0, 0, 0},
        {"MusicConductor", 0, 0, 0, 0, 0},
        {"NamedClipSetPlayer", 0, 1, 0, 0, 0},
        {"LoadLevelAction", 0, 0, 0, 0, 0},
        {"LevelExitTrigger", 0, 0, 0, 0, 0},
        {"GridMeshRenderer", 0, 0, 0, 0, 0},
        {"LeftRightEventSplitter", 0, 0, 0, 0, 0},
        {"FpsCounter", 0, 0, 0, 0, 0},
        {"ResolutionPicker", 0, 0, 0, 0, 0},
    };
    using testing_support::CountFieldsWith;
    for (const Count& c : counts) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(CountFieldsWith(c.type, Meta::Tooltip), c.tooltips);
        EXPECT_EQ(CountFieldsWith(c.type, Meta::Button), c.buttons);
        EXPECT_EQ(CountFieldsWith(c.type, Meta::Serialized), c.serialized);
        // Float and integer ranges are added up, so changing a field from one kind to the other
        // does not alter the expected number.
        EXPECT_EQ(CountFieldsWith(c.type, Meta::Range) + CountFieldsWith(c.type, Meta::IntRange), c.ranges);
        EXPECT_EQ(CountFieldsWith(c.type, Meta::FormerName), c.formerNames);
        // None of the listed types may use these kinds. Giving one of them a header or a hidden
        // field fails here, and the kind then needs a column of its own in the table.
        for (Meta none : {Meta::Header, Meta::Space, Meta::Hidden, Meta::Deprecated, Meta::FloatLimits, Meta::Marker})
            EXPECT_EQ(CountFieldsWith(c.type, none), 0) << "kind " << int(none);
        // These two belong to the type and not to a field, so the field counts above would not
        // notice them.
        const game::ComponentMetadata type = game::MetadataRegistry::GetComponentMetadata(c.type);
        EXPECT_FALSE(type.menuPath.has_value());
        EXPECT_FALSE(type.executeInEditMode);
    }
}

TEST(AudioAppMetadata, TheAudioHelpersAreMarkedAsExtensions) {
    EXPECT_TRUE(game::MetadataRegistry::GetComponentMetadata("AudioUtil").extensionClass);
}

// Fixture for tests that load small files written on the spot. Both helpers take the fields as raw
// JSON text, braces included, and paste it into a minimal document, so a caller writes just the
// part its case is about.
class AudioAppMetadataWorldTest : public testing_support::WorldTest {
protected:
    // Loads one object holding one component with the given fields; returns
    // the component, failing the test on any load problem.
    Component* LoadOne(const std::string& type, const std::string& fields) {
        // Both loaders advance the same counter, so each call writes a file of its own: the first
        // one here is scene1.scene.json. With the fields {"barDivision": 2} the text becomes one
        // object, "Holder", with one component holding exactly that field.
        const auto path = content.Write("scene" + std::to_string(++files_) + ".scene.json",
                                        R"({"objects": [{"name": "Holder", "components": [{"type": ")" + type +
                                            R"(", "fields": )" + fields + "}]}]}");
        LoadReport report;
        std::string fatal;
        // The ASSERT macros return from the function without a value and so cannot be used in one
        // that returns a pointer. A failed load is recorded here, the code runs on, and the caller
        // may get null.
        EXPECT_TRUE(SceneFile::Load(path, world.activeScene(), report, fatal)) << fatal;
        for (const std::string& p : report.problems) ADD_FAILURE() << p;
        GameObject* holder = GameObject::Find("Holder");
        // The type must be a registered name, because the result of the lookup is dereferenced
        // directly. A missing holder skips the lookup and gives null.
        Component* c = holder ? holder->GetComponent(*TypeRegistry::Find(type)) : nullptr;
        // Frees the name "Holder". Otherwise the next call in the same test could find this object
        // again and return the component of the earlier case.
        if (holder) holder->set_name("Loaded");
        return c;
    }

    // Assets takes the path relative to the content folder, so the short name is kept and the path
    // returned by Write is not needed. The result is passed on unchecked, and callers assert that
    // it is not null.
    game::LevelList* LoadLevelList(const std::string& fields) {
        const std::string path = "list" + std::to_string(++files_) + ".asset.json";
        content.Write(path, R"({"type": "LevelList", "fields": )" + fields + "}");
        return Assets::Load<game::LevelList>(path);
    }

    testing_support::TempContent content;
    int files_ = 0;
};

// A value saved under the old name loads into the renamed field; when both
// names are saved, the current one wins.
TEST_F(AudioAppMetadataWorldTest, OldFieldNamesLoadIntoTheCurrentFields) {
    // The two saved values differ on purpose in the case with both names: keepPlaying is true and
    // continuePlaying is false, so the loaded false tells which of them was taken. The last case
    // saves an unrelated field and shows the value the component has when neither name is present.
    struct Case {
        const char* name;
        const char* fields;
        bool continuePlaying;
    };
    const Case sources[] = {
        {"old name only", R"({"keepPlaying": true})", true},
        {"both names", R"({"keepPlaying": true, "continuePlaying": false})", false},
        {"neither", R"({"barDivision": 2})", false},
    };
    for (const Case& c : sources) {
        SCOPED_TRACE(c.name);
        // The cast holds because LoadOne looked up the component by this very type name, and a
        // null result stays null through it for the assertion below.
        auto* source = static_cast<game::BeatQuantizedSource*>(LoadOne("BeatQuantizedSource", c.fields));
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->continuePlaying, c.continuePlaying);
    }

    // The same three cases for an array in an asset. With both names saved, the lists are not
    // joined: ["Old"] and ["Start", "New"] must give two entries, not three.
    struct ListCase {
        const char* name;
        const char* fields;
        std::vector<std::string> scenes;
    };
    const ListCase lists[] = {
        {"old name only", R"({"sceneNames": ["Start", "01-first"]})", {"Start", "01-first"}},
        {"both names", R"({"sceneNames": ["Old"], "levelScenes": ["Start", "New"]})", {"Start", "New"}},
        {"neither", R"({"firstPlayableIndex": 2})", {}},
    };
    for (const ListCase& c : lists) {
        SCOPED_TRACE(c.name);
        game::LevelList* list = LoadLevelList(c.fields);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->levelScenes, c.scenes);
    }
}

TEST_F(AudioAppMetadataWorldTest, AddingAComponentAddsWhatItRequiresFirst) {
    // Each pair names a component and the type that has to be on the object once that component
    // was added to it.
    struct Case {
        const TypeInfo& added;
        const TypeInfo& required;
    };
    const Case cases[] = {
        {game::AudioParameterPlayer::StaticType(), AudioSource::StaticType()},
        {game::AudioPlayerAdapter::StaticType(), AudioSource::StaticType()},
        {game::BeatQuantizedSource::StaticType(), AudioSource::StaticType()},
        {game::RandomOneShotPlayer::StaticType(), AudioSource::StaticType()},
        {game::MusicCuePlayer::StaticType(), AudioSource::StaticType()},
        {game::SoundRangeGizmo::StaticType(), AudioSource::StaticType()},
        {game::VideoTimeSoundTrigger::StaticType(), AudioSource::StaticType()},
        {game::ParticleSoundTrigger::StaticType(), ParticleSystem::StaticType()},
        {game::FpsHud::StaticType(), GUIText::StaticType()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.added.name());
        GameObject* go = GameObject::Create("Bare " + c.added.name());
        // The object is made inactive before anything is added, as the cases are about which
        // components arrive and not about them running.
        go->SetActive(false);
        ASSERT_NE(go->AddComponent(c.added), nullptr);
        EXPECT_EQ(go->GetComponents(c.required).size(), 1u);
        // The requirement is already met by the component from the first call, so its count stays
        // at 1. The result of this second call is not checked, which leaves open whether a type
        // may be added twice.
        go->AddComponent(c.added);
        EXPECT_EQ(go->GetComponents(c.required).size(), 1u) << "a second component needs no second requirement";
    }
}

// This is a separate fixture because the other one owns a temporary content folder, while the
// sample has to be read from the real content root.
class ShippedSampleTest : public testing_support::WorldTest {};

// The shipped sample lists the text before the display that requires it.
TEST_F(ShippedSampleTest, TheScreensSampleHoldsOneTextForItsFrameRateDisplay) {
    LoadReport report;
    std::string fatal;
    ASSERT_TRUE(SceneFile::Load(Assets::contentRoot() / "scenes" / "screens-sample.scene.json", world.activeScene(),
                                report, fatal))
        << fatal;
    // The streamed text is evaluated only if the expectation fails, so front() is not called on
    // the empty list of a load without problems.
    EXPECT_TRUE(report.ok()) << report.problems.front();
    auto* hud = FindObjectOfType<game::FpsHud>();
    ASSERT_NE(hud, nullptr);
    // One and not two: the text listed in the scene already meets the requirement when the display
    // is added, so no second one is created beside it.
    EXPECT_EQ(hud->gameObject()->GetComponents<GUIText>().size(), 1u);
}

TEST_F(AudioAppMetadataWorldTest, TheFormsTwoSubmitButtonsCallDifferentMethods) {
    const auto submit = testing_support::FieldMetadataOf(game::FeedbackForm::StaticType(), "submitButton");
    const auto older = testing_support::FieldMetadataOf(game::FeedbackForm::StaticType(), "googleFormButton");
    // All four parts are checked before any is dereferenced: the metadata of each field must
    // exist, and each must describe a button. Pointing either field at metadata of another kind
    // stops the test here.
    ASSERT_TRUE(submit && submit->button && older && older->button);
    EXPECT_EQ(submit->button->label, older->button->label);
    EXPECT_NE(submit->button->method, older->button->method);
    // The second argument asks for a method without parameters, which is how a button calls it.
    // Only the method behind submitButton has to exist.
    EXPECT_NE(game::FeedbackForm::StaticType().FindMethod(submit->button->method, 0), nullptr);

    GameObject* go = GameObject::Create("Form");
    go->SetActive(false);
    auto* form = go->AddComponent<game::FeedbackForm>();
    form->defaultContext = "kept";
    // Pressing a button whose method cannot be found returns false. The checks that follow show
    // that the form was left as it was: its state is still 0 and the context text set above is
    // kept.
    EXPECT_FALSE(testing_support::PressButtonOf(*form, "googleFormButton")) << "names a method the form lacks";
    EXPECT_EQ(form->state.value, 0);
    EXPECT_EQ(form->defaultContext, "kept");
}

TEST_F(AudioAppMetadataWorldTest, ButtonsCallTheirMethodsByName) {
    GameObject* holder = GameObject::Create("Debug");
    auto* range = holder->AddComponent<game::DebugValueRange>();
    // The range starts away from (0, 0) and is marked as present, so a press that did nothing
    // would leave (1, 2) and fail the check.
    range->range = Vector2(1, 2);
    range->hasRange = true;
    EXPECT_TRUE(testing_support::PressButtonOf(*range, "resetRangeButton"));
    EXPECT_EQ(range->range, Vector2(0, 0)) << "starts again from the unbound source's 0";

    auto* delayed = holder->AddComponent<game::DelayedEvent>();
    delayed->delay = 0.1f;
    int elapsed = 0;
    delayed->onElapsed.AddListener(Action<>([&elapsed] { ++elapsed; }));
    EXPECT_TRUE(testing_support::PressButtonOf(*delayed, "startDelayButton"));
    // Twelve frames have to cover the delay of 0.1 s, which needs steps of at least about 8.4 ms.
    // If the delay is raised or the step is shortened, the number of frames must grow too. The
    // count of exactly 1 also rules out an event that repeats.
    Frames(12);
    EXPECT_EQ(elapsed, 1);

    GameObject* sequenceObject = GameObject::Create("Sequence");
    sequenceObject->SetActive(false);
    auto* sequence = sequenceObject->AddComponent<game::SceneSequenceController>();
    auto* animator = GameObject::Create("Sequence Animator")->AddComponent<Animator>();
    // The animator starts disabled and at speed 0, the opposite of what a started sequence needs,
    // so both changes can be put down to the button press.
    animator->set_enabled(false);
    animator->speed = 0;
    sequence->sequenceAnimator = Ref(animator);
    EXPECT_TRUE(testing_support::PressButtonOf(*sequence, "startAnimationNoPausesButton"));
    EXPECT_TRUE(animator->enabled());
    EXPECT_EQ(animator->speed, 1.0f);
    // The same call is made after each of the two start buttons. After the start without pauses it
    // must leave the speed at 1, and after the normal start it must bring it to 0. Their order
    // matters: the second press also has to end the mode that the first one switched on.
    sequence->PauseSequence();
    EXPECT_EQ(animator->speed, 1.0f) << "runs through the pauses its clips ask for";
    EXPECT_TRUE(testing_support::PressButtonOf(*sequence, "startAnimationButton"));
    sequence->PauseSequence();
    EXPECT_EQ(animator->speed, 0.0f) << "stops where its clips pause";

    // An empty reference is not a failed press: the method is found and called, so the result is
    // still true. The count of 1 also shows that the earlier presses, which had an animator, did
    // not warn.
    sequence->sequenceAnimator = Ref<Animator>();
    EXPECT_TRUE(testing_support::PressButtonOf(*sequence, "startAnimationButton"));
    EXPECT_EQ(CountLogs(LogType::Warning, "no sequence animator"), 1) << "reported, not thrown";
}

// "StartFade" is the fader's own Apply: a fade from the present value.
TEST(AudioAppMetadataMixer, TheFadersStartFadeButtonFadesToTheStoredValue) {
    // This test has no fixture, so the rig supplies the content folder and steps the frames. It is
    // declared first and is therefore destroyed last.
    audio_test::MixRig rig;
    // The mixer has a single group whose volume is exposed as "MasterVolume". The fader and the
    // final GetFloat both address it by that name, so the three strings must stay the same.
    const auto file = rig.content.Write("fade.mixer.json", R"({"groups": [{"name": "Master"}],
        "exposedParameters": {"MasterVolume": {"group": "Master", "property": "volume"}}})");
    std::string error;
    AudioMixer* mixer = AudioMixer::Load(file, error);
    ASSERT_NE(mixer, nullptr) << error;
    auto* fader = GameObject::Create("Fader")->AddComponent<game::MixerParameterFader>();
    fader->mixer = Ref(mixer);
    fader->parameterName = "MasterVolume";
    fader->storedValue = -20.0f;
    fader->duration = 0.5f;
    // The fields are set before this first frame, so whatever the fader does when it runs for the
    // first time already sees the mixer, the name and the duration.
    rig.Frames(1);
    EXPECT_TRUE(testing_support::PressButtonOf(*fader, "fadeButton"));
    EXPECT_TRUE(fader->IsFading());
    // Sixty frames have to cover the fade of 0.5 s, so a step must be at least about 8.4 ms. The
    // fade has to be running right after the press and finished after these frames.
    rig.Frames(60);
    EXPECT_FALSE(fader->IsFading());
    // Starting at 0 means a GetFloat that wrote nothing could not pass for the expected -20.
    float value = 0;
    mixer->GetFloat("MasterVolume", value);
    EXPECT_FLOAT_EQ(value, -20.0f);
}

}  // namespace
