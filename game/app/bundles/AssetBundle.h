// Bundles of content kept as local folders: a bundle is a folder of asset
// files named by the bundle; the manifest bundle's folder also holds
// manifest.json, which lists every bundle with its hash and the bundles it
// depends on. Bundle content is data only: assets are read through the
// asset loaders, never run.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/TypeInfo.h"

namespace engine {
class Object;
}

namespace game {

// A bundle or asset name that stays inside its folder: relative, without a
// scheme, drive or backslash, and without empty, "." or ".." segments.
bool IsSafeBundleName(std::string_view name);

class AssetBundleManifest {
public:
    struct Entry {
        std::string name;
        std::string hash;
        std::vector<std::string> dependencies;
    };

    // Reads manifest.json; null with `error` naming the file and the entry
    // when it is unreadable or names a bundle that would leave its folder.
    static std::shared_ptr<AssetBundleManifest> Read(const std::filesystem::path& file, std::string& error);

    std::vector<std::string> GetAllAssetBundles() const;
    // The bundles whose names carry a variant ("base.variant").
    std::vector<std::string> GetAllAssetBundlesWithVariant() const;
    // Direct and indirect dependencies, each once, nearest first.
    std::vector<std::string> GetAllDependencies(const std::string& bundle) const;
    std::string GetAssetBundleHash(const std::string& bundle) const;

    std::vector<Entry> entries;

private:
    const Entry* Find(const std::string& bundle) const;
};

class AssetBundle {
public:
    AssetBundle(std::string name, std::filesystem::path folder) : name_(std::move(name)), folder_(std::move(folder)) {}

    const std::string& name() const { return name_; }
    const std::filesystem::path& folder() const { return folder_; }
    bool unloaded() const { return unloaded_; }

    // Null with `error` set when the asset is missing, of another type, or
    // its name leaves the bundle.
    engine::Object* LoadAsset(const std::string& asset, const engine::TypeInfo& type, std::string& error) const;
    std::shared_ptr<AssetBundleManifest> LoadManifest(std::string& error) const;
    // Assets already loaded stay: the world's asset cache owns them.
    void Unload();

private:
    std::string name_;
    std::filesystem::path folder_;
    bool unloaded_ = false;
};

}  // namespace game
