/*
 * Keeps the values a shader is drawn with and works out which shader that is, as late as possible.
 * A material holds a shader name, a cached reference and a flag saying whether the name was
 * already looked up; Resolve() fills the cache on first need, and shader() puts the error shader
 * in place of a missing one. Values live in a MaterialPropertyBlock keyed by id, and the overloads
 * that take a name turn it into an id first. Float and vector reads try that block, then the
 * default the shader declares. Passes, tags, the queue and the keyword mask are answered through
 * the shader.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/MathSerializers.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/render/internal/Draw.h"

namespace engine {

// The queue is read through rawRenderQueue, so a material that follows its shader reports -1, and
// writing that back keeps it following. Reading renderQueue() instead would pin the shader's
// present number.
ENGINE_REGISTER(Material) {
    type.Property("shaderName", &Material::shaderName, &Material::set_shaderName)
        .Property("renderQueue", &Material::rawRenderQueue, &Material::set_renderQueue)
        .Property("shaderKeywords", &Material::shaderKeywords, &Material::set_shaderKeywords)
        .Property("color", &Material::color, &Material::set_color)
        .Property("mainTextureOffset", &Material::mainTextureOffset, &Material::set_mainTextureOffset)
        .Property("mainTextureScale", &Material::mainTextureScale, &Material::set_mainTextureScale);
}

Material::Material(std::string shaderName) : shaderName_(std::move(shaderName)) {}

// The shader is known already, so no lookup by name will follow. A null shader leaves an empty
// name and counts as resolved: the error shader is used and nothing is logged.
Material::Material(Shader* shader)
    : shaderName_(shader ? shader->name() : std::string()), shader_(shader), resolved_(true) {}

// The resolved flag travels with the shader, so a copy of a material whose lookup failed neither
// searches nor logs again. The values are copied, and later sets on either material leave the
// other alone.
Material::Material(const Material& source)
    : Object(source.name() + " (Instance)"),
      shaderName_(source.shaderName_),
      shader_(source.shader_),
      resolved_(source.resolved_),
      properties_(source.properties_),
      keywords_(source.keywords_),
      renderQueue_(source.renderQueue_) {}

// The static is initialised on the first call, so the name is turned into an id once and color()
// costs no name lookup after that.
int Material::ColorId() {
    static const int id = Shader::PropertyToID("_Color");
    return id;
}

int Material::MainTexId() {
    static const int id = Shader::PropertyToID("_MainTex");
    return id;
}

// Returns null when the shader is missing, which lets the getters tell "no shader" from the error
// shader. It is const because it only fills the mutable cache.
Shader* Material::Resolve() const {
    if (!resolved_) {
        // Set before the outcome is known, so a failed search is remembered too. Without this a
        // missing shader would be searched for and logged on each use.
        resolved_ = true;
        shader_ = Ref(Shader::Find(shaderName_));
        if (!shader_)
            Debug::LogError("Material '" + name() + "': no shader '" + shaderName_ + "'; drawing with the error shader",
                            this);
    }
    return shader_.get();
}

Shader* Material::shader() const {
    Shader* s = Resolve();
    return s ? s : Shader::errorShader();
}

// Values, keywords and the queue stay as they were. Null is accepted and gives the error shader
// without a log entry.
void Material::set_shader(Shader* value) {
    shader_ = Ref(value);
    shaderName_ = value ? value->name() : std::string();
    resolved_ = true;
}

// The search waits for the next Resolve(), so a name can be given before its shader can be found.
// Setting the same name again also clears a remembered failure and makes the next use retry.
void Material::set_shaderName(std::string value) {
    shaderName_ = std::move(value);
    shader_ = nullptr;
    resolved_ = false;
}

void Material::SetFloat(int id, float value) { properties_.SetFloat(id, value); }
void Material::SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
// A value set here wins over the shader's default, even when it was set as another kind: after
// SetVector with (3, 4, 0, 0) this returns 3.
float Material::GetFloat(int id) const {
    if (properties_.HasProperty(id)) return properties_.GetFloat(id);
    const ShaderPropertyInfo* p = Resolve() ? shader_->FindProperty(id) : nullptr;
    return p ? p->defaultValue.x : 0.0f;
}
float Material::GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }

void Material::SetColor(int id, const Color& value) { properties_.SetColor(id, value); }
void Material::SetColor(std::string_view name, const Color& value) { SetColor(Shader::PropertyToID(name), value); }
// Colours and vectors share one storage field, so reading through GetVector works for both and
// brings the shader's default along.
Color Material::GetColor(int id) const { return GetVector(id); }
Color Material::GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }

void Material::SetVector(int id, const Vector4& value) { properties_.SetVector(id, value); }
void Material::SetVector(std::string_view name, const Vector4& value) { SetVector(Shader::PropertyToID(name), value); }
Vector4 Material::GetVector(int id) const {
    if (properties_.HasProperty(id)) return properties_.GetVector(id);
    const ShaderPropertyInfo* p = Resolve() ? shader_->FindProperty(id) : nullptr;
    return p ? p->defaultValue : Vector4();
}
Vector4 Material::GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }

void Material::SetMatrix(int id, const Matrix4x4& value) { properties_.SetMatrix(id, value); }
void Material::SetMatrix(std::string_view name, const Matrix4x4& value) {
    SetMatrix(Shader::PropertyToID(name), value);
}
// Matrices and textures do not fall back to the shader: an unset one is identity or null even
// where the shader declares the property.
Matrix4x4 Material::GetMatrix(int id) const { return properties_.GetMatrix(id); }
Matrix4x4 Material::GetMatrix(std::string_view name) const { return GetMatrix(Shader::PropertyToID(name)); }

void Material::SetTexture(int id, Texture* value) { properties_.SetTexture(id, value); }
void Material::SetTexture(std::string_view name, Texture* value) { SetTexture(Shader::PropertyToID(name), value); }
Texture* Material::GetTexture(int id) const { return properties_.GetTexture(id); }
Texture* Material::GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToID(name)); }

// Builds the companion property's name, so "_MainTex" gives the id of "_MainTex_ST".
int Material::STId(std::string_view texture) const {
    std::string st(texture);
    st += "_ST";
    return Shader::PropertyToID(st);
}

// Scale and offset share one vector, so the half not being set must be read back first. An unset
// vector starts as (1, 1, 0, 0), no scaling and no shift: offset (0.5, 0) on a fresh material
// stores (1, 1, 0.5, 0).
void Material::SetTextureOffset(std::string_view name, const Vector2& value) {
    int id = STId(name);
    Vector4 st = properties_.HasProperty(id) ? properties_.GetVector(id) : Vector4(1, 1, 0, 0);
    properties_.SetVector(id, Vector4(st.x, st.y, value.x, value.y));
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
    int id = STId(name);
    if (!properties_.HasProperty(id)) return Vector2::zero();
    Vector4 st = properties_.GetVector(id);
    return {st.z, st.w};
}

// The mirror of SetTextureOffset: scale (2, 2) over (1, 1, 0.5, 0) stores (2, 2, 0.5, 0).
void Material::SetTextureScale(std::string_view name, const Vector2& value) {
    int id = STId(name);
    Vector4 st = properties_.HasProperty(id) ? properties_.GetVector(id) : Vector4(1, 1, 0, 0);
    properties_.SetVector(id, Vector4(value.x, value.y, st.z, st.w));
}

Vector2 Material::GetTextureScale(std::string_view name) const {
    int id = STId(name);
    if (!properties_.HasProperty(id)) return Vector2::one();
    Vector4 st = properties_.GetVector(id);
    return {st.x, st.y};
}

// The block is asked first, so a property set here is found without looking up the shader.
bool Material::HasProperty(int id) const {
    return properties_.HasProperty(id) || (Resolve() && shader_->FindProperty(id));
}
bool Material::HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }

// Keeps the list free of duplicates, in the order the keywords were enabled.
void Material::EnableKeyword(std::string_view keyword) {
    if (!IsKeywordEnabled(keyword)) keywords_.emplace_back(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
    keywords_.erase(std::remove(keywords_.begin(), keywords_.end(), keyword), keywords_.end());
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

// Goes through EnableKeyword so repeats collapse: A, B, A is kept as A, B.
void Material::set_shaderKeywords(std::vector<std::string> value) {
    keywords_.clear();
    for (std::string& k : value) EnableKeyword(k);
}

// The bits come from `s`, so the same keywords can give a different mask for a replacement shader.
// `s` must not be null.
uint64_t Material::keywordMask(const Shader* s) const {
    uint64_t mask = s->GlobalKeywordMask();
    for (const std::string& k : keywords_) mask |= s->KeywordBit(k);
    return mask;
}

// Zero is a queue set on purpose; negative values alone defer to the shader.
int Material::renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader()->renderQueue(); }

int Material::passCount() const { return shader()->passCount(); }

bool Material::SetPass(int pass) {
    if (pass < 0 || pass >= passCount()) {
        Debug::LogError("Material '" + name() + "': SetPass(" + std::to_string(pass) + ") of a shader with " +
                            std::to_string(passCount()) + " passes",
                        this);
        return false;
    }
    detail::SetCurrentPass(this, pass);
    return true;
}

// An empty tag value counts as having none.
std::string Material::GetTag(std::string_view tag, bool, std::string_view defaultValue) const {
    const std::string& value = shader()->GetTag(tag);
    return value.empty() ? std::string(defaultValue) : value;
}

// Merges over the present values: properties that `other` lacks keep theirs.
void Material::CopyPropertiesFromMaterial(const Material* other) {
    if (other && other != this) properties_.CopyFrom(other->properties_);
}

// Writes just the ids both materials have set with the same kind. Either one may be this material:
// the written id then exists already, so no slot is inserted into the list being walked.
void Material::Lerp(const Material* start, const Material* end, float t) {
    if (!start || !end) return;
    // LerpUnclamped would extrapolate outside 0 to 1.
    t = std::clamp(t, 0.0f, 1.0f);
    for (const auto& a : start->properties_.properties()) {
        const auto* b = end->properties_.Find(a.id);
        if (!b || b->kind != a.kind) continue;
        // A float sits in x, so one interpolation serves the three kinds below: 2 and 6 at t =
        // 0.25 give 3.
        Vector4 v = Vector4::LerpUnclamped(a.value, b->value, t);
        switch (a.kind) {
            case MaterialPropertyBlock::Kind::Float:
                properties_.SetFloat(a.id, v.x);
                break;
            case MaterialPropertyBlock::Kind::Color:
                properties_.SetColor(a.id, v);
                break;
            case MaterialPropertyBlock::Kind::Vector:
                properties_.SetVector(a.id, v);
                break;
            default:
                break;
        }
    }
}

// The shader and name count only at creation; a later call with others returns the held material
// unchanged.
Material* EnsureWorldMaterial(Ref<Material>& slot, Shader* shader, std::string_view name) {
    if (!slot) {
        slot = Ref(World::current().Create<Material>(shader));
        if (!name.empty()) slot->set_name(std::string(name));
    }
    return slot.get();
}

}  // namespace engine
