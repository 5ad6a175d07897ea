// The rolling ball sample. Played by the player headless with its input
// script: the ball rolls down the start path into the back path's push zone,
// glides onto the back path and rolls across its crossing with the front
// path onto it. Loaded into a test world with the same script: the raft the
// script drags carries its path, whose crossings leave the network while it
// is held and come back where the raft drifts to; the lift it drags next
// refreshes its path's crossings while it is held; the other paths keep the
// crossings they were given at start.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/input/InputScript.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Json.h"
#include "engine/scene/SceneManager.h"
#include "game/pathnet/Intersector.h"
#include "game/pathnet/SplineIntersector.h"
#include "support/PlayedScene.h"
#include "support/TempDataFolder.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;

using testing_support::FindDumped;

std::string ScenePath() { return Assets::contentRoot().string() + "/scenes/rolling-ball-sample.scene.json"; }
std::string InputPath() { return Assets::contentRoot().string() + "/input/rolling-ball-sample.input.json"; }

TEST(RollingBallScene, TheBallIsPushedOntoTheBackPathAndRollsAcrossOntoTheFrontPath) {
    struct Case {
        const char* name;
        const char* seconds;
        const char* path;
        float z, minX, maxX;
    };
    const Case cases[] = {
        {"rolling down the start path", "2", "Start Path", 2.0f, -6.5f, -2.5f},
        {"pushed onto the back path, before the crossing", "4", "Back Path", 1.0f, -2.5f, 3.5f},
        {"over the crossing, at rest against the wall", "10", "Front Path", 0.0f, 5.5f, 6.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDataFolder data;
        auto dump = testing_support::PlayAndDump(ScenePath(), InputPath(), c.seconds, data);
        ASSERT_TRUE(dump);
        const Value::Array& objects = dump->Find("objects")->asArray();
        const Value* ball = FindDumped(objects, "Ball");
        ASSERT_TRUE(ball);
        std::string splineId;
        for (const Value& component : ball->Find("components")->asArray())
            if (component.Find("type")->asString() == "SplineAttachedFollower")
                splineId = component.Find("fields")->Find("spline")->Find("ref")->asString();
        const Value* path = FindDumped(objects, splineId, "id");
        ASSERT_TRUE(path) << splineId;
        EXPECT_EQ(path->Find("name")->asString(), c.path);
        const auto& at = ball->Find("worldPosition")->asArray();
        EXPECT_NEAR(at.at(2).asFloat(), c.z, 1e-4f);
        EXPECT_GE(at.at(0).asFloat(), c.minX);
        EXPECT_LE(at.at(0).asFloat(), c.maxX);
    }
}

class RollingBallWorldTest : public testing_support::WorldTest {
protected:
    RollingBallWorldTest() {
        LayerMask::SetLayerName(kPathLayer, "Path");
        LayerMask::SetLayerName(kDraggableLayer, "Draggable");
    }
    ~RollingBallWorldTest() override {
        LayerMask::SetLayerName(kPathLayer, "");
        LayerMask::SetLayerName(kDraggableLayer, "");
    }

    static game::Intersector* Path(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        return go ? go->GetComponent<game::Intersector>() : nullptr;
    }

    // The parameters on `on` of its crossings with `with`.
    static std::vector<float> CrossingsWith(const game::Intersector* on, const game::Intersector* with) {
        std::vector<float> out;
        for (const auto& [key, node] : on->intersections)
            if (auto other = node->GetOther(); other && other->GetIntersector() == with)
                out.push_back(node->Parameter());
        return out;
    }

    static std::vector<const game::Intersection*> Nodes(const game::Intersector* on) {
        std::vector<const game::Intersection*> out;
        for (const auto& [key, node] : on->intersections) out.push_back(node.get());
        return out;
    }

    static constexpr int kPathLayer = 8;
    static constexpr int kDraggableLayer = 11;
};

TEST_F(RollingBallWorldTest, DraggedPathsKeepTheirCrossingsCurrentAndOnlyTheirs) {
    std::string error;
    ASSERT_TRUE(SceneManager::LoadNow(ScenePath(), LoadSceneMode::Single, error)) << error;
    auto script = InputScript::Load(InputPath(), error);
    ASSERT_TRUE(script) << error;
    script->Play();
    Frames(1);
    game::Intersector* raft = Path("Raft Path");
    game::Intersector* pier = Path("Pier Path");
    game::Intersector* back = Path("Back Path");
    ASSERT_TRUE(raft && pier && back);
    EXPECT_TRUE(CrossingsWith(raft, pier).empty()) << "the raft starts clear of the pier";
    const auto backNodes = Nodes(back);
    ASSERT_FALSE(backNodes.empty());

    // Held from 0.5 s to 2 s: off the network on both sides.
    Frames(60);
    EXPECT_TRUE(raft->intersections.empty());
    EXPECT_TRUE(CrossingsWith(pier, raft).empty());

    // From 3 s to 4.4 s the script drags the lift down across the ledge: at
    // 4.1 s its refresher keeps its crossing within a tenth of a second of it.
    game::Intersector* lift = Path("Lift Path");
    game::Intersector* ledge = Path("Ledge Path");
    ASSERT_TRUE(lift && ledge);
    // The lift's path runs 2 units up from 1 below the lift; crossings are
    // found on the line an edge offset below the ledge at y = 2.5.
    auto* ledgeFinder = dynamic_cast<game::SplineIntersector*>(ledge);
    ASSERT_TRUE(ledgeFinder);
    const float ledgeLine = 2.5f - ledgeFinder->edgeOffset;
    const auto liftCrossing = [&] { return (ledgeLine - (lift->transform()->position().y - 1.0f)) / 2.0f; };
    Frames(185);
    ASSERT_EQ(CrossingsWith(lift, ledge).size(), 1u) << "found while the lift is held";
    EXPECT_NEAR(CrossingsWith(lift, ledge)[0], liftCrossing(), 0.1f);

    // Let go, the raft drifts to rest across the pier, its crossing following.
    Frames(115);
    ASSERT_EQ(CrossingsWith(lift, ledge).size(), 1u);
    EXPECT_NEAR(CrossingsWith(lift, ledge)[0], liftCrossing(), 0.01f) << "rebuilt once more on release";
    const std::vector<float> onRaft = CrossingsWith(raft, pier);
    ASSERT_EQ(onRaft.size(), 1u);
    EXPECT_EQ(CrossingsWith(pier, raft).size(), 1u);
    // The pier passes y = 3.3 at x = 0.9; the raft's path runs 5 units from
    // 2.5 left of the raft.
    const float raftX = raft->transform()->position().x;
    EXPECT_GT(raftX, -2.0f);
    EXPECT_NEAR(onRaft[0], (0.9f - (raftX - 2.5f)) / 5.0f, 0.01f);
    EXPECT_EQ(Nodes(back), backNodes) << "no other path was rebuilt";
}

}  // namespace
