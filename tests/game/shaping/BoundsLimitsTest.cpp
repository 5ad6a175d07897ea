/*
 * Checks a rectangle of movement limits around a handle, and the variant that derives the
 * rectangle from two corner transforms. The first fixture builds a handle with known limits and
 * tests edge checks, clamping, height readings, the moved event and taking the limits from a
 * collider. The second wires up a signal object: starting the component may take a collider's box
 * first, and raising the signal then replaces the limits with those spanned by the corners.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "game/framework/Exceptions.h"
#include "game/shaping/BoundsLimits.h"
#include "support/TestWorld.h"

using namespace engine;
using game::BoundsLimits;
using game::BoundsLimitsFromTransforms;

namespace {

// Raises `changed` on demand, for the subscription of the transform-driven limits.
class LimitsSignal : public MonoBehaviour {
    ENGINE_OBJECT(LimitsSignal, MonoBehaviour)
public:
    Event<> changed;
};

// Registers the event under the name that the second fixture puts into refreshEvent.memberName.
// The two strings must agree for the limits to find the event.
ENGINE_REGISTER(LimitsSignal) { type.Field("changed", &LimitsSignal::changed); }

class BoundsLimitsTest : public testing_support::WorldTest {
protected:
    // x 0..4, y 10..16.
    BoundsLimits* Limits(Vector3 at = {}) {
        GameObject* go = GameObject::Create("Handle");
        go->transform()->set_position(at);
        auto* limits = go->AddComponent<BoundsLimits>();
        // The arguments are x, y, width and height, so the last two are sizes and not the far
        // corner.
        limits->limits = Rect(0, 10, 4, 6);
        return limits;
    }
};

TEST_F(BoundsLimitsTest, TheVerticalTestIncludesTheEdges) {
    BoundsLimits* limits = Limits();
    struct Case {
        float y;
        bool outside;
    };
    // The values 0.01 beyond either edge pin the comparison as strict: 16 and 10 themselves still
    // count as inside.
    const Case cases[] = {{16.0f, false}, {16.01f, true}, {10.0f, false}, {9.99f, true}, {13.0f, false}};
    for (const Case& c : cases) EXPECT_EQ(limits->IsOutsideVertically(c.y), c.outside) << c.y;
}

TEST_F(BoundsLimitsTest, ClampsMoveToTheEdgeLessTheMargin) {
    BoundsLimits* limits = Limits();
    struct Case {
        const char* name;
        // A pointer to member lets one table drive the three clamps, which share this signature.
        Vector3 (BoundsLimits::*clamp)(Vector3, float) const;
        Vector3 position;
        float margin;
        Vector3 expected;
    };
    // A bound is the edge moved inwards by the margin: from y 18 with margin 0.5 the result is 16
    // - 0.5 = 15.5. The axis that a clamp does not handle passes through even when it is out of
    // range, and z is kept throughout. In the last row the bounds cross: y ends at the bottom
    // bound, 10 + 5 = 15, and x at the right bound, 4 - 5 = -1.
    const Case cases[] = {
        {"above, vertically", &BoundsLimits::ClampVertically, {2, 18, 0}, 0.5f, {2, 15.5f, 0}},
        {"below, vertically", &BoundsLimits::ClampVertically, {-3, 2, 7}, 0.5f, {-3, 10.5f, 7}},
        {"inside, vertically", &BoundsLimits::ClampVertically, {2, 12, 0}, 0.5f, {2, 12, 0}},
        {"on the top edge with no margin", &BoundsLimits::ClampVertically, {2, 16, 0}, 0, {2, 16, 0}},
        {"on the bottom edge with a margin", &BoundsLimits::ClampVertically, {2, 10, 0}, 0.25f, {2, 10.25f, 0}},
        {"left, horizontally", &BoundsLimits::ClampHorizontally, {-1, 18, 0}, 0, {0, 18, 0}},
        {"right, horizontally", &BoundsLimits::ClampHorizontally, {5, 18, 3}, 1, {3, 18, 3}},
        {"on the left edge with no margin", &BoundsLimits::ClampHorizontally, {0, 11, 0}, 0, {0, 11, 0}},
        {"both axes", &BoundsLimits::Clamp, {-1, 20, 5}, 0.5f, {0.5f, 15.5f, 5}},
        {"both axes, inside", &BoundsLimits::Clamp, {1, 11, 5}, 0.5f, {1, 11, 5}},
        // With a margin wider than the rectangle the later bound wins.
        {"a margin wider than the rectangle", &BoundsLimits::Clamp, {-1, 5, 0}, 5, {-1, 15, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 got = (limits->*c.clamp)(c.position, c.margin);
        EXPECT_FLOAT_EQ(got.x, c.expected.x);
        EXPECT_FLOAT_EQ(got.y, c.expected.y);
        EXPECT_FLOAT_EQ(got.z, c.expected.z);
    }
}

TEST_F(BoundsLimitsTest, HeightsAreReadFromTheTransform) {
    struct Case {
        float y;
        float normalized, fromCentre;
    };
    // The normalised height is (y - 10) / 6 and the distance from the centre |y - 13| / 3, both
    // held within 0 to 1. For y 14.5 that is 4.5 / 6 = 0.75 and 1.5 / 3 = 0.5; for y 20 both stop
    // at 1.
    const Case cases[] = {
        {13, 0.5f, 0}, {20, 1, 1}, {10, 0, 1}, {16, 1, 1}, {14.5f, 0.75f, 0.5f}, {11.5f, 0.25f, 0.5f}, {0, 0, 1},
    };
    for (const Case& c : cases) {
        BoundsLimits* limits = Limits({1, c.y, 0});
        EXPECT_FLOAT_EQ(limits->GetNormalizedHeight(), c.normalized) << c.y;
        EXPECT_FLOAT_EQ(limits->GetDistanceFromCenter(), c.fromCentre) << c.y;
        EXPECT_FLOAT_EQ(limits->GetHeightRange(), 6.0f);
    }
}

TEST_F(BoundsLimitsTest, AnEmptyRangeReadsAsZero) {
    BoundsLimits* limits = Limits({0, 12, 0});
    // A height of 0 would make both readings divide by zero. They must come out as 0 rather than
    // NaN, which would spread into whatever uses them.
    limits->limits = Rect(0, 12, 4, 0);
    EXPECT_FLOAT_EQ(limits->GetNormalizedHeight(), 0.0f);
    EXPECT_FLOAT_EQ(limits->GetDistanceFromCenter(), 0.0f);
}

TEST_F(BoundsLimitsTest, SetPositionAlwaysRaisesMoved) {
    BoundsLimits* limits = Limits({1, 12, 0});
    int moved = 0;
    limits->moved.AddListener(Action<>([&] { ++moved; }));
    limits->SetPosition({2, 13, 1});
    EXPECT_EQ(limits->transform()->position(), Vector3(2, 13, 1));
    // The same position again: listeners are told of the call, not of a change, so they must cope
    // with a move of zero length.
    limits->SetPosition({2, 13, 1});
    EXPECT_EQ(moved, 2) << "also when nothing moved";
    // Notifies the listeners without setting a position.
    limits->RaiseMoved();
    EXPECT_EQ(moved, 3);
}

TEST_F(BoundsLimitsTest, CalculateFromBoundsTakesTheCollidersWorldBoxAndSwitchesItOff) {
    BoundsLimits* limits = Limits({5, 6, 0});
    auto* box = limits->gameObject()->AddComponent<BoxCollider>();
    // Centred on the handle at (5, 6), a box of 2 by 4 spans x 4 to 6 and y 4 to 8.
    box->set_size({2, 4, 1});
    limits->CalculateFromBounds();
    EXPECT_FLOAT_EQ(limits->limits.xMin(), 4);
    EXPECT_FLOAT_EQ(limits->limits.yMin(), 4);
    EXPECT_FLOAT_EQ(limits->limits.width, 2);
    EXPECT_FLOAT_EQ(limits->limits.height, 4);
    EXPECT_FALSE(box->enabled());
    EXPECT_EQ(limits->boundsSource.get(), box);
}

TEST_F(BoundsLimitsTest, CalculateFromBoundsNeedsACollider) {
    BoundsLimits* limits = Limits();
    // The exception must come before the rectangle is touched, so that a failed call leaves the
    // old limits usable.
    EXPECT_THROW(limits->CalculateFromBounds(), game::NullReferenceError);
    EXPECT_FLOAT_EQ(limits->limits.height, 6) << "the limits stay";
}

class BoundsLimitsFromTransformsTest : public testing_support::WorldTest {
protected:
    // These initialisers run in declaration order after the WorldTest base has been constructed,
    // so the objects exist before a test body starts.
    LimitsSignal* signal = GameObject::Create("Signal")->AddComponent<LimitsSignal>();
    GameObject* handle = GameObject::Create("Handle");
    Transform* corner = GameObject::Create("Corner")->transform();
    Transform* opposite = GameObject::Create("Opposite")->transform();

    BoundsLimitsFromTransforms* Limits() {
        handle->transform()->set_position({10, 0, 0});
        // Passing false keeps the local values instead of the world position. The corner's local
        // position is set right after, which puts it at world (13, 1, 2).
        corner->SetParent(handle->transform(), false);
        corner->set_localPosition({3, 1, 2});
        opposite->set_position({14, 5, 0});
        auto* limits = handle->AddComponent<BoundsLimitsFromTransforms>();
        // A recognisable rectangle that matches neither the corners nor a collider, so a test can
        // tell whether it has been replaced.
        limits->limits = Rect(1, 2, 3, 4);
        limits->corner = Ref(corner);
        limits->oppositeCorner = Ref(opposite);
        limits->refreshEvent.target = Ref(signal);
        limits->refreshEvent.memberName = "changed";
        return limits;
    }
};

TEST_F(BoundsLimitsFromTransformsTest, WithoutAColliderStartKeepsTheLimitsAndStillListens) {
    BoundsLimitsFromTransforms* limits = Limits();
    // The frame runs the component's Start, which subscribes to the signal. Without it the Invoke
    // below would reach no listener.
    Frames(1);
    EXPECT_FLOAT_EQ(limits->limits.x, 1) << "kept until the event";
    signal->changed.Invoke();
    EXPECT_EQ(corner->localPosition(), Vector3(0, 1, 2)) << "the corner moves to local x 0";
    // With its local x set to 0 the corner is at world (10, 1). The opposite one at (14, 5) then
    // gives a width of 4 and a height of 4.
    EXPECT_FLOAT_EQ(limits->limits.x, 10);
    EXPECT_FLOAT_EQ(limits->limits.y, 1);
    EXPECT_FLOAT_EQ(limits->limits.width, 4);
    EXPECT_FLOAT_EQ(limits->limits.height, 4);
}

TEST_F(BoundsLimitsFromTransformsTest, WithAColliderStartTakesItsBoundsFirst) {
    BoundsLimitsFromTransforms* limits = Limits();
    auto* box = handle->AddComponent<BoxCollider>();
    Frames(1);
    EXPECT_FALSE(box->enabled());
    // The collider has its default size of 1, so its left edge is 10 - 0.5 = 9.5. The event then
    // moves the edge to the corner at x 10.
    EXPECT_FLOAT_EQ(limits->limits.x, 9.5f);
    signal->changed.Invoke();
    EXPECT_FLOAT_EQ(limits->limits.x, 10);
}

TEST_F(BoundsLimitsFromTransformsTest, AnOppositeCornerBelowGivesANegativeHeight) {
    BoundsLimitsFromTransforms* limits = Limits();
    opposite->set_position({12, -3, 0});
    limits->UpdateFromTransforms();
    // The height is opposite minus corner, -3 - 1 = -4. The sign is kept, so code that uses such
    // limits cannot assume that yMin is the smaller value.
    EXPECT_FLOAT_EQ(limits->limits.height, -4);
    EXPECT_LT(limits->limits.yMax(), limits->limits.yMin()) << "not normalised";
}

TEST_F(BoundsLimitsFromTransformsTest, MissingCornersAreNullReferences) {
    BoundsLimitsFromTransforms* limits = Limits();
    limits->oppositeCorner = nullptr;
    EXPECT_THROW(limits->UpdateFromTransforms(), game::NullReferenceError);
}

}  // namespace
