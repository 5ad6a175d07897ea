// Vertex programs that the built-in shaders share, for game shaders that
// need the same: the position alone, or the position with the main
// texture's coordinates (scaled and offset by _MainTex_ST) as v_uv.
#pragma once

namespace engine {

inline constexpr const char* kPositionOnlyVertex = R"(
void main() { gl_Position = ObjectToClipPos(in_Position); }
)";

inline constexpr const char* kTexturedVertex = R"(
uniform vec4 _MainTex_ST;
out vec2 v_uv;
void main() {
    gl_Position = ObjectToClipPos(in_Position);
    v_uv = TransformTex(in_TexCoord0, _MainTex_ST);
}
)";

}  // namespace engine
