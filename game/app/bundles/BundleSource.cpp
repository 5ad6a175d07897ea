/*
 * Turns a bundle address into a folder on disk and answers at once: each return hands back a
 * request that is already finished, holding either the bundle or an error text.
 */
#include "game/app/bundles/BundleSource.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/platform/Application.h"

namespace game {

namespace {

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

std::shared_ptr<BundleRequest> FolderBundleSource::Request(const std::string& address, const std::string& name) {
    std::filesystem::path folder;
    if (StartsWith(address, kOnDemandScheme)) {
        std::string tag = name;
        // A plain '/' would make the path nest, so "levels/one" becomes the single folder
        // "levels>one".
        std::replace(tag.begin(), tag.end(), '/', '>');
        folder = std::filesystem::path(engine::Application::streamingAssetsPath()) / "OnDemandResources" / tag;
    } else if (StartsWith(address, kResourceScheme)) {
        folder = std::filesystem::path(engine::Application::streamingAssetsPath()) / name;
    } else if (StartsWith(address, kFileScheme)) {
        folder = address.substr(std::char_traits<char>::length(kFileScheme));
    } else if (address.find("://") != std::string::npos) {
        return std::make_shared<FinishedBundleRequest>(nullptr, "only local folders are served, not " + address);
    } else {
        folder = address;
    }
    // With the error code, a path that cannot be examined counts as no folder instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        return std::make_shared<FinishedBundleRequest>(nullptr, "no bundle folder at " + folder.string());
    return std::make_shared<FinishedBundleRequest>(std::make_shared<AssetBundle>(name, folder), "");
}

}  // namespace game
