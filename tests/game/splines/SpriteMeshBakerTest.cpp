/*
 * Checks how a sprite renderer is turned into a mesh with its own filter, renderer and material.
 * Each test builds a sprite object, adds the baker, runs frames and then inspects what is left on
 * the object. A child whose name is the parent's plus the merge suffix is baked into a second
 * sub-mesh and removed, while other children stay. The second UV channel carries a random value in
 * x and the relative height in y.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/splines/SpriteMeshBaker.h"
#include "support/TestWorld.h"

using namespace engine;
using game::SpriteMeshBaker;

namespace {

class SpriteMeshBakerTest : public testing_support::WorldTest {
protected:
    // A 200 x 100 pixel sprite: 2 x 1 units, centred.
    static Sprite* MakeSprite(int width = 200, int height = 100) {
        auto* texture = World::current().Create<Texture2D>(width, height);
        texture->set_name("Sheet");
        return Sprite::Create(texture);
    }
    // The default argument is evaluated on each call, so each object gets a sprite and texture of
    // its own. Passing nullptr explicitly gives a renderer without a sprite.
    SpriteRenderer* SpriteObject(const std::string& name, Transform* parent = nullptr, Sprite* sprite = MakeSprite()) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent);
        auto* renderer = go->AddComponent<SpriteRenderer>();
        renderer->sprite = Ref(sprite);
        return renderer;
    }
};

TEST_F(SpriteMeshBakerTest, ASpriteBakesIntoOneSubMeshWithHeightAndRandomValues) {
    SpriteRenderer* renderer = SpriteObject("Tree");
    // Fetched before the frame runs, because baking removes the renderer it is read through.
    Texture* sheet = renderer->sprite->texture();
    renderer->color = Color(1, 0, 0, 1);
    SpriteObject("Branch", renderer->transform());
    GameObject* go = renderer->gameObject();
    auto* baker = go->AddComponent<SpriteMeshBaker>();
    Frames(1);
    EXPECT_EQ(go->GetComponent<SpriteRenderer>(), nullptr) << "the sprite renderer is gone";
    ASSERT_NE(go->GetComponent<MeshRenderer>(), nullptr);
    Mesh* mesh = go->GetComponent<MeshFilter>()->sharedMesh.get();
    ASSERT_EQ(mesh, baker->Mesh());
    EXPECT_EQ(mesh->subMeshCount(), 1);
    EXPECT_EQ(mesh->vertexCount(), 4);
    EXPECT_FALSE(mesh->isReadable());
    EXPECT_EQ(mesh->name(), "Sheet");
    // All four vertices share one random value, so the last one drawn can be compared with each of
    // them.
    const float r = SpriteMeshBaker::LastRandomValue();
    EXPECT_GE(r, -999.9f);
    EXPECT_LE(r, 999.9f);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(mesh->uv2()[i].x, r);
        // The sprite is centred, so its lower vertices have negative y and height 0, and its upper
        // ones have height 1.
        EXPECT_FLOAT_EQ(mesh->uv2()[i].y, mesh->vertices()[i].y < 0.0f ? 0.0f : 1.0f);
        EXPECT_EQ(mesh->colors32()[i], Color32(255, 0, 0, 255));
    }
    EXPECT_EQ(go->transform()->childCount(), 1) << "a child of another name stays";
    Material* material = go->GetComponent<MeshRenderer>()->sharedMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->mainTexture(), sheet) << "the material shows the sprite's texture";
}

TEST_F(SpriteMeshBakerTest, AChildNamedForMergingBakesIntoASecondSubMeshAndGoes) {
    SpriteRenderer* renderer = SpriteObject("Tree");
    // 1 x 4 units, taller than the parent's 2 x 1, so the merged height range differs from the
    // parent's own.
    Sprite* tall = MakeSprite(100, 400);
    SpriteObject("Tree" + std::string(SpriteMeshBaker::kMergeSuffix), renderer->transform(), tall);
    GameObject* go = renderer->gameObject();
    go->AddComponent<SpriteMeshBaker>();
    Frames(2);
    Mesh* mesh = go->GetComponent<MeshFilter>()->sharedMesh.get();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->subMeshCount(), 2);
    EXPECT_EQ(mesh->vertexCount(), 8);
    // The second quad's indices start at 4 because the parent's four vertices come first in the
    // shared vertex list.
    EXPECT_EQ(mesh->GetTriangles(1), (std::vector<int>{4, 6, 5, 6, 7, 5}));
    EXPECT_EQ(go->transform()->childCount(), 0) << "the merged child is gone";
    EXPECT_EQ(go->GetComponent<MeshRenderer>()->sharedMaterials.size(), size_t(2));
    // Heights over both sprites: the tall one spans -2 .. 2, the first -0.5 .. 0.5.
    EXPECT_NEAR(mesh->uv2()[0].y, 0.375f, 1e-5f);
    // Vertex 7 is a top corner of the tall sprite: (2 + 2) / 4 = 1. Vertex 0 is a bottom corner of
    // the first: (-0.5 + 2) / 4 = 0.375.
    EXPECT_NEAR(mesh->uv2()[7].y, 1.0f, 1e-5f);
}

TEST_F(SpriteMeshBakerTest, FlipNegatesXAndAFlatSpriteHasNoHeight) {
    // A rectangle of zero height puts all vertices on one line, so the height range is 0. The
    // baker must then write 0 and not the result of dividing by that range.
    Sprite* flat = Sprite::Create(World::current().Create<Texture2D>(200, 100), Rect(0, 0, 200, 0), {0.5f, 0.5f});
    SpriteRenderer* renderer = SpriteObject("Line", nullptr, flat);
    renderer->flipX = true;
    GameObject* go = renderer->gameObject();
    go->AddComponent<SpriteMeshBaker>();
    Frames(1);
    Mesh* mesh = go->GetComponent<MeshFilter>()->sharedMesh.get();
    ASSERT_NE(mesh, nullptr);
    EXPECT_FLOAT_EQ(mesh->vertices()[0].x, 1.0f) << "the sprite's left corner is at -1";
    for (const Vector2& uv : mesh->uv2()) EXPECT_FLOAT_EQ(uv.y, 0.0f);
}

TEST_F(SpriteMeshBakerTest, WithoutASpriteNothingChanges) {
    SpriteRenderer* renderer = SpriteObject("Empty", nullptr, nullptr);
    GameObject* go = renderer->gameObject();
    go->AddComponent<SpriteMeshBaker>();
    Frames(1);
    // The original renderer has to survive when there is nothing to bake.
    EXPECT_NE(go->GetComponent<SpriteRenderer>(), nullptr);
    EXPECT_EQ(go->GetComponent<MeshRenderer>(), nullptr);
}

}  // namespace
