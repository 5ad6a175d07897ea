// A world with a trigger box at the origin and kinematic balls that move in
// and out of it, stepped with the physics step.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/framework/WalkerEvents.h"
#include "support/TestWorld.h"

namespace trigger_test {

using namespace engine;

// Switches its collider off and reports it, as a character does for a leap.
class TriggerLeaper : public MonoBehaviour, public game::ICharacterColliderOff {
    ENGINE_OBJECT(TriggerLeaper, MonoBehaviour)
public:
    Event<> colliderOff;
    Event<>& ColliderOffEvent() override { return colliderOff; }

    void Leap(bool switchCollider = true) {
        if (switchCollider) GetComponent<Collider>()->set_enabled(false);
        colliderOff.Invoke();
    }
};

// Reports reaching the end of its route, as a walker does.
class TriggerArriver : public MonoBehaviour, public game::IWalkerArrival {
    ENGINE_OBJECT(TriggerArriver, MonoBehaviour)
public:
    Event<> reached;
    Event<>& ArrivalEvent() override { return reached; }
};

class TriggerTest : public testing_support::WorldTest {
protected:
    void Steps(int n) { world.Run(n, Time::fixedDeltaTime()); }

    static GameObject* Zone(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        auto* box = go->AddComponent<BoxCollider>();
        box->set_size(Vector3(2, 2, 2));
        box->set_isTrigger(true);
        return go;
    }

    // Outside the zone until moved in.
    static GameObject* Ball(const std::string& name, const std::string& tag = "Untagged") {
        GameObject* go = GameObject::Create(name);
        go->set_tag(tag);
        go->transform()->set_position(Vector3(-10, 0, 0));
        go->AddComponent<SphereCollider>()->set_radius(0.25f);
        auto* body = go->AddComponent<Rigidbody>();
        body->set_isKinematic(true);
        body->set_useGravity(false);
        return go;
    }

    void MoveIn(GameObject* ball) {
        ball->transform()->set_position(Vector3(0, 0, 0));
        Steps(2);
    }
    void MoveOut(GameObject* ball) {
        ball->transform()->set_position(Vector3(-10, 0, 0));
        Steps(2);
    }
};

}  // namespace trigger_test
