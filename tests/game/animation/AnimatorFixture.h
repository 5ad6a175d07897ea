// A world with a scratch content folder for clip and controller files, an
// animator that plays one, and a walker stand-in that records what the
// animation tells its owner.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Assets.h"
#include "game/framework/IAnimationOwner.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

namespace anim_fixture {

class RecordingOwner : public engine::MonoBehaviour, public game::IAnimationOwner {
    ENGINE_OBJECT(RecordingOwner, engine::MonoBehaviour)
public:
    bool walking = true;
    bool halted = false;
    float facingAngle = 0.0f;
    std::vector<bool> haltCalls;
    int cues = 0;

    bool IsWalking() const override { return walking; }
    bool IsHalted() const override { return halted; }
    void SetHalted(bool value) override {
        halted = value;
        haltCalls.push_back(value);
    }
    float GetFacingAngle() const override { return facingAngle; }
    void SmoothSwitch() override { ++cues; }
};

class AnimatorTest : public testing_support::WorldTest {
protected:
    void Write(const std::string& name, const std::string& text) { content.Write(name, text); }

    engine::AnimatorController* LoadController(const std::string& name) {
        auto* controller = engine::Assets::Load<engine::AnimatorController>(name);
        EXPECT_NE(controller, nullptr) << name;
        return controller;
    }

    // An object with an animator playing the controller file, bound at once.
    engine::Animator* Animated(const std::string& controllerFile, const std::string& objectName = "Creature") {
        engine::GameObject* go = engine::GameObject::Create(objectName);
        auto* animator = go->AddComponent<engine::Animator>();
        animator->runtimeAnimatorController = engine::Ref(LoadController(controllerFile));
        return animator;
    }

    testing_support::TempContent content;
};

}  // namespace anim_fixture
