/*
 * Checks that mixer files load into a tree of groups, and that group volume and pitch act on the
 * sources routed through them. The tests write JSON into the rig's content folder, load it through
 * Assets, then look groups up by path, drive exposed parameters or measure a constant 1 played
 * through a group. A file without a single root is refused with an error, while smaller mistakes
 * are logged and the rest of the mixer still loads. The last test covers the scene format, which
 * names a mixer asset and a group within it.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/scene/Json.h"
#include "engine/scene/SceneFile.h"
#include "tests/engine/audio/MixRig.h"

using namespace engine;
using audio_test::MixRig;

namespace {

// Master has no parent and so is the root. Music's -6.0206 dB is 20 * log10(0.5), an amplitude of
// one half. Master and Drums state no volume and count as 0 dB.
const char* kMixer = R"({
  "groups": [
    {"name": "Master"},
    {"name": "Music", "parent": "Master", "volume": -6.0206},
    {"name": "Drums", "parent": "Music"},
    {"name": "Effects", "parent": "Master", "volume": 0},
    {"name": "Voices", "parent": "Effects", "volume": -80}
  ],
  "exposedParameters": {
    "MusicVolume": {"group": "Music", "property": "volume"},
    "EffectsPitch": {"group": "Effects", "property": "pitch"},
    "MasterVolume": {"group": "Master", "property": "volume"}
  }
})";

// Returns null when the load fails, with the reason in `error`. The name becomes part of the file
// path, and the mixer takes its own name from it ("main").
AudioMixer* LoadMixer(MixRig& rig, const std::string& text, std::string& error, const std::string& name = "main") {
    std::string path = "audio/" + name + ".mixer.json";
    rig.content.Write(path, text);
    return static_cast<AudioMixer*>(Assets::Load(path, AudioMixer::StaticType(), {}, error));
}

AudioMixerGroup* Group(AudioMixer* mixer, const char* path) {
    auto found = mixer->FindMatchingGroups(path);
    // A name matches the group's descendants as well, so "Music" finds Music and Music/Drums. The
    // group asked for is listed before its children, which makes the front one the right answer.
    return found.empty() ? nullptr : found.front();
}

// The level of a constant 1 played through `group` for a frame.
float LevelThrough(MixRig& rig, AudioMixerGroup* group) {
    auto* source = rig.Source(audio_test::Constant(48000, 1.0f));
    source->set_outputAudioMixerGroup(group);
    source->Play();
    rig.Frames(1);
    // Each call adds a new source to the same world. Without the stop, its one-second clip would
    // still be sounding during the next call and add to that level.
    source->Stop();
    // The last sample belongs to the frame just run, whatever earlier calls left in the mix.
    return rig.Left().back();
}

TEST(AudioMixerTest, GroupVolumesScaleTheirSourcesDownTheTree) {
    struct Case {
        const char* group;
        float level;
    };
    const Case cases[] = {
        {"Master", 1.0f},   // 0 dB passes unchanged
        {"Effects", 1.0f},  // 0 dB under 0 dB
        {"Voices", 0.0f},   // -80 dB is silence
        {"Music", 0.5f},    // -6.02 dB halves the amplitude
        {"Drums", 0.5f},    // a 0 dB child takes its parent's level
    };
    MixRig rig;
    std::string error;
    AudioMixer* mixer = LoadMixer(rig, kMixer, error);
    ASSERT_NE(mixer, nullptr) << error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        // The tolerance is tight enough to tell silence from plain conversion: -80 dB as a ratio
        // is 0.0001, which would fail against 0.
        EXPECT_NEAR(LevelThrough(rig, Group(mixer, c.group)), c.level, 1e-5f);
    }
}

TEST(AudioMixerTest, ExposedParametersDriveTheirGroups) {
    MixRig rig;
    std::string error;
    AudioMixer* mixer = LoadMixer(rig, kMixer, error);
    ASSERT_NE(mixer, nullptr) << error;
    AudioMixerGroup* drums = Group(mixer, "Drums");

    // A value found nowhere in the file, so the check below proves that GetFloat wrote to it.
    float value = 123;
    ASSERT_TRUE(mixer->GetFloat("MusicVolume", value));
    EXPECT_FLOAT_EQ(value, -6.0206f);

    // At 0 dB Music no longer halves its child, so Drums rises from 0.5 to 1 without being changed
    // itself.
    ASSERT_TRUE(mixer->SetFloat("MusicVolume", 0));
    EXPECT_EQ(LevelThrough(rig, drums), 1.0f);
    ASSERT_TRUE(mixer->SetFloat("MasterVolume", -80));
    EXPECT_EQ(LevelThrough(rig, drums), 0.0f) << "the root silences everything below it";
    // Clearing brings back the volume from the file rather than keeping the last one set: 0 dB for
    // Master here, -6.0206 dB for Music further down.
    ASSERT_TRUE(mixer->ClearFloat("MasterVolume"));
    ASSERT_TRUE(mixer->GetFloat("MasterVolume", value));
    EXPECT_EQ(value, 0.0f);

    ASSERT_TRUE(mixer->SetFloat("MusicVolume", -200));
    ASSERT_TRUE(mixer->GetFloat("MusicVolume", value));
    EXPECT_EQ(value, -80.0f) << "volumes are clamped to -80..20 dB";
    ASSERT_TRUE(mixer->ClearFloat("MusicVolume"));
    EXPECT_NEAR(LevelThrough(rig, drums), 0.5f, 1e-5f);

    // Unknown names make all three calls return false, and a failed GetFloat must leave the
    // caller's value alone.
    value = 7;
    EXPECT_FALSE(mixer->SetFloat("Nothing", 0));
    EXPECT_FALSE(mixer->GetFloat("Nothing", value));
    EXPECT_FALSE(mixer->ClearFloat("Nothing"));
    EXPECT_EQ(value, 7.0f);
}

TEST(AudioMixerTest, GroupPitchSpeedsItsSourcesUp) {
    MixRig rig;
    std::string error;
    AudioMixer* mixer = LoadMixer(rig, kMixer, error);
    ASSERT_NE(mixer, nullptr) << error;
    ASSERT_TRUE(mixer->SetFloat("EffectsPitch", 2));
    auto* source = rig.Source(audio_test::Constant(4800, 1.0f));
    source->set_outputAudioMixerGroup(Group(mixer, "Effects"));
    source->Play();
    rig.Frames(10);
    // At pitch 2 the 4800 samples are used up in 2400 output frames. Ten frames mix 8000, so the
    // clip has room to end and its length can be counted.
    EXPECT_EQ(MixRig::Sounding(rig.Left()).size(), 2400u);
}

TEST(AudioMixerTest, FindMatchingGroupsMatchesWholeNames) {
    struct Case {
        const char* subPath;
        std::vector<std::string> paths;
    };
    // A group matches when the sub-path occurs in its path as a run of whole names. That brings in
    // the descendants, lets "Music/Drums" match without its root, and leaves out the partial name
    // "Mus" and "Effects/Drums", whose names are not neighbours.
    const Case cases[] = {
        {"", {"Master", "Master/Music", "Master/Music/Drums", "Master/Effects", "Master/Effects/Voices"}},
        {"Master", {"Master", "Master/Music", "Master/Music/Drums", "Master/Effects", "Master/Effects/Voices"}},
        {"Music", {"Master/Music", "Master/Music/Drums"}},
        {"Master/Effects", {"Master/Effects", "Master/Effects/Voices"}},
        {"Music/Drums", {"Master/Music/Drums"}},
        {"Mus", {}},
        {"Effects/Drums", {}},
    };
    MixRig rig;
    std::string error;
    AudioMixer* mixer = LoadMixer(rig, kMixer, error);
    ASSERT_NE(mixer, nullptr) << error;
    EXPECT_EQ(mixer->name(), "main");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subPath);
        std::vector<std::string> paths;
        for (AudioMixerGroup* g : mixer->FindMatchingGroups(c.subPath)) {
            EXPECT_EQ(g->audioMixer(), mixer);
            paths.push_back(g->path());
        }
        EXPECT_EQ(paths, c.paths);
    }
    EXPECT_EQ(Group(mixer, "Drums")->parent(), Group(mixer, "Music"));
}

TEST(AudioMixerTest, FilesThatCannotMakeAMixerAreRefused) {
    struct Case {
        const char* name;
        const char* text;
        const char* why;
    };
    // In "no root" each group names the other as its parent, so neither can be the top. A loop is
    // fatal here because there is no root to move it under.
    const Case cases[] = {
        {"malformed JSON", "{\"groups\": [", "line 1"},
        {"no groups", "{}", "needs a \"groups\" list"},
        {"no root", R"({"groups": [{"name": "A", "parent": "B"}, {"name": "B", "parent": "A"}]})", "no root group"},
        {"two roots", R"({"groups": [{"name": "A"}, {"name": "B"}]})", "more than one root group ('A' and 'B')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MixRig rig;
        std::string error;
        EXPECT_EQ(LoadMixer(rig, c.text, error, "broken"), nullptr);
        // The message has to name the file as well as the cause.
        EXPECT_NE(error.find("audio/broken.mixer.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}

TEST(AudioMixerTest, SmallerProblemsAreReportedAndSkipped) {
    MixRig rig;
    std::string error;
    // The indexes in the expected logs are positions in this list, with skipped entries counted
    // too.
    AudioMixer* mixer = LoadMixer(rig, R"({
      "groups": [
        {"name": "Master"},
        {"name": "Lost", "parent": "Nowhere"},
        {"name": "Master", "parent": "Lost"},
        {"parent": "Master"},
        {"name": "Loud", "parent": "Master", "volume": "very"},
        {"name": "X", "parent": "Y"}, {"name": "Y", "parent": "X"}
      ],
      "exposedParameters": {
        "A": {"group": "Ghost", "property": "volume"},
        "B": {"group": "Loud", "property": "reverb"},
        "C": 3,
        "D": {"group": "Loud", "property": "volume"}
      }})",
                                  error, "rough");
    ASSERT_NE(mixer, nullptr) << error;
    struct Case {
        const char* log;
    };
    const Case cases[] = {
        {"audio/rough.mixer.json: groups[1]: unknown parent 'Nowhere'; put under the root"},
        {"audio/rough.mixer.json: groups[2]: a second group named 'Master'; skipped"},
        {"audio/rough.mixer.json: groups[3]: a group needs a \"name\"; skipped"},
        {"audio/rough.mixer.json: groups[4].volume: must be a number, not a string"},
        {"audio/rough.mixer.json: groups[5]: its parents form a loop; put under the root"},
        {"audio/rough.mixer.json: exposedParameters.A: unknown group 'Ghost'; skipped"},
        {"audio/rough.mixer.json: exposedParameters.B: unknown property 'reverb' (volume or pitch); skipped"},
        {"audio/rough.mixer.json: exposedParameters.C: needs a \"group\" and a \"property\"; skipped"},
    };
    // Each problem must be logged exactly once. For the loop of X and Y, only X, at groups[5], is
    // reported.
    for (const Case& c : cases) EXPECT_EQ(MixRig::CountLogs(LogType::Error, c.log), 1) << c.log;
    std::vector<std::string> paths;
    for (AudioMixerGroup* g : mixer->FindMatchingGroups("")) paths.push_back(g->path());
    // Moving X under the root is enough to break the loop: Y keeps X as its parent and ends up at
    // Master/X/Y. The skipped second Master and the nameless group leave no trace.
    EXPECT_EQ(paths, (std::vector<std::string>{"Master", "Master/Lost", "Master/Loud", "Master/X", "Master/X/Y"}));
    // Starts at 1 so that the 0 must come from the call. Loud's unreadable volume leaves it at 0
    // dB, and parameter D still works after its faulty neighbours.
    float value = 1;
    EXPECT_TRUE(mixer->GetFloat("D", value));
    EXPECT_EQ(value, 0.0f);
}

TEST(AudioMixerTest, ScenesReferToGroupsThroughTheirMixer) {
    MixRig rig;
    rig.content.Write("audio/main.mixer.json", kMixer);
    // The object names are separate from the group names: the object "Music" plays through the
    // group "Drums".
    auto scene = rig.content.Write("s.scene.json", R"({"format": 1, "objects": [
        {"name": "Music", "components": [{"type": "AudioSource", "fields": {
            "outputAudioMixerGroup": {"asset": "audio/main.mixer.json", "group": "Drums"}}}]},
        {"name": "Root", "components": [{"type": "AudioSource", "fields": {
            "outputAudioMixerGroup": {"asset": "audio/main.mixer.json"}}}]},
        {"name": "Wrong", "components": [{"type": "AudioSource", "fields": {
            "outputAudioMixerGroup": {"asset": "audio/main.mixer.json", "group": "Strings"}}}]}]})");
    LoadReport report;
    std::string fatal;
    ASSERT_TRUE(SceneFile::Load(scene, rig.world.activeScene(), report, fatal)) << fatal;
    auto group = [](const char* object) {
        return GameObject::Find(object)->GetComponent<AudioSource>()->outputAudioMixerGroup();
    };
    ASSERT_NE(group("Music"), nullptr);
    EXPECT_EQ(group("Music")->path(), "Master/Music/Drums");
    // A reference without a "group" means the mixer's root.
    ASSERT_NE(group("Root"), nullptr);
    EXPECT_EQ(group("Root")->path(), "Master");
    // An unknown group leaves the field null and adds one problem to the report, but the scene as
    // a whole still loads.
    EXPECT_EQ(group("Wrong"), nullptr);
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_NE(report.problems[0].find("has no group 'Strings'"), std::string::npos) << report.problems[0];

    // Writing the scene must give back the same form it was read from, the mixer's path plus the
    // bare group name, not the full path Master/Music/Drums.
    const std::string written = WriteJson(SceneFile::Write({&rig.world.activeScene()}), false);
    EXPECT_NE(written.find(R"("outputAudioMixerGroup":{"asset":"audio/main.mixer.json","group":"Drums"})"),
              std::string::npos)
        << written;
}

}  // namespace
