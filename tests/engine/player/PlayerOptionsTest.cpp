#include <gtest/gtest.h>

#include "engine/player/PlayerOptions.h"

using engine::PlayerOptions;

namespace {

TEST(PlayerOptions, AcceptsTheDocumentedArguments) {
    PlayerOptions o;
    auto error = PlayerOptions::Parse({"--headless", "--frames", "10", "--fixed-dt", "0.02", "--log-level", "2",
                                       "--seed", "-7"},
                                      o);
    ASSERT_FALSE(error) << *error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 10);
    EXPECT_FLOAT_EQ(*o.FrameStep(), 0.02f);
    EXPECT_EQ(o.logLevel, 2);
    EXPECT_EQ(o.seed, -7);
}

TEST(PlayerOptions, FrameStepDefaults) {
    PlayerOptions headless, windowed;
    headless.headless = true;
    EXPECT_FLOAT_EQ(*headless.FrameStep(), 1.0f / 60.0f);
    EXPECT_FALSE(windowed.FrameStep()) << "a window follows the real clock";
}

TEST(PlayerOptions, RejectsBadArguments) {
    struct Case {
        std::vector<std::string> args;
        const char* expected;
    };
    const Case cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "whole number"},
        {{"--frames", "-1"}, "whole number"},
        {{"--seconds", "nan"}, "number of seconds"},
        {{"--fixed-dt", "0"}, "positive"},
        {{"--fixed-dt", "1e400"}, "positive"},
        {{"--bogus"}, "unknown argument '--bogus'"},
        {{"--frames", "1", "--seconds", "1"}, "cannot be combined"},
    };
    for (const Case& c : cases) {
        PlayerOptions o;
        auto error = PlayerOptions::Parse(c.args, o);
        ASSERT_TRUE(error) << c.args[0];
        EXPECT_NE(error->find(c.expected), std::string::npos) << *error;
    }
}

}  // namespace
