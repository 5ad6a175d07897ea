/*
 * Follows an object beside a spline through shaping events and spline changes, and checks which
 * offset gets updated. A follower derives its parameter and offset from its position once it has
 * come onto the spline, then derives them again when the spline's SplineEvents report that shaping
 * has finished. With another spline position on the same object as target, the new offset goes to
 * targetOffset instead. The frames run between the steps matter, because the first follow is
 * pending until then.
 */
#include <gtest/gtest.h>

#include "engine/core/TypeBuilder.h"
#include "game/framework/GameController.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineAttachedFollower.h"
#include "game/splines/SplineEvents.h"
#include "game/splines/SplineTestSupport.h"
#include "support/TestWorld.h"

using namespace engine;
using namespace game;
using namespace splines_test;

namespace {

// Another spline position on the follower's object: the follower's target.
class MarkerPosition : public MonoBehaviour, public ISplinePosition {
    ENGINE_OBJECT(MarkerPosition, MonoBehaviour)
public:
    game::Spline* Spline() const override { return nullptr; }
    float Parameter() const override { return 0.0f; }
    Vector3 Position() const override { return {}; }
    Quaternion Orientation() const override { return Quaternion::identity(); }
    bool IsInRegistry(const SplineRegistry&) const override { return false; }
};

ENGINE_REGISTER(MarkerPosition) {}

// The lines are 10 units long, so a parameter is simply x / 10, and the offset is the height above
// the line.
class SplineAttachedFollowerTest : public testing_support::WorldTest {
protected:
    SplineAttachedFollowerTest() { GameObject::Create("Game Controller")->AddComponent<GameController>(); }
    // SceneActive is static and would carry over into later tests if it were not reset.
    ~SplineAttachedFollowerTest() override { GameController::set_SceneActive(false); }

    // A straight line along x from 0 to 10 at height y, with spline events.
    Spline* Line(float y = 0.0f) {
        Spline* s = MakeSpline({{0, y, 0}, {10, y, 0}}, Spline::InterpolationMode::Linear);
        s->gameObject()->AddComponent<SplineEvents>();
        return s;
    }
    SplineAttachedFollower* Follower(Spline* spline, Vector3 at, bool withTarget = false) {
        GameObject* go = GameObject::Create("Follower");
        go->transform()->set_position(at);
        // The marker is added before the follower, so it is already on the object when the
        // follower comes to life and looks for a target.
        if (withTarget) go->AddComponent<MarkerPosition>();
        auto* follower = go->AddComponent<SplineAttachedFollower>();
        follower->offsetFromPosition = true;
        follower->SetSpline(spline, false);
        return follower;
    }
    // Raises the events as a pair, finish after start, without moving the spline. Whatever changes
    // afterwards comes from the follower reading its own position again.
    static void Raise(Spline* spline) {
        spline->GetComponent<SplineEvents>()->RaiseShapingStarted();
        spline->GetComponent<SplineEvents>()->RaiseShapingFinished();
    }
};

TEST_F(SplineAttachedFollowerTest, AfterAReshapeTheFollowerKeepsItsPlaceRelativeToTheSpline) {
    Spline* line = Line();
    SplineAttachedFollower* follower = Follower(line, {3, 2, 0});
    Frames(2);
    // The follower stands at x 3 on a line of length 10, hence 0.3; its height of 2 above the line
    // is the offset.
    EXPECT_NEAR(follower->Parameter(), 0.3f, 2e-3f);
    {
        SCOPED_TRACE("followed once it came onto the spline");
        ExpectNear(follower->offset, {0, 2, 0}, 2e-3f);
    }
    EXPECT_FALSE(follower->followPending);

    // The object was moved while the hill was shaped.
    follower->transform()->set_position({6, 5, 0});
    Raise(line);
    EXPECT_NEAR(follower->Parameter(), 0.6f, 2e-3f);
    ExpectNear(follower->offset, follower->transform()->position() - line->GetPositionOnSpline(follower->Parameter()),
               2e-3f);
    ExpectNear(follower->offset, {0, 5, 0}, 2e-3f);
}

TEST_F(SplineAttachedFollowerTest, WithATargetTheOffsetIsItsOwn) {
    Spline* line = Line();
    SplineAttachedFollower* follower = Follower(line, {3, 2, 0}, true);
    Frames(2);
    ASSERT_TRUE(follower->target);
    EXPECT_NE(follower->target.get(), static_cast<Component*>(follower));
    follower->transform()->set_position({3, 6, 0});
    Raise(line);
    // The object now stands 6 above the line. GetOffset returns this target offset, not the base
    // offset of 2.
    ExpectNear(follower->targetOffset, {0, 6, 0}, 2e-3f);
    ExpectNear(follower->GetOffset({}), {0, 6, 0}, 2e-3f);
    {
        SCOPED_TRACE("the base offset keeps what the start gave it");
        ExpectNear(follower->offset, {0, 2, 0}, 2e-3f);
    }
}

TEST_F(SplineAttachedFollowerTest, TheListenersMoveWithTheSpline) {
    Spline* first = Line();
    Spline* second = Line(4.0f);
    SplineAttachedFollower* follower = Follower(first, {3, 2, 0});
    Frames(2);
    follower->SetSpline(second, false);
    // Changing the spline makes the follow pending again; the next frame carries it out. At y 2
    // under a line at y 4 the offset becomes -2.
    EXPECT_TRUE(follower->followPending);
    Frames(1);
    {
        SCOPED_TRACE("followed again on the new spline");
        ExpectNear(follower->offset, {0, -2, 0}, 2e-3f);
    }

    follower->transform()->set_position({8, 0, 0});
    // The object has been moved to y 0 first, so a follower still listening to the old spline
    // would compute a different offset here. An unchanged -2 therefore proves that it was
    // unsubscribed.
    Raise(first);
    {
        SCOPED_TRACE("the old spline no longer reaches it");
        ExpectNear(follower->offset, {0, -2, 0}, 2e-3f);
    }
    Raise(second);
    // The event from the new spline does arrive: y 0 minus the line's 4 is -4, and x 8 gives the
    // parameter 0.8.
    ExpectNear(follower->offset, {0, -4, 0}, 2e-3f);
    EXPECT_NEAR(follower->Parameter(), 0.8f, 2e-3f);
}

}  // namespace
