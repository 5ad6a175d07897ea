// The build's version text: how the application's version replaces the
// program's major and minor, the date the build numbers stand for, and the
// text the component writes into its UI text.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/world/BuildInfo.h"
#include "support/TestWorld.h"

namespace world_test {
namespace {

using namespace engine;
using game::BuildInfo;

class BuildInfoTest : public testing_support::WorldTest {};

TEST_F(BuildInfoTest, TheApplicationsVersionNamesMajorAndMinorWhereItCan) {
    // Four different numbers, so that a part taken from the wrong place shows in the result.
    const BuildInfo::Numbers program{3, 4, 9857, 17777};
    struct Case {
        const char* app;
        BuildInfo::Numbers want;
    };
    // The app's text can replace the first two numbers; a third part, as in 2.5.7, is ignored. An
    // unreadable minor keeps the program's own, so 1.beta gives 1.4, but an unreadable or negative
    // major keeps both: x.2 gives 3.4, not 3.2.
    const Case cases[] = {
        {"1.10", {1, 10, 9857, 17777}}, {"2.5.7", {2, 5, 9857, 17777}}, {"7", {7, 4, 9857, 17777}},
        {"", {3, 4, 9857, 17777}},      {"x.2", {3, 4, 9857, 17777}},   {"1.beta", {1, 4, 9857, 17777}},
        {"-1.2", {3, 4, 9857, 17777}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.app);
        EXPECT_EQ(BuildInfo::ComposeVersion(program, c.app), c.want);
    }
    EXPECT_EQ(BuildInfo::JoinVersion({1, 10, 9857, 17777}), "1.10.9857.17777");
}

TEST_F(BuildInfoTest, BuildNumbersCountDaysAndTwoSecondStepsFrom2000) {
    EXPECT_EQ(BuildInfo::DateOf({1, 0, 0, 0}), "2000-01-01 00:00");
    // 9857 days after 2000-01-01 is 2026-12-27; 17777 steps is 09:52:34.
    EXPECT_EQ(BuildInfo::DateOf({1, 0, 9857, 17777}), "2026-12-27 09:52");
    // The last two numbers appear as the build date, not as digits.
    EXPECT_EQ(BuildInfo::VersionText({1, 10, 9857, 17777}), "Version 1.10 (built 2026-12-27 09:52)");
}

TEST_F(BuildInfoTest, TheComponentShowsTheVersionTextOfThisBuild) {
    const BuildInfo::Numbers program = BuildInfo::ProgramVersion();
    EXPECT_GT(program[2], 9000) << "compiled after 2024";
    // A day has 86400 seconds, so 43200 steps of two seconds would already be the next day.
    EXPECT_LT(program[3], 43200);
    EXPECT_EQ(BuildInfo::GetPlatformName(), "LinuxPlayer");

    GameObject* go = GameObject::Create("Version");
    // The text is added first, and the frame below gives the component its chance to write into
    // it.
    auto* text = go->AddComponent<Text>();
    go->AddComponent<BuildInfo>();
    Frames(1);
    EXPECT_EQ(text->text, BuildInfo::GetVersionText());
    // Compares the beginning alone, because the date after it changes with the build.
    EXPECT_EQ(text->text.rfind("Version 1.0 (built ", 0), 0u) << text->text;
    EXPECT_EQ(CountLogs(LogType::Log, "version " + BuildInfo::versionString()), 1);
}

}  // namespace
}  // namespace world_test
