/*
 * Stores shader values in a vector sorted by property id, with one entry per id that records which
 * kind was set last. Setters go through Slot(), which finds or inserts the entry and marks its
 * kind, and then fill the field that kind uses. Getters go through Find() and return a neutral
 * value when the id is absent. Overloads that take a name convert it with Shader::PropertyToID and
 * call the id version. Pointers and references to entries last until the next insertion or clear,
 * because the vector may move them.
 */
#include "engine/render/MaterialPropertyBlock.h"

#include <algorithm>

#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

// Binary search, which relies on the order Slot() keeps. lower_bound stops at the first id not
// below the one wanted, so the match must still be checked.
const MaterialPropertyBlock::Property* MaterialPropertyBlock::Find(int id) const {
    auto it = std::lower_bound(properties_.begin(), properties_.end(), id,
                               [](const Property& p, int key) { return p.id < key; });
    return it != properties_.end() && it->id == id ? &*it : nullptr;
}

// Inserting at the position lower_bound returns keeps the ids sorted: asking for 5 among 2 and 7
// puts it between them.
MaterialPropertyBlock::Property& MaterialPropertyBlock::Slot(int id, Kind kind) {
    auto it = std::lower_bound(properties_.begin(), properties_.end(), id,
                               [](const Property& p, int key) { return p.id < key; });
    if (it == properties_.end() || it->id != id) it = properties_.insert(it, Property{id, kind, {}, {}, {}, {}});
    // An existing entry takes the new kind, but its other fields are not reset, so `kind` tells
    // which field is current.
    it->kind = kind;
    return *it;
}

// The unused components are zeroed, so a float read back as a vector is (value, 0, 0, 0).
void MaterialPropertyBlock::SetFloat(int id, float value) { Slot(id, Kind::Float).value = Vector4(value, 0, 0, 0); }
void MaterialPropertyBlock::SetFloat(std::string_view name, float value) {
    SetFloat(Shader::PropertyToID(name), value);
}
void MaterialPropertyBlock::SetColor(int id, const Color& value) { Slot(id, Kind::Color).value = value; }
void MaterialPropertyBlock::SetColor(std::string_view name, const Color& value) {
    SetColor(Shader::PropertyToID(name), value);
}
void MaterialPropertyBlock::SetVector(int id, const Vector4& value) { Slot(id, Kind::Vector).value = value; }
void MaterialPropertyBlock::SetVector(std::string_view name, const Vector4& value) {
    SetVector(Shader::PropertyToID(name), value);
}
void MaterialPropertyBlock::SetMatrix(int id, const Matrix4x4& value) { Slot(id, Kind::Matrix).matrix = value; }
void MaterialPropertyBlock::SetMatrix(std::string_view name, const Matrix4x4& value) {
    SetMatrix(Shader::PropertyToID(name), value);
}
// A null texture still makes an entry, so HasProperty is true for it afterwards.
void MaterialPropertyBlock::SetTexture(int id, engine::Texture* value) { Slot(id, Kind::Texture).texture = Ref(value); }
void MaterialPropertyBlock::SetTexture(std::string_view name, engine::Texture* value) {
    SetTexture(Shader::PropertyToID(name), value);
}
// Floats are widened so that both array kinds share one storage type: 1, 2 becomes (1, 0, 0, 0),
// (2, 0, 0, 0). The old array is replaced whole, and an empty list leaves an entry with no
// elements.
void MaterialPropertyBlock::SetFloatArray(int id, const std::vector<float>& values) {
    std::vector<Vector4>& array = Slot(id, Kind::FloatArray).array;
    array.resize(values.size());
    for (size_t i = 0; i < values.size(); ++i) array[i] = Vector4(values[i], 0, 0, 0);
}
void MaterialPropertyBlock::SetFloatArray(std::string_view name, const std::vector<float>& values) {
    SetFloatArray(Shader::PropertyToID(name), values);
}
void MaterialPropertyBlock::SetVectorArray(int id, const std::vector<Vector4>& values) {
    Slot(id, Kind::VectorArray).array.assign(values.begin(), values.end());
}
void MaterialPropertyBlock::SetVectorArray(std::string_view name, const std::vector<Vector4>& values) {
    SetVectorArray(Shader::PropertyToID(name), values);
}

// Does not look at the kind: for a colour or vector this is the first component.
float MaterialPropertyBlock::GetFloat(int id) const {
    const Property* p = Find(id);
    return p ? p->value.x : 0.0f;
}
float MaterialPropertyBlock::GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
Color MaterialPropertyBlock::GetColor(int id) const {
    const Property* p = Find(id);
    return p ? Color(p->value) : Color();
}
Color MaterialPropertyBlock::GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
Vector4 MaterialPropertyBlock::GetVector(int id) const {
    const Property* p = Find(id);
    return p ? p->value : Vector4();
}
Vector4 MaterialPropertyBlock::GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
// The kind is checked because an entry of another kind also has a matrix field, whose content was
// not set as its value.
Matrix4x4 MaterialPropertyBlock::GetMatrix(int id) const {
    const Property* p = Find(id);
    return p && p->kind == Kind::Matrix ? p->matrix : Matrix4x4::identity();
}
Matrix4x4 MaterialPropertyBlock::GetMatrix(std::string_view name) const {
    return GetMatrix(Shader::PropertyToID(name));
}
engine::Texture* MaterialPropertyBlock::GetTexture(int id) const {
    const Property* p = Find(id);
    return p ? p->texture.get() : nullptr;
}
engine::Texture* MaterialPropertyBlock::GetTexture(std::string_view name) const {
    return GetTexture(Shader::PropertyToID(name));
}
// Undoes the widening of SetFloatArray. An array set as vectors is not narrowed; it gives an empty
// result.
std::vector<float> MaterialPropertyBlock::GetFloatArray(int id) const {
    std::vector<float> values;
    if (const Property* p = Find(id); p && p->kind == Kind::FloatArray)
        for (const Vector4& v : p->array) values.push_back(v.x);
    return values;
}
std::vector<float> MaterialPropertyBlock::GetFloatArray(std::string_view name) const {
    return GetFloatArray(Shader::PropertyToID(name));
}
std::vector<Vector4> MaterialPropertyBlock::GetVectorArray(int id) const {
    const Property* p = Find(id);
    return p && p->kind == Kind::VectorArray ? p->array : std::vector<Vector4>();
}
std::vector<Vector4> MaterialPropertyBlock::GetVectorArray(std::string_view name) const {
    return GetVectorArray(Shader::PropertyToID(name));
}

bool MaterialPropertyBlock::HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }

// Assigns the whole entry, kind and fields together, and keeps ids that `other` lacks. Copying ids
// 1 and 4 into a block with 4 and 9 leaves 1, 4 and 9, with 4 taken from `other`.
void MaterialPropertyBlock::CopyFrom(const MaterialPropertyBlock& other) {
    for (const Property& p : other.properties_) {
        Property& slot = Slot(p.id, p.kind);
        slot = p;
    }
}

}  // namespace engine
