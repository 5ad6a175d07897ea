// World objects under the real engine loop: an orthographic camera at
// z = -10 seeing 10 units of height on the 1024x768 screen (76.8 pixels a
// unit, the origin at the centre), the event system with a physics ray
// caster, the pointer input manager, the game controller and the haptic
// manager, and scripted touches through the input driver.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputDriver.h"
#include "engine/input/PhysicsRaycaster.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/app/HapticFeedback.h"
#include "game/app/native/HapticStandIn.h"
#include "game/framework/GameController.h"
#include "game/framework/PointerInputManager.h"
#include "support/TempDataFolder.h"
#include "support/TestWorld.h"

namespace world_test {

using namespace engine;

inline constexpr float kDt = 1.0f / 60.0f;
inline constexpr float kPixelsPerUnit = 76.8f;
inline constexpr int kDragThreshold = 10;

class WorldObjectsTest : public testing_support::WorldTest {
protected:
    WorldObjectsTest() {
        Input::set_touchBuild(true);
        game::HapticStandIn::Clear();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->set_tag("MainCamera");
        cam->transform()->set_position({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5;
        cam->AddComponent<PhysicsRaycaster>();
        GameObject* es = GameObject::Create("Event System");
        events = es->AddComponent<EventSystem>();
        EventSystem::set_current(events);
        es->AddComponent<game::PointerInputManager>();
        GameObject* gc = GameObject::Create("Game Controller");
        controller = gc->AddComponent<game::GameController>();
        gc->AddComponent<game::HapticFeedback>();
        events->pixelDragThreshold = kDragThreshold;
    }
    ~WorldObjectsTest() override { game::HapticStandIn::Clear(); }

    static Vector2 Screen(Vector2 world) { return Vector2(512, 384) + world * kPixelsPerUnit; }
    static Vector2 Screen(Vector3 world) { return Screen(Vector2(world.x, world.y)); }

    // A unit box at `at` with a body that gravity does not pull, held to the
    // screen's plane.
    GameObject* Crate(Vector3 at, bool gravity = false) {
        GameObject* go = GameObject::Create("Crate");
        go->transform()->set_position(at);
        go->AddComponent<BoxCollider>();
        auto* body = go->AddComponent<Rigidbody>();
        body->set_useGravity(gravity);
        body->set_constraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation);
        Physics::SyncTransforms();
        return go;
    }

    static std::vector<int> PulseTypes() {
        std::vector<int> out;
        for (const auto& p : game::HapticStandIn::Pulses()) out.push_back(p.type);
        return out;
    }

    Camera* camera;
    EventSystem* events;
    game::GameController* controller;
    // Level start reads the saved haptics switch.
    testing_support::TempDataFolder data;
    InputDriver input{world, kDt};
};

}  // namespace world_test
