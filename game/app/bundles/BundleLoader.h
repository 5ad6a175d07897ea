// Loads content from asset bundles: the bundles a manifest lists, fetched
// through the world's bundle source from a base address, dependencies first,
// reference-counted, and chosen among variants ("art.hd", "art.sd"). A hidden
// driver object runs the queued operations every frame; callers get
// operations they can wait for in a coroutine. The state belongs to the world.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneManager.h"
#include "game/app/bundles/AssetBundle.h"
#include "game/app/bundles/BundleSource.h"
#include "game/framework/Common.h"

namespace game {

struct LoadedBundle {
    explicit LoadedBundle(std::shared_ptr<AssetBundle> b, int count = 1)
        : bundle(std::move(b)), referenceCount(count) {}
    std::shared_ptr<AssetBundle> bundle;
    int referenceCount;
    std::function<void()> unloaded;
};

class BundleOperation {
public:
    virtual ~BundleOperation() = default;
    // True while it still needs updates.
    virtual bool Update() = 0;
    virtual bool isDone() const = 0;
};

class BundleDownloadOperation : public BundleOperation {
public:
    BundleDownloadOperation(std::string name, std::string address, std::shared_ptr<BundleRequest> request);
    bool Update() override;
    bool isDone() const override { return finished_; }

    const std::string name;
    const std::string address;
    std::string error;
    std::shared_ptr<LoadedBundle> loadedBundle;

private:
    void FinishDownload();
    std::shared_ptr<BundleRequest> request_;
    bool finished_ = false;
};

// A load that waits for its bundle, then does its work on it once.
class BundleWaitingLoad : public BundleOperation {
public:
    bool Update() final;
    bool isDone() const override { return done_; }
    const std::string& error() const { return error_; }

protected:
    explicit BundleWaitingLoad(std::string bundleName) : bundleName_(std::move(bundleName)) {}
    // Reports a failure through error_ and the log.
    virtual void Start(const std::shared_ptr<LoadedBundle>& bundle) = 0;

    const std::string bundleName_;
    std::string error_;

private:
    bool done_ = false;
};

class BundleAssetLoad : public BundleWaitingLoad {
public:
    BundleAssetLoad(std::string bundleName, std::string assetName, const engine::TypeInfo& type);
    engine::Object* asset() const { return asset_; }
    template <class T>
    T* GetAsset() const {
        return dynamic_cast<T*>(asset_);
    }

protected:
    void Start(const std::shared_ptr<LoadedBundle>& bundle) override;

    const std::string assetName_;
    const engine::TypeInfo& type_;
    engine::Object* asset_ = nullptr;
};

class BundleManifestLoad : public BundleWaitingLoad {
public:
    explicit BundleManifestLoad(std::string bundleName) : BundleWaitingLoad(std::move(bundleName)) {}

protected:
    void Start(const std::shared_ptr<LoadedBundle>& bundle) override;
};

class BundleSceneLoad : public BundleOperation {
public:
    BundleSceneLoad(std::string bundleName, std::string sceneName, bool additive);
    bool Update() override;
    bool isDone() const override;
    float progress() const;
    const std::string& error() const { return error_; }

private:
    const std::string bundleName_;
    const std::string sceneName_;
    const bool additive_;
    std::shared_ptr<engine::AsyncOperation> request_;
    std::string error_;
    bool failed_ = false;
};

// The hidden driver.
class BundleLoader : public MonoBehaviour {
    ENGINE_OBJECT(BundleLoader, MonoBehaviour)
public:
    void Update() override;

    // 0: information, warnings and errors; anything else: errors only.
    static int logMode();
    static void set_logMode(int mode);
    static const std::string& baseURL();
    static void set_baseURL(std::string url);
    static const std::vector<std::string>& activeVariants();
    static void set_activeVariants(std::vector<std::string> variants);
    static std::shared_ptr<AssetBundleManifest> manifest();
    // Null for the folder source.
    static void set_source(std::shared_ptr<BundleSource> source);

    using BaseURLOverride = std::function<std::optional<std::string>(const std::string& bundle)>;
    static int AddOverrideBaseURL(BaseURLOverride handler);
    static void RemoveOverrideBaseURL(int handle);

    static void SetSourceAssetBundleDirectory(const std::string& relativePath);
    static void SetSourceAssetBundleURL(std::string url);
    static std::string PlatformName(engine::RuntimePlatform platform);

    static std::shared_ptr<BundleManifestLoad> Initialize(std::string manifestBundle = {});
    static std::shared_ptr<BundleAssetLoad> LoadAssetAsync(const std::string& bundle, const std::string& asset,
                                                           const engine::TypeInfo& type);
    static std::shared_ptr<BundleSceneLoad> LoadSceneAsync(const std::string& bundle, const std::string& scene,
                                                           bool additive);
    // False when refused: an unsafe name, or no manifest yet.
    static bool LoadBundle(const std::string& name, bool isManifest = false);
    static void UnloadBundle(const std::string& name);
    // Null with `error` set when the bundle or one of its dependencies
    // failed or it was never requested; null while any of them is coming.
    static std::shared_ptr<LoadedBundle> GetLoadedBundle(const std::string& name, std::string& error);
    static bool IsBundleLoaded(const std::string& name);
    // 0 when not loaded.
    static int ReferenceCount(const std::string& name);
    static std::string DownloadError(const std::string& name);
    static std::string ResolveVariant(const std::string& name);
};

// Sets the source and initialises the loader from a host that lives across
// scene loads.
class BundleBootstrap {
public:
    static void SetSource();
    static engine::IEnumerator InitializeRoutine(MonoBehaviour* host);
};

}  // namespace game
