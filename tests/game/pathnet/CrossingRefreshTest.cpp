// Crossings kept current while paths move without shaping: a periodic
// refresher on a path that the test moves, and a carrier (a raft whose own
// object is a path) that physics moves along x across an upright fixed path.
#include <gtest/gtest.h>

#include <vector>

#include "PathNetFixture.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Rigidbody.h"
#include "game/animation/CreatureAnimator.h"
#include "game/framework/IDraggable.h"
#include "game/pathnet/IntersectionRefresher.h"
#include "game/pathnet/MovingSplineCarrier.h"
#include "game/splines/SplineEvents.h"

namespace pathnet_test {

// A drag component whose state the test sets.
class HeldDraggable : public MonoBehaviour, public game::IDraggable {
    ENGINE_OBJECT(HeldDraggable, MonoBehaviour)
public:
    bool held = false;
    Delegate<> settled;

    bool IsDragging() const override { return held; }
    Delegate<>& BodySettled() override { return settled; }
};

ENGINE_REGISTER(HeldDraggable) {}

namespace {

using game::IntersectionRefresher;
using game::MovingSplineCarrier;

class CrossingRefreshTest : public PathNetTest {
protected:
    // A frame step that sums exactly, so that the interval tests do not
    // hang on the rounding of 1/60.
    static constexpr float kStep = 1.0f / 32.0f;

    // An upright path at x = 0.
    void Fixed() { fixed = MakePath({"Fixed", {{0.0f, -3.0f}, {0.0f, 3.0f}}, 0.0f}); }

    // The raft's path runs from x - 5 to x + 5 at y = 0, so the crossing
    // lies at parameter 0.5 - x / 10.
    void Raft() {
        raftPath = MakePath({"Raft",
                             {{-5.0f, 0.0f}, {5.0f, 0.0f}},
                             0.0f,
                             Spline::InterpolationMode::Linear,
                             false,
                             [this](GameObject* go) {
                                 go->AddComponent<game::SplineEvents>();
                                 body = go->AddComponent<Rigidbody>();
                                 body->set_useGravity(false);
                                 body->set_constraints(RigidbodyConstraints::FreezePositionY |
                                                       RigidbodyConstraints::FreezePositionZ |
                                                       RigidbodyConstraints::FreezeRotation);
                                 drag = go->AddComponent<HeldDraggable>();
                                 carrier = go->AddComponent<MovingSplineCarrier>();
                             }});
    }

    // The frames, of `count`, in which the carrier refreshed.
    std::vector<int> RefreshFrames(int count) {
        std::vector<int> out;
        for (int i = 0; i < count; ++i) {
            const float before = carrier->nextRefreshTime;
            Frames(1, kStep);
            if (carrier->nextRefreshTime != before && carrier->nextRefreshTime > 0.0f) out.push_back(i);
        }
        return out;
    }

    // The next case of a table: the paths of the last one go.
    void NextCase() {
        Object::Destroy(fixed->gameObject());
        Object::Destroy(raftPath->gameObject());
        Frames(1);
    }

    float ExpectedCrossing() const { return 0.5f - raftPath->transform()->position().x / 10.0f; }

    Intersector* fixed = nullptr;
    Intersector* raftPath = nullptr;
    Rigidbody* body = nullptr;
    HeldDraggable* drag = nullptr;
    MovingSplineCarrier* carrier = nullptr;
};

TEST_F(CrossingRefreshTest, TheRefresherRebuildsPeriodicallyBetweenItsEventsAndOnceOnStop) {
    Fixed();
    game::CreatureAnimator* events = GameObject::Create("Events")->AddComponent<game::CreatureAnimator>();
    IntersectionRefresher* refresher = nullptr;
    Intersector* moving = MakePath(
        {"Moving", {{-2.0f, 0.0f}, {2.0f, 0.0f}}, 0.0f, Spline::InterpolationMode::Linear, false, [&](GameObject* go) {
             refresher = go->AddComponent<IntersectionRefresher>();
             refresher->startEvent = game::EventSubscription<>(events, "relayEvent1");
             refresher->stopEvent = game::EventSubscription<>(events, "relayEvent2");
         }});
    Settle();
    Frames(10);
    EXPECT_FALSE(refresher->running);
    events->RaiseEvent1();
    ASSERT_TRUE(refresher->running);
    std::vector<int> rebuilds;
    float last = refresher->lastRebuildTime;
    for (int i = 0; i < 30; ++i) {
        moving->transform()->Translate({0.02f, 0.0f, 0.0f});
        Frames(1, kStep);
        if (refresher->lastRebuildTime != last) rebuilds.push_back(i);
        last = refresher->lastRebuildTime;
    }
    // The first frame more than 0.1 s after the last rebuild: every fourth
    // at 32 frames a second.
    ASSERT_GE(rebuilds.size(), 3u);
    for (size_t i = 1; i < rebuilds.size(); ++i) EXPECT_EQ(rebuilds[i] - rebuilds[i - 1], 4);
    moving->transform()->Translate({0.4f, 0.0f, 0.0f});
    events->RaiseEvent2();
    EXPECT_FALSE(refresher->running);
    EXPECT_EQ(refresher->lastRebuildTime, Time::time()) << "one last rebuild on stop";
    const float x = moving->transform()->position().x;
    EXPECT_EQ(CrossingsWith(moving, fixed).size(), 1u);
    EXPECT_NEAR(CrossingsWith(moving, fixed).at(0), 0.5f - x / 4.0f, 0.01f) << "the crossing where the path is now";
    last = refresher->lastRebuildTime;
    Frames(20, kStep);
    EXPECT_EQ(refresher->lastRebuildTime, last) << "stopped";
}

TEST_F(CrossingRefreshTest, TheCarrierRefreshesOnlyWithinItsSpeedRange) {
    struct Case {
        const char* name;
        float speed;
        bool refreshes;
    };
    const Case cases[] = {
        {"at the lower bound", 0.05f, false},
        {"at the upper bound", 3.0f, true},
        {"just above the upper bound", 3.01f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixed();
        Raft();
        Settle();
        body->set_velocity({c.speed, 0.0f, 0.0f});
        const std::vector<int> refreshes = RefreshFrames(32);
        if (!c.refreshes) {
            EXPECT_TRUE(refreshes.empty());
        } else {
            // The first frame more than 0.2 s after the last refresh: every
            // seventh.
            EXPECT_EQ(refreshes, (std::vector<int>{0, 7, 14, 21, 28})) << "at once on moving off, then every 0.2 s";
            ASSERT_EQ(CrossingsWith(raftPath, fixed).size(), 1u);
            // Rebuilt in the refresh frame, four frames ago.
            EXPECT_NEAR(CrossingsWith(raftPath, fixed).at(0), ExpectedCrossing(), 4 * kStep * c.speed / 10.0f + 0.01f);
        }
        NextCase();
    }
}

TEST_F(CrossingRefreshTest, ACarrierAtRestStartsAgainAtOnce) {
    Fixed();
    Raft();
    Settle();
    body->set_velocity({1.0f, 0.0f, 0.0f});
    EXPECT_EQ(RefreshFrames(3), std::vector<int>{0});
    body->set_velocity(Vector3::zero());
    Frames(1);
    EXPECT_EQ(carrier->nextRefreshTime, MovingSplineCarrier::kNoRefreshTime);
    body->set_velocity({1.0f, 0.0f, 0.0f});
    EXPECT_EQ(RefreshFrames(3), std::vector<int>{0}) << "not 0.2 s after the last one";
}

TEST_F(CrossingRefreshTest, ADragTakesTheCarriedCrossingsOffBothSidesOncePerDrag) {
    Fixed();
    Raft();
    Settle();
    ASSERT_EQ(CrossingsWith(raftPath, fixed).size(), 1u);
    ASSERT_EQ(CrossingsWith(fixed, raftPath).size(), 1u);
    drag->held = true;
    body->set_velocity({1.0f, 0.0f, 0.0f});
    Frames(1);
    EXPECT_TRUE(raftPath->intersections.empty());
    EXPECT_TRUE(CrossingsWith(fixed, raftPath).empty()) << "no route leads onto the held raft";
    // Something else finds the crossings again mid-drag: the carrier leaves them.
    raftPath->Rebuild();
    Frames(20);
    EXPECT_EQ(CrossingsWith(raftPath, fixed).size(), 1u);
    drag->held = false;
    raftPath->ClearIntersections();
    fixed->RemoveIntersectionsWith(raftPath);
    Frames(1);
    ASSERT_EQ(CrossingsWith(raftPath, fixed).size(), 1u) << "back with the first refresh after the drag";
    EXPECT_EQ(CrossingsWith(fixed, raftPath).size(), 1u);
    EXPECT_NEAR(CrossingsWith(raftPath, fixed).at(0), ExpectedCrossing(), 0.02f);
    drag->held = true;
    Frames(1);
    EXPECT_TRUE(raftPath->intersections.empty()) << "a second drag clears again";
}

TEST_F(CrossingRefreshTest, ACarrierWithoutABodySwitchesItselfOff) {
    Fixed();
    MovingSplineCarrier* bare = nullptr;
    MakePath(
        {"Bare", {{-2.0f, 0.0f}, {2.0f, 0.0f}}, 0.0f, Spline::InterpolationMode::Linear, false, [&](GameObject* go) {
             bare = go->AddComponent<MovingSplineCarrier>();
         }});
    Settle();
    EXPECT_FALSE(bare->enabled());
    EXPECT_EQ(CountLogs(LogType::Warning, "no rigidbody"), 1);
}

}  // namespace
}  // namespace pathnet_test
