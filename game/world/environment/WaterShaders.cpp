#include "game/world/environment/WaterShaders.h"

#include <regex>
#include <string>
#include <vector>

#include "game/framework/ShaderIds.h"
#include "game/world/environment/WaterSurface.h"

namespace game {

namespace {

using engine::ShaderPass;
using engine::ShaderPropertyInfo;
using engine::ShaderPropertyType;
using engine::ShaderSource;
using engine::Vector4;

std::string Name(int entry) { return std::string(ShaderIds::Name(entry)); }

// The sources below name the water's uniforms by their place in the shared
// id table, _WaterN being entry kFirstWaterEntry + N; the table gives the
// names the materials set.
constexpr int kFirstWaterEntry = 42;

std::string WithTableNames(const std::string& source) {
    static const std::regex placeholder(R"(_Water(\d+)\b)");
    std::string out;
    auto last = source.cbegin();
    for (std::sregex_iterator it(source.begin(), source.end(), placeholder), end; it != end; ++it) {
        out.append(last, (*it)[0].first);
        out += Name(kFirstWaterEntry + std::stoi((*it)[1].str()));
        last = (*it)[0].second;
    }
    out.append(last, source.cend());
    return out;
}

constexpr const char* kQuadVertex = R"(
out vec2 v_uv;
void main() {
    gl_Position = ObjectToClipPos(in_Position);
    v_uv = in_TexCoord0;
}
)";

// The field is the strength of the disturbance at each texel. Disturbed
// water fades on its own; calm water takes up the strongest of its
// neighbours (eight directions one texel away, read between texels so that
// fronts come out round), a little weaker. What a touch leaves therefore
// runs outwards as a ring a texel a frame, with calm water behind it that
// the ring never re-enters; a held touch sends a new ring each time the
// water next to it has calmed. The constant step takes the last levels of
// the 8-bit field down to zero. Each live slot (x and y not negative)
// raises an ellipse of its radii (z, w) around its centre. simulationFactors
// give an upward drift in texels a frame (x) and scale the rings' reach (y).
constexpr const char* kSimulationFragment = R"(
uniform sampler2D _MainTex;
uniform vec4 _Water1[6];
uniform float _Water15;
uniform float _Water16;
uniform float _Water17;
uniform float _Water18;
uniform float _Water19;
uniform float _Water20;
in vec2 v_uv;
void main() {
    vec2 uv = vec2(v_uv.x, min(v_uv.y - _Water18 * _Water17, _Water15));
    float self = texture(_MainTex, uv).r;
    float value = self * 0.85;
    if (self < 0.02) {
        float strongest = 0.0;
        for (int i = 0; i < 8; ++i) {
            float a = float(i) * 0.7853982;
            vec2 offset = vec2(cos(a) * _Water16, sin(a) * _Water17);
            strongest = max(strongest, texture(_MainTex, uv + offset).r);
        }
        float reached = strongest * clamp(0.94 * _Water19, 0.0, 0.99);
        if (reached > 0.05) value = reached;
    }
    value -= 0.004;
    for (int i = 0; i < 6; ++i) {
        vec4 slot = _Water1[i];
        if (slot.x < 0.0 || slot.y < 0.0) continue;
        vec2 d = (v_uv - slot.xy) / max(slot.zw, vec2(1e-4));
        float r = dot(d, d);
        if (r < 1.0) value = max(value, _Water20 * (1.0 - r));
    }
    out_Color = vec4(clamp(value, 0.0, 1.0), 0.0, 0.0, 1.0);
}
)";

constexpr const char* kClearFragment = R"(
in vec2 v_uv;
void main() { out_Color = vec4(0.0, 0.0, 0.0, 1.0); }
)";

constexpr const char* kSurfaceVertex = R"(
out vec2 v_uv;
out vec2 v_uv2;
void main() {
    gl_Position = ObjectToClipPos(in_Position);
    v_uv = in_TexCoord0;
    v_uv2 = in_TexCoord1;
}
)";

// The field's rows follow the remapped height, finer near the top. Colour A
// at the bottom blends into colour B at the top (value B shapes the blend);
// the rings of the field show in colour C (value C their weight, value A
// how soon they saturate) and their edges glint in colour D (value D). The
// surface band adds a light line of colour D at the very top, which the
// scroll phase makes shimmer.
constexpr const char* kSurfaceFragment = R"(
uniform sampler2D _MainTex;
uniform sampler2D _Water5;
uniform vec4 _Water7;
uniform vec4 _Water8;
uniform vec4 _Water9;
uniform vec4 _Water10;
uniform float _Water11;
uniform float _Water12;
uniform float _Water13;
uniform float _Water14;
uniform float _Water3;
uniform float _Water4;
uniform float _WaterColor;
in vec2 v_uv;
in vec2 v_uv2;
void main() {
    float height = 0.7 * v_uv.y + 0.3 * exp2(10.0 * (v_uv.y - 1.0));
    vec2 at = vec2(v_uv.x, height);
    float field = texture(_MainTex, at).r;
    float slope = abs(texture(_MainTex, at + vec2(_Water3, 0.0)).r - texture(_MainTex, at - vec2(_Water3, 0.0)).r) +
                  abs(texture(_MainTex, at + vec2(0.0, _Water4)).r - texture(_MainTex, at - vec2(0.0, _Water4)).r);
    vec3 body = mix(_Water7.rgb, _Water8.rgb, pow(clamp(v_uv.y, 0.0, 1.0), max(_Water12, 0.01)));
    float ring = 1.0 - exp(-field * max(_Water11, 0.01));
    vec3 rgb = mix(body, _Water9.rgb, clamp(ring * _Water13 * 2.0, 0.0, 1.0));
    rgb += _Water10.rgb * clamp(slope * _Water14, 0.0, 0.5);
#ifdef WATER_TOP
    float shimmer = 0.85 + 0.15 * sin(6.2831853 * (v_uv.x * 6.0 + _WaterColor));
    rgb = mix(rgb, _Water10.rgb + vec3(0.3), smoothstep(0.95, 0.995, v_uv.y) * shimmer);
#endif
    rgb *= texture(_Water5, v_uv).rgb;
#ifdef WATER_SHOW_ALPHA
    rgb = vec3(field);
#endif
#ifdef WATER_SHOW_BACKGROUND
    rgb = body;
#endif
    out_Color = vec4(clamp(rgb, 0.0, 1.0), 1.0);
}
)";

constexpr const char* kBackgroundVertex = R"(
uniform vec4 _MainTex_ST;
out vec2 v_uv;
out vec2 v_world;
void main() {
    gl_Position = ObjectToClipPos(in_Position);
    v_uv = TransformTex(in_TexCoord0, _MainTex_ST);
    v_world = (_ObjectToWorld * vec4(in_Position, 1.0)).xy;
}
)";

// Where the background lies inside the water's bounds (left, right, top,
// bottom), the field lightens it.
constexpr const char* kBackgroundFragment = R"(
uniform sampler2D _MainTex;
uniform sampler2D _Water0;
uniform vec4 _Color;
uniform vec4 _Water2;
in vec2 v_uv;
in vec2 v_world;
void main() {
    vec4 c = texture(_MainTex, v_uv) * _Color;
    vec2 span = vec2(_Water2.y - _Water2.x, _Water2.z - _Water2.w);
    if (span.x > 0.0 && span.y > 0.0) {
        vec2 t = vec2((v_world.x - _Water2.x) / span.x, (v_world.y - _Water2.w) / span.y);
        if (all(greaterThanEqual(t, vec2(0.0))) && all(lessThanEqual(t, vec2(1.0)))) {
            float height = 0.7 * t.y + 0.3 * exp2(10.0 * (t.y - 1.0));
            c.rgb += vec3(0.25) * texture(_Water0, vec2(t.x, height)).r;
        }
    }
    out_Color = vec4(clamp(c.rgb, 0.0, 1.0), c.a);
}
)";

ShaderPropertyInfo Property(int entry, ShaderPropertyType type, Vector4 value = {}) {
    return {Name(entry), type, value, {}};
}

ShaderPropertyInfo TextureProperty(int entry, const char* fallback) {
    return {Name(entry), ShaderPropertyType::Texture, {}, fallback};
}

ShaderPass Pass(const char* vertex, const char* fragment) {
    ShaderPass pass;
    pass.vertex = WithTableNames(vertex);
    pass.fragment = WithTableNames(fragment);
    pass.cull = engine::CullMode::Off;
    return pass;
}

ShaderPass BlitPass(const char* fragment) {
    ShaderPass pass = Pass(kQuadVertex, fragment);
    pass.zTest = engine::CompareFunction::Always;
    pass.zWrite = false;
    return pass;
}

ShaderSource Simulation() {
    return {
        WaterShaders::kSimulation,
        {{"RenderType", "Opaque"}},
        engine::RenderQueue::Geometry,
        {TextureProperty(0, "black"), Property(57, ShaderPropertyType::Float, {1, 0, 0, 0}),
         Property(61, ShaderPropertyType::Float, {1, 0, 0, 0}), Property(62, ShaderPropertyType::Float, {1, 0, 0, 0})},
        {},
        {BlitPass(kSimulationFragment)}};
}

ShaderSource Clear() {
    return {WaterShaders::kClear,      {{"RenderType", "Opaque"}}, engine::RenderQueue::Geometry, {}, {},
            {BlitPass(kClearFragment)}};
}

ShaderSource Water(const char* name, bool top) {
    std::vector<ShaderPropertyInfo> properties = {
        TextureProperty(0, "black"),
        TextureProperty(47, "white"),
        TextureProperty(48, "white"),
    };
    const WaterColorSettings defaults;
    const engine::Color colors[4] = {defaults.colorA, defaults.colorB, defaults.colorC, defaults.colorD};
    const float values[4] = {defaults.valueA, defaults.valueB, defaults.valueC, defaults.valueD};
    for (int i = 0; i < 4; ++i) {
        properties.push_back(Property(49 + i, ShaderPropertyType::Color, colors[i]));
        properties.push_back(Property(53 + i, ShaderPropertyType::Float, {values[i], 0, 0, 0}));
    }
    const std::string fragment = std::string(top ? "#define WATER_TOP\n" : "") + kSurfaceFragment;
    ShaderPass pass = Pass(kSurfaceVertex, fragment.c_str());
    return {name,
            {{"RenderType", "Opaque"}},
            engine::RenderQueue::Geometry,
            properties,
            {WaterSurface::kShowAlphaKeyword, WaterSurface::kShowBackgroundKeyword},
            {pass}};
}

ShaderSource Background() {
    return {WaterShaders::kBackground,
            {{"RenderType", "Opaque"}},
            engine::RenderQueue::Geometry,
            {{"_MainTex", ShaderPropertyType::Texture, {}, "white"},
             {"_Color", ShaderPropertyType::Color, Vector4(1, 1, 1, 1), {}},
             TextureProperty(42, "black")},
            {},
            {Pass(kBackgroundVertex, kBackgroundFragment)}};
}

engine::Shader* Ensure(const char* name, ShaderSource (*make)()) {
    engine::Shader* shader = engine::Shader::Find(name);
    return shader ? shader : engine::Shader::Define(make());
}

ShaderSource SurfaceSource() { return Water(WaterShaders::kSurface, true); }
ShaderSource BackSource() { return Water(WaterShaders::kBack, false); }

// In the library from the start, so that scenes find them by name.
[[maybe_unused]] const bool kDefined =
    (engine::Shader::Define(Simulation()), engine::Shader::Define(Clear()), engine::Shader::Define(SurfaceSource()),
     engine::Shader::Define(BackSource()), engine::Shader::Define(Background()), true);

}  // namespace

engine::Shader* WaterShaders::Simulation() { return Ensure(kSimulation, &game::Simulation); }
engine::Shader* WaterShaders::Clear() { return Ensure(kClear, &game::Clear); }
engine::Shader* WaterShaders::Surface() { return Ensure(kSurface, &SurfaceSource); }
engine::Shader* WaterShaders::Back() { return Ensure(kBack, &BackSource); }
engine::Shader* WaterShaders::Background() { return Ensure(kBackground, &game::Background); }

}  // namespace game
