// Tap-driven characters on the walker tests' path network: a character
// (CharacterMover or PlayerCharacter) with its route finder and, when asked,
// a collider; a target marker with its reachable and not-reachable signs; an
// event system with a known drag threshold; and taps made as pointer
// records of a given duration and movement.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "WalkerNetFixture.h"
#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/physics/SphereCollider.h"
#include "game/app/HapticFeedback.h"
#include "game/app/native/HapticStandIn.h"
#include "game/framework/PointerRecord.h"
#include "game/tween/TweenManager.h"
#include "game/walkers/CharacterMover.h"

namespace walkers_test {

using game::CharacterMover;
using game::PointerRecord;

inline constexpr int kDragThreshold = 20;

class CharacterTest : public WalkerNetTest {
protected:
    CharacterTest() {
        game::TweenManager::Reset();
        game::HapticStandIn::Clear();
        GameObject* es = GameObject::Create("Event System");
        events = es->AddComponent<EventSystem>();
        events->pixelDragThreshold = kDragThreshold;
        EventSystem::set_current(events);
    }
    ~CharacterTest() override {
        game::TweenManager::Reset();
        game::HapticStandIn::Clear();
    }

    // A character of type T standing on the path, without offset; with a
    // collider, a sphere of radius 0.25 tagged as the player. Started by a
    // frame.
    template <class T = CharacterMover>
    T* Character(Intersector* on, float parameter, bool collider = false, const std::string& name = "Character") {
        World& w = World::current();
        w.BeginBatch();
        GameObject* go = Track(GameObject::Create(name));
        go->set_tag("Player");
        auto* character = go->AddComponent<T>();
        auto* finder = go->AddComponent<game::RouteFinder>();
        finder->raycastVisibility = false;
        finder->SetWalker(character);
        character->routeFinder = engine::Ref(finder);
        character->halfHeightOffset = false;
        if (collider) go->AddComponent<SphereCollider>()->set_radius(0.25f);
        w.EndBatch();
        character->SetSplineAndParameter(SplineOf(on), parameter);
        Frames(1);
        return character;
    }

    // The marker object (tagged as the character looks for it) with its
    // two signs; made before the character so that its start finds it.
    GameObject* Marker() {
        GameObject* go = Track(GameObject::Create("Target Marker"));
        go->set_tag("TargetMarker");
        auto* attached = go->AddComponent<game::SplineAttachedObject>();
        attached->halfHeightOffset = false;
        GameObject::CreateIn(*go->scene(), "Reachable", go->transform());
        GameObject::CreateIn(*go->scene(), "Not Reachable", go->transform());
        return go;
    }
    static bool SignOn(GameObject* marker, int child) {
        return marker->transform()->GetChild(child)->gameObject()->activeSelf();
    }

    // A pointer record that went down at `start` `duration` seconds ago and
    // is now at start + moved.
    static PointerRecord Press(Vector2 start, Vector2 moved, float duration) {
        PointerRecord r;
        r.Begin(0, game::PointerFlags::Down | game::PointerFlags::Held, start);
        r.Update(game::PointerFlags::Up, start + moved);
        r.StartTime = Time::realtimeSinceStartup() - duration;
        // Never shorter than asked: the limits are tested at their values.
        while (r.Duration() < duration) r.StartTime = std::nextafter(r.StartTime, -1e9f);
        return r;
    }
    // A quick tap that did not move, at the screen point of a world point.
    PointerRecord TapAt(Vector3 world) const { return Press(ScreenOf(world), Vector2(), 0.05f); }

    static std::vector<int> PulseTypes() {
        std::vector<int> out;
        for (const auto& p : game::HapticStandIn::Pulses()) out.push_back(p.type);
        return out;
    }

    // Starts the next case of a table: the characters, markers and paths
    // of the last one go.
    void NextCharacterCase() {
        for (GameObject* go : tracked_)
            if (IsAlive(go)) Object::Destroy(go);
        tracked_.clear();
        NextCase();
        game::TweenManager::Reset();
    }
    GameObject* Track(GameObject* go) {
        tracked_.push_back(go);
        return go;
    }

    EventSystem* events = nullptr;

private:
    std::vector<GameObject*> tracked_;
};

}  // namespace walkers_test
