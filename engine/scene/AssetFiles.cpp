// Loaders of the files the scene module knows: data assets and prefabs.
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/ScriptableObject.h"
#include "engine/core/Serializer.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Json.h"
#include "engine/scene/SceneFile.h"

namespace engine {

ENGINE_REGISTER(ScriptableObject) {}

namespace {

// Data assets name other assets by path; they have no objects of their own.
class AssetContext : public SerializeContext {
public:
    explicit AssetContext(std::filesystem::path file) : file_(std::move(file)) {}

    // A live object passes straight through with no check against `expected`. A reference of the
    // wrong shape throws ValueError, which LoadDataAsset catches for that field, while an asset
    // that fails to load is reported here and becomes null. Passing file_ as referrer makes "./"
    // and "../" paths start from this asset's folder.
    Object* Resolve(const Value& reference, const TypeInfo& expected) override {
        if (reference.kind() == Value::Kind::Object) return reference.asObject();
        const Value* asset = reference.kind() == Value::Kind::Members ? reference.Find("asset") : nullptr;
        if (!asset) throw ValueError("a data asset can refer to other assets only ({\"asset\": path})");
        std::string error;
        Object* o = Assets::Load(asset->asString(), expected, file_, error);
        if (!o) Report(error);
        return o;
    }
    void Report(const std::string& message) override {
        Debug::LogError(Assets::NameOf(file_) + ": " + field_ + (field_.empty() ? "" : ": ") + message);
    }
    // LoadDataAsset sets this to type and key before each field; while it is empty, messages name
    // the file alone.
    std::string field_;

private:
    std::filesystem::path file_;
};

// An unreadable file or a bad type fails the load with null. A bad field is only logged, and the
// asset is returned with its other fields set.
Object* LoadDataAsset(const std::filesystem::path& file, std::string& error) {
    auto v = ReadJsonObjectFile(file.string(), error);
    if (!v) return nullptr;
    const Value* typeName = v->Find("type");
    if (!typeName || typeName->kind() != Value::Kind::String) {
        error = "a data asset needs a \"type\"";
        return nullptr;
    }
    const TypeInfo* type = TypeRegistry::Find(typeName->asString());
    // The static_cast below relies on the subclass check.
    if (!type || !type->IsSubclassOf(ScriptableObject::StaticType()) || type->IsAbstract()) {
        error = "unknown data asset type '" + typeName->asString() + "'";
        return nullptr;
    }
    auto* asset = static_cast<ScriptableObject*>(World::current().Adopt(type->Create()));
    std::string name = file.filename().string();
    // "Sword.asset.json" has 16 characters and the suffix 11, leaving "Sword". The subtraction
    // can't wrap, because the loader is registered for this suffix alone.
    asset->set_name(name.substr(0, name.size() - std::string(".asset.json").size()));
    AssetContext context(file);
    if (const Value* fields = v->Find("fields")) {
        if (fields->kind() != Value::Kind::Members) {
            context.Report("fields must be an object");
        } else {
            for (const auto& [key, value] : fields->asMembers()) {
                context.field_ = type->name() + "." + key;
                const FieldInfo* f = type->FindField(key);
                if (!f) {
                    context.Report("unknown field");
                    continue;
                }
                if (f->GivesWay(key, *fields)) continue;
                try {
                    f->set(static_cast<Object*>(asset), value, context);
                } catch (const ValueError& e) {
                    context.Report(e.what());
                }
            }
        }
    }
    // Runs after the fields, so OnEnable sees loaded values. The file is still on the cache's
    // loading list here, so loading its own path from OnEnable gives the self-reference error.
    World::current().Guard(asset, "OnEnable", [asset] { asset->OnEnable(); });
    return asset;
}

// The prefab's objects go into the world's asset scene, while Instantiate puts its copies in the
// active one.
Object* LoadPrefabAsset(const std::filesystem::path& file, std::string& error) {
    LoadReport report;
    return SceneFile::LoadPrefab(file, World::current().assetScene(), nullptr, report, error);
}

// Initialising this constant is what registers the loaders, at program start.
[[maybe_unused]] const bool registered = [] {
    Assets::RegisterLoader(".asset.json", LoadDataAsset);
    Assets::RegisterLoader(".prefab.json", LoadPrefabAsset);
    return true;
}();

}  // namespace

}  // namespace engine
