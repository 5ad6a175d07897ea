// The engine's own shaders. Each is as small as it can be: the game's looks
// come from colours, textures and vertex colours, not from lighting.
// "Hidden/BlitCopy" copies a texture for Graphics::Blit; "Particles/Alpha
// Blended" draws particle quads.
#include "engine/render/ShaderSources.h"
#include "engine/render/internal/ShaderProgram.h"

namespace engine::detail {

namespace {

// Both preludes splice this in, so the vertex and fragment stages declare these uniforms with the
// same types, as linking requires. TransformTex scales by st.xy, then adds st.zw: uv (0.5, 0.5)
// with st (2, 2, 0.25, 0) gives (1.25, 1).
constexpr const char* kUniforms = R"(
uniform mat4 _ObjectToWorld;
uniform mat4 _WorldToObject;
uniform mat4 _MatrixV;
uniform mat4 _MatrixP;
uniform mat4 _MatrixVP;
uniform vec3 _WorldSpaceCameraPos;
uniform vec4 _Time;
uniform vec4 _ScreenParams;
vec2 TransformTex(vec2 uv, vec4 st) { return uv * st.xy + st.zw; }
)";

// Vertex programs shared by several shaders.
constexpr const char* kVertexColored = R"(
out vec4 v_color;
void main() {
    gl_Position = ObjectToClipPos(in_Position);
    v_color = in_Color;
}
)";

constexpr const char* kFlatColor = R"(
uniform vec4 _Color;
void main() { out_Color = _Color; }
)";

// v_color has to match the output of kVertexColored in name and type, or the two stages do not
// link.
constexpr const char* kTintedVertexColor = R"(
uniform vec4 _Color;
in vec4 v_color;
void main() { out_Color = v_color * _Color; }
)";

ShaderPropertyInfo ColorProperty(const char* name = "_Color", Color value = Color::white()) {
    return {name, ShaderPropertyType::Color, value, {}};
}

// With the white fallback an unset texture samples as 1, so the programs that multiply it by
// _Color show the plain tint.
ShaderPropertyInfo TextureProperty(const char* name = "_MainTex", const char* fallback = "white") {
    return {name, ShaderPropertyType::Texture, {}, fallback};
}

// Sets only the sources; the rest stays at the ShaderPass defaults: One/Zero blending, depth
// writes on, LessEqual depth test, back faces culled. Changing those defaults changes each pass
// built from here.
ShaderPass Opaque(const char* vertex, const char* fragment) {
    ShaderPass p;
    p.vertex = vertex;
    p.fragment = fragment;
    return p;
}

// The result is source * a + target * (1 - a): at alpha 0.25, a quarter of the new colour over
// three quarters of the old. The depth test stays on, so nearer opaque surfaces still hide the
// pass, but it writes no depth and so cannot hide what is drawn after it.
ShaderPass AlphaBlended(const char* vertex, const char* fragment) {
    ShaderPass p = Opaque(vertex, fragment);
    p.srcBlend = BlendMode::SrcAlpha;
    p.dstBlend = BlendMode::OneMinusSrcAlpha;
    p.zWrite = false;
    return p;
}

// The initialisers follow the member order of ShaderSource. The empty braces are the keyword list,
// so these shaders declare no variants. The "Queue" tag and the numeric queue are separate values
// and have to be changed together.
ShaderSource OpaqueShader(const char* name, std::vector<ShaderPropertyInfo> properties, ShaderPass pass) {
    return {name,
            {{"RenderType", "Opaque"}, {"Queue", "Geometry"}},
            RenderQueue::Geometry,
            std::move(properties),
            {},
            {std::move(pass)}};
}

// Queue 3000 lies above GeometryLast (2500), which puts these shaders in the range drawn back to
// front.
ShaderSource TransparentShader(const char* name, std::vector<ShaderPropertyInfo> properties, ShaderPass pass) {
    return {name,
            {{"RenderType", "Transparent"}, {"Queue", "Transparent"}, {"IgnoreProjector", "True"}},
            RenderQueue::Transparent,
            std::move(properties),
            {},
            {std::move(pass)}};
}

}  // namespace

std::string VertexPrelude() {
    // Appended piece by piece: GCC 12 mistakes a chain of operator+ on
    // temporaries for an out-of-bounds copy (-Warray-bounds).
    std::string prelude = R"(
layout(location = 0) in vec3 in_Position;
layout(location = 1) in vec3 in_Normal;
layout(location = 2) in vec4 in_Tangent;
layout(location = 3) in vec4 in_Color;
layout(location = 4) in vec2 in_TexCoord0;
layout(location = 5) in vec2 in_TexCoord1;
layout(location = 6) in vec2 in_TexCoord2;
)";
    prelude += kUniforms;
    // Has to follow kUniforms, because GLSL needs the matrices declared before their use. The w of
    // 1 lets the matrices' translation apply to the point.
    prelude += R"(
vec4 ObjectToClipPos(vec3 p) { return _MatrixVP * (_ObjectToWorld * vec4(p, 1.0)); }
)";
    return prelude;
}

// out_Color is declared here, so a pass's fragment source assigns it without declaring it again.
std::string FragmentPrelude() {
    std::string prelude = "out vec4 out_Color;\n";
    prelude += kUniforms;
    return prelude;
}

std::vector<ShaderSource> BuiltinShaders() {
    constexpr const char* textured = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
in vec2 v_uv;
void main() { out_Color = texture(_MainTex, v_uv) * _Color; }
)";
    std::vector<ShaderSource> shaders;
    shaders.push_back(OpaqueShader("Unlit/Color", {ColorProperty()}, Opaque(kPositionOnlyVertex, kFlatColor)));
    shaders.push_back(
        OpaqueShader("Unlit/Texture", {TextureProperty(), ColorProperty()}, Opaque(kTexturedVertex, textured)));
    shaders.push_back(
        OpaqueShader("Unlit/Vertex Color", {ColorProperty()}, Opaque(kVertexColored, kTintedVertexColor)));
    // Same programs as "Unlit/Texture"; only the blend state, depth writes, tags and queue differ.
    shaders.push_back(TransparentShader("Unlit/Transparent", {TextureProperty(), ColorProperty()},
                                        AlphaBlended(kTexturedVertex, textured)));
    shaders.push_back(
        TransparentShader("Unlit/Transparent Color", {ColorProperty()}, AlphaBlended(kPositionOnlyVertex, kFlatColor)));
    shaders.push_back(TransparentShader("Unlit/Transparent Vertex Color", {ColorProperty()},
                                        AlphaBlended(kVertexColored, kTintedVertexColor)));

    // The test uses the tinted alpha: texture alpha 0.8 with tint alpha 0.5 gives 0.4, which the
    // default cutoff of 0.5 discards. An alpha equal to the cutoff is kept.
    ShaderSource cutout = OpaqueShader(
        "Unlit/Transparent Cutout",
        {TextureProperty(), ColorProperty(), {"_Cutoff", ShaderPropertyType::Range, Vector4(0.5f, 0, 0, 0), {}}},
        Opaque(kTexturedVertex, R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Cutoff;
in vec2 v_uv;
void main() {
    vec4 c = texture(_MainTex, v_uv) * _Color;
    if (c.a < _Cutoff) discard;
    out_Color = c;
}
)"));
    // Replaces the opaque tags and queue together. At 2450 it draws after plain geometry yet still
    // counts as opaque: kept pixels write depth and need no back to front sorting.
    cutout.tags = {{"RenderType", "TransparentCutout"}, {"Queue", "AlphaTest"}};
    cutout.renderQueue = RenderQueue::AlphaTest;
    shaders.push_back(std::move(cutout));

    // Sprites blend premultiplied, so that tinted edges do not darken, and
    // are seen from both sides.
    ShaderPass sprite = Opaque(R"(
uniform vec4 _Color;
out vec2 v_uv;
out vec4 v_color;
void main() {
    gl_Position = ObjectToClipPos(in_Position);
    v_uv = in_TexCoord0;
    v_color = in_Color * _Color;
}
)",
                               R"(
uniform sampler2D _MainTex;
in vec2 v_uv;
in vec4 v_color;
void main() {
    vec4 c = texture(_MainTex, v_uv) * v_color;
    c.rgb *= c.a;
    out_Color = c;
}
)");
    // The fragment program has already multiplied rgb by alpha, so the source factor has to be
    // One. SrcAlpha would apply alpha twice, leaving a quarter of the colour at alpha 0.5 instead
    // of half.
    sprite.srcBlend = BlendMode::One;
    sprite.dstBlend = BlendMode::OneMinusSrcAlpha;
    sprite.zWrite = false;
    sprite.cull = CullMode::Off;
    ShaderSource sprites = TransparentShader("Sprites/Default", {TextureProperty(), ColorProperty()}, sprite);
    sprites.tags.emplace_back("PreviewType", "Plane");
    shaders.push_back(std::move(sprites));

    // Gizmo and debug lines: vertex colours, blended, from both sides.
    ShaderPass lines = AlphaBlended(kVertexColored, kTintedVertexColor);
    lines.cull = CullMode::Off;
    shaders.push_back(TransparentShader("Hidden/Internal-Colored", {ColorProperty()}, lines));
    // The shader above holds its own copy of the pass, so this change reaches only the overlay,
    // whose lines show through whatever was drawn before them.
    lines.zTest = CompareFunction::Always;
    shaders.push_back(TransparentShader("Hidden/Internal-Colored Overlay", {ColorProperty()}, lines));

    // Image effects: a full-target quad, never depth tested or culled.
    ShaderPass copy = Opaque(kTexturedVertex, textured);
    copy.zWrite = false;
    copy.zTest = CompareFunction::Always;
    copy.cull = CullMode::Off;
    ShaderSource blitCopy = OpaqueShader("Hidden/BlitCopy", {TextureProperty(), ColorProperty()}, copy);
    shaders.push_back(std::move(blitCopy));

    // Particles: texture times vertex colour times tint, blended, from both
    // sides.
    ShaderPass particle = AlphaBlended(R"(
uniform vec4 _MainTex_ST;
out vec2 v_uv;
out vec4 v_color;
void main() {
    gl_Position = ObjectToClipPos(in_Position);
    v_uv = TransformTex(in_TexCoord0, _MainTex_ST);
    v_color = in_Color;
}
)",
                                       R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
in vec2 v_uv;
in vec4 v_color;
void main() { out_Color = texture(_MainTex, v_uv) * v_color * _Color; }
)");
    particle.cull = CullMode::Off;
    shaders.push_back(
        TransparentShader("Particles/Alpha Blended", {TextureProperty(), ColorProperty()}, std::move(particle)));

    // Declares no properties and reads only the position, so it can draw in place of another
    // shader whatever the material sets.
    shaders.push_back(OpaqueShader("Hidden/InternalErrorShader", {}, Opaque(kPositionOnlyVertex, R"(
void main() { out_Color = vec4(1.0, 0.0, 1.0, 1.0); }
)")));
    return shaders;
}

}  // namespace engine::detail
