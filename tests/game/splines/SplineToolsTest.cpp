// The small scene tools around splines and meshes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/animation/CreatureAnimator.h"
#include "game/framework/IDraggable.h"
#include "game/splines/DebugMover.h"
#include "game/splines/HoverValueSwitch.h"
#include "game/splines/LineSegment.h"
#include "game/splines/PointPathDemo.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineCustomValueAnimator.h"
#include "game/splines/SplineMesh.h"
#include "game/splines/SplineNode.h"
#include "game/splines/SplineNodeGroundProjector.h"
#include "game/splines/SplineTestSupport.h"
#include "game/splines/SpriteTextureLogger.h"
#include "game/splines/StateEventRelays.h"
#include "support/TestWorld.h"

using namespace engine;
using namespace game;
using splines_test::ExpectNear;
using splines_test::MakeSpline;
using splines_test::PointsAlongX;

namespace {

// A stand-in for the world's drag component.
class FakeDraggable : public MonoBehaviour, public IDraggable {
    // Needs the engine's type macro because the tests attach it through AddComponent like a real
    // component, while the second base supplies the interface the value switch listens to.
    ENGINE_OBJECT(FakeDraggable, MonoBehaviour)
public:
    bool IsDragging() const override { return false; }
    // Hands out the public member by reference, so a listener added through the interface shows up
    // in settled. The test can then raise the event itself and count its listeners.
    Delegate<>& BodySettled() override { return settled; }
    Delegate<> settled;
};

ENGINE_REGISTER(FakeDraggable) {}

class SplineToolsTest : public testing_support::WorldTest {};

// --- line segment ------------------------------------------------------------------------

TEST_F(SplineToolsTest, ALineSegmentRunsBetweenItsTransformsOrAlongItsOwnX) {
    // With no transforms assigned, the ends lie half a unit either way along the object's own x
    // axis. Position 1 and scale 2 give 1 - 0.5 * 2 = 0 and 1 + 0.5 * 2 = 2.
    auto* segment = GameObject::Create("Track")->AddComponent<LineSegment>();
    segment->transform()->set_position({1, 2, 0});
    segment->transform()->set_localScale({2, 2, 2});
    ExpectNear(segment->StartPoint(), {0, 2, 0}, 1e-6f);
    ExpectNear(segment->EndPoint(), {2, 2, 0}, 1e-6f);
    EXPECT_FLOAT_EQ(Vector3::Distance(segment->StartPoint(), segment->EndPoint()), 2.0f);

    Transform* a = GameObject::Create("A")->transform();
    a->set_position({5, 5, 5});
    // Each end falls back on its own: once start is assigned, StartPoint follows A exactly, while
    // EndPoint still comes from the segment's own transform.
    segment->start = Ref(a);
    ExpectNear(segment->StartPoint(), {5, 5, 5}, 0.0f);
    ExpectNear(segment->EndPoint(), {2, 2, 0}, 1e-6f);
    // Run with one end assigned and the other missing, to show that drawing copes with the mixed
    // state; nothing about the drawing is checked.
    segment->OnDrawGizmos();
}

// --- ground projector ----------------------------------------------------------------------

class GroundProjectorTest : public SplineToolsTest {
protected:
    // The tests place boxes and project nodes without running a frame in between, so the physics
    // queries have to pick up moved transforms by themselves.
    GroundProjectorTest() { Physics::set_autoSyncTransforms(true); }
    // Makes a box 0.2 thick centred on y, so its top lies at y + 0.1: Ground(-1) is hit at -0.9.
    // It reaches 10 units each way in x and z, which covers the nodes at x = 0 and x = 3. A null
    // tag leaves the object's tag untouched.
    GameObject* Ground(float y, const char* tag = nullptr) {
        GameObject* go = GameObject::Create("Ground");
        go->transform()->set_position({0, y, 0});
        go->AddComponent<BoxCollider>()->set_size({20, 0.2f, 20});
        if (tag) go->set_tag(tag);
        return go;
    }
};

TEST_F(GroundProjectorTest, NodesDropOntoTheNearestGroundThatCounts) {
    Ground(-1.0f);
    Ground(-4.0f);
    // Its top at -0.4 is higher than the other two, so a node falling straight down meets it
    // first. Without the ignored tag both nodes would rest here and the heights below would fail.
    Ground(-0.5f, "Water");
    Spline* spline = MakeSpline({{0, 2, 0}, {3, 5, 0}});
    auto* projector = spline->gameObject()->AddComponent<SplineNodeGroundProjector>();
    projector->ignoredTags = {"Water"};
    projector->ProjectNodes();
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(splines_test::Node(spline, i)->Position().y, -0.9f + 0.1f, 1e-4f)
            << "the top of the nearer box at -0.9, less the offset's 0.1 back up; the tagged one is skipped";
    EXPECT_NEAR(spline->GetPositionOnSpline(1.0f).y, -0.8f, 1e-4f) << "the spline follows its nodes";
}

TEST_F(GroundProjectorTest, AZeroDirectionOnlyWarns) {
    // Ground lies under both nodes, so a node that keeps its place shows that the projection was
    // skipped and did not just miss.
    Ground(-1.0f);
    Spline* spline = MakeSpline({{0, 2, 0}, {3, 5, 0}});
    auto* projector = spline->gameObject()->AddComponent<SplineNodeGroundProjector>();
    projector->direction = Vector3::zero();
    projector->ProjectNodes();
    EXPECT_EQ(CountLogs(LogType::Warning, "needs a direction"), 1);
    // The tolerance is zero because the node must not be written at all, not even by a rounding
    // error.
    ExpectNear(splines_test::Node(spline, 1)->Position(), {3, 5, 0}, 0.0f);
}

// --- custom value animator ---------------------------------------------------------------------

TEST_F(SplineToolsTest, TheCustomValueAnimatorWrapsByTheEngineModes) {
    // Modes 0 and 2 repeat, so -0.25 comes back as 0.75. Mode 4 swings, so 1.25 is 0.25 past the
    // end and returns to 0.75. Mode 1 holds 1.25 at 1 and mode 8 holds -1 at 0. Mode 3 matches
    // none of these and passes 1.25 through unchanged.
    const struct {
        int mode;
        float p, wrapped;
    } cases[] = {{0, 1.25f, 0.25f}, {2, -0.25f, 0.75f}, {4, 1.25f, 0.75f}, {4, 0.5f, 0.5f},
                 {1, 1.25f, 1.0f},  {8, -1.0f, 0.0f},   {3, 1.25f, 1.25f}};
    for (const auto& c : cases)
        EXPECT_NEAR(SplineCustomValueAnimator::Wrap(c.p, c.mode), c.wrapped, 1e-6f) << c.mode << " at " << c.p;
}

TEST_F(SplineToolsTest, TheCustomValueAnimatorStopsOrSwingsBackAndColoursByTheValue) {
    // Linear interpolation over evenly spaced nodes makes x proportional to the spline parameter:
    // 0.5 lies at x = 1 and 1.0 at x = 2.
    Spline* spline = MakeSpline(PointsAlongX(3), Spline::InterpolationMode::Linear);
    splines_test::Node(spline, 2)->customValue = 1.0f;
    spline->UpdateSpline();
    for (int mode : {1, 4}) {
        SCOPED_TRACE("wrap mode " + std::to_string(mode));
        GameObject* go = GameObject::Create("Animated");
        go->AddComponent<MeshFilter>();
        go->AddComponent<MeshRenderer>()->set_sharedMaterial(
            World::current().Create<Material>(Shader::Find("Unlit/Color")));
        auto* animator = go->AddComponent<SplineCustomValueAnimator>();
        animator->spline = Ref(spline);
        animator->wrapMode = mode;
        animator->speed = 0.5f;
        // Thirty frames of 0.1 s at speed 0.5 pass 1.5 splines. Mode 1 holds that at the end, x =
        // 2, and mode 4 swings back to 0.5, x = 1. One frame moves the object 0.1 units, which the
        // tolerance of 0.11 allows for.
        Frames(30, 0.1f);  // 1.5 of the spline
        EXPECT_NEAR(go->transform()->position().x, mode == 1 ? 2.0f : 1.0f, 0.11f);
        const Color c = go->GetComponent<MeshRenderer>()->sharedMaterial()->color();
        // Taken from the animator's own progress, so the colour can be compared tightly even where
        // the position is a frame off. The colour runs from red at value 0 to blue at value 1.
        const float v = spline->GetCustomValueOnSpline(SplineCustomValueAnimator::Wrap(animator->passed, mode));
        EXPECT_NEAR(c.r, 1.0f - v, 1e-4f);
        EXPECT_NEAR(c.b, v, 1e-4f);
        // Removed before the next mode is tried, so that its animator takes no part in the later
        // frames.
        Object::DestroyImmediate(go);
    }
}

// --- point path demo ---------------------------------------------------------------------------

TEST_F(SplineToolsTest, ThePointPathDemoFindsTheSegmentOfAShareOfTheList) {
    auto* demo = GameObject::Create("Demo")->AddComponent<PointPathDemo>();
    demo->points = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
    // Three points make two segments, so a share is doubled: 0.75 becomes 1.5, which is segment 1
    // at t = 0.5. A share of 1 would become segment 2, which has no end point, so it is given as
    // segment 1 at t = 1.
    const struct {
        float share;
        int segment;
        float t;
    } cases[] = {{0.0f, 0, 0.0f}, {0.25f, 0, 0.5f}, {0.75f, 1, 0.5f}, {1.0f, 1, 1.0f}};
    for (const auto& c : cases) {
        const PointPathDemo::Place place = demo->PlaceAt(c.share);
        EXPECT_EQ(place.segment, c.segment) << c.share;
        EXPECT_NEAR(place.t, c.t, 1e-6f) << c.share;
    }
    ExpectNear(demo->Evaluate(demo->PlaceAt(1.0f)), {2, 0, 0}, 1e-5f);
    // A share of 0.5 falls on the joint, where the end of segment 0 and the start of segment 1 are
    // the same point. Checking the position leaves open which of the two is chosen.
    ExpectNear(demo->Evaluate(demo->PlaceAt(0.5f)), {1, 1, 0}, 1e-5f);
    demo->OnDrawGizmos();
}

TEST_F(SplineToolsTest, ThePointPathDemoMovesItsMoverOnlyWithTwoPoints) {
    auto* demo = GameObject::Create("Demo")->AddComponent<PointPathDemo>();
    Transform* mover = GameObject::Create("Mover")->transform();
    mover->set_position({9, 9, 9});
    demo->mover = Ref(mover);
    // One point makes no segment, so the mover must keep its exact place through the frames that
    // follow.
    demo->points = {{1, 1, 1}};
    Frames(2);
    ExpectNear(mover->position(), {9, 9, 9}, 0.0f);
    demo->points = {{0, 0, 0}, {4, 0, 0}};
    Frames(1);
    // The points are four units apart on x, so the mover's x is four times the demo's own
    // progress. Reading that progress back spares the test from knowing the demo's speed.
    EXPECT_NEAR(mover->position().x, 4.0f * demo->position, 0.2f);
    EXPECT_GE(demo->position, 0.0f);
    EXPECT_LE(demo->position, 1.0f);
}

// --- debug mover ---------------------------------------------------------------------------------

TEST_F(SplineToolsTest, TheDebugMoverMovesByKeysAndAddsAndTakesNodes) {
    Spline* spline = MakeSpline(PointsAlongX(2));
    GameObject* meshObject = GameObject::Create("Mesh");
    meshObject->AddComponent<MeshFilter>();
    auto* mesh = meshObject->AddComponent<SplineMesh>();
    // Each node added or taken changes this count by three, so it goes 6, 9 and back to 6 over the
    // test.
    mesh->segmentCount = 6;
    auto* mover = GameObject::Create("Mover")->AddComponent<DebugMover>();
    mover->spline = Ref(spline);
    mover->splineMesh = Ref(mesh);
    Frames(1);

    InputInjector::Key(KeyCode::W, true);
    InputInjector::Key(KeyCode::D, true);
    // One second at four units a second gives 4 on both x and z, so the diagonal is not shortened
    // to unit length. The tolerance of 0.41 covers one frame's step of 0.4.
    Frames(10, 0.1f);
    InputInjector::Key(KeyCode::W, false);
    InputInjector::Key(KeyCode::D, false);
    Frames(1, 0.1f);
    ExpectNear(mover->transform()->position(), {4, 0, 4}, 0.41f);

    // Held for three frames to show that the press counts and not the hold; otherwise three nodes
    // would be added.
    InputInjector::Key(KeyCode::Space, true);
    Frames(3);
    InputInjector::Key(KeyCode::Space, false);
    Frames(1);
    ASSERT_EQ(spline->liveNodes.size(), size_t(3)) << "one node a press";
    ExpectNear(spline->liveNodes.back()->Position(), mover->transform()->position(), 1e-5f);
    EXPECT_EQ(mesh->segmentCount, 9);

    // Kept for comparing addresses after the removal and not dereferenced again. Space appends at
    // the back, while X takes the node at the front, so the front pointer has to change.
    SplineNode* first = spline->liveNodes.front().get();
    InputInjector::Key(KeyCode::X, true);
    Frames(1);
    InputInjector::Key(KeyCode::X, false);
    Frames(1);
    ASSERT_EQ(spline->liveNodes.size(), size_t(2));
    EXPECT_NE(spline->liveNodes.front().get(), first);
    EXPECT_EQ(mesh->segmentCount, 6);
}

// --- value switch ----------------------------------------------------------------------------------

TEST_F(SplineToolsTest, TheValueSwitchSetsTheCountAndListensToTheDraggablesBelow) {
    Spline* spline = MakeSpline(PointsAlongX(3));
    GameObject* go = spline->gameObject();
    go->AddComponent<MeshFilter>();
    auto* mesh = go->AddComponent<SplineMesh>();
    mesh->segmentCount = 12;
    GameObject* child = GameObject::Create("Body");
    child->transform()->SetParent(go->transform());
    // Two draggables on separate children let one be destroyed later while the other stays to show
    // whether the switch unsubscribed.
    auto* kept = child->AddComponent<FakeDraggable>();
    GameObject* other = GameObject::Create("Other body");
    other->transform()->SetParent(go->transform());
    auto* gone = other->AddComponent<FakeDraggable>();
    auto* valueSwitch = go->AddComponent<HoverValueSwitch>();
    valueSwitch->value = 3;
    // On its first frame the switch stores the mesh's count of 12 as the original, finds the
    // spline on its own object and subscribes to both draggables. The children and the mesh must
    // therefore be in place before this.
    Frames(1);
    EXPECT_EQ(valueSwitch->originalValue, 12);
    EXPECT_EQ(valueSwitch->spline.get(), spline);
    ASSERT_EQ(valueSwitch->draggables.size(), size_t(2));
    EXPECT_EQ(kept->settled.listenerCount(), size_t(1));

    valueSwitch->SwitchOn();
    EXPECT_EQ(mesh->segmentCount, 3);
    EXPECT_TRUE(valueSwitch->switched);
    // Raised while switched on, so a handler that restored the count would show 12 here.
    kept->settled.Invoke();
    EXPECT_EQ(mesh->segmentCount, 3) << "a settled body changes nothing";
    valueSwitch->Restore();
    EXPECT_EQ(mesh->segmentCount, 12);
    EXPECT_FALSE(valueSwitch->switched);

    // The draggable goes before the switch so that the switch's list holds a dead entry when it is
    // torn down. In the opposite order the test would not cover stepping over it.
    Object::DestroyImmediate(gone->gameObject());
    Object::DestroyImmediate(valueSwitch);
    EXPECT_EQ(kept->settled.listenerCount(), size_t(0)) << "unsubscribed, past the draggable already gone";
}

// --- logger and state relays ----------------------------------------------------------------------

TEST_F(SplineToolsTest, TheTextureLoggerLogsOnceASecond) {
    GameObject* go = GameObject::Create("Leaf");
    auto* texture = World::current().Create<Texture2D>(4, 4);
    texture->set_name("LeafSheet");
    go->AddComponent<SpriteRenderer>()->sprite = Ref(Sprite::Create(texture));
    go->AddComponent<SpriteTextureLogger>();
    // The first line is logged at once, without waiting a second.
    Frames(1);
    EXPECT_EQ(CountLogs(LogType::Log, "Leaf shows sprite texture 'LeafSheet'"), 1);
    // Another 2.5 seconds bring two more lines, for three in total; one line a frame would give
    // 26.
    Frames(25, 0.1f);
    EXPECT_EQ(CountLogs(LogType::Log, "Leaf shows sprite texture 'LeafSheet'"), 3);
}

TEST_F(SplineToolsTest, TheFirstStateRelayRaisesTheFirstEventOfTheAnimatedObject) {
    GameObject* go = GameObject::Create("Creature");
    auto* animator = go->AddComponent<Animator>();
    auto* creature = go->AddComponent<CreatureAnimator>();
    std::vector<int> raised;
    creature->relayEvent1.AddListener([&] { raised.push_back(1); });
    creature->relayEvent2.AddListener([&] { raised.push_back(2); });
    // Made on its own and called directly, so the test needs no state machine that enters a state.
    auto* relay = World::current().Create<StateFirstEventRelay>();
    relay->OnStateEnter(animator, AnimatorStateInfo{}, 0);
    // Neither a null animator nor one whose object lacks a CreatureAnimator may raise anything or
    // fail. The single 1 at the end covers both calls, and also shows that the second event stayed
    // silent.
    relay->OnStateEnter(nullptr, AnimatorStateInfo{}, 0);
    auto* plainAnimator = GameObject::Create("Plain")->AddComponent<Animator>();
    relay->OnStateEnter(plainAnimator, AnimatorStateInfo{}, 0);
    EXPECT_EQ(raised, (std::vector<int>{1}));
}

}  // namespace
