/*
 * Draws the camera's picture onto a grid of triangles whose vertices sway in sine waves. Awake
 * makes the material and the mesh; after that OnPreRender points the camera at a temporary
 * texture, and OnPostRender detaches it, draws the grid with that texture and gives it back.
 * OnDisable and OnDestroy return a texture that is still held.
 */
#include "game/app/screens/GridMeshRenderer.h"

#include <algorithm>
#include <vector>

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/render/Graphics.h"
#include "game/framework/ShaderIds.h"

namespace game {

namespace {

std::string Name(int entry) { return std::string(ShaderIds::Name(entry)); }

// The shader bodies spell the names out (_Value0, _EffectAmount, _MainTex), so they fit these
// declarations only while ShaderIds yields those same names. The six shared values must be
// consecutive entries.
std::string Uniforms() {
    std::string out = "uniform sampler2D " + Name(ShaderIds::MainTexture) + ";\n";
    for (int k = 0; k < 6; ++k) out += "uniform float " + Name(ShaderIds::SharedValue0 + k) + ";\n";
    return out + "uniform float " + Name(ShaderIds::EffectAmount) + ";\n";
}

// The mesh's positions are clip-space already: only the waves move them.
constexpr const char* kVertex = R"(
out vec2 v_uv;
void main() {
    const float tau = 6.28318531;
    vec2 wave = vec2(sin(tau * (_Value2 * in_TexCoord0.y + _Value0 * _Time.y)),
                     sin(tau * (_Value3 * in_TexCoord0.x + _Value1 * _Time.y)));
    vec2 offset = _EffectAmount * vec2(_Value4, _Value5) * wave;
    gl_Position = vec4(in_Position.xy + offset, 0.0, 1.0);
    v_uv = in_TexCoord0;
}
)";

constexpr const char* kFragment = R"(
in vec2 v_uv;
void main() { out_Color = texture(_MainTex, v_uv); }
)";

ShaderSource Source() {
    ShaderPass pass;
    pass.vertex = Uniforms() + kVertex;
    pass.fragment = "uniform sampler2D " + Name(ShaderIds::MainTexture) + ";\n" + kFragment;
    // The grid has to cover the target whatever depth is already there, and whichever way its
    // triangles face.
    pass.zWrite = false;
    pass.zTest = CompareFunction::Always;
    pass.cull = CullMode::Off;
    ShaderSource source;
    source.name = GridMeshRenderer::kShaderName;
    source.tags = {{"RenderType", "Opaque"}};
    source.properties.push_back({Name(ShaderIds::MainTexture), ShaderPropertyType::Texture, {}, "white"});
    // In order: two wave speeds, two wave counts across the grid and two amplitudes in clip units.
    // With 0.1 a wave repeats every 10 units of _Time.y, and at an effect amount of 1, 0.02 shifts
    // a vertex by at most 1% of the 2 unit wide view.
    const float defaults[6] = {0.1f, 0.1f, 1.0f, 1.0f, 0.02f, 0.02f};
    for (int k = 0; k < 6; ++k)
        source.properties.push_back(
            {Name(ShaderIds::SharedValue0 + k), ShaderPropertyType::Float, {defaults[k], 0, 0, 0}, {}});
    source.properties.push_back({Name(ShaderIds::EffectAmount), ShaderPropertyType::Float, {1, 0, 0, 0}, {}});
    source.passes = {pass};
    return source;
}

}  // namespace

Shader* GridMeshRenderer::DefaultShader() {
    // Looked up first, so that a definition already made under this name is shared.
    Shader* found = Shader::Find(kShaderName);
    return found ? found : Shader::Define(Source());
}

void GridMeshRenderer::Awake() {
    camera_ = Ref(GetComponent<Camera>());
    material_ = Ref(World::current().Create<Material>(shader ? shader.get() : DefaultShader()));
    ApplyShaderValues();
    BuildGrid();
}

void GridMeshRenderer::OnValidate() {
    // Before Awake there is no material to update. Only the shader values are refreshed here;
    // columns, rows and overscan take effect when the grid is built.
    if (material_) ApplyShaderValues();
}

void GridMeshRenderer::ApplyShaderValues() {
    for (int k = 0; k < 6; ++k)
        material_->SetFloat(ShaderIds::Get(ShaderIds::SharedValue0 + k), shaderValues[size_t(k)]);
}

void GridMeshRenderer::BuildGrid() {
    const int c = std::clamp(columns, kMinVertices, kMaxVertices);
    const int r = std::clamp(rows, kMinVertices, kMaxVertices);
    // Clip space is 2 wide. An overscan of 0.1 puts the edges at -1.05 and 1.05, leaving 0.05 for
    // the waves to pull inwards before a border shows.
    const float span = overscan + 2.0f;
    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    vertices.reserve(size_t(c) * size_t(r));
    uvs.reserve(size_t(c) * size_t(r));
    for (int i = 0; i < r; ++i)
        for (int j = 0; j < c; ++j) {
            const float u = float(j) / float(c - 1), v = float(i) / float(r - 1);
            vertices.emplace_back(span * (u - 0.5f), span * (v - 0.5f), 0.0f);
            uvs.emplace_back(u, v);
        }
    std::vector<int> triangles;
    triangles.reserve(size_t(c - 1) * size_t(r - 1) * 6);
    for (int k = 0; k < (r - 1) * (c - 1); ++k) {
        // First vertex of cell k, allowing for vertex rows being one longer than cell rows. With c
        // = 4, k = 4 is row 1, column 1, so g = 5 and the triangles are 9, 6, 5 and 9, 10, 6.
        const int g = (k / (c - 1)) * c + k % (c - 1);
        triangles.insert(triangles.end(), {g + c, g + 1, g, g + c, g + c + 1, g + 1});
    }
    if (!mesh_) mesh_ = Ref(World::current().Create<Mesh>("Grid"));
    mesh_->Clear(false);
    mesh_->set_indexFormat(vertices.size() > 65535 ? IndexFormat::UInt32 : IndexFormat::UInt16);
    mesh_->set_vertices(std::move(vertices));
    mesh_->set_uv(std::move(uvs));
    mesh_->set_triangles(std::move(triangles));
}

void GridMeshRenderer::OnPreRender() {
    if (!effectEnabled || !camera_) return;
    // Returns a texture still held from an earlier render before the pointer to it is overwritten.
    ReleaseTexture();
    texture_ =
        Ref(RenderTexture::GetTemporary(std::max(camera_->pixelWidth(), 1), std::max(camera_->pixelHeight(), 1), 16));
    camera_->targetTexture = texture_;
}

void GridMeshRenderer::OnPostRender() {
    if (!effectEnabled || !camera_ || !texture_) return;
    // The grid samples the texture, so the camera and the active target let go of it before the
    // draw, and it goes back to the pool only afterwards.
    camera_->targetTexture = nullptr;
    RenderTexture::set_active(nullptr);
    material_->SetFloat(ShaderIds::Get(ShaderIds::EffectAmount), effectAmount);
    material_->SetTexture(ShaderIds::Get(ShaderIds::MainTexture), texture_.get());
    if (material_->SetPass(0)) Graphics::DrawMeshNow(mesh_.get(), Matrix4x4::identity());
    ReleaseTexture();
}

// A pooled texture goes back to the pool, once; the pool owns it.
void GridMeshRenderer::ReleaseTexture() {
    if (!texture_) return;
    // Detached first, so the camera is not left aiming at a texture the pool may hand out again.
    if (camera_ && camera_->targetTexture.get() == texture_.get()) camera_->targetTexture = nullptr;
    RenderTexture::ReleaseTemporary(texture_.get());
    texture_ = nullptr;
}

void GridMeshRenderer::OnDisable() { ReleaseTexture(); }

void GridMeshRenderer::OnDestroy() {
    ReleaseTexture();
    if (mesh_) Object::Destroy(mesh_.get());
    if (material_) Object::Destroy(material_.get());
}

ENGINE_REGISTER(GridMeshRenderer) {
    type.Field("effectEnabled", &GridMeshRenderer::effectEnabled)
        .Field("effectAmount", &GridMeshRenderer::effectAmount)
        .Field("overscan", &GridMeshRenderer::overscan)
        .Field("columns", &GridMeshRenderer::columns)
        .Field("rows", &GridMeshRenderer::rows)
        .Field("shaderValues", &GridMeshRenderer::shaderValues)
        .Field("shader", &GridMeshRenderer::shader);
}

}  // namespace game
