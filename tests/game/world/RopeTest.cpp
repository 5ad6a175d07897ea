// Ropes built from the link prefab between two anchors, under real physics:
// the chain's layout, the band that the anchor bodies are kept in, the sag
// and the bend under a bird-sized weight, rebuilding, and the sample scene's
// screenshots of the rope swinging down.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "WorldObjectsFixture.h"
#include "engine/core/math/Color32.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/SphereCollider.h"
#include "engine/player/Player.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Json.h"
#include "game/splines/SplineMesh.h"
#include "game/splines/SplineNode.h"
#include "game/world/Rope.h"

namespace world_test {
namespace {

using game::Rope;

// The helpers build a scene by hand: two anchors, each with a kinematic body on a child, and a
// rope object with a spline child. The rope is switched on last, and that alone lays the chain, so
// tests read the links straight after Build and run frames only when physics has to act. Tests
// that move anchors or rebuild do so on this finished rope.
class RopeTest : public testing_support::WorldTest {
protected:
    // An anchor with its body on a child, as scenes have them.
    Transform* Anchor(const char* name, Vector3 at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->set_position(at);
        GameObject* body = GameObject::Create(std::string(name) + " Body");
        // With false the child keeps its local pose, so a body created at the origin lands on its
        // anchor.
        body->transform()->SetParent(go->transform(), false);
        // Kinematic, so the weight of the chain can't drag the body away; it goes only where it is
        // put.
        body->AddComponent<Rigidbody>()->set_isKinematic(true);
        return go->transform();
    }

    Rope* Build(Vector3 from, Vector3 to, float links, float stretch = 0.1f, int meshSegments = 0) {
        GameObject* go = GameObject::Create("Rope");
        // Off until the spline, the anchors and the counts are all in place, because activation
        // builds from them.
        go->SetActive(false);
        GameObject* spline = GameObject::Create(Rope::kSplineName);
        spline->transform()->SetParent(go->transform(), false);
        spline->AddComponent<game::Spline>();
        // A count of 0 gives a rope without a mesh; only the segment test needs one.
        if (meshSegments > 0) spline->AddComponent<game::SplineMesh>()->segmentCount = meshSegments;
        auto* rope = go->AddComponent<Rope>();
        rope->startAnchor = Ref(Anchor("Start", from));
        rope->endAnchor = Ref(Anchor("End", to));
        rope->linkCount = links;
        rope->maxStretch = stretch;
        rope->linkPrefab = Ref(Assets::Load<GameObject>("prefabs/rope-link.prefab.json"));
        go->SetActive(true);
        return rope;
    }

    // Relies on Anchor adding the body first: the rope later parents its spline nodes to the
    // anchors too, and those come after index 0.
    static Vector3 BodyOf(Transform* anchor) { return anchor->GetChild(0)->position(); }
};

TEST_F(RopeTest, LinksAreLaidOneStepApartFromHalfAStepOut) {
    // The anchors are 6 apart and the stretch is 0.1, so the chain is 6 * 1.1 = 6.6 long and each
    // of its 3 links takes a step of 2.2.
    Rope* rope = Build({-3, 2, 0}, {3, 2, 0}, 3);
    EXPECT_FLOAT_EQ(rope->restLength, 6.0f);
    EXPECT_NEAR(rope->maxLength, 6.6f, 1e-5);
    const std::vector<Rigidbody*> links = rope->Links();
    ASSERT_EQ(links.size(), 3u);
    // Link centres measured from the start anchor: half a step of 1.1, then 2.2 more each time.
    // The last link therefore reaches to 6.6, which is 0.6 past the end anchor, until physics
    // pulls it back.
    const float at[] = {1.1f, 3.3f, 5.5f};
    for (size_t i = 0; i < links.size(); ++i) {
        SCOPED_TRACE(i);
        Transform* t = links[i]->transform();
        EXPECT_NEAR(t->position().x, -3 + at[i], 1e-4);
        EXPECT_NEAR(t->position().y, 2, 1e-4);
        // A link's ends are at -1 and 1 on its own y axis, so half a step is the scale that makes
        // neighbours meet.
        EXPECT_NEAR(t->localScale().y, 1.1f, 1e-5);
        EXPECT_NEAR(t->up().x, 1, 1e-4) << "turned from up onto the rope's direction";
        EXPECT_EQ(t->gameObject()->name(), "Rope Link (" + std::to_string(i) + ")");
    }
    EXPECT_EQ(rope->firstLinkBody.get(), links[0]);
    // The joints run backwards: the first link holds the start body, and each later one holds the
    // link before it.
    EXPECT_EQ(links[0]->GetComponent<Joint>()->connectedBody(), rope->startBody.get());
    EXPECT_EQ(links[2]->GetComponent<Joint>()->connectedBody(), links[1]);
    // One node on the middle link, and one at each anchor.
    ASSERT_EQ(rope->ropeSpline->nodes.size(), 3u);
    // Nodes are children of what they follow, so the curve moves with the links and anchors
    // without being copied to them.
    EXPECT_EQ(rope->ropeSpline->nodes[0]->transform()->parent(), rope->startAnchor.get());
    EXPECT_EQ(rope->ropeSpline->nodes[1]->transform()->parent(), links[1]->transform());
    EXPECT_EQ(rope->ropeSpline->nodes[2]->transform()->parent(), rope->endAnchor.get());
}

TEST_F(RopeTest, AnchorBodiesAreKeptWithinTheStretchBand) {
    struct Case {
        const char* name;
        float apart;
        // How far each body ends up inwards of its anchor (negative: outwards).
        float inwards;
    };
    const Case cases[] = {
        {"pulled to 7: each 0.2 in, 6.6 apart", 7, 0.2f},
        {"6.3 is inside the band: nothing", 6.3f, 0},
        {"pushed to 5: each 0.5 out, 6 apart", 5, -0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own world, so that bodies of an earlier rope can't touch this one.
        World fresh;
        Rope* rope = Build({-3, 0, 0}, {3, 0, 0}, 3);
        Frames(1);
        // The band is fixed by the spacing at the build, 6 to 6.6, so the anchors move only after
        // it. At 7 apart the 0.4 too much is shared by both bodies, 0.2 each; at 5 the missing 1
        // is shared as 0.5 each.
        rope->startAnchor->set_position({-c.apart / 2, 0, 0});
        rope->endAnchor->set_position({c.apart / 2, 0, 0});
        fresh.Run(1, kDt);
        // Inwards is towards +x for the start and towards -x for the end, hence the opposite
        // signs.
        EXPECT_NEAR(BodyOf(rope->startAnchor.get()).x, -c.apart / 2 + c.inwards, 1e-4);
        EXPECT_NEAR(BodyOf(rope->endAnchor.get()).x, c.apart / 2 - c.inwards, 1e-4);
    }
}

TEST_F(RopeTest, ARopeHangsBetweenItsAnchorsAndABirdBendsIt) {
    // Six links of 1.2 make 7.2 of chain over a gap of 6. Even pulled into a sharp V it could drop
    // only sqrt(3.6 * 3.6 - 3 * 3), about 2, so the half unit asked for below is a loose bound.
    Rope* rope = Build({-3, 2, 0}, {3, 2, 0}, 6, 0.2f);
    Frames(300);
    const std::vector<Rigidbody*> links = rope->Links();
    ASSERT_EQ(links.size(), 6u);
    // Each end of the chain stays on its anchor.
    const Vector3 firstEnd = links.front()->transform()->TransformPoint({0, -1, 0});
    const Vector3 lastEnd = links.back()->transform()->TransformPoint({0, 1, 0});
    EXPECT_LT(Vector3::Distance(firstEnd, {-3, 2, 0}), 0.1f);
    EXPECT_LT(Vector3::Distance(lastEnd, {3, 2, 0}), 0.1f);
    const float sag = links[3]->transform()->position().y;
    EXPECT_LT(sag, 1.5f) << "the slack hangs down";

    // A small bird lands on the third link.
    GameObject* bird = GameObject::Create("Bird");
    // The bird is put on the link before the joint is made, since a fixed joint holds the two
    // bodies as they then stand.
    bird->transform()->set_position(links[2]->transform()->position());
    bird->AddComponent<SphereCollider>()->set_radius(0.1f);
    auto* body = bird->AddComponent<Rigidbody>();
    body->set_mass(0.3f);
    bird->AddComponent<FixedJoint>()->set_connectedBody(links[2]);
    // Taken before any frame runs with the bird, so the drop below is due to its weight alone.
    const float before = links[2]->transform()->position().y;
    Frames(300);
    EXPECT_LT(links[2]->transform()->position().y, before - 0.1f);
    EXPECT_LT(Vector3::Distance(links.back()->transform()->TransformPoint({0, 1, 0}), {3, 2, 0}), 0.15f);
}

TEST_F(RopeTest, RebuildingReplacesTheLastBuild) {
    Rope* rope = Build({-3, 2, 0}, {3, 2, 0}, 4);
    Frames(1);
    // A second build on a live rope must clear the first: 4 links and not 8, one end node and not
    // two, and the same 3 spline nodes.
    rope->BuildRope();
    Frames(1);
    EXPECT_EQ(rope->Links().size(), 4u);
    int endNodes = 0;
    for (int i = 0; i < rope->endAnchor->childCount(); ++i)
        endNodes += rope->endAnchor->GetChild(i)->gameObject()->name() == Rope::kEndNodeName ? 1 : 0;
    EXPECT_EQ(endNodes, 1);
    EXPECT_EQ(rope->ropeSpline->nodes.size(), 3u);
    EXPECT_EQ(FindObjectsOfType<Rope>().size(), 1u);

    // Without an end anchor the build gives one warning and returns instead of failing.
    rope->endAnchor = nullptr;
    rope->BuildRope();
    EXPECT_EQ(CountLogs(LogType::Warning, "a rope needs an end anchor: "), 1);
}

// Frames until the first link falls asleep (or -1 after `limit`).
int FramesUntilAsleep(World& world, const Rope& rope, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (rope.firstLinkBody->IsSleeping()) return i;
        world.Run(1, kDt);
    }
    return -1;
}

TEST_F(RopeTest, TheMeshHasFewerSegmentsWhileTheRopeMovesAndItsOwnAtRest) {
    struct Case {
        const char* name;
        int whileMoving;
        int expectedMoving;
    };
    const Case cases[] = {
        {"10 while moving", 10, 10},
        {"0 leaves the count alone", 0, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        Rope* rope = Build({-3, 2, 0}, {3, 2, 0}, 4, 0.2f, 40);
        // Set before the first frame, while the mesh still has its 40 segments, which the rope has
        // already saved as the count to return to.
        rope->segmentsWhileMoving = c.whileMoving;
        // Damped links come to rest within a few seconds.
        for (Rigidbody* link : rope->Links()) {
            link->set_drag(2);
            link->set_angularDrag(2);
        }
        game::SplineMesh* mesh = rope->ropeMesh.get();
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(rope->savedSegmentCount, 40);
        ASSERT_GE(FramesUntilAsleep(fresh, *rope, 1200), 0) << "the rope comes to rest";
        // The rope notices sleep in its own update, so it needs one more frame after the link has
        // gone to sleep.
        fresh.Run(1, kDt);
        EXPECT_FALSE(rope->moving);
        EXPECT_EQ(mesh->segmentCount, 40);

        // The impulse wakes the link, and the rope takes that as the start of movement.
        rope->firstLinkBody->AddForce({0, 0.5f, 0}, ForceMode::Impulse);
        fresh.Run(1, kDt);
        EXPECT_TRUE(rope->moving);
        EXPECT_EQ(mesh->segmentCount, c.expectedMoving);
        // Further moving frames must neither bring the old count back nor lower it again.
        fresh.Run(5, kDt);
        EXPECT_EQ(mesh->segmentCount, c.expectedMoving);

        ASSERT_GE(FramesUntilAsleep(fresh, *rope, 1200), 0) << "and rests again";
        fresh.Run(1, kDt);
        EXPECT_EQ(mesh->segmentCount, 40) << "the resting count comes back";
    }
}

// Lowest rope-coloured pixel in the middle column, or -1.
int LowestRopePixel(const Texture2D& image) {
    for (int y = 0; y < image.height(); ++y) {
        const Color32 c(image.GetPixel(image.width() / 2, y));
        if (std::abs(int(c.r) - 115) < 12 && std::abs(int(c.g) - 77) < 12 && std::abs(int(c.b) - 46) < 12) return y;
    }
    return -1;
}

TEST(RopeSampleScene, ScreenshotsShowTheRopeSwingingDownToItsSag) {
    // The process id keeps test runs that go on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("ridgeway-rope-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::vector<int> lowest;
    for (int frames : {2, 20, 40, 60, 90, 240}) {
        SCOPED_TRACE(frames);
        const auto shot = dir / ("rope-" + std::to_string(frames) + ".png");
        PlayerOptions options;
        ASSERT_FALSE(
            PlayerOptions::Parse({"--headless", "--scene", Assets::Resolve("scenes/rope-sample.scene.json").string(),
                                  "--frames", std::to_string(frames), "--screenshot", shot.string()},
                                 options));
        // Every shot is a new run from the start of the scene, so the pictures show one swing at
        // different ages.
        EXPECT_EQ(Player(options).Run(), 0);
        auto png = ReadTextFile(shot.string());
        ASSERT_TRUE(png);
        Texture2D image;
        ASSERT_TRUE(image.LoadImage({reinterpret_cast<const uint8_t*>(png->data()), png->size()}));
        lowest.push_back(LowestRopePixel(image));
        EXPECT_GE(lowest.back(), 0) << "the rope crosses the middle of the screen";
    }
    std::filesystem::remove_all(dir);
    // The straight chain drops and swings (it moves between every two shots
    // of the first one and a half seconds) and comes to rest sagging.
    for (size_t i = 1; i + 1 < lowest.size(); ++i) EXPECT_NE(lowest[i], lowest[i - 1]) << i;
    // A deeper sag is a smaller row. The last shot is held against the first, when the chain has
    // hardly begun to fall; the loop above leaves out the last pair because the rope may be near
    // rest by then.
    EXPECT_LT(lowest.back(), lowest.front() - 40);
}

}  // namespace
}  // namespace world_test
