// A shader program, named as materials refer to it. Shader properties are
// addressed by small integer ids so that per-frame writes skip string lookups.
//
// Shaders come from a library of GLSL 3.30 programs ("Unlit/Color",
// "Unlit/Texture", "Unlit/Vertex Color", "Unlit/Transparent",
// "Unlit/Transparent Color", "Unlit/Transparent Vertex Color",
// "Unlit/Transparent Cutout", "Sprites/Default", "Hidden/Internal-Colored"
// and "Hidden/Internal-Colored Overlay" (no depth test) for gizmo lines,
// "Hidden/InternalErrorShader", "Hidden/BlitCopy" for blits, "Particles/Alpha
// Blended"); engine modules and the game
// add their own with Define. Each shader declares its properties with
// defaults, its tags ("RenderType", "Queue"), the keywords it compiles
// variants for, and one or more passes with their render state. A pass's
// GLSL is compiled on first use; one that fails to compile logs its errors
// and draws with the error shader (magenta) instead.
//
// What every pass's GLSL can use, declared ahead of it:
// - vertex inputs in_Position, in_Normal, in_Tangent, in_Color (white when the
//   mesh has no colours), in_TexCoord0, in_TexCoord1;
// - _ObjectToWorld, _WorldToObject, _MatrixV, _MatrixP, _MatrixVP,
//   _WorldSpaceCameraPos, _Time (t/20, t, 2t, 3t), _ScreenParams (w, h,
//   1 + 1/w, 1 + 1/h), and ObjectToClipPos(vec3), TransformTex(uv, st);
// - the fragment output out_Color;
// - `#define KEYWORD` for each enabled keyword the shader declares.
// Any other uniform is a property: the renderer's property block, then the
// material, then the global value, then the shader's default supply it.
// A vec4 uniform named <texture>_ST gets that texture's scale and offset,
// <texture>_TexelSize (1/w, 1/h, w, h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Serializer.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/core/math/Vector4.h"

namespace engine {

class MaterialPropertyBlock;
class Texture;

namespace detail {
struct ShaderProgram;
}

enum class BlendMode {
    Zero = 0,
    One = 1,
    DstColor = 2,
    SrcColor = 3,
    OneMinusDstColor = 4,
    SrcAlpha = 5,
    OneMinusSrcColor = 6,
    DstAlpha = 7,
    OneMinusDstAlpha = 8,
    SrcAlphaSaturate = 9,
    OneMinusSrcAlpha = 10
};

enum class CullMode { Off = 0, Front = 1, Back = 2 };

enum class CompareFunction {
    Disabled = 0,
    Never = 1,
    Less = 2,
    Equal = 3,
    LessEqual = 4,
    Greater = 5,
    NotEqual = 6,
    GreaterEqual = 7,
    Always = 8
};

enum class ShaderPropertyType { Color = 0, Vector = 1, Float = 2, Range = 3, Texture = 4 };

// The render queues the engine names; lower draws first. Queues above
// kGeometryLast are transparent: drawn after the opaque ones, back to front.
namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int GeometryLast = 2500;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

struct ShaderPropertyInfo {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    // Colours and vectors; a float in x.
    Vector4 defaultValue;
    // Textures: "white", "black" or "gray".
    std::string defaultTexture = "white";
};

struct ShaderPass {
    std::string name;
    std::string vertex;
    std::string fragment;
    BlendMode srcBlend = BlendMode::One;
    BlendMode dstBlend = BlendMode::Zero;
    bool zWrite = true;
    CompareFunction zTest = CompareFunction::LessEqual;
    CullMode cull = CullMode::Back;
    bool colorWrite = true;
    // The pass's own tags; a tag it does not set is the shader's. A
    // replacement shader picks its passes by them.
    std::vector<std::pair<std::string, std::string>> tags;
};

struct ShaderSource {
    std::string name;
    std::vector<std::pair<std::string, std::string>> tags;
    int renderQueue = RenderQueue::Geometry;
    std::vector<ShaderPropertyInfo> properties;
    // Keywords that make variants; others are ignored by this shader.
    std::vector<std::string> keywords;
    std::vector<ShaderPass> passes;
};

class Shader : public Object {
    ENGINE_OBJECT(Shader, Object)
public:
    Shader();
    explicit Shader(std::string name);
    explicit Shader(ShaderSource source);
    ~Shader() override;

    // The same name always gives the same id for the life of the process;
    // different names give different ids.
    static int PropertyToID(std::string_view name);
    // The name an id was made from; empty for an id never given out.
    static const std::string& PropertyName(int id);

    // A shader of the library by name; null when there is none.
    static Shader* Find(std::string_view name);
    // Adds a shader to the library (replacing one of the same name, whose
    // materials keep the old one) and returns it.
    static Shader* Define(ShaderSource source);
    // What a material without a usable shader draws with.
    static Shader* errorShader();

    // Global properties: what a material and a renderer's block leave unset.
    // They belong to the current world.
    static void SetGlobalFloat(std::string_view name, float value);
    static void SetGlobalFloat(int id, float value);
    static void SetGlobalInt(std::string_view name, int value) { SetGlobalFloat(name, float(value)); }
    static void SetGlobalInt(int id, int value) { SetGlobalFloat(id, float(value)); }
    static void SetGlobalColor(std::string_view name, const Color& value);
    static void SetGlobalColor(int id, const Color& value);
    static void SetGlobalVector(std::string_view name, const Vector4& value);
    static void SetGlobalVector(int id, const Vector4& value);
    static void SetGlobalMatrix(std::string_view name, const Matrix4x4& value);
    static void SetGlobalMatrix(int id, const Matrix4x4& value);
    static void SetGlobalTexture(std::string_view name, Texture* value);
    static void SetGlobalTexture(int id, Texture* value);
    static float GetGlobalFloat(std::string_view name);
    static Color GetGlobalColor(std::string_view name);
    static Vector4 GetGlobalVector(std::string_view name);
    static Matrix4x4 GetGlobalMatrix(std::string_view name);
    static Texture* GetGlobalTexture(std::string_view name);
    static MaterialPropertyBlock& globals();

    // Global keywords, enabled for every material; of the current world.
    static void EnableKeyword(std::string_view keyword);
    static void DisableKeyword(std::string_view keyword);
    static bool IsKeywordEnabled(std::string_view keyword);

    const ShaderSource& source() const { return source_; }
    int renderQueue() const { return source_.renderQueue; }
    int passCount() const { return int(source_.passes.size()); }
    bool isSupported() const { return !source_.passes.empty(); }
    // The value of a tag ("RenderType"), or "" when the shader has none.
    const std::string& GetTag(std::string_view tag) const;
    // The pass's value of a tag, else the shader's.
    const std::string& GetPassTag(int pass, std::string_view tag) const;
    // The declared property, or null.
    const ShaderPropertyInfo* FindProperty(int id) const;
    int GetPropertyCount() const { return int(source_.properties.size()); }

    // The bit of each declared keyword in a variant mask; 0 when the shader
    // does not declare it.
    uint64_t KeywordBit(std::string_view keyword) const;
    // Declared keywords enabled globally.
    uint64_t GlobalKeywordMask() const;

    // The compiled pass for a keyword mask, made on first use; for
    // engine/render.
    detail::ShaderProgram& Program(int pass, uint64_t keywords) const;

private:
    ShaderSource source_;
    std::vector<int> propertyIds_;
    struct Variant;
    mutable std::vector<std::unique_ptr<Variant>> variants_;
};

}  // namespace engine

ENGINE_ENUM(engine::BlendMode, {"Zero", int64_t(engine::BlendMode::Zero)}, {"One", int64_t(engine::BlendMode::One)},
            {"DstColor", int64_t(engine::BlendMode::DstColor)}, {"SrcColor", int64_t(engine::BlendMode::SrcColor)},
            {"OneMinusDstColor", int64_t(engine::BlendMode::OneMinusDstColor)},
            {"SrcAlpha", int64_t(engine::BlendMode::SrcAlpha)},
            {"OneMinusSrcColor", int64_t(engine::BlendMode::OneMinusSrcColor)},
            {"DstAlpha", int64_t(engine::BlendMode::DstAlpha)},
            {"OneMinusDstAlpha", int64_t(engine::BlendMode::OneMinusDstAlpha)},
            {"SrcAlphaSaturate", int64_t(engine::BlendMode::SrcAlphaSaturate)},
            {"OneMinusSrcAlpha", int64_t(engine::BlendMode::OneMinusSrcAlpha)})
ENGINE_ENUM(engine::CullMode, {"Off", int64_t(engine::CullMode::Off)}, {"Front", int64_t(engine::CullMode::Front)},
            {"Back", int64_t(engine::CullMode::Back)})
ENGINE_ENUM(engine::CompareFunction, {"Disabled", int64_t(engine::CompareFunction::Disabled)},
            {"Never", int64_t(engine::CompareFunction::Never)}, {"Less", int64_t(engine::CompareFunction::Less)},
            {"Equal", int64_t(engine::CompareFunction::Equal)},
            {"LessEqual", int64_t(engine::CompareFunction::LessEqual)},
            {"Greater", int64_t(engine::CompareFunction::Greater)},
            {"NotEqual", int64_t(engine::CompareFunction::NotEqual)},
            {"GreaterEqual", int64_t(engine::CompareFunction::GreaterEqual)},
            {"Always", int64_t(engine::CompareFunction::Always)})
