/*
 * Builds strips of curved mesh with CurveProfileMesh and reads the result back from the MeshFilter
 * and MeshRenderer. The tests adjust the fields they need on a Scatter object, then either call
 * Build or LimitCount directly or run a frame so that Start does the work. A strip of n segments
 * has 4n + 4 vertices: two layers of n + 1 columns with two vertices each. Building can lower
 * count, so later checks read it back from the component instead of using the number they set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "game/framework/ShaderIds.h"
#include "game/world/environment/CurveProfileMesh.h"
#include "support/TestWorld.h"

using namespace engine;
using game::CurveProfileMesh;
using game::ShaderIds;

namespace {

class CurveProfileMeshTest : public testing_support::WorldTest {
protected:
    // The object starts away from the origin so that a test can see which parts of its position
    // reach the vertices and uvs. The linear size and distribution curves let a test work back
    // from a strip's size to the random draw behind it.
    CurveProfileMesh* Scatter(const Vector3& position = Vector3(3, 2, 1)) {
        GameObject* go = GameObject::Create("Scatter");
        go->transform()->set_position(position);
        go->AddComponent<MeshFilter>();
        go->AddComponent<MeshRenderer>();
        auto* scatter = go->AddComponent<CurveProfileMesh>();
        scatter->profileCurve = AnimationCurve::Constant(0, 1, 1.0f);
        scatter->hangCurve = AnimationCurve::Constant(0, 1, 2.0f);
        scatter->sizeCurve = AnimationCurve::Linear(0, 0, 1, 10);
        scatter->distributionCurve = AnimationCurve::Linear(0, 0, 1, 1);
        scatter->shaderA = Ref(Shader::Find("Unlit/Color"));
        scatter->shaderB = Ref(Shader::Find("Unlit/Texture"));
        return scatter;
    }

    static Mesh* MeshOf(CurveProfileMesh* scatter) { return scatter->GetComponent<MeshFilter>()->sharedMesh.get(); }
};

TEST_F(CurveProfileMeshTest, TheCountIsCappedToStayWithin16BitIndices) {
    // One segment takes 8 vertices a strip, and 65535 / 8 gives 8191. At 60 segments 268 strips of
    // 244 vertices would fit, yet the cap is 266, so a tighter limit than the vertex count rules
    // there. Zero or negative segments bring the count to 0.
    const struct {
        int segments, count, limited;
    } cases[] = {
        {60, 1000, 266}, {60, 5, 5}, {0, 5, 0}, {-3, 5, 0}, {1, 100000, 8191}, {10, 100000, 1489}, {200, 1000, 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.segments) + " segments, " + std::to_string(c.count) + " strips");
        CurveProfileMesh* scatter = Scatter();
        scatter->band.segments = c.segments;
        scatter->count = c.count;
        scatter->LimitCount();
        EXPECT_EQ(scatter->count, c.limited);
        EXPECT_LE((4 * c.segments + 4) * scatter->count, CurveProfileMesh::kMaxVertices);
    }
}

TEST_F(CurveProfileMeshTest, AnOversizedScatterBuildsAMeshOf16BitIndices) {
    for (int segments : {1, 3, 60}) {
        SCOPED_TRACE(std::to_string(segments) + " segments");
        CurveProfileMesh* scatter = Scatter();
        scatter->band.segments = segments;
        scatter->count = 1000000;
        scatter->Build();
        const Mesh* mesh = MeshOf(scatter);
        ASSERT_NE(mesh, nullptr);
        EXPECT_LE(mesh->vertexCount(), 65535);
        // The count on the right is the one Build has already cut down from 1000000; with the
        // number first set, the check would fail.
        EXPECT_EQ(mesh->vertexCount(), (4 * segments + 4) * scatter->count);
        EXPECT_EQ(mesh->indexFormat(), IndexFormat::UInt16);
        ASSERT_EQ(mesh->subMeshCount(), 2);
        for (int s = 0; s < 2; ++s) {
            const std::vector<int> indices = mesh->GetIndices(s);
            // Each layer has its own sub-mesh, with two triangles, so six indices, for each
            // segment of each strip.
            EXPECT_EQ(indices.size(), size_t(scatter->count * segments * 6));
            for (int index : indices) ASSERT_TRUE(index >= 0 && index < mesh->vertexCount());
        }
    }
}

TEST_F(CurveProfileMeshTest, OneStripHasAFrontAndAHangingBackLayer) {
    CurveProfileMesh* scatter = Scatter();
    scatter->count = 1;
    scatter->band.segments = 2;
    scatter->Build();
    const Mesh* mesh = MeshOf(scatter);
    ASSERT_NE(mesh, nullptr);
    // Vertices 0 to 5 are the front layer and 6 to 11 the back one. Within a column the upper
    // vertex comes first, so 0, 2 and 4 run along the front's top edge.
    ASSERT_EQ(mesh->vertexCount(), 12);
    const auto& v = mesh->vertices();
    const auto& tangents = mesh->tangents();
    // Front: the profile's 1 times half the band's height 2.
    EXPECT_FLOAT_EQ(v[0].y, 1.0f);
    EXPECT_FLOAT_EQ(v[1].y, -1.0f);
    EXPECT_FLOAT_EQ(v[4].x - v[0].x, 5.0f);
    EXPECT_FLOAT_EQ(v[0].z, 1.0f);
    // Back: from 0 down by the hang curve's 2 times hangScale 1.5, behind by layerGap.
    EXPECT_FLOAT_EQ(v[6].y, 0.0f);
    EXPECT_FLOAT_EQ(v[7].y, -3.0f);
    EXPECT_FLOAT_EQ(v[6].z, 1.001f);
    EXPECT_FLOAT_EQ(v[6].x, v[0].x);
    // x runs from 0 to 1 along the strip, y is 1 on the top edge and 0 on the bottom, and z is one
    // value shared by the whole strip. w is 1 at the end and 0 in the middle.
    EXPECT_EQ(tangents[0], Vector4(0, 1, tangents[0].z, 1));
    EXPECT_EQ(tangents[3], Vector4(0.5f, 0, tangents[0].z, 0));
    EXPECT_EQ(tangents[11].z, tangents[0].z);
    // Every vertex carries the strip's placement: its size number and height.
    for (const Vector2& uv : mesh->uv()) EXPECT_EQ(uv, mesh->uv()[0]);
    // Size and height come from the same draw. A draw of 0.25 gives size 2.5 and height 2 + 40 *
    // (0.25 - 0.5) = -8, where 2 is the object's own starting y.
    EXPECT_FLOAT_EQ(mesh->uv()[0].y, 2.0f + 40.0f * (mesh->uv()[0].x / 10.0f - 0.5f));
    EXPECT_EQ(mesh->GetIndices(0), (std::vector<int>{0, 2, 1, 2, 3, 1, 2, 4, 3, 4, 5, 3}));
    EXPECT_EQ(mesh->GetIndices(1)[0], 6);
    // The vertices are in world space: the object now sits at the origin.
    EXPECT_EQ(scatter->transform()->position(), Vector3::zero());
}

TEST_F(CurveProfileMeshTest, TheSameSeedScattersTheSameWay) {
    const auto built = [&](int seed) {
        // A fresh object is needed for each build, because Build moves its object to the origin
        // and the vertices depend on where it stood before.
        CurveProfileMesh* scatter = Scatter();
        scatter->seed = seed;
        scatter->count = 20;
        scatter->Build();
        return std::pair(MeshOf(scatter)->vertices(), MeshOf(scatter)->tangents());
    };
    const auto first = built(7);
    const auto again = built(7);
    EXPECT_EQ(first.first, again.first);
    EXPECT_EQ(first.second, again.second);
    EXPECT_NE(built(8).first, first.first);
}

TEST_F(CurveProfileMeshTest, StartSetsTheMaterialsValues) {
    CurveProfileMesh* scatter = Scatter();
    scatter->tintA = Color(0.5f, 0.25f, 0, 1);
    scatter->band.param2 = 9.0f;
    Frames(1);
    auto* renderer = scatter->GetComponent<MeshRenderer>();
    ASSERT_EQ(renderer->sharedMaterials.size(), 2u);
    EXPECT_EQ(renderer->sharedMaterials[1]->shader(), Shader::Find("Unlit/Texture"));
    for (const Ref<Material>& material : renderer->sharedMaterials) {
        EXPECT_EQ(material->GetColor(ShaderIds::Get(ShaderIds::DecorationTintA)), scatter->tintA);
        EXPECT_FLOAT_EQ(material->GetFloat(ShaderIds::Get(ShaderIds::BandParam0 + 1)), 9.0f);
        EXPECT_FLOAT_EQ(material->GetFloat(ShaderIds::Get(ShaderIds::ShadingParam0 + 7)), 0.4f);
    }
    // Start has also built the mesh, from the default 60 segments and 5 strips.
    EXPECT_EQ(MeshOf(scatter)->vertexCount(), 244 * 5);
}

TEST_F(CurveProfileMeshTest, ABandWithoutSegmentsIsLoggedAndBuildsNothing) {
    CurveProfileMesh* scatter = Scatter();
    scatter->band.segments = 0;
    scatter->Build();
    EXPECT_EQ(MeshOf(scatter), nullptr);
    // The count drops to 0 as well, and the filter keeps no mesh.
    EXPECT_EQ(scatter->count, 0);
    EXPECT_EQ(CountLogs(LogType::Error, "band.segments is 0"), 1);
}

}  // namespace
