/*
 * Draws a two-colour mask through a second camera just before the owning camera renders, and hands
 * the texture to the ColorGrading on the same object. Start finds both shaders, then makes the
 * texture, then sets up the pass camera, which needs the texture and its stored size. OnPreRender
 * copies the camera's settings again, clears the texture, draws into it once per shader and puts
 * the earlier render target back. ReleaseTexture withdraws the texture from its users before
 * destroying it, on a resize as well as at the end.
 */
#include "game/camera/ReplacementShaderPass.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/gui/GUI.h"
#include "engine/platform/Screen.h"
#include "engine/render/ColorGrading.h"
#include "engine/render/GL.h"
#include "engine/render/Graphics.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/ShaderSources.h"
#include "game/framework/Exceptions.h"

namespace game {

namespace {

using engine::ShaderPass;
using engine::ShaderPropertyInfo;
using engine::ShaderPropertyType;
using engine::ShaderSource;

// Alpha carries the coverage: a texel of 0.5 under a _Color alpha of 0.5 gives 0.25, so black
// blended over the white background leaves 0.75.
constexpr const char* kTransparentFragment = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _MaskColor;
in vec2 v_uv;
void main() {
    out_Color = vec4(_MaskColor.rgb, texture(_MainTex, v_uv).a * _Color.a);
}
)";

constexpr const char* kOpaqueFragment = R"(
uniform vec4 _MaskColor;
void main() {
    out_Color = vec4(_MaskColor.rgb, 1.0);
}
)";

ShaderSource MaskShader(std::string_view name, const char* renderType, const char* vertex, const char* fragment,
                        bool blended) {
    ShaderPass pass;
    pass.vertex = vertex;
    pass.fragment = fragment;
    pass.cull = engine::CullMode::Off;
    // Blended surfaces leave the depth buffer alone, so that one of them does not hide another
    // behind it.
    pass.zWrite = !blended;
    if (blended) {
        pass.srcBlend = engine::BlendMode::SrcAlpha;
        pass.dstBlend = engine::BlendMode::OneMinusSrcAlpha;
    }
    ShaderSource source;
    source.name = std::string(name);
    source.tags = {{std::string(ReplacementShaderPass::kReplacementTag), renderType}};
    // The defaults are neutral in the coverage product: a white texture and a colour of ones give
    // full coverage.
    source.properties = {
        ShaderPropertyInfo{"_MainTex", ShaderPropertyType::Texture, {}, "white"},
        ShaderPropertyInfo{"_Color", ShaderPropertyType::Color, engine::Vector4(1, 1, 1, 1), {}},
    };
    source.passes = {pass};
    return source;
}

// In the library from the start, so that Shader.Find sees them.
[[maybe_unused]] const engine::Shader* const kTransparentMask = engine::Shader::Define(MaskShader(
    ReplacementShaderPass::kTransparentMaskShader, "Transparent", engine::kTexturedVertex, kTransparentFragment, true));
[[maybe_unused]] const engine::Shader* const kOpaqueMask = engine::Shader::Define(MaskShader(
    ReplacementShaderPass::kOpaqueMaskShader, "Opaque", engine::kPositionOnlyVertex, kOpaqueFragment, false));

}  // namespace

// Throws instead of returning null, so the callers use the result unchecked.
Camera* ReplacementShaderPass::OwnCamera() const {
    Camera* camera = GetComponent<Camera>();
    if (!camera) throw NullReferenceError("ReplacementShaderPass " + gameObject()->HierarchyPath() + " needs a Camera");
    return camera;
}

void ReplacementShaderPass::Start() {
    passShaderA = engine::Ref(Shader::Find(kTransparentMaskShader));
    passShaderB = engine::Ref(Shader::Find(kOpaqueMaskShader));
    UpdateTexture();
    UpdateCamera();
}

void ReplacementShaderPass::UpdateTexture() {
    Camera* camera = OwnCamera();
    const int width = camera->pixelWidth(), height = camera->pixelHeight();
    // The texture is tested as well as the size, because ReleaseTexture leaves the stored size as
    // it was.
    if (width == textureWidth && height == textureHeight && passTexture) return;
    // The unclamped size is stored: a camera of 0 by 0 gets a 1 by 1 texture, yet the next call
    // still compares equal and keeps it.
    textureWidth = width;
    textureHeight = height;
    ReleaseTexture();
    RenderTexture* texture =
        RenderTexture::New(std::max(width, 1), std::max(height, 1), 24, engine::RenderTextureFormat::Default,
                           engine::RenderTextureReadWrite::Linear);
    texture->set_name(std::string(kTextureName));
    // The quality setting is 0 when antialiasing is off, while a texture has at least one sample:
    // 0 becomes 1, 4 stays 4.
    texture->set_antiAliasing(std::max(engine::QualitySettings::antiAliasing(), 1));
    texture->Create();
    // Stored before the grading is looked up, so that the throw below still leaves the texture
    // where OnDestroy can free it.
    passTexture = engine::Ref(texture);
    auto* grading = GetComponent<engine::ColorGrading>();
    if (!grading)
        throw NullReferenceError("ReplacementShaderPass " + gameObject()->HierarchyPath() +
                                 " needs a ColorGrading to give its mask to");
    grading->maskTexture = engine::Ref<engine::Texture>(texture);
}

void ReplacementShaderPass::UpdateCamera() {
    Camera* camera = OwnCamera();
    if (!passCamera)
        throw NullReferenceError("ReplacementShaderPass " + gameObject()->HierarchyPath() + " needs a pass camera");
    // Its own messages would start the pass again from inside it.
    if (passCamera->gameObject() == gameObject()) {
        // With the reference dropped, OnPreRender returns at its first test instead of throwing
        // again every frame.
        passCamera = nullptr;
        throw NotSupportedError("ReplacementShaderPass " + gameObject()->HierarchyPath() +
                                ": the pass camera must sit on another object");
    }
    // The copy comes first, since the lines after it replace settings that the pass camera must
    // not share with this one.
    passCamera->CopyFrom(camera);
    passCamera->targetTexture = passTexture;
    // Both shader passes draw into the same texture, so a clear by the camera would wipe the first
    // pass; OnPreRender clears once for both.
    passCamera->clearFlags = engine::CameraClearFlags::Nothing;
    passCamera->set_pixelRect(engine::Rect(0, 0, float(textureWidth), float(textureHeight)));
    passCamera->set_enabled(false);
}

void ReplacementShaderPass::OnPreRender() {
    if (!passCamera || !passTexture) return;
    // The camera may have moved or zoomed since the last frame; the texture
    // keeps its size.
    UpdateCamera();
    // Read before the target is switched, because the camera about to render expects to find its
    // own buffers bound.
    const engine::RenderBuffer color = engine::Graphics::activeColorBuffer();
    const engine::RenderBuffer depth = engine::Graphics::activeDepthBuffer();
    engine::Graphics::SetRenderTarget(passTexture.get());
    // The background is the opposite of the colour RenderPass sets, and depth is cleared too, as
    // the opaque pass tests against it.
    engine::GL::Clear(true, true, invertColors ? Color::black() : Color::white());
    RenderPass(passShaderA.get());
    RenderPass(passShaderB.get());
    engine::Graphics::SetRenderTarget(color, depth);
}

void ReplacementShaderPass::RenderPass(Shader* shader) {
    // _MaskColor is not among the properties MaskShader declares, so it is set globally and
    // reaches both shaders.
    Shader::SetGlobalColor(kMaskColorProperty, invertColors ? Color::white() : Color::black());
    passCamera->cullingMask = passLayers.value;
    passCamera->RenderWithShader(shader, kReplacementTag);
}

void ReplacementShaderPass::OnGUI() {
    if (showDebug && passTexture)
        engine::GUI::DrawTexture(engine::Rect(0, 0, float(engine::Screen::width()), float(engine::Screen::height())),
                                 passTexture.get());
}

void ReplacementShaderPass::ReleaseTexture() {
    if (!passTexture) return;
    RenderTexture* texture = passTexture.get();
    // The member is emptied first; the local pointer serves for the comparisons and the
    // destruction below.
    passTexture = nullptr;
    // The grading is cleared only while it still holds this texture, so a mask set by someone else
    // stays.
    if (auto* grading = GetComponent<engine::ColorGrading>(); grading && grading->maskTexture.get() == texture)
        grading->maskTexture = nullptr;
    if (passCamera && passCamera->targetTexture.get() == texture) passCamera->targetTexture = nullptr;
    texture->Release();
    DestroyImmediate(texture);
}

void ReplacementShaderPass::OnDestroy() { ReleaseTexture(); }

ENGINE_REGISTER(ReplacementShaderPass) {
    type.Require<Camera>()
        .Field("passCamera", &ReplacementShaderPass::passCamera)
        .Field("passLayers", &ReplacementShaderPass::passLayers)
        .Field("invertColors", &ReplacementShaderPass::invertColors)
        .Field("showDebug", &ReplacementShaderPass::showDebug)
        .Field("textureWidth", &ReplacementShaderPass::textureWidth)
        .RuntimeState()
        .Field("textureHeight", &ReplacementShaderPass::textureHeight)
        .RuntimeState()
        .Field("passTexture", &ReplacementShaderPass::passTexture)
        .RuntimeState()
        .Field("passShaderA", &ReplacementShaderPass::passShaderA)
        .RuntimeState()
        .Field("passShaderB", &ReplacementShaderPass::passShaderB)
        .RuntimeState();
}

}  // namespace game
