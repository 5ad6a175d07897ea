/*
 * Checks the static DebugLogger against the logs the test world captures: which messages the
 * switch and the level let through, how a context object shows up in the text, and when the two
 * asserts throw or write an error. The switch and the level are static state that outlives a test,
 * so the fixture puts both back after each one. A test sets them where needed, calls the logger
 * and then counts the matching log entries.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/framework/debug/DebugLogger.h"
#include "support/TestWorld.h"

using namespace engine;
using game::DebugAssertException;
using game::DebugLogger;

namespace {

class DebugLoggerTest : public testing_support::WorldTest {
protected:
    ~DebugLoggerTest() override {
        DebugLogger::set_Enabled(true);
        DebugLogger::set_Level(4);
    }
};

TEST_F(DebugLoggerTest, FollowsTheDevelopmentBuildFlagAtFirst) {
    EXPECT_TRUE(Debug::isDebugBuild());
    EXPECT_TRUE(DebugLogger::Enabled());
    EXPECT_EQ(DebugLogger::Level(), 4);
}

TEST_F(DebugLoggerTest, LevelAndSwitchDecideWhatIsWritten) {
    struct Case {
        const char* name;
        bool enabled;
        int level;
        bool log, warning, error;
    } cases[] = {
        {"default level", true, 4, true, true, true},    {"warnings and errors", true, 3, false, true, true},
        {"errors only", true, 2, false, false, true},    {"nothing at level 1", true, 1, false, false, false},
        {"switched off", false, 4, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same three texts are used in each case, so without clearing, the error count in the
        // second row would be 2 instead of 1.
        Debug::ClearLogs();
        DebugLogger::set_Enabled(c.enabled);
        DebugLogger::set_Level(c.level);
        DebugLogger::Log("plain message");
        DebugLogger::LogWarning("warning message");
        DebugLogger::LogError("error message");
        EXPECT_EQ(CountLogs(LogType::Log, "plain message"), c.log ? 1 : 0);
        EXPECT_EQ(CountLogs(LogType::Warning, "warning message"), c.warning ? 1 : 0);
        EXPECT_EQ(CountLogs(LogType::Error, "error message"), c.error ? 1 : 0);
    }
}

TEST_F(DebugLoggerTest, MessagesCarryTheirContextObject) {
    GameObject* go = GameObject::Create("Context Object");
    DebugLogger::LogWarning("look here", go);
    // The searched text stops before the bracket closes, which leaves open what follows the name.
    EXPECT_EQ(CountLogs(LogType::Warning, "look here (at Context Object"), 1);
}

TEST_F(DebugLoggerTest, AssertThrowsOnlyWhenEnabled) {
    EXPECT_NO_THROW(DebugLogger::Assert(true, "holds"));
    EXPECT_THROW(DebugLogger::Assert(false, "broken"), DebugAssertException);
    DebugLogger::set_Enabled(false);
    EXPECT_NO_THROW(DebugLogger::Assert(false, "broken"));
}

TEST_F(DebugLoggerTest, AssertNotNullWritesAnErrorForMissingAndDestroyedObjects) {
    GameObject* context = GameObject::Create("Checker");
    Ref<GameObject> target(GameObject::Create("Target"));
    DebugLogger::AssertNotNull(target, "the target", context);
    EXPECT_EQ(CountLogs(LogType::Error, "the target"), 0);

    // The Ref still points at the target after this, and the logger has to treat a destroyed
    // object like a missing one.
    Object::DestroyImmediate(target.get());
    DebugLogger::AssertNotNull(target, "the target", context);
    EXPECT_EQ(CountLogs(LogType::Error, "the target is missing on 'Checker' (GameObject)"), 1);

    // The casts pick the overload: plain pointers here, engine objects below.
    DebugLogger::AssertNotNull(static_cast<const void*>(nullptr), "a pointer", context);
    EXPECT_EQ(CountLogs(LogType::Error, "a pointer is missing"), 1);

    // A null context throws while the logger is enabled, instead of producing an error entry.
    EXPECT_THROW(DebugLogger::AssertNotNull(static_cast<const Object*>(nullptr), "x", nullptr), std::invalid_argument);

    DebugLogger::set_Enabled(false);
    DebugLogger::AssertNotNull(static_cast<const Object*>(nullptr), "silenced", context);
    EXPECT_EQ(CountLogs(LogType::Error, "silenced"), 0);
}

}  // namespace
