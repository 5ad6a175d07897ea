// A fresh world per test, stepped with a fixed frame time, and a journal that
// test behaviours write their messages to.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace testing_support {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

inline void Note(std::string entry) { Journal().push_back(std::move(entry)); }

class WorldTest : public ::testing::Test {
protected:
    WorldTest() {
        Journal().clear();
        engine::Debug::ClearLogs();
    }

    void Frames(int n, float dt = 1.0f / 60.0f) { world.Run(n, dt); }

    // Log entries of the given type that contain `text`.
    static int CountLogs(engine::LogType type, const std::string& text) {
        int n = 0;
        for (const auto& e : engine::Debug::RecentLogs())
            if (e.type == type && e.message.find(text) != std::string::npos) ++n;
        return n;
    }

    engine::World world;
};

}  // namespace testing_support
