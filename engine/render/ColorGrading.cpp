/*
 * Replaces each colour of a camera's picture by its entry in a strip-shaped table, mixed with the
 * original. OnRenderImage copies the picture straight through without a table; otherwise it makes
 * a material on first use, sends it the current field values and blits through it, and OnDestroy
 * gives that material up. CreateIdentityLut writes texels in the layout the fragment shader reads,
 * so the two must change together.
 */
#include "engine/render/ColorGrading.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/render/Graphics.h"
#include "engine/render/Shader.h"

namespace engine {

ENGINE_REGISTER(ColorGrading) {
    type.Field("blendAmount", &ColorGrading::blendAmount)
        .Tooltip("0 leaves the picture, 1 is the full grading")
        .Range(0, 1)
        .Field("lutTexture", &ColorGrading::lutTexture)
        .Tooltip("N slices of N x N colours side by side; blue picks the slice")
        .Field("maskTexture", &ColorGrading::maskTexture)
        .Tooltip("Red scales the blend; none grades everything");
}

namespace {

// Defined once into the process's shader library, which never frees or
// changes an entry: the pointer is a lookup kept, not a world's state, and
// each device links its own program from it.
Shader* GradingShader() {
    static Shader* shader = [] {
        ShaderPass pass;
        pass.vertex = R"(
out vec2 v_uv;
void main() {
    gl_Position = ObjectToClipPos(in_Position);
    v_uv = in_TexCoord0;
}
)";
        // Blue is interpolated by hand because neighbouring slices are not neighbouring texels.
        // With N = 16, blue 0.5 gives b = 7.5, an even mix of slices 7 and 8; red 1 in slice 7
        // samples x = 7 * 16 + 15.5 = 127.5, the centre of its last texel, so filtering does not
        // reach into slice 8.
        pass.fragment = R"(
uniform sampler2D _MainTex;
uniform sampler2D _LutTex;
uniform vec4 _LutTex_TexelSize;
uniform sampler2D _MaskTex;
uniform float _BlendAmount;
in vec2 v_uv;
vec3 Lookup(vec3 c) {
    float n = _LutTex_TexelSize.w;
    c = clamp(c, 0.0, 1.0);
    float b = c.b * (n - 1.0);
    float s0 = floor(b);
    float s1 = min(s0 + 1.0, n - 1.0);
    // Texel centres of the slice, so that red and green interpolate inside it.
    vec2 rg = c.rg * (n - 1.0) + 0.5;
    vec2 uv0 = vec2((s0 * n + rg.x) / (n * n), rg.y / n);
    vec2 uv1 = vec2((s1 * n + rg.x) / (n * n), rg.y / n);
    return mix(texture(_LutTex, uv0).rgb, texture(_LutTex, uv1).rgb, b - s0);
}
void main() {
    vec4 c = texture(_MainTex, v_uv);
    float k = clamp(_BlendAmount, 0.0, 1.0) * texture(_MaskTex, v_uv).r;
    out_Color = vec4(mix(c.rgb, Lookup(c.rgb), k), c.a);
}
)";
        // The picture has to cover its target whatever the depth buffer holds and whichever way
        // the quad faces.
        pass.zTest = CompareFunction::Always;
        pass.zWrite = false;
        pass.cull = CullMode::Off;
        ShaderSource source;
        source.name = "Hidden/ColorGrading";
        source.properties = {{"_MainTex", ShaderPropertyType::Texture, {}, "white"},
                             {"_LutTex", ShaderPropertyType::Texture, {}, "white"},
                             {"_MaskTex", ShaderPropertyType::Texture, {}, "white"},
                             {"_BlendAmount", ShaderPropertyType::Range, Vector4(1, 0, 0, 0), {}}};
        source.passes = {pass};
        return Shader::Define(std::move(source));
    }();
    return shader;
}

}  // namespace

Texture2D* ColorGrading::CreateIdentityLut(int size) {
    // A size of 1 would make the divisor below zero; 64 already gives a strip 4096 texels wide.
    size = std::clamp(size, 2, 64);
    Texture2D* lut = Texture2D::Create(size * size, size);
    lut->set_name("Identity LUT");
    lut->set_wrapMode(TextureWrapMode::Clamp);
    // Dividing by size - 1 makes the last texel exactly 1. At size 16, texel (18, 15) is slice 1,
    // red 2, green 15: the colour (2/15, 1, 1/15).
    const float top = float(size - 1);
    for (int b = 0; b < size; ++b)
        for (int g = 0; g < size; ++g)
            for (int r = 0; r < size; ++r)
                lut->SetPixel(b * size + r, g, Color(float(r) / top, float(g) / top, float(b) / top, 1));
    lut->Apply(false);
    return lut;
}

void ColorGrading::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    if (!lutTexture) {
        Graphics::Blit(source, destination);
        return;
    }
    if (!material_) {
        material_ = Ref(World::current().Create<Material>(GradingShader()));
        material_->set_name("Color Grading");
    }
    static const int lut = Shader::PropertyToID("_LutTex");
    static const int mask = Shader::PropertyToID("_MaskTex");
    static const int blend = Shader::PropertyToID("_BlendAmount");
    material_->SetTexture(lut, lutTexture.get());
    // White has red 1, so without a mask the blend amount applies in full.
    material_->SetTexture(mask, maskTexture ? maskTexture.get() : Texture2D::whiteTexture());
    material_->SetFloat(blend, std::clamp(blendAmount, 0.0f, 1.0f));
    Graphics::Blit(source, destination, material_.get());
}

void ColorGrading::OnDestroy() {
    // No material exists if the effect never ran with a table.
    if (material_) Object::Destroy(material_.get());
}

}  // namespace engine
