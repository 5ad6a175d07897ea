/*
 * Checks the mesh and the lookup texture that CircleMesh makes for its object. Cases call
 * BuildMesh or SetupTexture directly on a circle from the fixture, or leave both to the first
 * frame. The results are read from the filter, the renderer's material and the component, and Ref
 * handles show whether replaced or orphaned objects are released.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "game/framework/ShaderIds.h"
#include "game/splines/CircleMesh.h"
#include "game/splines/SplineTestSupport.h"
#include "support/TestWorld.h"

using namespace engine;
using game::CircleMesh;
using game::ShaderIds;
using splines_test::ExpectNear;

namespace {

class CircleMeshTest : public testing_support::WorldTest {
protected:
    CircleMesh* Circle(int segments = 40) {
        GameObject* go = GameObject::Create("Circle");
        // The mesh ends up on this filter and the lookup texture on this renderer's material, so
        // the object needs both.
        go->AddComponent<MeshFilter>();
        go->AddComponent<MeshRenderer>()->set_sharedMaterial(
            World::current().Create<Material>(Shader::Find("Unlit/Texture")));
        auto* circle = go->AddComponent<CircleMesh>();
        circle->segments = segments;
        circle->textureShader = Ref(Shader::Find("Unlit/Color"));
        return circle;
    }
};

TEST_F(CircleMeshTest, ADiscAndItsRingHaveTheirCounts) {
    // With n segments there are 2n + 1 vertices, a centre and two rings of n. The last vertex of a
    // ring repeats the first, so n - 1 sectors have three triangles each, one in the disc and two
    // in the ring: 40 gives 81 and 117.
    const struct { int segments, vertices, triangles; } cases[] = {{40, 81, 117}, {5, 11, 12}, {2, 5, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.segments) + " segments");
        CircleMesh* circle = Circle(c.segments);
        circle->BuildMesh();
        Mesh* mesh = circle->GetComponent<MeshFilter>()->sharedMesh.get();
        ASSERT_EQ(mesh, circle->Mesh());
        EXPECT_EQ(mesh->vertexCount(), c.vertices);
        EXPECT_EQ(int(mesh->triangles().size()) / 3, c.triangles);
        EXPECT_EQ(mesh->tangents().size(), size_t(c.vertices));
        EXPECT_EQ(mesh->uv2().size(), size_t(c.vertices));
    }
}

TEST_F(CircleMeshTest, TheOuterRingReachesTheRectangle) {
    // Five segments leave four sectors, so the vertices sit at quarter turns.
    CircleMesh* circle = Circle(5);
    circle->BuildMesh();
    const auto& v = circle->Mesh()->vertices();
    // Outer ring from index 6: theta 0, a quarter, a half and three quarters turns.
    ExpectNear(v[6], {0, 0, -10}, 1e-4f);
    ExpectNear(v[7], {-20, 0, 0}, 1e-4f);
    ExpectNear(v[8], {0, 0, 10}, 1e-4f);
    ExpectNear(v[9], {20, 0, 0}, 1e-4f);
    ExpectNear(v[10], v[6], 1e-4f);       // the ring closes on its first vertex
    ExpectNear(v[1], {0, 0, -5}, 1e-4f);  // the inner ring at the radius
    EXPECT_NEAR(circle->Mesh()->uv2()[6].y, 0.5f, 1e-5f) << "10 of the larger half extent 20";
    EXPECT_NEAR(circle->Mesh()->uv2()[7].y, 1.0f, 1e-5f);
    // The uv runs over the rectangle from its lowest corner, so z = -10 gives v 0 and x = -20
    // gives u 0.
    EXPECT_NEAR(circle->Mesh()->uv()[6].y, 0.0f, 1e-5f);
    EXPECT_NEAR(circle->Mesh()->uv()[7].x, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(circle->Mesh()->tangents()[0].z, circle->settings.centerValue);

    circle->bottomAligned = true;
    // The rebuild replaces the mesh, so `v` must not be read after it.
    circle->BuildMesh();
    // Bottom alignment moves the vertex by the half extent of 10, from z -10 to -20.
    ExpectNear(circle->Mesh()->vertices()[6], {0, 0, -20}, 1e-4f);
    EXPECT_NEAR(circle->Mesh()->uv()[6].y, 0.0f, 1e-5f) << "uv from the unshifted position";
}

TEST_F(CircleMeshTest, TooFewSegmentsBuildAnEmptyMeshWithAWarning) {
    for (int segments : {1, 0, -3}) {
        CircleMesh* circle = Circle(segments);
        // Cleared in each round, so the count of one is per circle.
        Debug::ClearLogs();
        circle->BuildMesh();
        ASSERT_NE(circle->Mesh(), nullptr);
        EXPECT_EQ(circle->Mesh()->vertexCount(), 0) << segments;
        EXPECT_EQ(CountLogs(LogType::Warning, "at least 2 segments"), 1) << segments;
    }
}

TEST_F(CircleMeshTest, TheLookupTextureIsMadeOnceAtATimeAndGoesWithTheComponent) {
    CircleMesh* circle = Circle();
    circle->settings.textureWidth = 16;
    circle->SetupTexture();
    // A Ref turns false once its object is destroyed, so it can be tested after the release.
    Ref<RenderTexture> first = circle->renderTexture;
    Ref<Material> firstMaterial = circle->textureMaterial;
    ASSERT_TRUE(first && firstMaterial);
    EXPECT_EQ(first->width(), 16);
    EXPECT_FLOAT_EQ(firstMaterial->GetFloat(ShaderIds::Get(ShaderIds::CircleValueA)), 16.0f);
    EXPECT_FLOAT_EQ(firstMaterial->GetFloat(ShaderIds::Get(ShaderIds::CircleValueB)), 1.0f);
    EXPECT_FLOAT_EQ(firstMaterial->GetFloat(ShaderIds::Get(ShaderIds::CircleValueC)), 1.5f);
    Material* shown = circle->GetComponent<MeshRenderer>()->sharedMaterial();
    EXPECT_EQ(shown->GetTexture(ShaderIds::Get(ShaderIds::RenderedTexture)), first.get());

    circle->SetupTexture();
    Frames(1);
    EXPECT_FALSE(first) << "the previous texture is released";
    EXPECT_FALSE(firstMaterial);
    // The shown material must be pointed at the new texture, or it would keep a destroyed one.
    EXPECT_EQ(shown->GetTexture(ShaderIds::Get(ShaderIds::RenderedTexture)), circle->renderTexture.get());
    circle->RefreshTexture();

    Ref<RenderTexture> second = circle->renderTexture;
    Ref<Material> secondMaterial = circle->textureMaterial;
    Ref<Mesh> mesh(circle->Mesh());
    // Texture, material and mesh are separate objects made at run time, so the component has to
    // release them when its object goes.
    Object::Destroy(circle->gameObject());
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_FALSE(secondMaterial);
    EXPECT_FALSE(mesh);
}

TEST_F(CircleMeshTest, StartMakesTheTextureAndTheMesh) {
    CircleMesh* circle = Circle();
    Frames(1);
    EXPECT_TRUE(circle->renderTexture);
    ASSERT_NE(circle->Mesh(), nullptr);
    EXPECT_EQ(circle->Mesh()->vertexCount(), 81);
    Ref<Mesh> first(circle->Mesh());
    circle->BuildMesh();
    Frames(1);
    EXPECT_FALSE(first) << "a rebuild releases the mesh it replaces";
}

}  // namespace
