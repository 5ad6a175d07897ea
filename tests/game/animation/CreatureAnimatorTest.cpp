// The creature animator turns a walker's state into controller parameters:
// triggers on the first frame of a leap or an action, bools every frame,
// the slope by its limits, and the facing by sprite or by scale.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Assets.h"
#include "game/animation/CreatureAnimator.h"
#include "game/framework/IAnimatedWalker.h"
#include "game/walkers/Followers.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;
using game::CreatureAnimator;

// Answers the walker interface from plain fields, so a test sets a state and the next frame reads
// it. IsHalted stays false, and SetHalted and SmoothSwitch do nothing. Tests raise the two
// notifications by hand, through cantReach.Invoke() and by calling obstacle.
class StandInWalker : public MonoBehaviour, public game::IAnimatedWalker {
    ENGINE_OBJECT(StandInWalker, MonoBehaviour)
public:
    bool walking = false, switching = false, acting = false, canTurn = true;
    float switchDirection = 1.0f, switchSize = 0.0f, actionValue = 0.0f, facingAngle = 0.0f;
    int direction = 1;
    Event<> cantReach;
    Action<Collider*> obstacle;

    bool IsWalking() const override { return walking; }
    bool IsHalted() const override { return false; }
    void SetHalted(bool) override {}
    float GetFacingAngle() const override { return facingAngle; }
    void SmoothSwitch() override {}
    bool IsSwitching() const override { return switching; }
    float GetSwitchDirection() const override { return switchDirection; }
    float GetSwitchSize() const override { return switchSize; }
    bool IsActing() const override { return acting; }
    float GetActionValue() const override { return actionValue; }
    bool CanTurn() const override { return canTurn; }
    int GetDirection() const override { return direction; }
    void AddCantReachListener(const Action<>& listener) override { cantReach.AddListener(listener); }
    // One callback is held, so a later call replaces the earlier one, whereas cantReach collects
    // its listeners.
    void SetObstacleCallback(Action<Collider*> callback) override { obstacle = std::move(callback); }
};

ENGINE_REGISTER(StandInWalker) {}

class CreatureAnimatorTest : public testing_support::WorldTest {
protected:
    CreatureAnimatorTest() {
        // The list is built as JSON text from the component's own constants. Only the first loop
        // has to ask whether a comma is needed; by the time the other two run the text is no
        // longer empty, so they start with one. Bools, triggers and floats are kept apart because
        // the type is written per loop.
        std::string parameters;
        for (const char* name : {CreatureAnimator::kWalking, CreatureAnimator::kSwitching, CreatureAnimator::kActing,
                                 CreatureAnimator::kTurn, CreatureAnimator::kObstacle})
            parameters +=
                std::string(parameters.empty() ? "" : ",") + "{\"name\": \"" + name + "\", \"type\": \"Bool\"}";
        for (const char* name : {CreatureAnimator::kLeap, CreatureAnimator::kAction, CreatureAnimator::kCantReach})
            parameters += std::string(",{\"name\": \"") + name + "\", \"type\": \"Trigger\"}";
        for (const char* name :
             {CreatureAnimator::kLeapDirection, CreatureAnimator::kLeapSize, CreatureAnimator::kActionValue,
              CreatureAnimator::kSlope, CreatureAnimator::kObstacleSide})
            parameters += std::string(",{\"name\": \"") + name + "\", \"type\": \"Float\"}";
        content.Write("still.anim.json", R"({"length": 1, "loop": true})");
        // Left sets the facing to -1 on entry, and Follow uses 0, which stands for the walking
        // direction. The transition has a duration of 0, so there is no blend between them, and it
        // waits for the flip trigger, which only this controller declares.
        content.Write("facing.controller.json",
                      "{\"parameters\": [" + parameters +
                          R"(,{"name": "flip", "type": "Trigger"}], "layers": [{"name": "Base",
                "defaultState": "Left", "states": [
                  {"name": "Left", "clip": "./still.anim.json",
                   "behaviours": [{"type": "CreatureFacingState", "fields": {"facing": -1}}]},
                  {"name": "Follow", "clip": "./still.anim.json",
                   "behaviours": [{"type": "CreatureFacingState", "fields": {"facing": 0}}]}],
                "transitions": [{"from": "Left", "to": "Follow", "duration": 0,
                                 "conditions": [{"parameter": "flip", "mode": "If"}]}]}]})");
        // This controller has a single state with no transitions or behaviours, so nothing in it
        // consumes a trigger or touches the facing.
        content.Write("creature.controller.json", "{\"parameters\": [" + parameters +
                                                      R"(], "layers": [{"name": "Base", "defaultState": "Still",
                "states": [{"name": "Still", "clip": "./still.anim.json"}]}]})");
    }

    // A creature with a walker (unless told otherwise) and a sprite child.
    CreatureAnimator* Creature(bool withWalker = true, bool withSprite = true, float scaleX = 1.0f,
                               const char* controller = "creature.controller.json", bool withCreature = true) {
        GameObject* go = GameObject::Create("Creature");
        // The scale has to be set before the creature animator is added, because the scale it
        // starts with becomes its reference for facing +1.
        go->transform()->set_localScale({scaleX, 1.0f, 1.0f});
        // With withWalker false the walker field is not reset, so it keeps the pointer from an
        // earlier call or stays null.
        if (withWalker) walker = go->AddComponent<StandInWalker>();
        animator = go->AddComponent<Animator>();
        animator->runtimeAnimatorController = Ref(Assets::Load<AnimatorController>(controller));
        auto* creature = withCreature ? go->AddComponent<CreatureAnimator>() : nullptr;
        // The sprite is assigned before the first frame; a creature that starts without one falls
        // back to facing by scale and logs a warning.
        if (withSprite && creature) {
            GameObject* child = GameObject::Create("Sprite");
            child->transform()->SetParent(go->transform(), false);
            sprite = child->AddComponent<SpriteRenderer>();
            creature->spriteRenderer = Ref(sprite);
        }
        // One frame passes here, so tests begin with a component that has already started. Count
        // it when reasoning about how many frames a test has run.
        Frames(1);
        return creature;
    }

    // Whether the trigger was set since the last look; resets it.
    bool Fired(const char* trigger) {
        // GetBool reads the trigger's pending flag. In creature.controller.json no transition uses
        // it up, so it stays set until the reset below; without that reset a single firing would
        // be counted again on the next look.
        const bool set = animator->GetBool(trigger);
        animator->ResetTrigger(trigger);
        return set;
    }

    testing_support::TempContent content;
    // These point at what the last Creature() call made. A call without a sprite leaves the sprite
    // field on the earlier creature's renderer.
    StandInWalker* walker = nullptr;
    Animator* animator = nullptr;
    SpriteRenderer* sprite = nullptr;
};

TEST_F(CreatureAnimatorTest, ALeapFiresItsTriggerOnceHoweverLongItLasts) {
    Creature();
    walker->switching = true;
    walker->switchDirection = -1.0f;
    walker->switchSize = 0.7f;
    int fired = 0;
    // Fired() clears the trigger after each frame, so setting it again during the same leap would
    // push the count above 1.
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        if (Fired(CreatureAnimator::kLeap)) ++fired;
    }
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(animator->GetBool(CreatureAnimator::kSwitching));
    EXPECT_FLOAT_EQ(animator->GetFloat(CreatureAnimator::kLeapDirection), -1.0f);
    // The size is written as one of two values, not passed through: 0.7 gives 1 here and 0.3 gives
    // 0 further down.
    EXPECT_FLOAT_EQ(animator->GetFloat(CreatureAnimator::kLeapSize), 1.0f);

    // A frame with switching off has to pass in between. The trigger follows the change from off
    // to on, so setting the flag back within one frame would look like the same leap.
    walker->switching = false;
    Frames(1);
    walker->switching = true;
    walker->switchSize = 0.3f;
    Frames(1);
    EXPECT_TRUE(Fired(CreatureAnimator::kLeap)) << "the next leap fires again";
    EXPECT_FLOAT_EQ(animator->GetFloat(CreatureAnimator::kLeapSize), 0.0f) << "below the threshold it is small";
}

TEST_F(CreatureAnimatorTest, AnActionFiresOnceWithItsValueAndTheBoolsFollowTheWalker) {
    Creature();
    walker->walking = true;
    walker->acting = true;
    walker->actionValue = 0.4f;
    Frames(1);
    EXPECT_TRUE(Fired(CreatureAnimator::kAction));
    EXPECT_FLOAT_EQ(animator->GetFloat(CreatureAnimator::kActionValue), 0.4f);
    // The first Fired() already cleared the trigger, so the false after five more frames means
    // that acting on its own did not set it again.
    Frames(5);
    EXPECT_FALSE(Fired(CreatureAnimator::kAction));
    EXPECT_TRUE(animator->GetBool(CreatureAnimator::kWalking));
    EXPECT_TRUE(animator->GetBool(CreatureAnimator::kActing));
    walker->walking = false;
    // The creature is not turned by this: its facing stays +1, and the turn bool reports the
    // mismatch with the walking direction.
    walker->direction = -1;
    Frames(1);
    EXPECT_FALSE(animator->GetBool(CreatureAnimator::kWalking));
    EXPECT_TRUE(animator->GetBool(CreatureAnimator::kTurn)) << "it faces +1 and walks -1";
    // Facing and direction still disagree, so it is the walker's refusal to turn that clears the
    // bool.
    walker->canTurn = false;
    Frames(1);
    EXPECT_FALSE(animator->GetBool(CreatureAnimator::kTurn));
}

TEST_F(CreatureAnimatorTest, ASlopeAtALimitCountsAsUphillOrDownhill) {
    Creature();
    struct Case {
        float angle;
        float slope;
    };
    // The limits are -30 and 30, and both are inclusive: 30 gives 1 while 29.9 gives 0. Steeper
    // angles do not raise the result, so 60 also gives 1.
    for (Case c : {Case{-30.0f, -1.0f}, Case{-29.9f, 0.0f}, Case{0.0f, 0.0f}, Case{29.9f, 0.0f}, Case{30.0f, 1.0f},
                   Case{60.0f, 1.0f}}) {
        walker->facingAngle = c.angle;
        Frames(1);
        EXPECT_FLOAT_EQ(animator->GetFloat(CreatureAnimator::kSlope), c.slope) << c.angle;
    }
}

TEST_F(CreatureAnimatorTest, FacingBySpriteOrByScaleKeepsTheStartMirror) {
    // An unflipped sprite at the start means facing +1, and facing -1 is shown by flipX.
    CreatureAnimator* flipped = Creature();
    EXPECT_EQ(flipped->GetFacing(), 1);
    flipped->SetFacing(-1);
    EXPECT_TRUE(sprite->flipX);
    EXPECT_EQ(flipped->GetFacing(), -1);
    flipped->SetFacing(0);
    EXPECT_EQ(flipped->GetFacing(), -1) << "0 changes nothing";

    // From here on walker belongs to this second creature. A start scale of -2 counts as facing
    // +1, so asking for +1 leaves x at -2.
    CreatureAnimator* mirrored = Creature(true, false, -2.0f);
    EXPECT_FALSE(mirrored->useSpriteFlip) << "no sprite renderer: facing by scale";
    EXPECT_EQ(CountLogs(LogType::Warning, "sprite"), 1);
    EXPECT_EQ(mirrored->GetFacing(), 1) << "the start scale is the reference";
    mirrored->SetFacing(1);
    EXPECT_FLOAT_EQ(mirrored->transform()->localScale().x, -2.0f);
    // Only the sign of the argument matters: -3 becomes facing -1, which mirrors x from -2 to 2
    // and keeps its size.
    mirrored->SetFacing(-3);
    EXPECT_FLOAT_EQ(mirrored->transform()->localScale().x, 2.0f);
    EXPECT_EQ(mirrored->GetFacing(), -1);
    // The creature faces -1 at this point, so following a walker that goes +1 has to mirror the
    // scale back to -2.
    walker->direction = 1;
    EXPECT_EQ(mirrored->FaceWalkingDirection(), 1);
    EXPECT_FLOAT_EQ(mirrored->transform()->localScale().x, -2.0f);
}

TEST_F(CreatureAnimatorTest, CantReachAndObstaclesReachTheController) {
    CreatureAnimator* creature = Creature();
    walker->cantReach.Invoke();
    EXPECT_FALSE(Fired(CreatureAnimator::kCantReach)) << "off by default";
    // The switch is looked at when the event arrives, not when the listener is added, so turning
    // it on now affects the very next Invoke().
    creature->useCantReach = true;
    walker->cantReach.Invoke();
    EXPECT_TRUE(Fired(CreatureAnimator::kCantReach));

    GameObject* rock = GameObject::Create("Rock");
    // The creature stands at the origin, so the rock is on its left. The side is relative to the
    // walking direction: left while walking left gives 1, and left while walking right gives -1.
    rock->transform()->set_position({-1.0f, 0.0f, 0.0f});
    auto* collider = rock->AddComponent<BoxCollider>();
    walker->direction = -1;
    // No frame runs between the call and the checks, so the callback has to write the parameters
    // directly.
    walker->obstacle(collider);
    EXPECT_TRUE(animator->GetBool(CreatureAnimator::kObstacle));
    EXPECT_FLOAT_EQ(animator->GetFloat(CreatureAnimator::kObstacleSide), 1.0f) << "left, walking left: in front";
    walker->direction = 1;
    walker->obstacle(collider);
    EXPECT_FLOAT_EQ(animator->GetFloat(CreatureAnimator::kObstacleSide), -1.0f) << "behind";

    // Only the component is destroyed. The walker and animator live on and the walker still holds
    // the obstacle callback, so both notifications are raised once more to show that a late call
    // does not end in an exception.
    Object::DestroyImmediate(creature);
    walker->cantReach.Invoke();
    walker->obstacle(collider);
    EXPECT_EQ(CountLogs(LogType::Exception, ""), 0) << "a creature animator that is gone hears nothing";
}

TEST_F(CreatureAnimatorTest, FacingStatesSetTheFacingOrFaceTheWalkingDirectionOnEntry) {
    Creature(true, true, 1.0f, "facing.controller.json");
    Frames(1);
    EXPECT_TRUE(sprite->flipX) << "the first state faces left";
    walker->direction = 1;
    animator->SetTrigger("flip");
    // The trigger is set between frames, so the transition and the entry into Follow happen while
    // these frames run.
    Frames(2);
    EXPECT_FALSE(sprite->flipX) << "the second faces the walking direction";

    // The last argument leaves out the creature animator but keeps the animator and its facing
    // states. Several frames pass, yet the error is expected once, since the state is entered
    // once.
    Creature(true, false, 1.0f, "facing.controller.json", false);
    Frames(2);
    EXPECT_EQ(CountLogs(LogType::Error, "CreatureAnimator"), 1) << "a facing state without a creature animator";
}

TEST_F(CreatureAnimatorTest, WithoutAWalkerTheAnimatorIsLeftAlone) {
    // Parameters keep their defaults without a walker, and five frames pass so that a warning
    // repeated per frame would show up as well.
    Creature(false);
    Frames(5);
    EXPECT_FALSE(animator->GetBool(CreatureAnimator::kWalking));
    EXPECT_FLOAT_EQ(animator->GetFloat(CreatureAnimator::kSlope), 0.0f);
    EXPECT_EQ(CountLogs(LogType::Warning, ""), 0);
}

}  // namespace
