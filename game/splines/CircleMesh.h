// A flat disc with a ring around it that reaches out to a rectangle, in the
// xz plane, with per-vertex values for its shader (in the tangents and the
// second uv set), and the small lookup texture that shader reads, rendered
// by a second shader.
#pragma once

#include "engine/core/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "game/framework/Common.h"
#include "game/splines/MeshBuilder.h"

namespace game {

struct CircleMeshSettings {
    float centerValue = 0.0f;
    float innerValue = 0.01f;
    float outerScale = 0.001f;
    int textureWidth = 8;
    int textureHeight = 4;
    float textureParameter = 1.5f;
};

class CircleMesh : public MonoBehaviour {
    ENGINE_OBJECT(CircleMesh, MonoBehaviour)
public:
    CircleMesh() = default;

    // Half extents of the outer rectangle in x and z.
    Vector2 size{20.0f, 10.0f};
    // Moves every vertex by -size.y in z.
    bool bottomAligned = false;
    // In units of size.
    Vector2 center{0.0f, 0.0f};
    float radius = 5.0f;
    float xScale = 1.0f;
    // Vertices per ring; the first and the last of a ring coincide.
    int segments = 40;
    CircleMeshSettings settings;
    Ref<Shader> textureShader;
    Ref<RenderTexture> renderTexture;
    Ref<Material> textureMaterial;
    MeshBuilder builder;

    // Renders the lookup texture anew and hands it to the renderer's
    // material; the previous texture and material are released first.
    void SetupTexture();
    // Replaces the object's mesh with a new build; fewer than 2 segments
    // build an empty mesh, with a warning.
    void BuildMesh();
    // Renders the lookup texture again, when there is one.
    void RefreshTexture();

    engine::Mesh* Mesh() const { return mesh_.get(); }

    void Start() override;
    void OnDestroy() override;

private:
    void ReleaseTexture();

    Ref<engine::Mesh> mesh_;
};

}  // namespace game

ENGINE_DECLARE_RECORD(game::CircleMeshSettings)
