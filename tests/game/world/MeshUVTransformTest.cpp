// The uv tricks on a small mesh through the engine loop: the transform of
// the base uv, and the two scrolls that drive it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "game/world/MeshUVTransform.h"
#include "support/TestWorld.h"

namespace world_test {
namespace {

using namespace engine;
using game::MeshUVTransform;

// Strip gives an object a three-vertex mesh that the fixture keeps in its own hands. UV reads the
// mesh through the filter, so a test can compare what the component wrote with the untouched
// original.
class MeshUVTransformTest : public testing_support::WorldTest {
protected:
    MeshUVTransform* Strip(Vector2 offset, Vector2 scale) {
        GameObject* go = GameObject::Create("Strip");
        go->SetActive(false);
        shared = std::make_unique<Mesh>("Strip");
        shared->set_vertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
        shared->set_uv({{0, 0}, {1, 0}, {1, 1}});
        go->AddComponent<MeshFilter>()->set_mesh(shared.get());
        auto* uv = go->AddComponent<MeshUVTransform>();
        // Offset and scale are set before activation, so the first frame already uses the values
        // under test.
        uv->uvOffset = offset;
        uv->uvScale = scale;
        go->SetActive(true);
        return uv;
    }

    static const std::vector<Vector2>& UV(MeshUVTransform* t) { return t->GetComponent<MeshFilter>()->mesh()->uv(); }

    std::unique_ptr<Mesh> shared;
};

TEST_F(MeshUVTransformTest, TheBaseUvIsScaledThenOffsetOnTheObjectsOwnMesh) {
    // Scale comes first: the corner (1, 1) becomes (2, 3) and then, with the offset, (2.5, 2).
    // Adding the offset first would give (3, 0).
    MeshUVTransform* t = Strip({0.5f, -1}, {2, 3});
    Frames(1);
    const std::vector<Vector2>& uv = UV(t);
    ASSERT_EQ(uv.size(), 3u);
    EXPECT_EQ(uv[0], Vector2(0.5f, -1));
    EXPECT_EQ(uv[1], Vector2(2.5f, -1));
    EXPECT_EQ(uv[2], Vector2(2.5f, 2));
    EXPECT_EQ(shared->uv()[2], Vector2(1, 1)) << "the shared mesh is left alone";

    // Without the offset the corner must be (2, 3). Applying the scale to the previous result of
    // (2.5, 2) would give (5, 6) instead.
    t->uvOffset = Vector2::zero();
    Frames(1);
    EXPECT_EQ(UV(t)[2], Vector2(2, 3)) << "always from the base uv, not from the last frame's";
}

TEST_F(MeshUVTransformTest, ScrollsMoveTheOffsetWithTimeAndThePulseBeatsTheScale) {
    MeshUVTransform* slow = Strip({0, 0}, {1, 1});
    auto* scroll = slow->gameObject()->AddComponent<game::UvScroll>();
    scroll->target = Ref(slow);
    auto* fastObject = GameObject::Create("Pulse");
    auto* pulse = fastObject->AddComponent<game::UvScrollPulse>();
    // This mesh has no vertices, so the transform also has to cope with an empty uv list while the
    // pulse changes its values.
    auto fast = std::make_unique<Mesh>("Pulse Strip");
    fastObject->AddComponent<MeshFilter>()->set_mesh(fast.get());
    pulse->target = Ref(fastObject->AddComponent<MeshUVTransform>());
    // Sixty frames make one second, so the offsets below are also the speeds per second: 0.1 for
    // the plain scroll and 2 for the pulse.
    Frames(60);
    EXPECT_NEAR(slow->uvOffset.y, 0.1f, 1e-4);
    EXPECT_NEAR(pulse->target->uvOffset.y, 2.0f, 1e-3);
    // Squaring the sine keeps the added part between 0 and 0.5625, so the scale swings between 0.5
    // and 1.0625 and never turns negative.
    const float wave = 0.75f * std::sin(Time::time());
    EXPECT_NEAR(pulse->target->uvScale.x, wave * wave + 0.5f, 1e-5);
    EXPECT_TRUE(UV(pulse->target.get()).empty()) << "a mesh without vertices stays without uv";

    // A scroll without a target has to get through a frame and leave the target empty.
    auto* idle = GameObject::Create("Idle")->AddComponent<game::UvScroll>();
    Frames(1);
    EXPECT_FALSE(idle->target);
}

}  // namespace
}  // namespace world_test
