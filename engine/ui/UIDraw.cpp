/*
 * Draws UI meshes over the frame through ScreenDraw. A caller brackets its DrawUIMesh calls with
 * BeginUIDraw and EndUIDraw. Material and property blocks live in a module of the current world,
 * so worlds do not share them, and each draw overwrites the texture and matrix left by the one
 * before.
 */
#include "engine/ui/UIDraw.h"

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/ScreenDraw.h"
#include "engine/render/Shader.h"

namespace engine::detail {

namespace {

Shader* UIShader() {
    // Reuses the shader registered under this name, so it is defined only when the lookup finds
    // none.
    if (Shader* s = Shader::Find("UI/Default")) return s;
    ShaderPass pass;
    pass.vertex = R"(
out vec2 v_uv;
out vec4 v_color;
void main() {
    gl_Position = ObjectToClipPos(in_Position);
    v_uv = in_TexCoord0;
    v_color = in_Color;
}
)";
    pass.fragment = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
in vec2 v_uv;
in vec4 v_color;
void main() { out_Color = texture(_MainTex, v_uv) * v_color * _Color; }
)";
    pass.srcBlend = BlendMode::SrcAlpha;
    pass.dstBlend = BlendMode::OneMinusSrcAlpha;
    pass.zWrite = false;
    // With depth neither tested nor written, the order of the draw calls decides what lies on top.
    pass.zTest = CompareFunction::Always;
    pass.cull = CullMode::Off;
    ShaderSource source;
    source.name = "UI/Default";
    source.tags = {{"RenderType", "Transparent"}, {"Queue", "Transparent"}};
    source.renderQueue = RenderQueue::Transparent;
    // White defaults multiply by one, leaving the vertex colour unchanged where neither property
    // is set.
    source.properties = {{"_MainTex", ShaderPropertyType::Texture, {}, "white"},
                         {"_Color", ShaderPropertyType::Color, Vector4(1, 1, 1, 1), {}}};
    source.passes = {pass};
    return Shader::Define(std::move(source));
}

// What a world's UI draws with.
struct UIDrawState {
    Ref<Material> material;
    MaterialPropertyBlock textures;
    MaterialPropertyBlock matrices;
};

// Needs a current world; the state is looked up on each call rather than cached, so it follows a
// change of world.
UIDrawState& State() { return World::current().Module<UIDrawState>(); }

}  // namespace

Material* UIMaterial() { return EnsureWorldMaterial(State().material, UIShader(), "UI-Default"); }

bool BeginUIDraw() { return ScreenDraw::Begin(); }

void DrawUIMesh(Mesh& mesh, int submesh, Texture* texture, const Matrix4x4& localToWorld,
                const Matrix4x4& viewProjection, const Rect& viewport, const Rect* scissor) {
    // Returns before State() is touched, so without a device no material or shader is made here.
    if (!RenderDevice::active()) return;
    static const int mainTex = Shader::PropertyToID("_MainTex");
    static const int vp = Shader::PropertyToID("_MatrixVP");
    UIDrawState& s = State();
    s.textures.SetTexture(mainTex, texture);
    // Set per draw, as canvases may use different cameras while sharing the one material.
    s.matrices.SetMatrix(vp, viewProjection);
    ScreenDraw::DrawMesh(mesh, submesh, *UIMaterial(), localToWorld, s.textures, s.matrices, viewport, scissor);
}

void EndUIDraw() { ScreenDraw::End(); }

}  // namespace engine::detail
