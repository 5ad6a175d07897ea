// Where bundle downloads come from. The loader asks its source for each
// bundle by address; the folder source serves local folders, and tests put
// in sources that finish when they are told to.
#pragma once

#include <memory>
#include <string>

#include "game/app/bundles/AssetBundle.h"

namespace game {

// The address scheme of the platform's on-demand resources and of the app's
// own bundled files; anything else is a folder, with or without "file://".
inline constexpr const char* kOnDemandScheme = "odr://";
inline constexpr const char* kResourceScheme = "res://";
inline constexpr const char* kFileScheme = "file://";

class BundleRequest {
public:
    virtual ~BundleRequest() = default;
    virtual bool isDone() const = 0;
    // Empty while running and on success.
    virtual std::string error() const = 0;
    // The bundle once done without error.
    virtual std::shared_ptr<AssetBundle> bundle() const = 0;
};

// A request that finished when it was made.
class FinishedBundleRequest : public BundleRequest {
public:
    FinishedBundleRequest(std::shared_ptr<AssetBundle> bundle, std::string error)
        : bundle_(std::move(bundle)), error_(std::move(error)) {}
    bool isDone() const override { return true; }
    std::string error() const override { return error_; }
    std::shared_ptr<AssetBundle> bundle() const override { return bundle_; }

private:
    std::shared_ptr<AssetBundle> bundle_;
    std::string error_;
};

class BundleSource {
public:
    virtual ~BundleSource() = default;
    // `address` is the base address joined with the bundle's name (for the
    // two schemes: the scheme followed by the name); `name` is safe.
    virtual std::shared_ptr<BundleRequest> Request(const std::string& address, const std::string& name) = 0;
};

// Folders on this machine: "file://" and plain paths name the bundle's
// folder; the resource scheme is the streaming-assets folder; the on-demand
// scheme is its OnDemandResources folder, in which a tag names a folder with
// each '/' of the bundle name turned into '>'. Other schemes fail.
class FolderBundleSource : public BundleSource {
public:
    std::shared_ptr<BundleRequest> Request(const std::string& address, const std::string& name) override;
};

}  // namespace game
