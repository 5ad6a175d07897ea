// Guarded calls as the shipped device build compiles them: this program's
// files see TOUCH and no other build symbol, whatever the tree defines. The
// marked methods still exist; only the guarded calls and their arguments
// vanish.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "game/animation/AnimatorParameter.h"
#include "game/framework/ArgumentCheck.h"
#include "game/framework/BuildSymbols.h"
#include "game/framework/GameUtil.h"
#include "game/framework/RegisteredBehaviour.h"
#include "game/tween/TweenManager.h"

namespace device_test {

using namespace engine;

// An empty behaviour that exists to give LogInstances a type with a live instance.
class Counted : public game::RegisteredBehaviour<Counted> {
    ENGINE_OBJECT(Counted, game::RegisteredBehaviour<Counted>)
};

ENGINE_REGISTER(Counted) {}

namespace {

int LogCount() { return int(Debug::RecentLogs().size()); }

// Each test starts with an empty log and a zero counter, so a count of 0 at its end shows that
// nothing ran in between.
class DeviceBuildTest : public ::testing::Test {
protected:
    DeviceBuildTest() { Debug::ClearLogs(); }

    // Counts its evaluations; a guarded call's arguments must not reach it.
    template <class T>
    T Evaluated(T value) {
        // Counting here exposes a macro that drops the call but still evaluates its arguments.
        ++evaluated;
        return value;
    }

    World world;
    int evaluated = 0;
};

TEST_F(DeviceBuildTest, OnlyTheTouchSymbolIsDefined) {
    EXPECT_TRUE(game::build::kTouch);
    EXPECT_FALSE(game::build::kStandalone);
    EXPECT_FALSE(game::build::kEditor);
    EXPECT_FALSE(game::build::kDevelopmentBuild);
    EXPECT_FALSE(game::build::kDebug);
    bool touchCall = false;
    // The positive case: it shows that the macro lets a call through when its symbol is set, so
    // the zero counts in the other tests are not due to a macro that drops everything.
    GAME_IF_BUILD(kTouch, touchCall = Evaluated(true));
    EXPECT_TRUE(touchCall) << "a call guarded by TOUCH runs";
}

TEST_F(DeviceBuildTest, EditorHelpersAreNeverCalled) {
    GameObject* edited = GameObject::Create("Edited");
    GAME_IF_BUILD(kEditor, game::GameUtil::MarkChangedInEditor(Evaluated(edited)));
    EXPECT_FALSE(game::GameUtil::IsMarkedChangedInEditor(edited));
    EXPECT_EQ(evaluated, 0);
    // The direct call proves that the check above could have failed: the same method on the same
    // object does leave a mark.
    game::GameUtil::MarkChangedInEditor(edited);
    EXPECT_TRUE(game::GameUtil::IsMarkedChangedInEditor(edited)) << "the method itself exists and works";
}

TEST_F(DeviceBuildTest, TweenLogsAreSilentWhateverTheLogLevel) {
    using game::TweenLogLevel;
    for (TweenLogLevel level :
         {TweenLogLevel::None, TweenLogLevel::Info, TweenLogLevel::Warning, TweenLogLevel::Error}) {
        // Each level is tried so that the silence can only come from the build guard, not from a
        // level that filters the message.
        game::TweenManager::set_logLevel(level);
        GAME_IF_BUILD(kEditor, game::TweenManager::Log("info {0}", Evaluated(1)));
        GAME_IF_BUILD(kEditor, game::TweenManager::LogWarning("warning {0}", Evaluated(2)));
        GAME_IF_BUILD(kEditor, game::TweenManager::LogError("error {0}", Evaluated(3)));
    }
    EXPECT_EQ(LogCount(), 0);
    EXPECT_EQ(evaluated, 0);
}

TEST_F(DeviceBuildTest, ArgumentChecksAreNotEvaluated) {
    bool predicateRan = false;
    // Fails when run and records that it ran, so a check that was compiled in would show up both
    // as an exception and in predicateRan.
    auto failing = [&predicateRan] {
        predicateRan = true;
        return false;
    };
    EXPECT_NO_THROW(GAME_IF_BUILD(kDebug, game::ArgumentCheck::Require(failing, Evaluated(std::string("broken")))));
    // Evaluated(false) plays the missing value: the check would have a reason to throw if it were
    // reached.
    EXPECT_NO_THROW(GAME_IF_BUILD(kDebug, game::ArgumentCheck::RequireNotNull(Evaluated(false), "spline")));
    EXPECT_FALSE(predicateRan);
    EXPECT_EQ(evaluated, 0);
    EXPECT_THROW(game::ArgumentCheck::Require(failing, "broken"), std::invalid_argument)
        << "called directly, the check still checks";
}

TEST_F(DeviceBuildTest, DebugAndDevelopmentDiagnosticsAreNeverCalled) {
    // One registered instance gives LogInstances something to report, which the direct call below
    // confirms with one log entry.
    GameObject::Create("Counted")->AddComponent<Counted>();
    // The guard takes an expression of several symbols; both are false here, so the call vanishes.
    GAME_IF_BUILD(kDevelopmentBuild || kEditor, Counted::LogInstances());
    game::AnimatorParameter parameter;
    parameter.parameterName = "Missing";
    GAME_IF_BUILD(kDebug, parameter.AssertType(Evaluated(AnimatorControllerParameterType::Bool)));
    EXPECT_EQ(LogCount(), 0);
    EXPECT_EQ(evaluated, 0);
    Counted::LogInstances();
    EXPECT_EQ(LogCount(), 1) << "called directly, the diagnostic logs";
}

}  // namespace
}  // namespace device_test
