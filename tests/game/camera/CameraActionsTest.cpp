// The one-method actions scene events call.
#include <gtest/gtest.h>

#include "game/camera/CameraActions.h"
#include "tests/game/camera/CameraFixture.h"

namespace camera_test {
namespace {

class CameraActionsTest : public CameraTest {};

TEST_F(CameraActionsTest, RestoringRaisesTheEventBeforeTheFlagsComeBack) {
    auto* action = GameObject::Create("Action")->AddComponent<game::GameControllerAction>();
    controller->DisableControls();
    // Starts as true, so the test fails both when the listener is not called and when it finds the
    // controls already back.
    bool allowedWhenRaised = true;
    controller->onControlsRestored.AddListener(
        Action<>([&] { allowedWhenRaised = game::GameController::Instance()->IsControlAllowed(); }));
    action->RestoreControls();
    EXPECT_FALSE(allowedWhenRaised) << "the listeners hear it with the controls still off";
    EXPECT_TRUE(controller->IsControlAllowed());
}

// One component is opened twice. With its url not yet set it must log nothing; with an address it
// must log exactly one line that carries it.
TEST_F(CameraActionsTest, AnAddressIsOpenedOnlyWhenThereIsOne) {
    auto* open = GameObject::Create("Link")->AddComponent<game::OpenUrlAction>();
    open->Open();
    EXPECT_EQ(CountLogs(LogType::Log, "open url"), 0);
    open->url = "https://example.org/ridgeway";
    open->Open();
    EXPECT_EQ(CountLogs(LogType::Log, "open url: https://example.org/ridgeway"), 1);
}

}  // namespace
}  // namespace camera_test
