// Loaders of the files the renderer knows:
// - `*.png`: a Texture2D (wrap Repeat, filter Bilinear, readable); where a
//   Sprite is expected, a sprite of the whole texture, pivot at its centre,
//   100 pixels per unit.
// - `*.mat.json`: {"shader": name, "renderQueue": n, "keywords": [...],
//   "properties": {name: value}} where a value is a number (float), an array
//   of 2 to 4 numbers (colour or vector; a shorter one padded with zeros), 16
//   numbers (a matrix, column by column), null or {"asset": texture} with
//   optional "scale" and "offset" ([x, y]) for the texture.
// - `*.mesh.json`: {"vertices": [[x, y, z], ...], "normals", "uv", "uv2", "uv3",
//   "colors" (each one entry a vertex), "triangles": [i, ...] or
//   "subMeshes": [{"topology": "Triangles"|"Lines"|"LineStrip"|"Points"|
//   "Quads", "indices": [...]}], "indexFormat": "UInt16"|"UInt32"}; bounds
//   are computed.
// - `*.rendertexture.json`: {"width": 256, "height": 256, "depth": 0|16|24,
//   "format": "Default"|"ARGB32"|"ARGBHalf"|"R8", "antiAliasing": 1,
//   "useMipMap": false, "wrapMode": "Clamp", "filterMode": "Bilinear"}, every
//   key optional with the defaults shown; a render texture not yet created
//   (a camera creates its target when it first draws).
// A bad value in a material or a render texture is reported with file and
// key and skipped; a file that is no image, no JSON or a broken mesh fails to
// load.
#include <span>

#include "engine/core/Debug.h"
#include "engine/core/MathSerializers.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Json.h"

namespace engine {

namespace {

std::string StemOf(const std::filesystem::path& file, std::string_view suffix) {
    std::string name = file.filename().string();
    return name.ends_with(suffix) ? name.substr(0, name.size() - suffix.size()) : name;
}

Object* LoadTexture(const std::filesystem::path& file, std::string& error) {
    auto bytes = ReadTextFile(file.string(), &error);
    if (!bytes) return nullptr;
    auto* texture = World::current().Create<Texture2D>();
    std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
    std::string why;
    if (!texture->LoadImage(data, why)) {
        error = "not a readable image (" + why + ")";
        Object::DestroyImmediate(texture);
        return nullptr;
    }
    texture->set_name(StemOf(file, ".png"));
    return texture;
}

Object* TextureAsSprite(Object* asset, std::string&) { return Sprite::Create(static_cast<Texture2D*>(asset)); }

// Reads texture and numbers of a material file; reports name the property.
class MaterialReader : public SerializeContext {
public:
    MaterialReader(std::filesystem::path file, Material& material) : file_(std::move(file)), material_(material) {}

    void Report(const std::string& message) override {
        Debug::LogError(Assets::NameOf(file_) + ": " + where_ + (where_.empty() ? "" : ": ") + message);
    }

    void Read(const Value& root) {
        for (const auto& [key, value] : root.asMembers()) {
            where_ = key;
            try {
                if (key == "shader") continue;
                if (key == "renderQueue")
                    material_.set_renderQueue(int(value.asInt()));
                else if (key == "keywords")
                    ReadKeywords(value);
                else if (key == "properties")
                    ReadProperties(value);
                else
                    Report("unknown key");
            } catch (const ValueError& e) {
                Report(e.what());
            }
        }
    }

private:
    void ReadKeywords(const Value& list) {
        std::vector<std::string> keywords;
        for (const Value& k : list.asArray()) keywords.push_back(k.asString());
        material_.set_shaderKeywords(std::move(keywords));
    }

    void ReadProperties(const Value& properties) {
        if (properties.kind() != Value::Kind::Members) throw ValueError("must be an object");
        for (const auto& [name, value] : properties.asMembers()) {
            where_ = "properties." + name;
            try {
                ReadProperty(name, value);
            } catch (const ValueError& e) {
                Report(e.what());
            }
        }
    }

    void ReadProperty(const std::string& name, const Value& value) {
        int id = Shader::PropertyToID(name);
        switch (value.kind()) {
            case Value::Kind::Int:
            case Value::Kind::Number:
                material_.SetFloat(id, value.asFloat());
                return;
            case Value::Kind::Null:
                material_.SetTexture(id, nullptr);
                return;
            case Value::Kind::Array:
                ReadNumbers(id, value.asArray());
                return;
            case Value::Kind::Members:
                ReadTexture(name, value);
                return;
            default:
                throw ValueError(std::string(value.kindName()) + " is no property value");
        }
    }

    void ReadNumbers(int id, const Value::Array& a) {
        if (a.size() == 16) {
            Matrix4x4 m;
            for (size_t i = 0; i < 16; ++i) m.m[i] = a[i].asFloat();
            material_.SetMatrix(id, m);
            return;
        }
        if (a.size() < 2 || a.size() > 4)
            throw ValueError("needs 2 to 4 numbers (or 16 for a matrix), not " + std::to_string(a.size()));
        Vector4 v;
        for (size_t i = 0; i < a.size(); ++i) v[int(i)] = a[i].asFloat();
        const ShaderPropertyInfo* declared = material_.shader()->FindProperty(id);
        if (declared && declared->type == ShaderPropertyType::Color)
            material_.SetColor(id, v);
        else
            material_.SetVector(id, v);
    }

    void ReadTexture(const std::string& name, const Value& value) {
        const Value* asset = value.Find("asset");
        if (!asset) throw ValueError("a texture is {\"asset\": path}");
        std::string error;
        Object* o = Assets::Load(asset->asString(), Texture::StaticType(), file_, error);
        if (!o) Report(error);
        material_.SetTexture(name, static_cast<Texture*>(o));
        for (const auto& [key, v] : value.asMembers()) {
            if (key == "asset") continue;
            Vector2 xy;
            Serializer<Vector2>::FromValue(v, xy, *this);
            if (key == "scale")
                material_.SetTextureScale(name, xy);
            else if (key == "offset")
                material_.SetTextureOffset(name, xy);
            else
                Report("unknown key '" + key + "' of a texture");
        }
    }

    std::filesystem::path file_;
    Material& material_;
    std::string where_;
};

Object* LoadMaterial(const std::filesystem::path& file, std::string& error) {
    auto root = ReadJsonObjectFile(file.string(), error);
    if (!root) return nullptr;
    auto* material = World::current().Create<Material>();
    material->set_name(StemOf(file, ".mat.json"));
    const Value* shaderName = root->Find("shader");
    Shader* shader =
        shaderName && shaderName->kind() == Value::Kind::String ? Shader::Find(shaderName->asString()) : nullptr;
    if (!shader) {
        Debug::LogError(Assets::NameOf(file) + ": " +
                        (shaderName && shaderName->kind() == Value::Kind::String
                             ? "no shader '" + shaderName->asString() + "'"
                             : std::string("needs a \"shader\" name")) +
                        "; the material draws with the error shader");
        shader = Shader::errorShader();
    }
    material->set_shader(shader);
    MaterialReader(file, *material).Read(*root);
    return material;
}

template <class T>
std::vector<T> ReadList(const Value* list, SerializeContext& context, const char* what) {
    std::vector<T> out;
    if (!list) return out;
    try {
        Serializer<std::vector<T>>::FromValue(*list, out, context);
    } catch (const ValueError& e) {
        throw ValueError(std::string(what) + ": " + e.what());
    }
    return out;
}

Object* LoadMesh(const std::filesystem::path& file, std::string& error) {
    auto root = ReadJsonObjectFile(file.string(), error);
    if (!root) return nullptr;
    SerializeContext context;
    auto* mesh = World::current().Create<Mesh>(StemOf(file, ".mesh.json"));
    try {
        if (const Value* format = root->Find("indexFormat")) {
            IndexFormat f = IndexFormat::UInt16;
            Serializer<IndexFormat>::FromValue(*format, f, context);
            mesh->set_indexFormat(f);
        }
        mesh->SetVertices(ReadList<Vector3>(root->Find("vertices"), context, "vertices"));
        mesh->SetNormals(ReadList<Vector3>(root->Find("normals"), context, "normals"));
        mesh->SetUVs(0, ReadList<Vector2>(root->Find("uv"), context, "uv"));
        mesh->SetUVs(1, ReadList<Vector2>(root->Find("uv2"), context, "uv2"));
        mesh->SetUVs(2, ReadList<Vector2>(root->Find("uv3"), context, "uv3"));
        mesh->SetColors(std::span<const Color>(ReadList<Color>(root->Find("colors"), context, "colors")));
        if (const Value* subMeshes = root->Find("subMeshes")) {
            const auto& list = subMeshes->asArray();
            mesh->set_subMeshCount(int(list.size()));
            for (size_t i = 0; i < list.size(); ++i) {
                MeshTopology topology = MeshTopology::Triangles;
                if (const Value* t = list[i].Find("topology"))
                    Serializer<MeshTopology>::FromValue(*t, topology, context);
                auto indices = ReadList<int>(list[i].Find("indices"), context, "indices");
                mesh->SetIndices(indices, topology, int(i), false);
            }
        } else {
            mesh->set_triangles(ReadList<int>(root->Find("triangles"), context, "triangles"));
        }
        mesh->RecalculateBounds();
    } catch (const std::exception& e) {
        error = e.what();
        Object::DestroyImmediate(mesh);
        return nullptr;
    }
    return mesh;
}

// Reads `key` of `root` into `out` when present; a bad value is logged with
// the file and the key, and `out` keeps its value.
template <class T>
void ReadKey(const Value& root, const char* key, T& out, const std::filesystem::path& file) {
    const Value* v = root.Find(key);
    if (!v) return;
    SerializeContext context;
    T value = out;
    try {
        Serializer<T>::FromValue(*v, value, context);
        out = value;
    } catch (const std::exception& e) {
        Debug::LogError(Assets::NameOf(file) + ": \"" + key + "\": " + e.what() + "; the default is kept");
    }
}

Object* LoadRenderTexture(const std::filesystem::path& file, std::string& error) {
    auto root = ReadJsonObjectFile(file.string(), error);
    if (!root) return nullptr;
    int width = 256, height = 256, depth = 0, antiAliasing = 1;
    RenderTextureFormat format = RenderTextureFormat::Default;
    bool useMipMap = false;
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;
    FilterMode filterMode = FilterMode::Bilinear;
    ReadKey(*root, "width", width, file);
    ReadKey(*root, "height", height, file);
    ReadKey(*root, "depth", depth, file);
    ReadKey(*root, "format", format, file);
    ReadKey(*root, "antiAliasing", antiAliasing, file);
    ReadKey(*root, "useMipMap", useMipMap, file);
    ReadKey(*root, "wrapMode", wrapMode, file);
    ReadKey(*root, "filterMode", filterMode, file);
    auto* texture = RenderTexture::New(width, height, depth, format);
    texture->set_name(StemOf(file, ".rendertexture.json"));
    texture->set_antiAliasing(antiAliasing);
    texture->set_useMipMap(useMipMap);
    texture->set_wrapMode(wrapMode);
    texture->set_filterMode(filterMode);
    return texture;
}

[[maybe_unused]] const bool registered = [] {
    Assets::RegisterLoader(".png", LoadTexture);
    Assets::RegisterLoader(".mat.json", LoadMaterial);
    Assets::RegisterLoader(".mesh.json", LoadMesh);
    Assets::RegisterLoader(".rendertexture.json", LoadRenderTexture);
    Assets::RegisterConversion(Texture2D::StaticType(), Sprite::StaticType(), TextureAsSprite);
    return true;
}();

}  // namespace

}  // namespace engine
