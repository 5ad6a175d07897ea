// What a renderer draws with: a shader, named by the material, and the values
// of its properties (floats, colours, vectors, matrices, textures with scale
// and offset, float and vector arrays) addressed by property id, plus keywords and a render queue.
// Renderer::material() copies a shared material into a per-renderer instance.
//
// A shader that cannot be found draws with the error shader (magenta), with
// the reason logged once. Reading a property that was never set gives the
// shader's default for a property it declares, zero otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector4.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Shader.h"

namespace engine {

class Texture;

class Material : public Object {
    ENGINE_OBJECT(Material, Object)
public:
    Material() = default;
    explicit Material(std::string shaderName);
    explicit Material(Shader* shader);
    // A copy of every property, keyword, the queue and the shader; named
    // "<source> (Instance)".
    explicit Material(const Material& source);
    Material& operator=(const Material&) = delete;

    // The shader drawn with: the error shader when the named one is missing.
    Shader* shader() const;
    void set_shader(Shader* value);
    // The name the material asked for (which may name no shader).
    const std::string& shaderName() const { return shaderName_; }
    void set_shaderName(std::string value);

    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value);
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const;
    void SetInt(int id, int value) { SetFloat(id, float(value)); }
    void SetInt(std::string_view name, int value) { SetFloat(name, float(value)); }
    int GetInt(int id) const { return int(GetFloat(id)); }
    int GetInt(std::string_view name) const { return int(GetFloat(name)); }
    void SetColor(int id, const Color& value);
    void SetColor(std::string_view name, const Color& value);
    Color GetColor(int id) const;
    Color GetColor(std::string_view name) const;
    void SetVector(int id, const Vector4& value);
    void SetVector(std::string_view name, const Vector4& value);
    Vector4 GetVector(int id) const;
    Vector4 GetVector(std::string_view name) const;
    void SetMatrix(int id, const Matrix4x4& value);
    void SetMatrix(std::string_view name, const Matrix4x4& value);
    Matrix4x4 GetMatrix(int id) const;
    Matrix4x4 GetMatrix(std::string_view name) const;
    void SetTexture(int id, Texture* value);
    void SetTexture(std::string_view name, Texture* value);
    Texture* GetTexture(int id) const;
    Texture* GetTexture(std::string_view name) const;
    // Uniform arrays (see MaterialPropertyBlock).
    void SetFloatArray(int id, const std::vector<float>& values) { properties_.SetFloatArray(id, values); }
    void SetFloatArray(std::string_view name, const std::vector<float>& values) {
        properties_.SetFloatArray(name, values);
    }
    void SetVectorArray(int id, const std::vector<Vector4>& values) { properties_.SetVectorArray(id, values); }
    void SetVectorArray(std::string_view name, const std::vector<Vector4>& values) {
        properties_.SetVectorArray(name, values);
    }
    std::vector<float> GetFloatArray(int id) const { return properties_.GetFloatArray(id); }
    std::vector<float> GetFloatArray(std::string_view name) const { return properties_.GetFloatArray(name); }
    std::vector<Vector4> GetVectorArray(int id) const { return properties_.GetVectorArray(id); }
    std::vector<Vector4> GetVectorArray(std::string_view name) const { return properties_.GetVectorArray(name); }
    // Kept as the vector property <name>_ST: scale in xy, offset in zw.
    void SetTextureOffset(std::string_view name, const Vector2& value);
    Vector2 GetTextureOffset(std::string_view name) const;
    void SetTextureScale(std::string_view name, const Vector2& value);
    Vector2 GetTextureScale(std::string_view name) const;

    // "_Color" and "_MainTex".
    Color color() const { return GetColor(ColorId()); }
    void set_color(const Color& value) { SetColor(ColorId(), value); }
    Texture* mainTexture() const { return GetTexture(MainTexId()); }
    void set_mainTexture(Texture* value) { SetTexture(MainTexId(), value); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void set_mainTextureOffset(const Vector2& value) { SetTextureOffset("_MainTex", value); }
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void set_mainTextureScale(const Vector2& value) { SetTextureScale("_MainTex", value); }

    // True when the shader declares the property or the material has a value
    // for it.
    bool HasProperty(int id) const;
    bool HasProperty(std::string_view name) const;

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& shaderKeywords() const { return keywords_; }
    void set_shaderKeywords(std::vector<std::string> value);

    // The shader's queue unless set; -1 goes back to the shader's.
    int renderQueue() const;
    void set_renderQueue(int value) { renderQueue_ = value < 0 ? -1 : value; }
    int rawRenderQueue() const { return renderQueue_; }

    int passCount() const;
    // Makes pass `pass` of the shader the one Graphics::DrawMeshNow draws
    // with; false (and nothing set) for a pass the shader does not have.
    bool SetPass(int pass);
    // The shader's tag, or `defaultValue` when it has none.
    std::string GetTag(std::string_view tag, bool searchFallbacks = false, std::string_view defaultValue = {}) const;

    // Takes every property value of `other`; shader, keywords and queue stay.
    void CopyPropertiesFromMaterial(const Material* other);
    // Colours, vectors and floats of the two materials, interpolated (t
    // clamped); other properties are left alone.
    void Lerp(const Material* start, const Material* end, float t);

    // For engine/render: the values set, and the variant the keywords choose.
    const MaterialPropertyBlock& properties() const { return properties_; }
    uint64_t keywordMask() const { return keywordMask(shader()); }
    // The variant of `shader` (a replacement) the keywords choose.
    uint64_t keywordMask(const Shader* shader) const;

private:
    static int ColorId();
    static int MainTexId();
    int STId(std::string_view texture) const;
    Shader* Resolve() const;

    std::string shaderName_;
    mutable Ref<Shader> shader_;
    mutable bool resolved_ = false;
    MaterialPropertyBlock properties_;
    std::vector<std::string> keywords_;
    int renderQueue_ = -1;
};

// The material `slot` holds, made of `shader` (and given `name`, when one is
// given) the first time it is asked for, or again once it was destroyed. The
// current world owns it: the way a module keeps one shared material a world.
Material* EnsureWorldMaterial(Ref<Material>& slot, Shader* shader, std::string_view name = {});

}  // namespace engine
