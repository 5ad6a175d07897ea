/*
 * Reads a bundle folder's manifest into a list of entries and loads single assets from the folder
 * by name. Names from the manifest and asset names from callers pass the same check before they
 * are used, so a path joined to the folder stays below it. The manifest answers its queries by
 * searching the entry list, and dependency queries follow that list from bundle to bundle.
 * Failures come back as null with a text that each level prefixes with its own place.
 */
#include "game/app/bundles/AssetBundle.h"

#include <algorithm>
#include <set>

#include "engine/scene/Assets.h"
#include "engine/scene/Json.h"

namespace game {

// Walks the name segment by segment: "ui/icons" passes, "ui/../x" fails at its second segment, and
// "ui/" fails because the last segment is empty. Only whole segments are compared, so "a..b"
// passes.
bool IsSafeBundleName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    if (name.find('\\') != std::string_view::npos || name.find(':') != std::string_view::npos) return false;
    if (name.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    while (true) {
        const size_t end = name.find('/', start);
        const std::string_view segment = name.substr(start, end == std::string_view::npos ? end : end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

namespace {

// Hash and dependencies are optional and stay empty when absent, but one of the wrong kind fails
// the entry. The error names the bundle only; Read puts the file in front.
bool ReadEntry(const std::string& name, const engine::Value& value, AssetBundleManifest::Entry& entry,
               std::string& error) {
    const std::string place = "bundle \"" + name + "\"";
    if (!IsSafeBundleName(name)) {
        error = place + ": the name leaves the bundle folder";
        return false;
    }
    if (value.kind() != engine::Value::Kind::Members) {
        error = place + ": expected an object";
        return false;
    }
    entry.name = name;
    if (const engine::Value* hash = value.Find("hash")) {
        if (hash->kind() != engine::Value::Kind::String) {
            error = place + ": \"hash\" must be a string";
            return false;
        }
        entry.hash = hash->asString();
    }
    if (const engine::Value* deps = value.Find("dependencies")) {
        if (deps->kind() != engine::Value::Kind::Array) {
            error = place + ": \"dependencies\" must be an array";
            return false;
        }
        for (size_t i = 0; i < deps->asArray().size(); ++i) {
            const engine::Value& dep = deps->asArray()[i];
            if (dep.kind() != engine::Value::Kind::String || !IsSafeBundleName(dep.asString())) {
                error = place + ": dependency " + std::to_string(i) + " is not a bundle name inside the bundle folder";
                return false;
            }
            entry.dependencies.push_back(dep.asString());
        }
    }
    return true;
}

}  // namespace

std::shared_ptr<AssetBundleManifest> AssetBundleManifest::Read(const std::filesystem::path& file, std::string& error) {
    std::string why;
    auto root = engine::ReadJsonObjectFile(file.string(), why);
    if (!root) {
        error = file.string() + ": " + why;
        return nullptr;
    }
    const engine::Value* bundles = root->Find("bundles");
    if (!bundles || bundles->kind() != engine::Value::Kind::Members) {
        error = file.string() + ": \"bundles\" must be an object of bundle names";
        return nullptr;
    }
    auto manifest = std::make_shared<AssetBundleManifest>();
    for (const auto& [name, value] : bundles->asMembers()) {
        Entry entry;
        // One bad entry drops the whole manifest, so callers do not get a partial list.
        if (!ReadEntry(name, value, entry, why)) {
            error = file.string() + ": " + why;
            return nullptr;
        }
        manifest->entries.push_back(std::move(entry));
    }
    return manifest;
}

// The pointer leads into entries and holds only until that vector changes.
const AssetBundleManifest::Entry* AssetBundleManifest::Find(const std::string& bundle) const {
    for (const Entry& e : entries)
        if (e.name == bundle) return &e;
    return nullptr;
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> names;
    for (const Entry& e : entries) names.push_back(e.name);
    return names;
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundlesWithVariant() const {
    std::vector<std::string> names;
    for (const Entry& e : entries)
        if (e.name.find('.') != std::string::npos) names.push_back(e.name);
    return names;
}

// With a needing b and c, and b needing c and d, the result for a is b, c, d. A dependency without
// an entry of its own is still listed but leads no further.
std::vector<std::string> AssetBundleManifest::GetAllDependencies(const std::string& bundle) const {
    std::vector<std::string> found;
    // Starting with the bundle itself keeps it out of its own list when a cycle leads back to it.
    std::set<std::string> seen{bundle};
    auto visit = [&](const std::string& name) {
        if (const Entry* e = Find(name))
            for (const std::string& dep : e->dependencies)
                if (seen.insert(dep).second) found.push_back(dep);
    };
    visit(bundle);
    // Breadth first over a growing list, so a cycle in a broken manifest ends.
    for (size_t i = 0; i < found.size(); ++i) visit(std::string(found[i]));
    return found;
}

// Empty both for an unknown bundle and for an entry without a hash.
std::string AssetBundleManifest::GetAssetBundleHash(const std::string& bundle) const {
    const Entry* e = Find(bundle);
    return e ? e->hash : std::string();
}

// The error is written only on failure, so callers must test the returned pointer and not rely on
// the text being cleared.
engine::Object* AssetBundle::LoadAsset(const std::string& asset, const engine::TypeInfo& type,
                                       std::string& error) const {
    if (unloaded_) {
        error = "bundle " + name_ + " is unloaded";
        return nullptr;
    }
    if (!IsSafeBundleName(asset)) {
        error = "bundle " + name_ + ": asset name \"" + asset + "\" leaves the bundle folder";
        return nullptr;
    }
    std::string why;
    engine::Object* object = engine::Assets::Load((folder_ / asset).string(), type, {}, why);
    if (!object) error = "bundle " + name_ + ": " + why;
    return object;
}

std::shared_ptr<AssetBundleManifest> AssetBundle::LoadManifest(std::string& error) const {
    return AssetBundleManifest::Read(folder_ / "manifest.json", error);
}

// Only sets the flag that makes later LoadAsset calls fail; no file or object is touched.
void AssetBundle::Unload() { unloaded_ = true; }

}  // namespace game
