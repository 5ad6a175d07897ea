// Shader property values by id: floats, colours, vectors, matrices,
// textures, and arrays of floats or vectors (uniform arrays of a shader:
// `uniform vec4 _Slots[6];`). A block set on a renderer overrides its materials' values for
// that renderer only, without copying a material; materials and the global
// shader properties keep their values in one too.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/core/math/Vector4.h"

namespace engine {

class Texture;

class MaterialPropertyBlock {
public:
    enum class Kind { Float, Color, Vector, Matrix, Texture, FloatArray, VectorArray };
    struct Property {
        int id;
        Kind kind;
        Vector4 value;  // a float in x
        Matrix4x4 matrix;
        Ref<engine::Texture> texture;
        // Arrays: each element, a float in x.
        std::vector<Vector4> array;
    };

    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value);
    void SetInt(int id, int value) { SetFloat(id, float(value)); }
    void SetInt(std::string_view name, int value) { SetFloat(name, float(value)); }
    void SetColor(int id, const Color& value);
    void SetColor(std::string_view name, const Color& value);
    void SetVector(int id, const Vector4& value);
    void SetVector(std::string_view name, const Vector4& value);
    void SetMatrix(int id, const Matrix4x4& value);
    void SetMatrix(std::string_view name, const Matrix4x4& value);
    void SetTexture(int id, engine::Texture* value);
    void SetTexture(std::string_view name, engine::Texture* value);
    // A shader array longer than the values gets zeros for the rest; values
    // beyond its length are not sent.
    void SetFloatArray(int id, const std::vector<float>& values);
    void SetFloatArray(std::string_view name, const std::vector<float>& values);
    void SetVectorArray(int id, const std::vector<Vector4>& values);
    void SetVectorArray(std::string_view name, const std::vector<Vector4>& values);

    // Zero (null, identity for matrices) when the block has no such value.
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const;
    int GetInt(int id) const { return int(GetFloat(id)); }
    Color GetColor(int id) const;
    Color GetColor(std::string_view name) const;
    Vector4 GetVector(int id) const;
    Vector4 GetVector(std::string_view name) const;
    Matrix4x4 GetMatrix(int id) const;
    Matrix4x4 GetMatrix(std::string_view name) const;
    engine::Texture* GetTexture(int id) const;
    engine::Texture* GetTexture(std::string_view name) const;
    // Empty when the block has no array of that kind.
    std::vector<float> GetFloatArray(int id) const;
    std::vector<float> GetFloatArray(std::string_view name) const;
    std::vector<Vector4> GetVectorArray(int id) const;
    std::vector<Vector4> GetVectorArray(std::string_view name) const;

    bool HasProperty(int id) const { return Find(id) != nullptr; }
    bool HasProperty(std::string_view name) const;
    bool isEmpty() const { return properties_.empty(); }
    void Clear() { properties_.clear(); }

    // Sorted by id.
    const std::vector<Property>& properties() const { return properties_; }
    const Property* Find(int id) const;
    // Adds or replaces every value of `other`.
    void CopyFrom(const MaterialPropertyBlock& other);

private:
    Property& Slot(int id, Kind kind);

    std::vector<Property> properties_;
};

}  // namespace engine
