#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Scene.h"
#include "game/app/SavedSettings.h"
#include "game/app/TempDataFolder.h"
#include "support/TestWorld.h"

using namespace engine;
using game::SavedSettings;

namespace {

class SavedSettingsTest : public testing_support::WorldTest {
protected:
    testing_support::TempDataFolder data;
};

TEST_F(SavedSettingsTest, LoadsDefaultsWithoutAFile) {
    EXPECT_EQ(SavedSettings::Instance().highestLevel, 0);
    EXPECT_TRUE(SavedSettings::GetAudioOn());
    EXPECT_TRUE(SavedSettings::GetHapticsOn());
    EXPECT_EQ(SavedSettings::FilePath(), data.Path("settings.json").string());
}

TEST_F(SavedSettingsTest, RoundTripsThroughTheFile) {
    SavedSettings::SetHapticsOn(false);
    SavedSettings::SetAudioOn(false);
    EXPECT_EQ(data.Read("settings.json"),
              "{\n  \"highestLevel\": 0,\n  \"audioOn\": false,\n  \"hapticsOn\": false\n}");
    World next;
    EXPECT_FALSE(SavedSettings::GetHapticsOn());
    EXPECT_FALSE(SavedSettings::GetAudioOn());
}

TEST_F(SavedSettingsTest, MissingMembersKeepTheirDefaultsAndUnknownOnesAreIgnored) {
    data.Write("settings.json", "\xEF\xBB\xBF{\"highestLevel\": 4, \"unknown\": [1, 2]}");
    EXPECT_EQ(SavedSettings::Instance().highestLevel, 4);
    EXPECT_TRUE(SavedSettings::GetHapticsOn());
    EXPECT_EQ(CountLogs(LogType::Warning, "settings"), 0);
}

TEST_F(SavedSettingsTest, AnUnreadableFileIsMovedAsideBeforeTheFirstSave) {
    data.Write("settings.json", R"({"highestLevel": 9, "hapticsOn": "yes"})");
    EXPECT_EQ(SavedSettings::Instance().highestLevel, 0) << "a file that fails half way leaves the defaults";
    EXPECT_EQ(CountLogs(LogType::Warning, "cannot read settings file"), 1);
    EXPECT_EQ(data.Read("settings.json"), R"({"highestLevel": 9, "hapticsOn": "yes"})");

    SavedSettings::SetHapticsOn(false);
    EXPECT_EQ(data.Read("settings.json.unreadable"), R"({"highestLevel": 9, "hapticsOn": "yes"})");
    EXPECT_EQ(CountLogs(LogType::Warning, "moved the unreadable settings file"), 1);
    EXPECT_NE(data.Read("settings.json").find("\"hapticsOn\": false"), std::string::npos);

    SavedSettings::SetHapticsOn(true);
    EXPECT_EQ(CountLogs(LogType::Warning, "moved the unreadable settings file"), 1);
    EXPECT_FALSE(std::filesystem::exists(data.Path("settings.json.unreadable.1")));
}

TEST_F(SavedSettingsTest, AFailedWriteKeepsTheOldFile) {
    data.Write("settings.json", R"({"highestLevel": 3})");
    EXPECT_EQ(SavedSettings::Instance().highestLevel, 3);
    // The temporary file cannot be made where a folder of its name stands.
    std::filesystem::create_directory(data.Path("settings.json.tmp"));
    SavedSettings::SetAudioOn(false);
    EXPECT_EQ(CountLogs(LogType::Warning, "cannot write settings file"), 1);
    EXPECT_EQ(data.Read("settings.json"), R"({"highestLevel": 3})");
    EXPECT_FALSE(SavedSettings::GetAudioOn()) << "the settings in memory stay as they are";
}

TEST_F(SavedSettingsTest, TheHighestLevelOnlyRises) {
    struct Case {
        const char* scene;
        int saved;
        int expected;
    } cases[] = {{"05-hills", 3, 5}, {"05-hills", 7, 7}, {"Loading", 2, 2}, {"12-end", 11, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        World level;
        level.SetActiveScene(level.CreateScene(c.scene, "", 4));
        data.Write("settings.json", "{\"highestLevel\": " + std::to_string(c.saved) + "}");
        SavedSettings::UpdateHighestLevel();
        EXPECT_EQ(SavedSettings::Instance().highestLevel, c.expected);
    }
}

}  // namespace
