// A fresh world and a fresh tween manager per test, with frames long enough
// for the time traces (the engine clamps a frame to a third of a second by
// default), and small helpers to make targets.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/tween/TweenManager.h"
#include "support/TestWorld.h"

namespace game {

class TweenWorldTest : public testing_support::WorldTest {
protected:
    TweenWorldTest() {
        TweenManager::Reset();
        Time::set_maximumDeltaTime(1.0f);
    }
    ~TweenWorldTest() override { TweenManager::Reset(); }

    static Transform* MakeTransform(const std::string& name, const Vector3& position = Vector3::zero()) {
        Transform* t = GameObject::Create(name)->transform();
        t->set_position(position);
        return t;
    }
};

}  // namespace game
