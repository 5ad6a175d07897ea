/*
 * Checks how a level number is read from a scene name, on bare names and through the active scene.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "game/app/LoadingScreen.h"
#include "support/TestWorld.h"

using namespace engine;
using game::LoadingScreen;

namespace {

TEST(LoadingScreenTest, LevelNumbersComeFromTheFirstTwoCharacters) {
    // A sign or leading space uses up one of the two characters: "+4x" gives 4, while "1a-rope"
    // gives 0, not 1.
    struct Case {
        const char* name;
        int number;
    } cases[] = {
        {"05-hills", 5}, {"12", 12}, {"1a-rope", 0}, {"ab", 0},  {" 3-lake", 3},
        {"7", 7},        {"", 0},    {"+4x", 4},     {"-2", -2}, {"Loading", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(LoadingScreen::LevelNumberOf(c.name), c.number) << "'" << c.name << "'";
}

class LoadingScreenWorldTest : public testing_support::WorldTest {};

TEST_F(LoadingScreenWorldTest, TheActiveLevelIsTheActiveScenes) {
    world.SetActiveScene(world.CreateScene("08-storm", "", 9));
    EXPECT_EQ(LoadingScreen::ActiveSceneName(), "08-storm");
    EXPECT_EQ(LoadingScreen::ActiveLevelNumber(), 8);
}

}  // namespace
