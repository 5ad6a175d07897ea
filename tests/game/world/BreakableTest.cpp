// Breakables struck by a ball on the breaker layer under real physics: below
// a third of the threshold nothing, below it a light pulse, at it a heavy
// pulse and the break with its pieces lined up one behind the other.
#include <gtest/gtest.h>

#include <vector>

#include "WorldObjectsFixture.h"
#include "engine/core/Layers.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Assets.h"
#include "game/world/Breakable.h"

namespace world_test {
namespace {

using game::Breakable;

// The layer's number; Breakable::kBreakerLayer is the name that the fixture gives to it.
constexpr int kBreakerLayer = 21;

class BreakableTest : public WorldObjectsTest {
protected:
    // Layer names are set through a static call and outlive a test, so the name is given here and
    // taken back in the destructor.
    BreakableTest() { LayerMask::SetLayerName(kBreakerLayer, Breakable::kBreakerLayer); }
    ~BreakableTest() override { LayerMask::SetLayerName(kBreakerLayer, ""); }

    Breakable* Vase() {
        GameObject* go = GameObject::Create("Vase");
        go->transform()->set_position({0, 0, 1});
        go->AddComponent<BoxCollider>();
        go->AddComponent<MeshRenderer>();
        auto* b = go->AddComponent<Breakable>();
        b->piecePrefab = Ref(Assets::Load<GameObject>("prefabs/shard.prefab.json"));
        // Equal ends leave the random ranges no choice: a break gives exactly 3 pieces of scale 1,
        // which the counts and depths below depend on.
        b->pieceCount = game::RandomIntRange(3, 3);
        b->pieceScale = game::RandomFloatRange(1, 1);
        b->onBreak.AddListener(Action<>([this] { ++breaks; }));
        return b;
    }

    // A ball flying at the vase from the left.
    GameObject* Ball(float speed, int layer = kBreakerLayer) {
        // Without gravity the ball keeps the vase's height and depth and meets it at the given
        // speed.
        GameObject* go = GameObject::Create("Ball");
        go->set_layer(layer);
        go->transform()->set_position({-2, 0, 1});
        go->AddComponent<SphereCollider>()->set_radius(0.25f);
        auto* body = go->AddComponent<Rigidbody>();
        body->set_useGravity(false);
        body->set_velocity({speed, 0, 0});
        return go;
    }

    // The vase, the ball and the pieces of the last case go.
    void Clear() {
        for (Rigidbody* body : FindObjectsOfType<Rigidbody>()) Object::DestroyImmediate(body->gameObject());
        for (Breakable* b : FindObjectsOfType<Breakable>()) Object::DestroyImmediate(b->gameObject());
        // A break deactivates the ball, and the search by type above then passes over it, so it is
        // destroyed through its reference. After a case without a break the first loop has already
        // taken it, hence the check.
        if (ball) Object::DestroyImmediate(ball.get());
    }

    Ref<GameObject> ball;

    // Counts onBreak calls and is set back to 0 for each case, so a second break of the same vase
    // would show as 2.
    int breaks = 0;
};

TEST_F(BreakableTest, OnlyAHardEnoughHitByABreakerBreaksIt) {
    struct Case {
        const char* name;
        float speed;
        int layer;
        // The pulse types expected from this case alone, 1 for light and 3 for heavy.
        std::vector<int> pulses;
        bool breaks;
    };
    const Case cases[] = {
        {"0.5: nothing", 0.5f, kBreakerLayer, {}, false},
        {"1: a light pulse", 1, kBreakerLayer, {1}, false},
        {"3: a heavy pulse and the break", 3, kBreakerLayer, {3}, true},
        {"3 from another layer: nothing", 3, 0, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Breakable* vase = Vase();
        ball = Ref(Ball(c.speed, c.layer));
        // The recorded pulses pile up over the cases; those before this position belong to earlier
        // ones and are cut off below.
        const size_t before = PulseTypes().size();
        breaks = 0;
        // Time for 4 units of flight at 60 frames a second, twice the distance to the vase's
        // centre: 480 frames at speed 0.5, 240 at speed 1.
        Frames(int(4.0f / c.speed * 60));
        const std::vector<int> all = PulseTypes();
        EXPECT_EQ(std::vector<int>(all.begin() + long(before), all.end()), c.pulses);
        EXPECT_EQ(breaks, c.breaks ? 1 : 0);
        EXPECT_EQ(vase->GetComponent<MeshRenderer>()->enabled(), !c.breaks);
        EXPECT_EQ(vase->GetComponent<BoxCollider>()->enabled(), !c.breaks);
        EXPECT_EQ(ball->activeSelf(), !c.breaks) << "the hitter goes with the break";
        // The vase has no body of its own. Unbroken, the ball is the one body found; after the
        // break the 3 pieces are, since the ball is inactive.
        EXPECT_EQ(FindObjectsOfType<Rigidbody>().size(), c.breaks ? 3u : 1u);
        Clear();
    }
}

TEST_F(BreakableTest, PiecesLineUpBehindEachOtherByTheirDepth) {
    struct Case {
        const char* name;
        float depthStep;
        // The first piece stays at the vase's z of 1 and the others step back from it: 1, 0.5, 0
        // for a step of 0.5. A depthStep of 0 stands for the piece's own depth.
        float z[3];
    };
    const Case cases[] = {
        {"by their own depth of 0.2", 0, {1, 0.8f, 0.6f}},
        {"by a depth step of 0.5", 0.5f, {1, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Breakable* vase = Vase();
        vase->depthStep = c.depthStep;
        vase->SpawnPieces(Vector3::right());
        std::vector<float> z;
        // Read with no frame in between, so physics has not moved the pieces yet. The comparison
        // by index needs them found in the order they were spawned.
        for (Rigidbody* body : FindObjectsOfType<Rigidbody>()) z.push_back(body->transform()->position().z);
        ASSERT_EQ(z.size(), 3u);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(z[size_t(i)], c.z[i], 1e-5) << i;
        Clear();
    }
}

}  // namespace
}  // namespace world_test
