// Route blockers on a small network: a lower path straight along x and an
// upper arch that crosses it on screen near both ends, so a walker can go
// round a cut in the lower path over the arch.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/TypeBuilder.h"
#include "game/pathnet/DirectionalZRotation.h"
#include "game/pathnet/RouteBlocker.h"
#include "game/walkers/WalkerNetFixture.h"

namespace walkers_test {
namespace {

using game::DirectionalZRotation;
using game::RouteBlocker;
using game::RouteFinder;
using game::SplineAttachedObject;

// The constructor lays down the network before a test body runs. Tests that loop over cases take
// the paths away with NextCase and call Network again, so the two pointers must be read afresh in
// each case and not kept across it.
class RouteBlockerTest : public WalkerNetTest {
protected:
    RouteBlockerTest() { Network(); }

    // The two paths; again after NextCase took them away.
    void Network() {
        lower = Flat("Lower", -2.0f, 0.0f);
        upper = Path("Upper", {{-4.0f, -3.0f}, {0.0f, 0.0f}, {4.0f, -3.0f}}, 1.0f);
        Settle();
    }

    // A blocker standing on the lower path at the parameter, woken with
    // everything made so far.
    RouteBlocker* Blocker(float parameter, const std::string& tag = "") {
        // The batch puts off the waking until EndBatch. The blocker picks its finders by tag when
        // it wakes, so its place and finderTag have to be set before then. Walkers the test wants
        // blocked must exist, with their tags set, before this call.
        World::current().BeginBatch();
        GameObject* go = GameObject::Create("Blocker");
        auto* at = go->AddComponent<SplineAttachedObject>();
        at->halfHeightOffset = false;
        at->SetSplineAndParameter(SplineOf(lower), parameter);
        auto* blocker = go->AddComponent<RouteBlocker>();
        blocker->finderTag = tag;
        World::current().EndBatch();
        return blocker;
    }

    // Names a spline when it differs from the one before, so the two waypoints of a crossing give
    // one name for each side. A path that is left and joined again is named twice, as in "Lower >
    // Upper > Lower". An empty route gives an empty string.
    static std::string Splines(const game::Route& route) {
        std::string out;
        const Spline* last = nullptr;
        for (const auto& w : route) {
            if (w->Spline() == last) continue;
            last = w->Spline();
            out += (out.empty() ? "" : " > ") + last->gameObject()->name();
        }
        return out;
    }

    Intersector* lower = nullptr;
    Intersector* upper = nullptr;
};

// Two walkers are made and tagged before the blocker and one after it. The late one carries the
// tag "Player" too, so in the first two cases nothing but its late arrival can leave it unblocked.
TEST_F(RouteBlockerTest, BlocksTheFindersPresentWhenItWokeThatCarryItsTag) {
    struct Case {
        const char* name;
        std::string tag;
        bool taggedBlocked, untaggedBlocked;
    };
    const Case cases[] = {
        {"an empty tag blocks every finder", "", true, true},
        {"a tag blocks only the finders on objects with it", "Player", true, false},
        {"a tag no finder carries blocks none", "Sheep", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoveOnSpline* tagged = Walker(lower, 0.1f, "Tagged");
        tagged->gameObject()->set_tag("Player");
        MoveOnSpline* untagged = Walker(lower, 0.2f, "Untagged");
        RouteBlocker* blocker = Blocker(0.5f, c.tag);
        MoveOnSpline* later = Walker(lower, 0.3f, "Later");
        later->gameObject()->set_tag("Player");
        // The finders are asked with the pointer the blocker itself holds, as that is the place it
        // handed to them.
        const auto* position = blocker->position.get();
        ASSERT_NE(position, nullptr);
        EXPECT_EQ(tagged->GetComponent<RouteFinder>()->IsBlocked(position), c.taggedBlocked);
        EXPECT_EQ(untagged->GetComponent<RouteFinder>()->IsBlocked(position), c.untaggedBlocked);
        EXPECT_FALSE(later->GetComponent<RouteFinder>()->IsBlocked(position)) << "made after the blocker woke";
        Object::Destroy(blocker->gameObject());
        NextCase();
        Network();
    }
}

// Switching the blocker off and on reaches the finder at once, with no frame run in between. The
// last part checks the lifted block through a real plan: with a cut at 0.5 the way from 0.05 to
// 0.95 would lead over the upper path, so the single name "Lower" shows that the cut is gone.
TEST_F(RouteBlockerTest, DisablingLiftsTheBlockAndEnablingRestoresIt) {
    MoveOnSpline* walker = Walker(lower, 0.05f);
    RouteFinder* finder = walker->GetComponent<RouteFinder>();
    RouteBlocker* blocker = Blocker(0.5f);
    const auto* position = blocker->position.get();
    blocker->set_enabled(false);
    EXPECT_FALSE(finder->IsBlocked(position));
    blocker->set_enabled(true);
    EXPECT_TRUE(finder->IsBlocked(position));
    // Destroying the blocker's object takes the cut away with it.
    Object::Destroy(blocker->gameObject());
    // The frame lets the destruction take effect before the route is asked for.
    Frames(1);
    EXPECT_TRUE(finder->FindRouteTo(game::SplinePosition(SplineOf(lower), 0.95f)));
    EXPECT_EQ(Splines(*finder->GetRoute()), "Lower");
}

// Both finders exist when the blocker wakes, so it has both to unblock. Disabling it must get past
// the one that has since gone and still free the other.
TEST_F(RouteBlockerTest, AFinderDestroyedBeforeTheBlockerIsSkipped) {
    MoveOnSpline* gone = Walker(lower, 0.05f, "Gone");
    MoveOnSpline* kept = Walker(lower, 0.1f, "Kept");
    RouteBlocker* blocker = Blocker(0.5f);
    Object::Destroy(gone->gameObject());
    Frames(1);
    blocker->set_enabled(false);
    EXPECT_FALSE(kept->GetComponent<RouteFinder>()->IsBlocked(blocker->position.get()));
}

TEST_F(RouteBlockerTest, AWalkerGoesRoundABlockerOverTheOtherPath) {
    struct Case {
        const char* name;
        std::optional<float> blockerAt;
        const char* route;
    };
    // The walker starts at 0.05 and the target is 0.95. A cut at 0.5 lies between the crossings,
    // so the arch leads round it. A cut at 0.9 lies beyond the second crossing, where the way over
    // the arch has already come back to the lower path. The empty route stands for a MoveTo that
    // must fail.
    const Case cases[] = {
        {"no blocker: straight along the lower path", std::nullopt, "Lower"},
        {"a blocker between the crossings: over the arch", 0.5f, "Lower > Upper > Lower"},
        {"a blocker on the target's side of both crossings: no way round", 0.9f, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoveOnSpline* walker = Walker(lower, 0.05f);
        RouteBlocker* blocker = c.blockerAt ? Blocker(*c.blockerAt) : nullptr;
        Frames(1);
        const bool found = walker->MoveTo(game::SplinePosition(SplineOf(lower), 0.95f), true);
        EXPECT_EQ(found, *c.route != '\0');
        if (found) {
            EXPECT_EQ(Splines(walker->route), c.route);
            // Walking the route as well shows that the plan can be followed through both
            // crossings, not just listed.
            WalkToEnd(walker);
            EXPECT_EQ(walker->Spline(), SplineOf(lower));
            EXPECT_NEAR(walker->Parameter(), 0.95f, 1e-3f);
        }
        if (blocker) Object::Destroy(blocker->gameObject());
        NextCase();
        Network();
    }
}

// A path walker whose direction the test sets.
class DirectedWalker : public MonoBehaviour, public game::IPathWalker {
    ENGINE_OBJECT(DirectedWalker, MonoBehaviour)
public:
    // The one value the tests vary: 1 is forwards, -1 backwards and 0 standing. The overrides
    // below return fixed values.
    int direction = 1;
    Event<> changed;

    float GetSpeed() const override { return 0.0f; }
    int GetDirection() const override { return direction; }
    float GetPathParameter() const override { return 0.0f; }
    Event<>& SplineChangedEvent() override { return changed; }
    std::optional<Vector2> GetEdgeFadeRange() const override { return std::nullopt; }
};

ENGINE_REGISTER(DirectedWalker) {}

TEST(DirectionalZRotation, TurnsByTheMappedValueTimesTheWalkersDirection) {
    World world;
    struct Case {
        const char* name;
        std::optional<int> direction;
        float degrees;
    };
    const Case cases[] = {
        {"walking forwards", 1, 5.0f},
        {"walking backwards", -1, -5.0f},
        {"standing", 0, 0.0f},
        {"no walker: forwards", std::nullopt, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new wheel for each case starts unturned, so no angle carries over from the case
        // before.
        auto* rotation = GameObject::Create("Wheel")->AddComponent<DirectionalZRotation>();
        if (c.direction) {
            auto* walker = GameObject::Create("Walker")->AddComponent<DirectedWalker>();
            walker->direction = *c.direction;
            rotation->directionSource = Ref<Component>(walker);
        }
        EXPECT_FLOAT_EQ(rotation->GetTurn(5.0f), c.degrees);
        rotation->OnValue(5.0f);
        // Euler angles may be read back in the range 0 to 360, where a turn of -5 shows as 355.
        // DeltaAngle from 0 brings that back to -5, so the backwards case can be compared
        // directly.
        EXPECT_NEAR(Mathf::DeltaAngle(0.0f, rotation->transform()->localEulerAngles().z), c.degrees, 1e-3f);
    }
}

}  // namespace
}  // namespace walkers_test
