/*
 * Checks how command-line arguments become a PlayerOptions. Each test hands an argument list to
 * Parse, which fills the options object passed in and returns an error text, or nothing when the
 * list is accepted. That is why success is asserted with ASSERT_FALSE and the message printed on
 * failure.
 */
#include <gtest/gtest.h>

#include "engine/player/PlayerOptions.h"

using engine::PlayerOptions;

namespace {

TEST(PlayerOptions, AcceptsTheDocumentedArguments) {
    PlayerOptions o;
    auto error = PlayerOptions::Parse(
        {"--headless", "--frames", "10", "--fixed-dt", "0.02", "--log-level", "2", "--seed", "-7"}, o);
    ASSERT_FALSE(error) << *error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 10);
    // FrameStep returns an optional, so it is dereferenced here; with --fixed-dt given, it holds
    // that step.
    EXPECT_FLOAT_EQ(*o.FrameStep(), 0.02f);
    EXPECT_EQ(o.logLevel, 2);
    EXPECT_EQ(o.seed, -7);
}

TEST(PlayerOptions, AcceptsTheScreenAndInputArguments) {
    PlayerOptions o;
    auto error = PlayerOptions::Parse({"--input", "tap.input.json", "--resolution", "640x960", "--dpi", "326"}, o);
    ASSERT_FALSE(error) << *error;
    EXPECT_EQ(o.input, "tap.input.json");
    ASSERT_TRUE(o.resolution);
    EXPECT_EQ(o.resolution->width, 640);
    EXPECT_EQ(o.resolution->height, 960);
    EXPECT_EQ(o.dpi, 326.0f);
}

TEST(PlayerOptions, AcceptsAScreenshotFile) {
    PlayerOptions o;
    auto error = PlayerOptions::Parse({"--headless", "--screenshot", "out/last.png"}, o);
    ASSERT_FALSE(error) << *error;
    EXPECT_EQ(o.screenshot, "out/last.png");
}

// Without --fixed-dt, only a headless run gets a step, 1/60 s; a windowed one gets an empty
// optional.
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
    // Neighbouring cases separate the checks. 1e400 is beyond a double and fails as not positive,
    // while 1e30 is finite and fails the range. 2147483647 still fits a 32-bit int and hits the
    // 16384 limit, while 99999999999 does not fit and is reported as a malformed size.
    const Case cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "whole number"},
        {{"--frames", "-1"}, "whole number"},
        {{"--seconds", "nan"}, "number of seconds"},
        {{"--fixed-dt", "0"}, "positive"},
        {{"--fixed-dt", "1e400"}, "positive"},
        {{"--fixed-dt", "1e30"}, "from 0.0001 to 1"},
        {{"--fixed-dt", "1e-30"}, "from 0.0001 to 1"},
        {{"--fixed-dt", "1.5"}, "from 0.0001 to 1"},
        {{"--resolution", "2147483647x2147483647"}, "each at most 16384"},
        {{"--resolution", "100000x100000"}, "each at most 16384"},
        {{"--resolution", "1024x99999999999"}, "WIDTHxHEIGHT"},
        {{"--bogus"}, "unknown argument '--bogus'"},
        {{"--audio-out", "x.wav"}, "needs --headless"},
        {{"--headless", "--audio-out"}, "--audio-out needs a value"},
        {{"--frames", "1", "--seconds", "1"}, "cannot be combined"},
        {{"--input"}, "--input needs a value"},
        {{"--resolution", "1024"}, "WIDTHxHEIGHT"},
        {{"--resolution", "1024x"}, "WIDTHxHEIGHT"},
        {{"--resolution", "0x768"}, "WIDTHxHEIGHT"},
        {{"--resolution", "1024x768x2"}, "WIDTHxHEIGHT"},
        {{"--dpi", "-3"}, "positive number of pixels per inch"},
        {{"--dpi", "inf"}, "positive number of pixels per inch"},
        {{"--screenshot"}, "--screenshot needs a value"},
    };
    for (const Case& c : cases) {
        PlayerOptions o;
        auto error = PlayerOptions::Parse(c.args, o);
        ASSERT_TRUE(error) << c.args[0];
        // Matching a fragment leaves the rest of the message free to change.
        EXPECT_NE(error->find(c.expected), std::string::npos) << *error;
    }
}

}  // namespace
