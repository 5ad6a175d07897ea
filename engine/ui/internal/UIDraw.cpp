/*
 * Draws UI meshes by setting the OpenGL viewport and scissor itself and passing a DrawCall to the
 * renderer. BeginUIDraw binds the screen, DrawUIMesh sets its own clipping each time, and
 * EndUIDraw switches clipping off again. One static state serves all draws, and UIMaterial renews
 * its material when the current world changes.
 */
#include "engine/ui/internal/UIDraw.h"

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/internal/Draw.h"
#include "engine/render/internal/GL.h"
#include "engine/render/internal/Target.h"

namespace engine::detail {

namespace {

Shader* UIShader() {
    // The name is the key: once the shader is registered, later calls return it and skip the
    // definition below.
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
    // Ordinary alpha blending: white at alpha 0.25 over black gives a quarter grey.
    pass.srcBlend = BlendMode::SrcAlpha;
    pass.dstBlend = BlendMode::OneMinusSrcAlpha;
    pass.zWrite = false;
    pass.zTest = CompareFunction::Always;
    // Both faces are drawn, so an element turned around or mirrored by a negative scale stays
    // visible.
    pass.cull = CullMode::Off;
    ShaderSource source;
    source.name = "UI/Default";
    source.tags = {{"RenderType", "Transparent"}, {"Queue", "Transparent"}};
    source.renderQueue = RenderQueue::Transparent;
    source.properties = {{"_MainTex", ShaderPropertyType::Texture, {}, "white"},
                         {"_Color", ShaderPropertyType::Color, Vector4(1, 1, 1, 1), {}}};
    source.passes = {pass};
    return Shader::Define(std::move(source));
}

struct UIDrawState {
    // Serial of the world the material was made in.
    uint64_t world = 0;
    Ref<Material> material;
    MaterialPropertyBlock textures;
    MaterialPropertyBlock matrices;
};

UIDrawState& State() {
    static UIDrawState state;
    return state;
}

}  // namespace

Material* UIMaterial() {
    UIDrawState& s = State();
    // The static state outlives a world, so a held material alone does not prove it belongs to the
    // current one; the serial does. The second test covers a reference that has become empty.
    if (s.world != World::current().serial() || !s.material) {
        s.world = World::current().serial();
        s.material = Ref(World::current().Create<Material>(UIShader()));
        s.material->set_name("UI-Default");
    }
    return s.material.get();
}

bool BeginUIDraw() {
    if (!gl::Ready()) return false;
    // Through the target state, so that the active render texture reads as
    // the screen while the UI draws there.
    detail::BindTarget(nullptr);
    return true;
}

void DrawUIMesh(Mesh& mesh, int submesh, Texture* texture, const Matrix4x4& localToWorld,
                const Matrix4x4& viewProjection, const Rect& viewport, const Rect* scissor) {
    // Tested here too, so a call without a ready GL does nothing even if BeginUIDraw's result was
    // ignored.
    if (!gl::Ready()) return;
    static const int mainTex = Shader::PropertyToID("_MainTex");
    static const int vp = Shader::PropertyToID("_MatrixVP");
    UIDrawState& s = State();
    s.textures.SetTexture(mainTex, texture);
    s.matrices.SetMatrix(vp, viewProjection);
    // The casts cut off fractions, so an x of 10.7 becomes 10.
    glViewport(GLint(viewport.x), GLint(viewport.y), GLsizei(viewport.width), GLsizei(viewport.height));
    if (scissor) {
        glEnable(GL_SCISSOR_TEST);
        // OpenGL rejects a negative scissor size and would keep the previous box. Clamped to zero,
        // an empty clip rectangle hides the whole mesh.
        glScissor(GLint(scissor->x), GLint(scissor->y), GLsizei(std::max(scissor->width, 0.0f)),
                  GLsizei(std::max(scissor->height, 0.0f)));
    } else {
        // The previous draw may have left its scissor on, which would clip this mesh as well.
        glDisable(GL_SCISSOR_TEST);
    }
    DrawCall call;
    call.mesh = &mesh;
    call.submesh = submesh;
    call.material = UIMaterial();
    call.localToWorld = localToWorld;
    // The blocks are passed by address and refilled by the next DrawUIMesh; being part of the
    // static state, they outlive this call.
    call.block = &s.textures;
    call.builtin = &s.matrices;
    Draw(call);
}

void EndUIDraw() {
    // A scissor left on would also clip later draws and clears. The viewport stays as the last
    // mesh set it.
    if (gl::Ready()) glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine::detail
