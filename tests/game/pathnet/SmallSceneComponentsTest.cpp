// The small scene components beside the crossing refresh: the screen-edge
// anchor, the shared rotation and the two state behaviours.
#include <gtest/gtest.h>

#include <vector>

#include "PathNetFixture.h"
#include "engine/anim/Animator.h"
#include "game/animation/CreatureAnimator.h"
#include "game/pathnet/SplineAttachedStateUpdater.h"
#include "game/shaping/ScreenAnchoredObject.h"
#include "game/shaping/SharedRotation.h"
#include "game/splines/SplineAttachedObject.h"
#include "game/splines/StateEventRelays.h"

namespace pathnet_test {
namespace {

using SmallSceneComponentsTest = PathNetTest;

// The anchor works in the frame loop, so a frame has to pass before its position is read. Only x
// and y come from the screen edge and the offset; z must equal the source's 4.
TEST_F(SmallSceneComponentsTest, TheAnchorPinsItsObjectToTheMiddleOfTheLeftEdgeAtTheSourcesDepth) {
    GameObject* depth = GameObject::Create("Depth");
    depth->transform()->set_position({3.0f, 2.0f, 4.0f});
    auto* anchored = GameObject::Create("Anchored")->AddComponent<game::ScreenAnchoredObject>();
    anchored->depthSource = Ref(depth->transform());
    anchored->offset = {0.5f, 0.0f, 0.0f};
    Frames(1);
    // Screen x 0 is the left edge. The 14 is the distance from the camera, at z = -10, to the
    // source's z of 4.
    const Vector3 edge = camera->ScreenToWorldPoint({0.0f, float(camera->pixelHeight() / 2), 14.0f});
    const Vector3 at = anchored->transform()->position();
    EXPECT_NEAR(at.x, edge.x + 0.5f, 1e-4f);
    EXPECT_NEAR(at.y, edge.y, 1e-4f);
    EXPECT_NEAR(at.z, 4.0f, 1e-4f);
    // Without a source the component throws in its frame. The loop logs the exception instead of
    // passing it on, so one frame gives exactly one log.
    anchored->depthSource = Ref<Transform>();
    Frames(1);
    EXPECT_EQ(CountLogs(LogType::Exception, "no depth source"), 1);
}

// The parent's 40 degrees and the child's own 10 degrees both have to vanish, which shows that the
// component writes the world rotation and not the local one. The comparison is exact, with no
// tolerance.
TEST_F(SmallSceneComponentsTest, SharedRotationHoldsTheWorldRotationAtTheIdentity) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->set_eulerAngles({0.0f, 0.0f, 40.0f});
    GameObject* child = GameObject::CreateIn(*parent->scene(), "Child", parent->transform());
    child->transform()->set_localEulerAngles({10.0f, 0.0f, 0.0f});
    child->AddComponent<game::SharedRotation>();
    Frames(1);
    EXPECT_EQ(child->transform()->rotation(), Quaternion::identity());
    EXPECT_EQ(game::SharedRotation::Shared(), Quaternion::identity());
}

TEST_F(SmallSceneComponentsTest, TheFourthRelayRaisesOnlyTheFourthEvent) {
    GameObject* go = GameObject::Create("Creature");
    auto* animator = go->AddComponent<Animator>();
    auto* creature = go->AddComponent<game::CreatureAnimator>();
    std::vector<int> raised;
    // A listener on each of the four events records its number, so the final list shows both which
    // event was raised and how often.
    creature->relayEvent1.AddListener([&] { raised.push_back(1); });
    creature->relayEvent2.AddListener([&] { raised.push_back(2); });
    creature->relayEvent3.AddListener([&] { raised.push_back(3); });
    creature->relayEvent4.AddListener([&] { raised.push_back(4); });
    auto* relay = World::current().Create<game::StateFourthEventRelay>();
    relay->OnStateEnter(animator, AnimatorStateInfo{}, 0);
    // A null animator and an animator whose object has no CreatureAnimator are both accepted
    // quietly; only the first call adds to the list.
    relay->OnStateEnter(nullptr, AnimatorStateInfo{}, 0);
    relay->OnStateEnter(GameObject::Create("Plain")->AddComponent<Animator>(), AnimatorStateInfo{}, 0);
    EXPECT_EQ(raised, (std::vector<int>{4}));
}

TEST_F(SmallSceneComponentsTest, TheStateUpdaterPutsTheAnimatedObjectBackOnItsSpline) {
    Intersector* path = MakePath({"Path", {{-5.0f, 0.0f}, {5.0f, 0.0f}}, 0.0f});
    Settle();
    GameObject* go = GameObject::Create("Walker");
    auto* animator = go->AddComponent<Animator>();
    auto* attached = go->AddComponent<game::SplineAttachedObject>();
    // With the half height left out, the offset alone decides how far above the path the object
    // stands.
    attached->halfHeightOffset = false;
    attached->offset = {0.0f, 1.0f, 0.0f};
    attached->SetSplineAndParameter(path->spline.get(), 0.25f);
    Frames(1);
    // No frame runs between this move and the check, so only OnStateEnter can bring the object
    // back. The expected x is -5 + 0.25 * 10 = -2.5, and y is the path's 0 plus the offset's 1.
    go->transform()->set_position({4.0f, -3.0f, 2.0f});
    auto* updater = World::current().Create<game::SplineAttachedStateUpdater>();
    updater->OnStateEnter(animator, AnimatorStateInfo{}, 0);
    EXPECT_EQ(updater->attached.get(), attached);
    const Vector3 at = go->transform()->position();
    EXPECT_NEAR(at.x, -2.5f, 1e-4f);
    EXPECT_NEAR(at.y, 1.0f, 1e-4f);
    EXPECT_NEAR(at.z, 0.0f, 1e-4f);
    // On an object without one it does nothing.
    updater->OnStateEnter(GameObject::Create("Plain")->AddComponent<Animator>(), AnimatorStateInfo{}, 0);
    // The updater looks the attachment up again on entry, so the walker from the first call is not
    // kept.
    EXPECT_FALSE(updater->attached);
}

}  // namespace
}  // namespace pathnet_test
