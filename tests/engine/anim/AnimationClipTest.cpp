/*
 * Checks what a clip keeps about its curves, length and events, and that an animator notices when
 * the clip changes. The first three tests work on a bare AnimationClip; the last one loads a clip
 * from a file and edits it while it plays.
 */
#include <gtest/gtest.h>

#include "AnimationFixture.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Transform.h"

using namespace engine;
using anim_testing::AnimationTest;

namespace {

using AnimationClipTest = AnimationTest;

TEST_F(AnimationClipTest, SetCurveAddsReplacesAndRemoves) {
    AnimationClip clip;
    clip.SetCurve("", Transform::StaticType(), "localPosition.x", AnimationCurve::Linear(0, 0, 1, 1));
    clip.SetCurve("Arm", Transform::StaticType(), "localPosition.x", AnimationCurve::Linear(0, 0, 2, 1));
    // Path, type and member together identify a curve, so this replaces the first one and keeps
    // its place. At 0.5 the new curve gives 3 where the old one would give 0.5.
    clip.SetCurve("", Transform::StaticType(), "localPosition.x", AnimationCurve::Linear(0, 0, 0.5f, 3));
    ASSERT_EQ(clip.curves().size(), 2u);
    EXPECT_FLOAT_EQ(clip.curves()[0].curve.Evaluate(0.5f), 3.0f);
    // A curve without keys removes the binding.
    clip.SetCurve("Arm", Transform::StaticType(), "localPosition.x", AnimationCurve());
    ASSERT_EQ(clip.curves().size(), 1u);
    EXPECT_EQ(clip.curves()[0].path, "");
}

TEST_F(AnimationClipTest, LengthIsTheLastKeyOrEventUnlessSet) {
    AnimationClip clip;
    EXPECT_FLOAT_EQ(clip.length(), 0.0f);
    clip.SetCurve("", Transform::StaticType(), "localScale.y", AnimationCurve::Linear(0, 1, 1.5f, 2));
    EXPECT_FLOAT_EQ(clip.length(), 1.5f);
    clip.AddEvent({2.5f, "Late", {}});
    EXPECT_FLOAT_EQ(clip.length(), 2.5f);
    clip.set_length(1.0f);
    EXPECT_FLOAT_EQ(clip.length(), 1.0f);
    // A negative length withdraws the set one, and the event at 2.5 decides again.
    clip.set_length(-1.0f);
    EXPECT_FLOAT_EQ(clip.length(), 2.5f);
}

TEST_F(AnimationClipTest, EventsStayInTimeOrderAndEqualTimesKeepTheirOrder) {
    AnimationClip clip;
    clip.AddEvent({0.5f, "B", {}});
    clip.AddEvent({0.25f, "A", {}});
    clip.AddEvent({0.5f, "C", {}});
    std::vector<std::string> names;
    for (const auto& e : clip.events()) names.push_back(e.functionName);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(AnimationClipTest, AnimatorsPickUpCurvesAddedToAClipTheyPlay) {
    Write("grow.anim.json", R"({"length": 1, "loop": true})");
    Animator* animator = Animated(OneState("grow.anim.json"));
    Frames(1, 0.25f);
    auto* clip = Load<AnimationClip>("grow.anim.json");
    // The clip starts without curves, so the animator has to bind again during play. At time 0.5
    // the line from 0 to 4 gives 2, and the playing time must not restart.
    clip->SetCurve("", Transform::StaticType(), "localScale.x", AnimationCurve::Linear(0, 0, 1, 4));
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(animator->transform()->localScale().x, 2.0f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f) << "kept playing";
}

}  // namespace
