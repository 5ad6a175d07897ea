/*
 * Replaces a sprite renderer with a mesh renderer showing the same picture, optionally merging a
 * child's sprite as a second sub-mesh. Bake copies the materials, fills the world's shared
 * builder, creates the mesh and only then swaps the renderers. The component owns the resulting
 * mesh and destroys it when it is replaced or when the component goes.
 */
#include "game/splines/SpriteMeshBaker.h"

#include <algorithm>
#include <string>

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/core/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/splines/MeshBuilder.h"

namespace game {

namespace {

// What every baker of a world shares: one builder, refilled by each bake.
struct BakerState {
    MeshBuilder builder;
    std::string name;
    float lastRandom = 0.0f;
};

// The state belongs to the current world, so bakes in different worlds do not share a builder or a
// random value.
BakerState& State() { return World::current().Module<BakerState>(); }

// A copy of the renderer's material showing the sprite's texture; the caller
// hands it on.
Material* CopyFor(SpriteRenderer& renderer, Sprite& sprite) {
    Material* shared = renderer.sharedMaterial();
    Material* copy = shared ? World::current().Create<Material>(*shared) : nullptr;
    if (copy) copy->set_mainTexture(sprite.texture());
    return copy;
}

// Adds one sprite's vertices and triangles to the builder; minY and height describe all the baked
// sprites together, not just this one.
void AppendSprite(MeshBuilder& b, const Sprite& sprite, float flip, float r, float minY, float height,
                  const Color32& color, int subMesh) {
    // The sprite's indices count from its own first vertex, so they are shifted by what the
    // builder already holds: after a first sprite of four vertices, index 2 becomes 6.
    const int first = int(b.vertices.size());
    const auto vertices = sprite.vertices();
    const auto uv = sprite.uv();
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vector2& v = vertices[i];
        b.vertices.emplace_back(flip * v.x, v.y, 0.0f);
        b.uv.push_back(uv[i]);
        // A flat sprite has no height to share out.
        b.uv2.emplace_back(r, height == 0.0f ? 0.0f : (v.y - minY) / height);
        b.colors.push_back(color);
    }
    const auto triangles = Sprite::triangles();
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
        b.AddSubMeshTriangle(first + triangles[i], first + triangles[i + 1], first + triangles[i + 2], subMesh);
}

}  // namespace

// Stays 0 until a bake gets as far as drawing a number; a bake that stops early leaves the
// previous value.
float SpriteMeshBaker::LastRandomValue() { return State().lastRandom; }

void SpriteMeshBaker::Start() { Bake(); }

void SpriteMeshBaker::OnDestroy() {
    if (mesh_) Object::Destroy(mesh_.get());
    mesh_ = {};
}

void SpriteMeshBaker::Bake() {
    BakerState& state = State();
    state.name = gameObject()->name();
    state.name += kMergeSuffix;

    auto* renderer = GetComponent<SpriteRenderer>();
    if (!renderer || !renderer->sprite) return;
    Sprite& sprite = *renderer->sprite;

    GameObject* child = nullptr;
    SpriteRenderer* childRenderer = nullptr;
    // Only the first child is considered, so a matching child further down the order is not
    // merged.
    if (transform()->childCount() > 0) {
        GameObject* first = transform()->GetChild(0)->gameObject();
        if (first->name() == state.name) {
            child = first;
            childRenderer = first->GetComponent<SpriteRenderer>();
        }
    }
    // A merge child without a sprite has nothing to add; it stays as it is.
    const bool merging = childRenderer && childRenderer->sprite;

    // The copies are taken while the sprite renderers still exist, as this object's own is
    // destroyed further down.
    Material* material = CopyFor(*renderer, sprite);
    Material* childMaterial = merging ? CopyFor(*childRenderer, *childRenderer->sprite) : nullptr;
    // The mirroring and the colour come from this object's renderer and apply to the merged child
    // as well; the child's own are not read.
    const float flip = renderer->flipX ? -1.0f : 1.0f;

    MeshBuilder& b = state.builder;
    b.SetSubMeshCount(merging ? 2 : 1);
    Bounds bounds = sprite.bounds();
    // Both sprites share one height range so that the second uv set runs continuously across them.
    // With y from -1 to 1 and a child from 0 to 3, the height is 4 and a vertex at y = 1 gets (1 +
    // 1) / 4 = 0.5.
    float minY = bounds.min().y, maxY = bounds.max().y;
    if (merging) {
        const Bounds other = childRenderer->sprite->bounds();
        minY = std::min(minY, other.min().y);
        maxY = std::max(maxY, other.max().y);
    }
    const float height = maxY - minY;

    // The builder still holds the previous bake; its vertices would otherwise end up in this mesh.
    b.Clear();
    // Room for four vertices and six triangle indices per sprite.
    const int count = merging ? 8 : 4;
    b.EnsureVertexCapacity(count);
    b.EnsureUvCapacity(count);
    b.EnsureUv2Capacity(count);
    b.EnsureColorCapacity(count);
    b.EnsureSubMeshTriangleCapacity(6, 0);
    if (merging) b.EnsureSubMeshTriangleCapacity(6, 1);
    // Drawn once, so that all vertices of both sprites carry the same value.
    const float r = Random::Range(-999.9f, 999.9f);
    state.lastRandom = r;
    const Color32 color(renderer->color);

    AppendSprite(b, sprite, flip, r, minY, height, color, 0);
    if (merging) AppendSprite(b, *childRenderer->sprite, flip, r, minY, height, color, 1);

    engine::Mesh* mesh = b.CreateMesh(sprite.name(), MeshTopology::Triangles);
    // One renderer to an object: the sprite renderer goes before the mesh
    // renderer comes.
    Object::DestroyImmediate(renderer);
    auto* meshRenderer = gameObject()->AddComponent<MeshRenderer>();
    meshRenderer->sharedMaterials.clear();
    // Material order must match the sub-mesh numbers: 0 is this object's sprite, 1 the child's.
    meshRenderer->sharedMaterials.emplace_back(material);
    if (merging) meshRenderer->sharedMaterials.emplace_back(childMaterial);
    // The renderer keeps instances of its own, destroyed with it; the copies
    // made here have served.
    meshRenderer->materials();
    for (Material* m : {material, childMaterial})
        if (m) Object::DestroyImmediate(m);
    auto* filter = GetComponent<MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<MeshFilter>();
    filter->sharedMesh = Ref(mesh);
    // The filter already points at the new mesh, so the old one can go.
    if (mesh_) Object::Destroy(mesh_.get());
    mesh_ = Ref(mesh);
    mesh->UploadMeshData(true);
    // The child's picture is now part of the mesh; left in place, it would be drawn twice.
    if (merging) Object::Destroy(child);
}

ENGINE_REGISTER(SpriteMeshBaker) {}

}  // namespace game
