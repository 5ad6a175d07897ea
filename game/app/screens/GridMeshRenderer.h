// A fullscreen distortion: the camera draws into a temporary texture, which
// is then drawn onto the screen through a grid mesh whose vertices the
// effect's shader moves. The grid is given in clip space (the default one
// covers -1..1 with 0.025 to spare on every side); the six shader values and
// the effect amount go to the material through the shader id table.
#pragma once

#include <array>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "game/framework/Common.h"

namespace game {

class GridMeshRenderer : public MonoBehaviour {
    ENGINE_OBJECT(GridMeshRenderer, MonoBehaviour)
public:
    // The grid's vertices per side stay within these: two make one cell, and
    // the upper bound keeps the mesh to a million vertices.
    static constexpr int kMinVertices = 2;
    static constexpr int kMaxVertices = 1024;
    // The library's effect shader: waves along x and y (values 0 and 1 their
    // speed in cycles a second, 2 and 3 their cycles across the screen, 4
    // and 5 their amplitude in clip units), times the effect amount.
    static constexpr const char* kShaderName = "Ridgeway/Grid Distortion";
    static Shader* DefaultShader();

    bool effectEnabled = true;
    float effectAmount = 1.0f;
    float overscan = 0.05f;
    int columns = 128;
    int rows = 128;
    std::array<float, 6> shaderValues{0.1f, 0.1f, 1.0f, 1.0f, 0.02f, 0.02f};
    // None: the library's effect shader.
    Ref<Shader> shader;

    void Awake() override;
    void OnValidate() override;
    void OnPreRender() override;
    void OnPostRender() override;
    void OnDisable() override;
    void OnDestroy() override;

    void ApplyShaderValues();
    // Rebuilds the grid from columns, rows and overscan.
    void BuildGrid();

    Mesh* gridMesh() const { return mesh_.get(); }
    Material* material() const { return material_.get(); }
    // The texture the camera draws into this frame; null outside its drawing.
    RenderTexture* heldTexture() const { return texture_.get(); }

private:
    void ReleaseTexture();

    Ref<Camera> camera_;
    Ref<Material> material_;
    Ref<Mesh> mesh_;
    Ref<RenderTexture> texture_;
};

}  // namespace game
