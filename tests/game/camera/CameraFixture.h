// A level for camera tests: the path network level (controller, game camera
// at (0, 0, -10), 1024x768) with a camera controller on the game camera, a
// level analytics that holds the current shot, and shots placed in front of
// the paths. The controller, the shots and the walkers write their events to
// the journal: "taken", "restored", "started", "arrived".
#pragma once

#include <string>

#include "engine/core/Time.h"
#include "game/app/LevelAnalytics.h"
#include "game/app/analytics/AnalyticsService.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraSetting.h"
#include "game/tween/TweenManager.h"
#include "support/TempDataFolder.h"
#include "tests/game/walkers/WalkerNetFixture.h"

namespace camera_test {

using namespace engine;
using game::CameraController;
using game::CameraSetting;
using game::LevelAnalytics;
using testing_support::Journal;
using testing_support::Note;

// Long frames for timing traces (the engine clamps a frame to a third of a
// second by default).
inline constexpr float kStep = 0.25f;

// Public, so that the lambdas of case tables reach the level.
class CameraTest : public walkers_test::WalkerNetTest {
public:
    using WalkerNetTest::controller;
    using WalkerNetTest::Frames;

    CameraTest() {
        game::TweenManager::Reset();
        Time::set_maximumDeltaTime(1.0f);
        GameObject* reports = GameObject::Create("Level Analytics");
        reports->AddComponent<game::LoggingAnalyticsService>();
        analytics = reports->AddComponent<LevelAnalytics>();
        cameraController = camera->gameObject()->AddComponent<CameraController>();
    }
    ~CameraTest() override { game::TweenManager::Reset(); }

    template <class S = CameraSetting>
    S* Shot(const std::string& name, Vector3 position, float turn = 0.0f) {
        GameObject* go = GameObject::Create(name);
        go->transform()->set_position(position);
        go->transform()->set_rotation(Quaternion::Euler(0.0f, 0.0f, turn));
        return go->AddComponent<S>();
    }

    // The controller's and the game controller's events go to the journal.
    void RecordCamera() {
        controller->onControlsTaken.AddListener(Action<>([] { Note("taken"); }));
        controller->onControlsRestored.AddListener(Action<>([] { Note("restored"); }));
        cameraController->started.AddListener(Action<>([] { Note("started"); }));
        cameraController->arrived.AddListener(Action<>([] { Note("arrived"); }));
    }

    // Frames of kStep until the camera arrives (at most `limit`); the seconds
    // that took, or -1.
    float SecondsToArrival(int limit = 40) {
        bool arrived = false;
        const Action<> mark([&arrived] { arrived = true; });
        cameraController->arrived.AddListener(mark);
        float seconds = -1.0f;
        for (int i = 1; i <= limit && !arrived; ++i) {
            Frames(1, kStep);
            if (arrived) seconds = float(i) * kStep;
        }
        cameraController->arrived.RemoveListener(mark);
        return seconds;
    }

    Vector3 CameraPosition() const { return camera->transform()->position(); }
    Quaternion CameraRotation() const { return camera->transform()->rotation(); }
    static CameraSetting* Current() { return CameraController::GetCurrentSetting(); }

    testing_support::TempDataFolder data;
    LevelAnalytics* analytics = nullptr;
    CameraController* cameraController = nullptr;
};

}  // namespace camera_test
