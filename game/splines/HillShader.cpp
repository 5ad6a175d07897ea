#include "game/splines/HillShader.h"

#include <string>

#include "game/framework/ShaderIds.h"

namespace game {

namespace {

using engine::ShaderPass;
using engine::ShaderPropertyInfo;
using engine::ShaderPropertyType;
using engine::ShaderSource;
using engine::Vector4;

std::string Name(int entry) { return std::string(ShaderIds::Name(entry)); }

// The mesh's normal channel carries (length, depth, fade); a mesh without it
// (the top band) reads as plain body: below the outline, not faded.
constexpr const char* kVertex = R"(
uniform vec4 _MainTex_ST;
out vec2 v_uv;
out vec3 v_hill;
void main() {
    gl_Position = ObjectToClipPos(in_Position);
    v_uv = TransformTex(in_TexCoord0, _MainTex_ST);
    v_hill = dot(in_Normal, in_Normal) > 0.0 ? in_Normal : vec3(0.0, -1.0, 1.0);
}
)";

// Body: first texture times the layer colour, covered by the tint as far as
// its alpha says. Outline: where the depth coordinate is above 0 (smoothed
// over a pixel), colour A as far as its alpha says; in state B the tint
// covers the outline too. Locked overlay (state A): stripes along the length
// coordinate, the first layer float giving each stripe's share of its period,
// the second texture's alpha shaping them, in colour B. Highlight brightens by
// the second layer float. The end fade multiplies the overlay, the highlight
// and the alpha.
constexpr const char* kFragment = R"(
uniform sampler2D _MainTex;
uniform sampler2D _SecondTex;
uniform vec4 _Color;
uniform vec4 _Tint;
uniform vec4 _ColorA;
uniform vec4 _ColorB;
uniform float _Highlight;
uniform float _Locked;
uniform float _Inactive;
uniform float _Value0;
uniform float _Value1;
in vec2 v_uv;
in vec3 v_hill;
void main() {
    vec4 body = texture(_MainTex, v_uv) * _Color;
    float fade = clamp(v_hill.z, 0.0, 1.0);
    vec3 tinted = mix(body.rgb, _Tint.rgb, _Tint.a);
    float edge = max(fwidth(v_hill.y), 1e-5);
    float outline = clamp(v_hill.y / edge + 0.5, 0.0, 1.0);
    vec3 outlineColor = mix(mix(tinted, _ColorA.rgb, _ColorA.a), _Tint.rgb, _Tint.a * _Inactive);
    vec3 rgb = mix(tinted, outlineColor, outline);
    float stripe = step(fract(v_hill.x), _Value0) * texture(_SecondTex, v_hill.xy).a;
    rgb = mix(rgb, _ColorB.rgb, stripe * _ColorB.a * _Locked * fade);
    rgb += vec3(_Highlight * _Value1 * fade);
    out_Color = vec4(clamp(rgb, 0.0, 1.0), body.a * fade);
}
)";

ShaderPropertyInfo Property(int entry, ShaderPropertyType type, Vector4 value = {}) {
    return {Name(entry), type, value, {}};
}

ShaderPropertyInfo TextureProperty(int entry) { return {Name(entry), ShaderPropertyType::Texture, {}, "white"}; }

ShaderSource Source() {
    ShaderPass pass;
    pass.vertex = kVertex;
    pass.fragment = kFragment;
    pass.srcBlend = engine::BlendMode::SrcAlpha;
    pass.dstBlend = engine::BlendMode::OneMinusSrcAlpha;
    pass.zWrite = false;
    return {std::string(HillShader::kName),
            {{"RenderType", "Transparent"}, {"Queue", "Transparent"}, {"IgnoreProjector", "True"}},
            engine::RenderQueue::Transparent,
            {
                TextureProperty(ShaderIds::MainTexture),
                TextureProperty(ShaderIds::SecondTexture),
                Property(ShaderIds::LayerColor, ShaderPropertyType::Color, {1, 1, 1, 1}),
                Property(ShaderIds::Tint, ShaderPropertyType::Color),
                Property(ShaderIds::LayerColorA, ShaderPropertyType::Color),
                Property(ShaderIds::LayerColorB, ShaderPropertyType::Color, {0, 0, 0, 0.4f}),
                Property(ShaderIds::Highlight, ShaderPropertyType::Range),
                Property(ShaderIds::StateA, ShaderPropertyType::Float),
                Property(ShaderIds::StateB, ShaderPropertyType::Float),
                Property(ShaderIds::SharedValue0, ShaderPropertyType::Range, {0.5f, 0, 0, 0}),
                Property(ShaderIds::SharedValue0 + 1, ShaderPropertyType::Range, {0.25f, 0, 0, 0}),
            },
            {},
            {pass}};
}

// In the library from the start, so that scenes find it by name.
[[maybe_unused]] const engine::Shader* const kDefined = engine::Shader::Define(Source());

}  // namespace

engine::Shader* HillShader::Get() {
    engine::Shader* shader = engine::Shader::Find(kName);
    return shader ? shader : engine::Shader::Define(Source());
}

}  // namespace game
