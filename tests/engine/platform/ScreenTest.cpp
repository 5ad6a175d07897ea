/*
 * Checks that screen settings belong to the current world: a new world starts from the defaults,
 * an inner world hides the outer one's settings until it ends, and without a world only the
 * defaults can be read. The other tests cover how a resolution is applied, limited and listed.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/World.h"
#include "engine/platform/Screen.h"

using namespace engine;

namespace {

TEST(Screen, EveryWorldStartsFromTheDefaultScreen) {
    {
        // This world ends with the block and takes its changed settings with it.
        World world;
        Screen::SetResolution(640, 480, true);
        Screen::set_dpi(326);
        Screen::set_orientation(ScreenOrientation::Portrait);
    }
    World world;
    EXPECT_EQ(1024, Screen::width());
    EXPECT_EQ(768, Screen::height());
    EXPECT_FLOAT_EQ(96.0f, Screen::dpi());
    EXPECT_FALSE(Screen::fullScreen());
    EXPECT_EQ(ScreenOrientation::LandscapeLeft, Screen::orientation());
}

TEST(Screen, AWorldMadeInsideAnotherHasAScreenOfItsOwn) {
    World outer;
    Screen::SetResolution(640, 480, true);
    Screen::set_dpi(326);
    {
        World inner;
        EXPECT_EQ((Resolution{1024, 768, 60}), Screen::currentResolution());
        EXPECT_FALSE(Screen::fullScreen());
        EXPECT_FLOAT_EQ(96.0f, Screen::dpi());
        Screen::SetResolution(800, 600, false);
        Screen::set_orientation(ScreenOrientation::Portrait);
    }
    EXPECT_EQ((Resolution{640, 480, 60}), Screen::currentResolution());
    EXPECT_TRUE(Screen::fullScreen());
    EXPECT_FLOAT_EQ(326.0f, Screen::dpi());
    // The inner world set Portrait, so reading the default here shows that nothing leaked
    // outwards.
    EXPECT_EQ(ScreenOrientation::LandscapeLeft, Screen::orientation());
}

TEST(Screen, WithoutAWorldTheDefaultScreenIsReadAndSettingItDoesNothing) {
    // A world left over from another test would accept the settings below, so the test stops if
    // one exists.
    ASSERT_FALSE(World::exists());
    Screen::SetResolution(640, 480, true);
    Screen::set_dpi(326);
    EXPECT_EQ((Resolution{1024, 768, 60}), Screen::currentResolution());
    EXPECT_FALSE(Screen::fullScreen());
    EXPECT_FLOAT_EQ(96.0f, Screen::dpi());
}

TEST(Screen, SetResolutionChangesTheCurrentModeAtOnce) {
    World world;
    Screen::SetResolution(1280, 720, true, 75);
    EXPECT_EQ(1280, Screen::width());
    EXPECT_EQ(720, Screen::height());
    EXPECT_TRUE(Screen::fullScreen());
    EXPECT_EQ((Resolution{1280, 720, 75}), Screen::currentResolution());
    // Zero and negative sizes are both raised to 1.
    Screen::SetResolution(0, -5, false);
    EXPECT_EQ(1, Screen::width()) << "a screen is at least one pixel";
    EXPECT_EQ(1, Screen::height());
}

TEST(Screen, ResolutionsAreSortedAndHoldTheCurrentOne) {
    World world;
    Screen::SetAvailableResolutions({{1920, 1080, 60}, {800, 600, 60}});
    // This mode is not in the available list, so it is added in sorted place, with the default
    // rate of 60.
    Screen::SetResolution(1000, 700, false);
    auto modes = Screen::resolutions();
    EXPECT_EQ((std::vector<Resolution>{{800, 600, 60}, {1000, 700, 60}, {1920, 1080, 60}}), modes);
}

}  // namespace
