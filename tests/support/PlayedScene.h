// A scene played through the real player, headless and without drawing, with
// an input script for a time, and the scene as the player dumped it at exit:
// what the end-to-end tests of the sample scenes read their outcome from.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/player/Player.h"
#include "engine/player/PlayerOptions.h"
#include "engine/scene/Json.h"
#include "support/TempDataFolder.h"

namespace testing_support {

// None, with a test failure, when the run or its dump fails.
inline std::optional<engine::Value> PlayAndDump(const std::string& scene, const std::string& input,
                                                const std::string& seconds, const TempDataFolder& data) {
    const std::string dumpFile = data.Path("dump.json").string();
    engine::PlayerOptions options;
    const auto error =
        engine::PlayerOptions::Parse({"--headless", "--no-render", "--scene", scene, "--input", input, "--seconds",
                                      seconds, "--data-dir", data.Path("").string(), "--dump-scene", dumpFile},
                                     options);
    EXPECT_FALSE(error) << *error;
    if (error) return std::nullopt;
    const int status = engine::Player(options).Run();
    EXPECT_EQ(status, 0);
    auto text = engine::ReadTextFile(dumpFile);
    EXPECT_TRUE(text) << dumpFile;
    if (!text) return std::nullopt;
    auto dump = engine::ParseJson(*text);
    EXPECT_TRUE(dump) << dumpFile;
    return dump;
}

}  // namespace testing_support
