/*
 * Builds a decoration mesh from up to four parts, an upper band, a sheet, a lower band and a
 * centre band, and checks its geometry, its limits and the values it hands to the renderer.
 * BuildMesh can be called directly and leaves its mesh in the MeshFilter, while Start builds the
 * mesh and also fills the renderer's property block. A band of n segments has 2(n + 1) vertices,
 * and a sheet has (columns + 1) * rows. Vertices are stored in the order upper, sheet, lower,
 * centre, which is not the order of the sub-meshes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "game/camera/MappedPositionFollower.h"
#include "game/framework/ShaderIds.h"
#include "game/world/environment/ProceduralCurveMesh.h"
#include "support/TestWorld.h"

using namespace engine;
using game::ProceduralCurveMesh;
using game::ShaderIds;

namespace {

class ProceduralCurveMeshTest : public testing_support::WorldTest {
protected:
    // The centre curve rises from 1 to 3, so the two ends of that band can be told apart. The
    // other curves are constant, which lets the tests work out heights by hand.
    ProceduralCurveMesh* Decoration() {
        GameObject* go = GameObject::Create("Decoration");
        go->AddComponent<MeshFilter>();
        go->AddComponent<MeshRenderer>()->set_sharedMaterial(
            World::current().Create<Material>(Shader::Find("Unlit/Color")));
        auto* decoration = go->AddComponent<ProceduralCurveMesh>();
        decoration->centerCurve = AnimationCurve::Linear(0, 1, 1, 3);
        decoration->lowerCurve = AnimationCurve::Constant(0, 1, 0.5f);
        decoration->upperCurve = AnimationCurve::Constant(0, 1, 1.0f);
        decoration->sheetCurve = AnimationCurve::Constant(0, 1, 0.5f);
        return decoration;
    }

    static Mesh* MeshOf(ProceduralCurveMesh* decoration) {
        return decoration->GetComponent<MeshFilter>()->sharedMesh.get();
    }

    // Every index of every sub-mesh names a vertex the mesh has.
    static void ExpectIndicesInRange(const Mesh& mesh) {
        for (int s = 0; s < mesh.subMeshCount(); ++s)
            for (int index : mesh.GetIndices(s)) ASSERT_TRUE(index >= 0 && index < mesh.vertexCount()) << s;
    }
};

TEST_F(ProceduralCurveMeshTest, OneMaterialBuildsOnlyTheCentreBand) {
    for (int n : {1, 4, 60}) {
        SCOPED_TRACE(std::to_string(n) + " segments");
        ProceduralCurveMesh* decoration = Decoration();
        decoration->singleMaterial = true;
        decoration->centerBand.segments = n;
        decoration->BuildMesh();
        const Mesh* mesh = MeshOf(decoration);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->subMeshCount(), 1);
        ASSERT_EQ(mesh->vertexCount(), (n + 1) * 2);
        // Each segment is a quad of two triangles, six indices, between neighbouring columns of
        // two vertices.
        EXPECT_EQ(mesh->GetIndices(0).size(), size_t(n * 6));
        // The last column: t = 1, the curve at 3, the band 2 high.
        const Vector3 top = mesh->vertices()[size_t(2 * n)], bottom = mesh->vertices()[size_t(2 * n + 1)];
        // The band is centred on x = 0, so its last column lies half its length to the right. Half
        // its height, 1, times the curve's 3 gives the 3 and -3 below.
        EXPECT_FLOAT_EQ(top.x, 2.5f);
        EXPECT_FLOAT_EQ(top.y, 3.0f);
        EXPECT_FLOAT_EQ(bottom.y, -3.0f);
        EXPECT_FLOAT_EQ(top.z, -0.012f);
        // In the tangents x is the position along the band, y marks the top edge with 1 and the
        // bottom with 0, z holds the build's seed and w is the distance from the middle, scaled to
        // 1 at the ends.
        const Vector4 first = mesh->tangents()[0], last = mesh->tangents()[size_t(2 * n)];
        EXPECT_EQ(first.y, 1.0f);
        EXPECT_EQ(mesh->tangents()[1].y, 0.0f);
        EXPECT_EQ(first.w, 1.0f) << "|2t - 1| at t = 0";
        EXPECT_EQ(last.x, 1.0f);
        EXPECT_EQ(last.z, decoration->seedValue);
        ExpectIndicesInRange(*mesh);
    }
}

TEST_F(ProceduralCurveMeshTest, FourBandsLandInTheirSubMeshes) {
    ProceduralCurveMesh* decoration = Decoration();
    decoration->BuildMesh();
    Mesh* mesh = MeshOf(decoration);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->subMeshCount(), 4);
    // The terms follow the storage order: 30 upper segments give 62 vertices, 20 columns of 8 rows
    // give 21 * 8 = 168, and 60 segments each give 122 for the lower and centre bands, 474 in all.
    EXPECT_EQ(mesh->vertexCount(), 62 + 21 * 8 + 122 + 122);
    EXPECT_EQ(mesh->vertexCount(), decoration->VertexCount());
    EXPECT_EQ(mesh->GetIndices(0).size(), size_t(60 * 6));
    EXPECT_EQ(mesh->GetIndices(1).size(), size_t(60 * 6));
    EXPECT_EQ(mesh->GetIndices(2).size(), size_t(20 * 7 * 6));
    // The upper band is sub-mesh 3, although its vertices come first in the mesh.
    EXPECT_EQ(mesh->GetIndices(3).size(), size_t(30 * 6));
    EXPECT_EQ(mesh->indexFormat(), IndexFormat::UInt16);
    EXPECT_FALSE(mesh->isReadable()) << "uploaded once, its CPU copy given up";
    ExpectIndicesInRange(*mesh);
    // The lower band (after the upper band and the sheet) hangs from its
    // curve down to its height, carrying the sheet's last shading factor.
    const size_t lower = 62 + 21 * 8;
    EXPECT_FLOAT_EQ(mesh->vertices()[lower].y, -5.0f);
    EXPECT_FLOAT_EQ(mesh->vertices()[lower + 1].y, -2.5f);
    EXPECT_FLOAT_EQ(mesh->vertices()[lower].z, -0.009f);
    // The vertex at lower - 1 is the last one of the sheet, so this check depends on the lower
    // band following the sheet directly.
    EXPECT_EQ(mesh->tangents()[lower].w, mesh->tangents()[lower - 1].w);

    // Unlike the other bands, the upper band may have no segments: its vertices drop out, its
    // sub-mesh stays empty and the rest still builds.
    decoration->upperBand.segments = 0;
    decoration->BuildMesh();
    mesh = MeshOf(decoration);
    EXPECT_TRUE(mesh->GetIndices(3).empty());
    EXPECT_EQ(mesh->vertexCount(), 21 * 8 + 122 + 122);
}

TEST_F(ProceduralCurveMeshTest, AFlatSheetRunsUpByItsExtraLengthToZeroDepth) {
    ProceduralCurveMesh* decoration = Decoration();
    // Without the upper band the sheet's vertices begin at index 0. They are stored column by
    // column, so row r of column c is vertex c * 3 + r, with r = 0 at the base and r = 2 at the
    // top.
    decoration->upperBand.segments = 0;
    decoration->sheet.columns = 2;
    decoration->sheet.rows = 3;
    decoration->BuildMesh();
    const Mesh* mesh = MeshOf(decoration);
    ASSERT_NE(mesh, nullptr);
    for (int column = 0; column <= 2; ++column) {
        const Vector3 base = mesh->vertices()[size_t(column * 3)];
        const Vector3 top = mesh->vertices()[size_t(column * 3 + 2)];
        EXPECT_FLOAT_EQ(base.y, 0.0f);
        EXPECT_FLOAT_EQ(base.z, -0.011f);
        EXPECT_FLOAT_EQ(top.y, 4.0f);
        EXPECT_FLOAT_EQ(top.z, 0.0f);
        // Two columns need three lines of vertices, at x = -5, 0 and 5, across a sheet 10 wide.
        EXPECT_FLOAT_EQ(base.x, -5.0f + 5.0f * float(column));
        // The curve's 0.5 lets the shading factor reach 1 halfway up.
        EXPECT_FLOAT_EQ(mesh->tangents()[size_t(column * 3 + 1)].w, 1.0f);
        EXPECT_FLOAT_EQ(mesh->tangents()[size_t(column * 3)].y, 0.1f);
    }
}

TEST_F(ProceduralCurveMeshTest, RebuildsDifferOnlyInTheirSeed) {
    // A fixed random state makes the two seeds the same in every run, so the check that they
    // differ cannot fail by chance.
    Random::InitState(4);
    ProceduralCurveMesh* decoration = Decoration();
    decoration->BuildMesh();
    // The vectors are copied, because the second build may replace the mesh they were read from.
    const std::vector<Vector3> firstVertices = MeshOf(decoration)->vertices();
    const std::vector<Vector4> firstTangents = MeshOf(decoration)->tangents();
    const float firstSeed = decoration->seedValue;
    decoration->BuildMesh();
    const Mesh* second = MeshOf(decoration);
    EXPECT_NE(decoration->seedValue, firstSeed);
    EXPECT_GE(decoration->seedValue, 0.0f);
    EXPECT_LE(decoration->seedValue, 99.9f);
    EXPECT_EQ(second->vertices(), firstVertices);
    ASSERT_EQ(second->tangents().size(), firstTangents.size());
    for (size_t i = 0; i < firstTangents.size(); ++i) {
        const Vector4 a = firstTangents[i], b = second->tangents()[i];
        // A Vector3 is used here just to compare x, y and w together; z is left out because it
        // carries the seed, which must change.
        ASSERT_EQ(Vector3(a.x, a.y, a.w), Vector3(b.x, b.y, b.w)) << i;
        ASSERT_EQ(b.z, decoration->seedValue) << i;
    }
}

TEST_F(ProceduralCurveMeshTest, CountsThatCannotBuildAreLoggedAndBuildNothing) {
    const struct {
        const char* name;
        void (*set)(ProceduralCurveMesh&);
        const char* logged;
    } cases[] = {
        {"one row", [](ProceduralCurveMesh& d) { d.sheet.rows = 1; }, "sheet.rows"},
        {"no columns", [](ProceduralCurveMesh& d) { d.sheet.columns = 0; }, "sheet.columns"},
        {"no centre segments", [](ProceduralCurveMesh& d) { d.centerBand.segments = 0; }, "centerBand.segments"},
        {"no lower segments", [](ProceduralCurveMesh& d) { d.lowerBand.segments = 0; }, "lowerBand.segments"},
        {"past 16-bit indices",
         [](ProceduralCurveMesh& d) {
             // 301 lines of 300 vertices make 90300 for the sheet alone, more than a 16-bit index
             // can reach.
             d.sheet.columns = 300;
             d.sheet.rows = 300;
         },
         "16-bit"},
        {"counts past int",
         [](ProceduralCurveMesh& d) {
             // Here the product is about 4 * 10^18, far past int. If it were worked out in int it
             // could wrap to a small number and slip under the limit.
             d.sheet.columns = 2000000000;
             d.sheet.rows = 2000000000;
         },
         "16-bit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case expects exactly one error, so messages left by earlier cases must go first.
        // The fresh decoration likewise ensures that a mesh found in the filter could come only
        // from this case.
        Debug::ClearLogs();
        ProceduralCurveMesh* decoration = Decoration();
        c.set(*decoration);
        decoration->BuildMesh();
        EXPECT_EQ(MeshOf(decoration), nullptr);
        EXPECT_EQ(CountLogs(LogType::Error, c.logged), 1);
    }
}

TEST_F(ProceduralCurveMeshTest, TheLargestSheetThatFitsStaysWithin16BitIndices) {
    ProceduralCurveMesh* decoration = Decoration();
    decoration->singleMaterial = false;
    decoration->sheet.rows = 100;
    // Bands: 62 + 122 + 122 vertices; the sheet takes the rest of 65535.
    decoration->sheet.columns = (ProceduralCurveMesh::kMaxVertices - 306) / 100 - 1;
    decoration->BuildMesh();
    const Mesh* mesh = MeshOf(decoration);
    ASSERT_NE(mesh, nullptr);
    EXPECT_LE(mesh->vertexCount(), 65535);
    EXPECT_EQ(mesh->indexFormat(), IndexFormat::UInt16);
    ExpectIndicesInRange(*mesh);
}

TEST_F(ProceduralCurveMeshTest, StartHandsTheValuesToTheRendererThroughItsBlock) {
    ProceduralCurveMesh* decoration = Decoration();
    decoration->centerBand.color = Color32(255, 0, 51, 255);
    decoration->shading.param8 = 7.0f;
    // Setting a shader value before Start must not create the block early, as the check below
    // shows.
    decoration->SetShaderFloatA(3.0f);
    auto* renderer = decoration->GetComponent<MeshRenderer>();
    EXPECT_FALSE(renderer->HasPropertyBlock()) << "no block before Start";

    Frames(1);
    MaterialPropertyBlock block;
    renderer->GetPropertyBlock(block);
    const Color color = block.GetColor(ShaderIds::Get(ShaderIds::BandColor));
    EXPECT_FLOAT_EQ(color.r, 1.0f);
    EXPECT_FLOAT_EQ(color.b, 0.2f);
    // The fields count from 1 and the shader ids from 0, so param8 is found at offset 7.
    EXPECT_FLOAT_EQ(block.GetFloat(ShaderIds::Get(ShaderIds::ShadingParam0 + 7)), 7.0f);
    EXPECT_FLOAT_EQ(block.GetFloat(ShaderIds::Get(ShaderIds::ShadingParam0)), 0.6f);
    EXPECT_FLOAT_EQ(block.GetFloat(ShaderIds::Get(ShaderIds::BandParam0 + 2)), 1.0f);
    EXPECT_FLOAT_EQ(block.GetFloat(ShaderIds::Get(ShaderIds::SheetParam0)), 4.0f);
    EXPECT_NE(MeshOf(decoration), nullptr);

    decoration->SetShaderFloatB(0.25f);
    // The block is fetched again because the local one holds the values from before the change.
    renderer->GetPropertyBlock(block);
    EXPECT_FLOAT_EQ(block.GetFloat(ShaderIds::Get(ShaderIds::DecorationFloatB)), 0.25f);
    EXPECT_FLOAT_EQ(block.GetFloat(ShaderIds::Get(ShaderIds::BandParam0)), 0.1f) << "earlier values kept";
}

TEST_F(ProceduralCurveMeshTest, AMappedPositionFollowerMovesTheParentAndMapsTheTargetsProgress) {
    GameObject* holder = GameObject::Create("Holder");
    holder->transform()->set_position({1, 2, 3});
    ProceduralCurveMesh* decoration = Decoration();
    decoration->transform()->SetParent(holder->transform(), false);
    GameObject* target = GameObject::Create("Target");
    auto* follower = decoration->gameObject()->AddComponent<game::MappedPositionFollower>();
    follower->target = Ref(target->transform());
    // The first frame runs with the target at x = 0 and the holder at x = 1, which fixes the
    // offset of 1 that the cases below rely on. It also lets the decoration start.
    Frames(1);
    auto* renderer = decoration->GetComponent<MeshRenderer>();
    struct Case {
        Vector3 target;
        float parentX, valueA, valueB;
    };
    // The parent keeps its offset of 1 in x, never right of 8; the second
    // value falls from 1 (risen 0.1 or less) to 0 (risen 5 or more).
    for (const Case& c : {Case{{3, 0.05f, 0}, 4, 6, 1}, Case{{2, 2.55f, 0}, 3, 4, 0.5f}, Case{{20, 9, 0}, 8, 14, 0}}) {
        target->transform()->set_position(c.target);
        Frames(1);
        EXPECT_EQ(holder->transform()->position(), Vector3(c.parentX, 2, 3));
        MaterialPropertyBlock block;
        renderer->GetPropertyBlock(block);
        EXPECT_FLOAT_EQ(block.GetFloat(ShaderIds::Get(ShaderIds::DecorationFloatA)), c.valueA);
        EXPECT_NEAR(block.GetFloat(ShaderIds::Get(ShaderIds::DecorationFloatB)), c.valueB, 1e-5f);
    }
}

TEST_F(ProceduralCurveMeshTest, CreatedMaterialsFollowTheSubMeshes) {
    ProceduralCurveMesh* decoration = Decoration();
    // Two of the four shaders are left unset, yet four materials are still expected, so that slot
    // 2 stays matched to sub-mesh 2.
    decoration->shaders.shader0 = Ref(Shader::Find("Unlit/Color"));
    decoration->shaders.shader2 = Ref(Shader::Find("Unlit/Texture"));
    Frames(1);
    decoration->CreateMaterials();
    auto* renderer = decoration->GetComponent<MeshRenderer>();
    ASSERT_EQ(renderer->sharedMaterials.size(), 4u);
    EXPECT_EQ(decoration->materials.size(), 4u);
    EXPECT_EQ(renderer->sharedMaterials[2]->shader(), Shader::Find("Unlit/Texture"));
    decoration->singleMaterial = true;
    // A second call replaces the renderer's list and does not add to it, so the four materials
    // shrink to one.
    decoration->CreateMaterials();
    EXPECT_EQ(renderer->sharedMaterials.size(), 1u);
}

}  // namespace
