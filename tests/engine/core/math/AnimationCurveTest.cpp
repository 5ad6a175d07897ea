/*
 * Checks AnimationCurve, a function of time defined by keys with tangents: its value inside and
 * outside the range of the keys, and the editing of the key list. The evaluation tests compare
 * samples with values worked out by hand or by Mathf::SmoothStep. The editing tests follow the
 * indices that AddKey and MoveKey return, since the keys stay sorted by time and an edit can shift
 * them.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "engine/core/math/AnimationCurve.h"
#include "engine/core/math/Mathf.h"

using namespace engine;

namespace {

TEST(AnimationCurveTest, EmptyCurveIsZeroAndASingleKeyIsConstant) {
    AnimationCurve empty;
    EXPECT_EQ(empty.length(), 0);
    for (float t : {-1.0f, 0.0f, 0.5f, 7.0f}) EXPECT_EQ(empty.Evaluate(t), 0.0f);
    // The tangents of 3 have no effect, as a single key leaves no segment to interpolate.
    AnimationCurve single{Keyframe(2, 5, 3, 3)};
    for (float t : {-1.0f, 2.0f, 9.0f}) EXPECT_EQ(single.Evaluate(t), 5.0f);
}

TEST(AnimationCurveTest, EvaluatesHermiteSegmentsAndClampsOutside) {
    struct Case {
        const char* name;
        AnimationCurve curve;
        float time;
        float expected;
    };
    const AnimationCurve linear = AnimationCurve::Linear(0, 0, 1, 1);
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    const AnimationCurve stretched = AnimationCurve::EaseInOut(2, 10, 6, 30);
    // With flat tangents a Hermite segment is 3u^2 - 2u^3, the smoothstep formula, where u is the
    // fraction of the span covered. Time 3 between keys at 2 and 6 gives u = 0.25, so the value is
    // 10 + 20 * 0.15625 = 13.125. Slopes are per unit of time and must be scaled by the span: from
    // (0, 0) to (4, 2) the slope is 0.5, so time 1 gives 0.5.
    const Case cases[] = {
        {"linear at start", linear, 0, 0},
        {"linear inside", linear, 0.3f, 0.3f},
        {"linear at end", linear, 1, 1},
        {"linear clamped before", linear, -2, 0},
        {"linear clamped after", linear, 5, 1},
        {"flat tangents give smoothstep", ease, 0.25f, Mathf::SmoothStep(0, 1, 0.25f)},
        {"flat tangents midpoint", ease, 0.5f, 0.5f},
        {"smoothstep over a wider span", stretched, 3, Mathf::SmoothStep(10, 30, 0.25f)},
        {"tangents scale with the span", AnimationCurve::Linear(0, 0, 4, 2), 1, 0.5f},
        {"constant", AnimationCurve::Constant(0, 3, 7), 1.5f, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f);
    }
}

TEST(AnimationCurveTest, InfiniteTangentsHoldTheValueUntilTheNextKey) {
    struct Case {
        const char* name;
        Keyframe first, second;
    };
    const float inf = Mathf::Infinity;
    // Only the tangents facing the segment matter: the first key's out tangent and the second
    // key's in tangent. One infinite tangent of either sign turns the segment into a step.
    const Case cases[] = {
        {"infinite out tangent", Keyframe(0, 1, 0, inf), Keyframe(1, 3, 0, 0)},
        {"infinite in tangent", Keyframe(0, 1, 0, 0), Keyframe(1, 3, inf, 0)},
        {"negative infinity", Keyframe(0, 1, 0, -inf), Keyframe(1, 3, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimationCurve curve{c.first, c.second};
        EXPECT_EQ(curve.Evaluate(0), 1.0f);
        // Must be exactly 1 just short of the next key; putting an infinite slope into the Hermite
        // formula would give infinity or NaN.
        EXPECT_EQ(curve.Evaluate(0.999f), 1.0f);
        EXPECT_EQ(curve.Evaluate(1), 3.0f);
    }
}

TEST(AnimationCurveTest, WrapModesRepeatOrBounceOutsideTheKeys) {
    struct Case {
        const char* name;
        WrapMode mode;
        float time;
        float expected;
    };
    // Linear from (1, 0) to (3, 2): the value is time - 1 inside.
    const Case cases[] = {
        {"clamp after", WrapMode::Clamp, 4.5f, 2},           {"clamp forever before", WrapMode::ClampForever, -3, 0},
        {"loop after", WrapMode::Loop, 4.5f, 1.5f},          {"loop before", WrapMode::Loop, 0.5f, 1.5f},
        {"ping-pong after", WrapMode::PingPong, 4.5f, 0.5f}, {"ping-pong before", WrapMode::PingPong, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimationCurve curve = AnimationCurve::Linear(1, 0, 3, 2);
        // The pre mode rules times before the first key and the post mode those after the last, so
        // setting both lets one table cover either side.
        curve.set_preWrapMode(c.mode);
        curve.set_postWrapMode(c.mode);
        // The span is 2. Loop shifts by whole spans, so 4.5 and 0.5 both land on 2.5 and give 1.5.
        // Ping-pong mirrors at the nearest end: 4.5 folds back at 3 to 1.5, and 0.5 folds at 1 to
        // 1.5, so both give 0.5.
        EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-5f);
    }
}

TEST(AnimationCurveTest, KeysStaySortedThroughEdits) {
    AnimationCurve curve;
    EXPECT_EQ(curve.AddKey(Keyframe(2, 20)), 0);
    // Lands in front of the key at 2, so the index returned is 0 again.
    EXPECT_EQ(curve.AddKey(Keyframe(0, 0)), 0);
    EXPECT_EQ(curve.AddKey(1, 10), 1);
    // A key already sits at this time: the add is refused with -1 and the old value 10 stays.
    EXPECT_EQ(curve.AddKey(1, 99), -1);
    EXPECT_EQ(curve.AddKey(Keyframe(2, 99)), -1);
    ASSERT_EQ(curve.length(), 3);
    EXPECT_EQ(curve[1].value, 10.0f);

    // The keys are at 0, 1 and 2. Moving the first to time 5 puts it last, so its index becomes 2.
    EXPECT_EQ(curve.MoveKey(0, Keyframe(5, 50)), 2);
    EXPECT_EQ(curve[2].time, 5.0f);
    // Moving onto another key's time keeps the moved key's old time.
    EXPECT_EQ(curve.MoveKey(2, Keyframe(1, 7)), 2);
    EXPECT_EQ(curve[2].time, 5.0f);
    // The new value is taken even though the new time was refused.
    EXPECT_EQ(curve[2].value, 7.0f);

    // Of the keys at 1, 2 and 5 this leaves 2 and 5, so index 2 is out of range below.
    curve.RemoveKey(0);
    ASSERT_EQ(curve.length(), 2);
    EXPECT_EQ(curve[0].time, 2.0f);
    EXPECT_THROW(curve.RemoveKey(2), std::out_of_range);
    EXPECT_THROW(curve[-1], std::out_of_range);
    EXPECT_THROW(curve.MoveKey(5, Keyframe()), std::out_of_range);

    // Given out of order on purpose to show that set_keys sorts them by time.
    curve.set_keys({Keyframe(3, 0), Keyframe(1, 0), Keyframe(2, 0)});
    EXPECT_EQ(curve[0].time, 1.0f);
    EXPECT_EQ(curve[2].time, 3.0f);
}

TEST(AnimationCurveTest, AddKeyGivesSmoothTangents) {
    struct Case {
        const char* name;
        float time, value;
        float tangent;
    };
    // Existing keys (0, 0) and (4, 8).
    const Case cases[] = {
        {"between neighbours", 2, 6, 2},
        {"before the first", -2, 4, -2},
        {"after the last", 6, 12, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimationCurve curve{Keyframe(0, 0), Keyframe(4, 8)};
        int index = curve.AddKey(c.time, c.value);
        ASSERT_GE(index, 0);
        // Between neighbours the slopes to either side are 3 and 1, whose mean is 2. At an end
        // there is one neighbour and its slope counts alone: -2 from (-2, 4) to (0, 0), and 2 from
        // (4, 8) to (6, 12). In and out tangents are equal, so the curve has no kink at the new
        // key.
        EXPECT_FLOAT_EQ(curve[index].inTangent, c.tangent);
        EXPECT_FLOAT_EQ(curve[index].outTangent, c.tangent);
        EXPECT_FLOAT_EQ(curve.Evaluate(c.time), c.value);
    }
    AnimationCurve lone;
    lone.AddKey(3, 1);
    // With no neighbour to take a slope from, the tangent is flat.
    EXPECT_EQ(lone[0].outTangent, 0.0f);
}

TEST(AnimationCurveTest, NaNTimeGivesTheLastValueRatherThanReadingPastTheKeys) {
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
    // Looping folds the time by arithmetic, and NaN stays NaN through that, so folding can't bring
    // it back among the keys.
    curve.set_postWrapMode(WrapMode::Loop);
    // Ordered comparisons with NaN are false, so neither a range check nor a search by time can
    // place it; the result is fixed as the last key's value.
    EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), 1.0f);
}

}  // namespace
