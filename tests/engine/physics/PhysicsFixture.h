// A world with builders for the bodies and colliders physics tests use, and
// a journal behaviour that writes contact and trigger messages down.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestWorld.h"

namespace physics_test {

using namespace engine;

// Frames of one fixed step each, of the current world (a test may make its own).
inline void Steps(int n) { World::current().Run(n, Time::fixedDeltaTime()); }

inline GameObject* StaticBox(const std::string& name, const Vector3& position, const Vector3& size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->set_position(position);
    go->AddComponent<BoxCollider>()->set_size(size);
    return go;
}

// A floor whose top is at y = 0.
inline GameObject* Floor() { return StaticBox("Floor", {0, -0.5f, 0}, {40, 1, 40}); }

inline Rigidbody* DynamicBox(const std::string& name, const Vector3& position, const Vector3& size = Vector3::one()) {
    return StaticBox(name, position, size)->AddComponent<Rigidbody>();
}

inline Rigidbody* Ball(const std::string& name, const Vector3& position, float radius = 0.5f) {
    GameObject* go = GameObject::Create(name);
    go->transform()->set_position(position);
    go->AddComponent<SphereCollider>()->set_radius(radius);
    return go->AddComponent<Rigidbody>();
}

using PhysicsTest = testing_support::WorldTest;

// Writes "<object>: <message> <other object>" for every contact and trigger message.
class Journal : public MonoBehaviour {
    ENGINE_OBJECT(Journal, MonoBehaviour)
public:
    void OnCollisionEnter(const Collision& c) override { Write("CollisionEnter", c.gameObject()); }
    void OnCollisionStay(const Collision& c) override {
        if (logStay) Write("CollisionStay", c.gameObject());
        ++stays;
    }
    void OnCollisionExit(const Collision& c) override { Write("CollisionExit", c.gameObject()); }
    void OnTriggerEnter(Collider* other) override { Write("TriggerEnter", other ? other->gameObject() : nullptr); }
    void OnTriggerStay(Collider* other) override {
        if (logStay) Write("TriggerStay", other ? other->gameObject() : nullptr);
        ++stays;
    }
    void OnTriggerExit(Collider* other) override { Write("TriggerExit", other ? other->gameObject() : nullptr); }

    bool logStay = false;
    int stays = 0;

private:
    void Write(const char* what, const GameObject* other) {
        testing_support::Note(gameObject()->name() + ": " + what + " " + (other ? other->name() : "null"));
    }
};

}  // namespace physics_test
