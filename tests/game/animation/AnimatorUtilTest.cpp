/*
 * Checks the static helpers that answer questions about clips, layers and parameters. The first
 * two tests feed them hand-made clips and clip lists, so no animator is involved. The last one
 * writes a small controller with one looping state, plays it for a frame and puts the same kind of
 * questions to the live animator, including the overload that decides from a state and a clip
 * whether an event belongs to what is playing now.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"
#include "game/animation/AnimatorUtil.h"
#include "tests/game/animation/AnimatorFixture.h"

using namespace engine;
using namespace game;

namespace {

class AnimatorUtilTest : public anim_fixture::AnimatorTest {};

TEST_F(AnimatorUtilTest, FrameNumbersOfClips) {
    // The index truncates where the count rounds: 0.999 of 30 frames is 29.97, which gives index
    // 29. It is not wrapped or held to the count either, so 1.5 times through 30 frames gives 45.
    struct Case {
        float length;
        float frameRate;
        int count;
        float normalizedTime;
        int index;
    } cases[] = {
        {0.5f, 25, 12, 0.5f, 6},     // 12.5 frames round to even
        {1.5f, 25, 38, 0.0f, 0},     // 37.5 rounds to even too
        {1.0f, 30, 30, 1.5f, 45},    // past the end it keeps counting
        {1.0f, 30, 30, 0.999f, 29},  // truncated, not rounded
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " s at " + std::to_string(c.frameRate));
        auto* clip = World::current().Create<AnimationClip>();
        clip->set_length(c.length);
        clip->set_frameRate(c.frameRate);
        EXPECT_EQ(AnimatorUtil::GetFrameCount(clip), c.count);
        EXPECT_EQ(AnimatorUtil::GetFrameIndex(clip, c.normalizedTime), c.index);
    }
    // A null clip has 0 frames, but its index is -1, because 0 would be a valid first frame.
    EXPECT_EQ(AnimatorUtil::GetFrameCount(nullptr), 0);
    EXPECT_EQ(AnimatorUtil::GetFrameIndex(nullptr, 0.5f), -1);
}

TEST_F(AnimatorUtilTest, AnEventCountsWhenItsClipLeadsTheLayer) {
    auto* a = World::current().Create<AnimationClip>();
    auto* b = World::current().Create<AnimationClip>();
    // A weight of exactly 0.5 is not above half, so the layer's clips have to decide the cases
    // below.
    const AnimatorClipInfo event{a, 0.5f};
    // The heaviest clip leads, and on equal weights the earlier entry does: with a and b both at
    // 0.5, the event from a counts only when a is listed first. An empty layer has no leader, so
    // the answer is false.
    struct Case {
        const char* name;
        std::vector<AnimatorClipInfo> layer;
        bool current;
    } cases[] = {
        {"first of two equals", {{a, 0.5f}, {b, 0.5f}}, true},
        {"second of two equals", {{b, 0.5f}, {a, 0.5f}}, false},
        {"a heavier clip", {{b, 0.7f}, {a, 0.5f}}, false},
        {"alone", {{a, 0.5f}}, true},
        {"no clips", {}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(AnimatorUtil::IsEventFromCurrentClip(event, c.layer), c.current) << c.name;
    // The layer holds only b at 0.9, so a look at it would say no; the true shows that the event's
    // own weight of 0.6 settled it.
    EXPECT_TRUE(AnimatorUtil::IsEventFromCurrentClip(AnimatorClipInfo{a, 0.6f}, {{b, 0.9f}}))
        << "a clip above half weight needs no look at the layer";
}

TEST_F(AnimatorUtilTest, QueriesOfARealAnimator) {
    Write("walk.anim.json", R"({"length": 1, "loop": true})");
    // One parameter of each type takes GetParameterValue through its different text forms, and the
    // defaults 1.5 and 4 are the values read back below.
    Write("util.controller.json", R"({
      "parameters": [{"name": "Speed", "type": "Float", "default": 1.5}, {"name": "Go", "type": "Trigger"},
                     {"name": "Steps", "type": "Int", "default": 4}, {"name": "On", "type": "Bool"}],
      "layers": [{"states": [{"name": "Walk", "clip": "./walk.anim.json"}]}]})");
    Animator* animator = Animated("util.controller.json");
    // The queries need an animator that is already playing its state, so one frame runs first.
    Frames(1);

    auto speed = AnimatorUtil::FindParameter(animator, "Speed");
    ASSERT_TRUE(speed.has_value());
    EXPECT_EQ(speed->type, AnimatorControllerParameterType::Float);
    EXPECT_FALSE(AnimatorUtil::FindParameter(animator, "Missing").has_value());
    EXPECT_FALSE(AnimatorUtil::FindParameter(nullptr, "Speed").has_value());
    // Both the name and the type have to match: Go exists, but asking for it as a Float fails.
    EXPECT_TRUE(AnimatorUtil::HasParameterOfType(animator, "Go", AnimatorControllerParameterType::Trigger));
    EXPECT_FALSE(AnimatorUtil::HasParameterOfType(animator, "Go", AnimatorControllerParameterType::Float));
    EXPECT_EQ(AnimatorUtil::GetParameterValue(animator, "Speed"), "1.5");
    EXPECT_EQ(AnimatorUtil::GetParameterValue(animator, "Steps"), "4");
    EXPECT_EQ(AnimatorUtil::GetParameterValue(animator, "On"), "False");
    EXPECT_EQ(AnimatorUtil::GetParameterValue(animator, "Go"), "(trigger)");
    // An unknown name yields a readable text instead of an empty one, and a trigger yields a
    // marker instead of a value.
    EXPECT_EQ(AnimatorUtil::GetParameterValue(animator, "Missing"), "(no such parameter)");

    // Walk is the only state, so its clip carries the full weight of 1. The controller has a
    // single layer, which makes index 3 out of range and leaves the clip null.
    AnimatorClipInfo dominant = AnimatorUtil::GetDominantClipInfo(animator, 0);
    ASSERT_NE(dominant.clip, nullptr);
    EXPECT_EQ(dominant.weight, 1.0f);
    EXPECT_EQ(AnimatorUtil::GetDominantClipInfo(animator, 3).clip, nullptr) << "no such layer";

    const AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(AnimatorUtil::IsEventFromCurrentClip(state, dominant, animator));
    // At 0.4 the event's weight does not settle the matter, and it disagrees with the 1.0 at which
    // the layer plays the same clip, so matching the clip alone is not enough.
    EXPECT_FALSE(AnimatorUtil::IsEventFromCurrentClip(state, AnimatorClipInfo{dominant.clip, 0.4f}, animator))
        << "the layer plays that clip in full: this event came from a copy fading out";
    // Only the path hash is changed in this copy, so it names a state the animator is not in while
    // its other values stay real.
    AnimatorStateInfo elsewhere = state;
    elsewhere.fullPathHash = Animator::StringToHash("Base Layer.Gone");
    EXPECT_FALSE(AnimatorUtil::IsEventFromCurrentClip(elsewhere, AnimatorClipInfo{dominant.clip, 0.4f}, animator));
}

}  // namespace
