/*
 * Pins how the settings are loaded, saved and applied to an audio mixer. The first use in a World
 * reads settings.json from the data folder, so a test writes the file before it touches
 * SavedSettings, and making another World stands for a restart. The switch and current level
 * setters save at once, through a temporary file that takes the place of the old one. The mixer is
 * handed over by Init, and whether that happens before or after loading decides if the loaded
 * switches reach it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "game/app/SavedSettings.h"
#include "game/app/native/ShareStandIn.h"
#include "support/TempContent.h"
#include "support/TempDataFolder.h"
#include "support/TestWorld.h"

using namespace engine;
using game::SavedSettings;

namespace {

class SavedSettingsTest : public testing_support::WorldTest {
protected:
    // Two groups at authored volumes that neither switch value gives.
    AudioMixer* Mixer() {
        content.Write("audio/game.mixer.json", R"({
          "groups": [{"name": "Master"}, {"name": "Music", "parent": "Master", "volume": -6},
                     {"name": "Effects", "parent": "Master", "volume": -3}],
          "exposedParameters": {"AudioVolume": {"group": "Music", "property": "volume"},
                                "SecondaryAudioVolume": {"group": "Effects", "property": "volume"}}})");
        std::string error;
        // The file is loaded afresh on each call, so every mixer starts at -6 and -3 whatever was
        // done to an earlier one.
        AudioMixer* mixer = AudioMixer::Load(content.root() / "audio/game.mixer.json", error);
        // EXPECT is used because ASSERT returns without a value, which a function that returns a
        // pointer cannot do.
        EXPECT_TRUE(mixer) << error;
        return mixer;
    }
    static float Volume(AudioMixer* mixer, const char* parameter) {
        // No test expects 99, so a lookup that fails also fails the comparison made by the caller.
        float value = 99;
        EXPECT_TRUE(mixer->GetFloat(parameter, value)) << parameter;
        return value;
    }

    testing_support::TempDataFolder data;
    testing_support::TempContent content;
};

TEST_F(SavedSettingsTest, LoadsTheFileOverTheDefaults) {
    // Expected values are in member order: highest level, current level, audio, secondary audio,
    // haptics. Members absent from the file keep their defaults, but a file that fails anywhere is
    // dropped whole: in the wrong type case the 9 is read before "yes" fails, and the result is
    // still 0.
    struct Case {
        const char* name;
        const char* file;  // null: no file
        SavedSettings expected;
    } cases[] = {
        {"no file", nullptr, {0, 0, true, true, true}},
        {"only the current level", R"({"currentLevel": 4})", {0, 4, true, true, true}},
        {"every member",
         R"({"highestLevel": 7, "currentLevel": 5, "audioOn": false, "secondaryAudioOn": false, "hapticsOn": false})",
         {7, 5, false, false, false}},
        {"a byte-order mark", "\xEF\xBB\xBF{\"highestLevel\": 2}", {2, 0, true, true, true}},
        {"unknown members",
         R"({"unknown": [1, {"a": 2}], "hapticsOn": false, "colour": "red"})",
         {0, 0, true, true, false}},
        {"not JSON", "garbage", {0, 0, true, true, true}},
        {"a member of the wrong type", R"({"highestLevel": 9, "hapticsOn": "yes"})", {0, 0, true, true, true}},
        {"empty", "", {0, 0, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own World, since the settings loaded in the previous one would
        // otherwise be returned without reading the file again.
        World fresh;
        std::filesystem::remove(data.Path("settings.json"));
        // A null means that there is no file, while "" writes an empty one, which is a different
        // case.
        if (c.file) data.Write("settings.json", c.file);
        const SavedSettings& s = SavedSettings::Instance();
        EXPECT_EQ(s.highestLevel, c.expected.highestLevel);
        EXPECT_EQ(s.currentLevel, c.expected.currentLevel);
        EXPECT_EQ(s.audioOn, c.expected.audioOn);
        EXPECT_EQ(s.secondaryAudioOn, c.expected.secondaryAudioOn);
        EXPECT_EQ(s.hapticsOn, c.expected.hapticsOn);
        // The case without a file is left out, because loading then creates one with the defaults.
        if (c.file) {
            EXPECT_EQ(data.Read("settings.json"), c.file) << "loading never rewrites a file";
        }
    }
}

// A test without a data folder of its own saves in the program's temporary
// one, never in the developer's settings.
TEST(SavedSettingsFolder, ATestWithoutAFolderOfItsOwnSavesInATemporaryOne) {
    World world;
    const std::filesystem::path file = SavedSettings::FilePath();
    // Saving is what creates the file, so a switch is set before looking for it.
    SavedSettings::SetAudioOn(false);
    // Both sides are resolved before comparing, since the temporary directory may itself be a
    // link.
    const auto folder = std::filesystem::weakly_canonical(file.parent_path());
    const auto temp = std::filesystem::weakly_canonical(std::filesystem::temp_directory_path());
    // rfind with position 0 can match at the start alone, which makes this a test that the folder
    // begins with the temporary path.
    EXPECT_EQ(folder.string().rfind(temp.string(), 0), 0u) << file;
    EXPECT_TRUE(std::filesystem::exists(file)) << file;
}

TEST_F(SavedSettingsTest, AFirstRunWritesTheDefaults) {
    // The getter is the first use, so it triggers the load; the load finds no file and writes one.
    EXPECT_TRUE(SavedSettings::GetAudioOn());
    EXPECT_EQ(SavedSettings::FilePath(), data.Path("settings.json").string());
    EXPECT_EQ(data.Read("settings.json"),
              "{\n  \"highestLevel\": 0,\n  \"currentLevel\": 0,\n  \"audioOn\": true,\n"
              "  \"secondaryAudioOn\": true,\n  \"hapticsOn\": true\n}");
}

TEST_F(SavedSettingsTest, RoundTripsThroughTheFile) {
    // Moving the current level to 3 leaves the highest level at 0, as the file and the reload both
    // confirm.
    SavedSettings::SetCurrentLevel(3);
    SavedSettings::SetHapticsOn(false);
    SavedSettings::SetAudioOn(false);
    SavedSettings::SetSecondaryAudioOn(false);
    EXPECT_EQ(data.Read("settings.json"),
              "{\n  \"highestLevel\": 0,\n  \"currentLevel\": 3,\n  \"audioOn\": false,\n"
              "  \"secondaryAudioOn\": false,\n  \"hapticsOn\": false\n}");
    // The getters below work on this World, which has loaded nothing yet, so their values come
    // from the file and not from memory.
    World next;
    EXPECT_EQ(SavedSettings::GetCurrentLevel(), 3);
    EXPECT_EQ(SavedSettings::GetHighestLevel(), 0);
    EXPECT_FALSE(SavedSettings::GetHapticsOn());
    EXPECT_FALSE(SavedSettings::GetAudioOn());
    EXPECT_FALSE(SavedSettings::GetSecondaryAudioOn());
    EXPECT_EQ(CountLogs(LogType::Warning, "settings"), 0);
}

// The values passed equal the ones already held, so a setter that skipped unchanged values would
// fail here.
TEST_F(SavedSettingsTest, EverySetterRewritesTheFileEvenWithoutAChange) {
    struct Case {
        const char* name;
        void (*set)();
    } cases[] = {
        {"current level", [] { SavedSettings::SetCurrentLevel(SavedSettings::GetCurrentLevel()); }},
        {"audio", [] { SavedSettings::SetAudioOn(true); }},
        {"secondary audio", [] { SavedSettings::SetSecondaryAudioOn(true); }},
        {"haptics", [] { SavedSettings::SetHapticsOn(true); }},
    };
    // Loads first, because the first load without a file writes one and could be mistaken for the
    // setter's save.
    SavedSettings::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With the file removed, its return can come from the setter alone.
        std::filesystem::remove(data.Path("settings.json"));
        c.set();
        EXPECT_TRUE(std::filesystem::exists(data.Path("settings.json")));
    }
}

TEST_F(SavedSettingsTest, AnUnreadableFileIsMovedAsideBeforeTheFirstSave) {
    // Well-formed JSON whose first member is good and whose second has the wrong type, so reading
    // fails after the 9 has been taken.
    data.Write("settings.json", R"({"highestLevel": 9, "hapticsOn": "yes"})");
    EXPECT_EQ(SavedSettings::Instance().highestLevel, 0) << "a file that fails half way leaves the defaults";
    EXPECT_EQ(CountLogs(LogType::Warning, "cannot read settings file"), 1);
    // Loading leaves the bad file where it is; it is moved when a save is about to take its place.
    EXPECT_EQ(data.Read("settings.json"), R"({"highestLevel": 9, "hapticsOn": "yes"})");

    SavedSettings::SetHapticsOn(false);
    EXPECT_EQ(data.Read("settings.json.unreadable"), R"({"highestLevel": 9, "hapticsOn": "yes"})");
    EXPECT_EQ(CountLogs(LogType::Warning, "moved the unreadable settings file"), 1);
    EXPECT_NE(data.Read("settings.json").find("\"hapticsOn\": false"), std::string::npos);

    // By now settings.json is a good file, so the second save moves nothing: the warning count
    // stays at 1 and no numbered copy appears.
    SavedSettings::SetHapticsOn(true);
    EXPECT_EQ(CountLogs(LogType::Warning, "moved the unreadable settings file"), 1);
    EXPECT_FALSE(std::filesystem::exists(data.Path("settings.json.unreadable.1")));
}

// When the .unreadable name is taken a number is added, so "second" goes to
// settings.json.unreadable.1 and "first" is kept.
TEST_F(SavedSettingsTest, AnEarlierUnreadableFileIsNeverReplaced) {
    data.Write("settings.json.unreadable", "first");
    data.Write("settings.json", "second");
    // One call does both steps: it loads, which finds the file unreadable, and then saves, which
    // moves it.
    SavedSettings::SetCurrentLevel(2);
    EXPECT_EQ(data.Read("settings.json.unreadable"), "first");
    EXPECT_EQ(data.Read("settings.json.unreadable.1"), "second");
}

TEST_F(SavedSettingsTest, AFailedWriteKeepsTheOldFile) {
    data.Write("settings.json", R"({"highestLevel": 3})");
    EXPECT_EQ(SavedSettings::Instance().highestLevel, 3);
    // The temporary file cannot be made where a folder of its name stands.
    std::filesystem::create_directory(data.Path("settings.json.tmp"));
    SavedSettings::SetAudioOn(false);
    EXPECT_EQ(CountLogs(LogType::Warning, "cannot write settings file"), 1);
    // The save fails before it reaches the real file, so the old text must still be there
    // unchanged.
    EXPECT_EQ(data.Read("settings.json"), R"({"highestLevel": 3})");
    EXPECT_FALSE(SavedSettings::GetAudioOn()) << "the settings in memory stay as they are";

    // The folder is empty, so remove takes it away and frees the name for the next save.
    std::filesystem::remove(data.Path("settings.json.tmp"));
    SavedSettings::SetHapticsOn(true);
    EXPECT_NE(data.Read("settings.json").find("\"audioOn\": false"), std::string::npos)
        << "the next save writes what the failed one could not";
}

TEST_F(SavedSettingsTest, AFailedSaveTellsThePlayerOnceAndIsReportedUntilASaveSucceeds) {
    // Alerts are static, so those from earlier tests have to go before counting.
    game::ShareStandIn::Clear();
    // Loading writes the defaults while saving still works; the two setters below are then the
    // only saves that fail.
    SavedSettings::Instance();
    std::filesystem::create_directory(data.Path("settings.json.tmp"));
    SavedSettings::SetAudioOn(false);
    SavedSettings::SetHapticsOn(false);
    ASSERT_EQ(game::ShareStandIn::Alerts().size(), 1u) << "told once, not at every save";
    EXPECT_EQ(game::ShareStandIn::Alerts()[0].title, "Progress not saved");
    // The failure text stays available until a save succeeds, and then becomes empty again.
    EXPECT_NE(Application::saveFailure().find("cannot write settings file"), std::string::npos);

    std::filesystem::remove(data.Path("settings.json.tmp"));
    SavedSettings::SetCurrentLevel(3);
    EXPECT_EQ(Application::saveFailure(), "");
    // The haptics switch was changed during the failure and is written now, because a save writes
    // all the settings and not just the one being set.
    EXPECT_NE(data.Read("settings.json").find("\"hapticsOn\": false"), std::string::npos);
}

TEST_F(SavedSettingsTest, AStaleTemporaryFileIsRemovedAtTheStart) {
    data.Write("settings.json", R"({"highestLevel": 6})");
    // Cut off in the middle of a member, and with a higher level than the real file: a 7 below
    // would mean that the leftover had been read.
    data.Write("settings.json.tmp", R"({"highestLevel": 7, "curr)");
    EXPECT_EQ(SavedSettings::GetHighestLevel(), 6);
    EXPECT_FALSE(std::filesystem::exists(data.Path("settings.json.tmp")));
}

TEST_F(SavedSettingsTest, AFileNestedTooDeepIsUnreadableAndMovedAside) {
    // The brackets balance, so the text is well-formed and it is the depth that gets it refused. A
    // reader that calls itself for each level could run out of stack on 100000 of them.
    const std::string deep = "{\"highestLevel\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    data.Write("settings.json", deep);
    EXPECT_EQ(SavedSettings::GetHighestLevel(), 0);
    EXPECT_EQ(CountLogs(LogType::Warning, "nested more than"), 1);
    SavedSettings::SetHapticsOn(false);
    // The whole text is kept, however large it is.
    EXPECT_EQ(data.Read("settings.json.unreadable"), deep);
}

TEST_F(SavedSettingsTest, AWriteInterruptedAfterTheTemporaryFileLeavesTheOldFile) {
    // What a crash between writing the temporary file and renaming it leaves.
    data.Write("settings.json", R"({"highestLevel": 6, "currentLevel": 6})");
    data.Write("settings.json.tmp", R"({"highestLevel": 7, "curr)");
    EXPECT_EQ(SavedSettings::GetHighestLevel(), 6);
    EXPECT_EQ(SavedSettings::GetCurrentLevel(), 6);
    // A leftover temporary file is no fault of the settings, so it is dropped without a warning.
    EXPECT_EQ(CountLogs(LogType::Warning, "settings"), 0);

    SavedSettings::SetCurrentLevel(7);
    EXPECT_FALSE(std::filesystem::exists(data.Path("settings.json.tmp")));
    // Reads the file back from disk, which shows that the save after the interruption was
    // complete.
    World next;
    EXPECT_EQ(SavedSettings::GetCurrentLevel(), 7);
    EXPECT_EQ(SavedSettings::GetHighestLevel(), 6);
}

TEST_F(SavedSettingsTest, TheHighestLevelOnlyRises) {
    // "05-hills" raises 3 to 5 but leaves 7 alone, and "Loading" has no number, so it counts as 0
    // and 2 stays.
    struct Case {
        const char* scene;
        int saved;
        int expected;
    } cases[] = {{"05-hills", 3, 5}, {"05-hills", 7, 7}, {"Loading", 2, 2}, {"12-end", 11, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        World level;
        // The level number comes from the active scene's name, so the scene must be in place
        // before the update.
        level.SetActiveScene(level.CreateScene(c.scene, "", 4));
        std::string written = "{\"highestLevel\": " + std::to_string(c.saved) + "}";
        // Has to be written before the update, which is the first use of the settings in this
        // World and so loads them.
        data.Write("settings.json", written);
        SavedSettings::UpdateHighestLevel();
        EXPECT_EQ(SavedSettings::Instance().highestLevel, c.expected);
        // The text written above has one member on one line, while a save writes all five with
        // line breaks. Any save therefore changes the text, even if the level stays the same.
        EXPECT_EQ(data.Read("settings.json") != written, c.expected != c.saved) << "saved only when raised";
    }
}

// On is 0 and off is -80. The "secondary off" case gives 0 and -80, so each switch must drive its
// own parameter.
TEST_F(SavedSettingsTest, LoadingAppliesBothAudioSwitchesToTheMixer) {
    struct Case {
        const char* name;
        bool audioOn;
        bool secondaryAudioOn;
        float audioVolume;
        float secondaryVolume;
    } cases[] = {
        {"both on", true, true, 0, 0},
        {"both off", false, false, -80, -80},
        {"secondary off", true, false, 0, -80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        data.Write("settings.json", std::string("{\"audioOn\": ") + (c.audioOn ? "true" : "false") +
                                        ", \"secondaryAudioOn\": " + (c.secondaryAudioOn ? "true" : "false") + "}");
        AudioMixer* mixer = Mixer();
        // The settings are not loaded yet, so Init loads them with the mixer at hand and both
        // switches are applied. The next test has the opposite order.
        SavedSettings::Init(mixer);
        EXPECT_EQ(Volume(mixer, "AudioVolume"), c.audioVolume);
        EXPECT_EQ(Volume(mixer, "SecondaryAudioVolume"), c.secondaryVolume);
        EXPECT_EQ(SavedSettings::GetSecondaryAudioOn(), c.secondaryAudioOn);
    }
}

TEST_F(SavedSettingsTest, TheSwitchesReachTheMixerOnlyOnceItIsHandedOver) {
    // This first use loads the settings while there is no mixer, so the change reaches the file
    // and memory only.
    SavedSettings::SetAudioOn(false);
    AudioMixer* mixer = Mixer();
    SavedSettings::Init(mixer);
    EXPECT_EQ(Volume(mixer, "AudioVolume"), -6) << "the settings were loaded before the mixer came";
    EXPECT_FALSE(SavedSettings::GetAudioOn());

    // From here on a setter passes its own value to the mixer. The -6 above shows that Init did
    // not make up for the earlier change.
    SavedSettings::SetSecondaryAudioOn(false);
    EXPECT_EQ(Volume(mixer, "SecondaryAudioVolume"), -80);
    SavedSettings::SetAudioOn(true);
    EXPECT_EQ(Volume(mixer, "AudioVolume"), 0);
    SavedSettings::SetSecondaryAudioOn(true);
    EXPECT_EQ(Volume(mixer, "SecondaryAudioVolume"), 0);

    AudioMixer* other = Mixer();
    SavedSettings::Init(other);
    EXPECT_EQ(SavedSettings::mixer(), other);
    EXPECT_EQ(Volume(other, "AudioVolume"), -6) << "a second Init neither reloads nor re-applies";
    // Only the mixer from the latest Init hears of changes: the new one goes to -80 while the
    // first stays at 0.
    SavedSettings::SetAudioOn(false);
    EXPECT_EQ(Volume(other, "AudioVolume"), -80);
    EXPECT_EQ(Volume(mixer, "AudioVolume"), 0);
}

TEST_F(SavedSettingsTest, AMixerWithoutTheParametersStillStoresTheSwitch) {
    // One group and no exposed parameters, so setting either volume by name finds nothing.
    content.Write("audio/bare.mixer.json", R"({"groups": [{"name": "Master"}]})");
    std::string error;
    SavedSettings::Init(AudioMixer::Load(content.root() / "audio/bare.mixer.json", error));
    EXPECT_EQ(CountLogs(LogType::Warning, "exposes no parameter SecondaryAudioVolume"), 1) << "at load";
    // Separates the warning given at load from the one the setter gives, so each can be counted as
    // exactly 1.
    Debug::ClearLogs();
    SavedSettings::SetSecondaryAudioOn(false);
    EXPECT_FALSE(SavedSettings::GetSecondaryAudioOn());
    EXPECT_EQ(CountLogs(LogType::Warning, "exposes no parameter SecondaryAudioVolume"), 1);
}

TEST_F(SavedSettingsTest, SetInstanceReplacesWithoutSaving) {
    // Creates the file with the defaults, so that there is a text to compare after the
    // replacement.
    SavedSettings::Instance();
    std::string before = data.Read("settings.json");
    SavedSettings::SetInstance({4, 4, false, true, true});
    EXPECT_EQ(SavedSettings::GetHighestLevel(), 4);
    EXPECT_EQ(data.Read("settings.json"), before);
    // ToString gives the members in the file's order but on one line, without the spaces and line
    // breaks of the saved form.
    EXPECT_EQ(
        SavedSettings::Instance().ToString(),
        R"(SavedSettings {"highestLevel":4,"currentLevel":4,"audioOn":false,"secondaryAudioOn":true,"hapticsOn":true})");
}

}  // namespace
