// The game's state belongs to the world that made it: a world made inside
// another (as tests make them) or after another starts with none of it, and
// gives none of its own back.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "game/app/HapticFeedback.h"
#include "game/app/NativeShare.h"
#include "game/app/SavedSettings.h"
#include "game/app/native/HapticStandIn.h"
#include "game/app/native/NativeOverlay.h"
#include "game/app/native/NativePlugins.h"
#include "game/app/native/ShareStandIn.h"
#include "game/framework/GameController.h"
#include "game/framework/RegisteredBehaviour.h"
#include "game/framework/Singleton.h"
#include "game/framework/debug/DebugLogger.h"
#include "game/tween/TweenManager.h"
#include "game/tween/TweenSettings.h"
#include "support/TempDataFolder.h"

using namespace engine;

namespace {

// Defined here so that the singleton row depends on the Singleton template alone and not on what a
// particular game class adds to it.
class WorldStateSingleton : public game::Singleton<WorldStateSingleton> {
    ENGINE_OBJECT(WorldStateSingleton, game::Singleton<WorldStateSingleton>)
};

class WorldStateMember : public game::RegisteredBehaviour<WorldStateMember> {
    ENGINE_OBJECT(WorldStateMember, game::RegisteredBehaviour<WorldStateMember>)
};

// Both types register with an empty body, as they have no fields of their own.
ENGINE_REGISTER(WorldStateSingleton) {}
ENGINE_REGISTER(WorldStateMember) {}

// One piece of state: how a world changes it, and whether the current world
// sees it changed.
struct Case {
    // A row works only if changed is false in a fresh world and true after change. Both functions
    // act on whichever world is current when they are called, so neither may keep anything between
    // calls.
    const char* name;
    std::function<void()> change;
    std::function<bool()> changed;
};

// Every test below runs the whole table, so a new piece of per-world state needs only one more
// row. The functions capture nothing and can be run again in a second world.
const Case kCases[] = {
    {"a singleton's instance", [] { GameObject::Create("Singleton")->AddComponent<WorldStateSingleton>(); },
     [] { return WorldStateSingleton::Instance() != nullptr; }},
    {"a family's live list", [] { GameObject::Create("Member")->AddComponent<WorldStateMember>(); },
     [] { return !WorldStateMember::GetInstances().empty(); }},
    {"the level scene flag", [] { game::GameController::set_SceneActive(true); },
     [] { return game::GameController::SceneActive(); }},
    {"the haptic manager", [] { GameObject::Create("Haptics")->AddComponent<game::HapticFeedback>(); },
     [] { return game::HapticFeedback::Existing() != nullptr; }},
    {"the haptic device's records", [] { HapticNativeCreate(0); },
     [] { return !game::HapticStandIn::Calls().empty(); }},
    {"the share plug-in's records", [] { game::NativeShare::ShowAlert("Title", "Message"); },
     [] { return !game::ShareStandIn::Alerts().empty(); }},
    {"the overlay's open requests",
     [] {
         game::NativeOverlay::Show({game::OverlayKind::Alert, "Title", {}, "OK"});
     },
     [] { return !game::NativeOverlay::Open().empty(); }},
    {"the loaded settings",
     [] {
         // The 7 is the mark that the check below looks for, so it has to differ from the level a
         // world starts with.
         game::SavedSettings settings;
         settings.highestLevel = 7;
         game::SavedSettings::SetInstance(settings);
     },
     [] { return game::SavedSettings::Instance().highestLevel == 7; }},
    {"the game log's level", [] { game::DebugLogger::set_Level(game::DebugLogger::kErrorLevel); },
     [] { return game::DebugLogger::Level() == game::DebugLogger::kErrorLevel; }},
    {"the tween defaults", [] { game::TweenManager::set_defaultEaseKind(game::EaseKind::SineOut); },
     [] { return game::TweenSettings().easeKind == game::EaseKind::SineOut; }},
    {"the running tweens",
     [] {
         // A tween needs a live target and some duration. No frame runs between the change and the
         // check, so the one-second tween is still listed when it is looked for.
         game::TweenSettings settings;
         settings.AddPosition(false, Vector3(1, 0, 0));
         game::TweenManager::To(GameObject::Create("Target")->transform(), 1.0f, settings);
     },
     [] { return !game::TweenManager::tweens().empty(); }},
};

// The folder belongs to the fixture while the worlds are locals of the test bodies, so it outlasts
// every world made in them.
class WorldStateTest : public ::testing::Test {
protected:
    // Worlds that read the saved settings read an empty folder of their own.
    testing_support::TempDataFolder data;
};

TEST_F(WorldStateTest, AWorldMadeInsideAnotherStartsWithoutTheOuterOnesState) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new outer world for each row keeps one row's change from showing up in the next.
        World outer;
        c.change();
        // Proves that the change is visible at all; without this the check in the inner world
        // could pass for a row that does nothing.
        ASSERT_TRUE(c.changed());
        {
            World inner;
            EXPECT_FALSE(c.changed());
            // Changing the inner world as well gives both worlds state at once, so the last check
            // also covers the inner world's end clearing or replacing what the outer one holds.
            c.change();
            EXPECT_TRUE(c.changed());
        }
        EXPECT_TRUE(c.changed()) << "the outer world keeps its own when the inner one goes";
    }
}

// The reverse of the test above: the outer world is never changed, so any change seen at the end
// was written through to it or left behind by the inner one.
TEST_F(WorldStateTest, WhatAnInnerWorldChangesGoesWithIt) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        World outer;
        {
            World inner;
            c.change();
        }
        EXPECT_FALSE(c.changed());
    }
}

// Here no world is alive between the two, so state kept for the whole process rather than in a
// world would show up in the second.
TEST_F(WorldStateTest, AWorldMadeAfterAnotherStartsFresh) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        {
            World first;
            c.change();
        }
        World second;
        EXPECT_FALSE(c.changed());
    }
}

}  // namespace
