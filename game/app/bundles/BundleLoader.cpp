/*
 * Loads bundles on request and counts the references to each, with all state held in the current
 * world. LoadBundle takes a reference and starts a download when needed; Update polls the running
 * operations, and FinishOperation files each finished download as loaded or failed. Asset, scene
 * and manifest loads are operations too, which ask GetLoadedBundle on each poll until the bundle
 * and its dependencies are in. Initialize has to bring in the manifest first, since other bundles
 * are refused without one. UnloadBundle gives references back, and the last one releases the
 * dependencies too.
 */
#include "game/app/bundles/BundleLoader.h"

#include <algorithm>
#include <cctype>

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

namespace game {

namespace {

constexpr const char* kLogPrefix = "[bundles] ";
constexpr const char* kErrorSeparator = "\n";

// A name's references are counted in one place at a time: in pendingReferences until its download
// succeeds, then in the LoadedBundle. Moving them between the two is FinishOperation's work.
struct LoaderState {
    int logMode = 0;
    std::string baseURL;
    std::vector<std::string> activeVariants;
    std::shared_ptr<AssetBundleManifest> manifest;
    std::map<std::string, std::shared_ptr<LoadedBundle>> loadedBundles;
    std::map<std::string, std::string> downloadErrors;
    // A bundle on its way, or one that failed, keeps the references asked
    // for it here, so that every later unload has one to give back.
    std::map<std::string, int> pendingReferences;
    // Holds a name from StartDownload until FinishOperation, so that further requests join the
    // running download.
    std::vector<std::string> downloadingBundles;
    std::vector<std::shared_ptr<BundleOperation>> operations;
    // The resolved names each bundle took references on. UnloadBundle gives back exactly these,
    // even if the manifest has changed since.
    std::map<std::string, std::vector<std::string>> dependencies;
    std::vector<std::pair<int, BundleLoader::BaseURLOverride>> overrideBaseURL;
    int nextOverride = 1;
    std::shared_ptr<BundleSource> source;
};

LoaderState& State() { return engine::World::current().Module<LoaderState>(); }

// Errors are logged in every mode; warnings and plain messages only in mode 0.
void Log(engine::LogType type, const std::string& text) {
    const std::string message = kLogPrefix + text;
    if (type == engine::LogType::Error) {
        Debug::LogError(message);
        return;
    }
    if (State().logMode != 0) return;
    if (type == engine::LogType::Warning)
        Debug::LogWarning(message);
    else
        Debug::Log(message);
}

bool IsDownloading(const LoaderState& s, const std::string& name) {
    return std::find(s.downloadingBundles.begin(), s.downloadingBundles.end(), name) != s.downloadingBundles.end();
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Overrides are asked in the order they were added, and the first to give an address wins; the
// base URL is the fallback.
std::string BaseAddress(const std::string& name) {
    for (const auto& [handle, handler] : State().overrideBaseURL)
        if (std::optional<std::string> address = handler(name)) return *address;
    return State().baseURL;
}

bool UsesPlatformScheme(const std::string& address) {
    const std::string lower = Lower(address);
    return lower.rfind(kOnDemandScheme, 0) == 0 || lower.rfind(kResourceScheme, 0) == 0;
}

// Fixes the address at the moment of the request, so a later change of base URL does not affect a
// running download. With a platform scheme, whatever follows the scheme in the base is dropped and
// only the name is appended. Otherwise one slash is put between base and name if the base lacks
// it, and an empty base leaves the bare name.
void StartDownload(const std::string& name) {
    LoaderState& s = State();
    const std::string base = BaseAddress(name);
    const std::string lower = Lower(base);
    std::string address;
    if (lower.rfind(kOnDemandScheme, 0) == 0)
        address = kOnDemandScheme + name;
    else if (lower.rfind(kResourceScheme, 0) == 0)
        address = kResourceScheme + name;
    else
        address = (base.empty() || base.back() == '/' ? base : base + "/") + name;
    if (!s.source) s.source = std::make_shared<FolderBundleSource>();
    // A retry starts afresh: the error of an earlier attempt no longer holds.
    s.downloadErrors.erase(name);
    // A null request is queued as well: the operation then ends with "no request" on its next poll
    // and is recorded as a failed download.
    s.operations.push_back(std::make_shared<BundleDownloadOperation>(name, address, s.source->Request(address, name)));
    s.downloadingBundles.push_back(name);
}

// Takes one reference; true when the bundle was already held.
bool LoadInternal(const std::string& name) {
    LoaderState& s = State();
    if (auto it = s.loadedBundles.find(name); it != s.loadedBundles.end()) {
        ++it->second->referenceCount;
        return true;
    }
    // Held means its dependencies are held too, even when an unload gave
    // every reference back while it was still on its way.
    const bool held = s.pendingReferences[name]++ > 0;
    // A name that failed before is no longer downloading, so a new request for it starts another
    // attempt.
    if (!IsDownloading(s, name)) StartDownload(name);
    return held;
}

// A dependency that failed is fetched again, without a reference of its own:
// the bundle's first request took it.
void RetryFailed(const std::string& name) {
    LoaderState& s = State();
    if (!s.loadedBundles.count(name) && !IsDownloading(s, name) && s.downloadErrors.count(name)) StartDownload(name);
}

// Gives one reference back; true when none is left.
bool UnloadInternal(const std::string& name) {
    LoaderState& s = State();
    if (auto it = s.loadedBundles.find(name); it != s.loadedBundles.end()) {
        // This copy keeps the bundle alive after the map entry is erased, for the callback below.
        std::shared_ptr<LoadedBundle> loaded = it->second;
        if (--loaded->referenceCount > 0) return false;
        loaded->bundle->Unload();
        s.loadedBundles.erase(it);
        // Runs after the entry is gone, so a handler that asks for the bundle again starts a new
        // load and does not revive this one.
        if (loaded->unloaded) loaded->unloaded();
        Log(engine::LogType::Log, "unloaded " + name);
        return true;
    }
    auto pending = s.pendingReferences.find(name);
    if (pending == s.pendingReferences.end()) {
        Log(engine::LogType::Warning, "unload of " + name + ", which is not loaded");
        return false;
    }
    // The download itself is not cancelled when the last reference goes; FinishOperation finds no
    // pending entry and unloads the result. Returning true lets UnloadBundle release the
    // dependencies right away.
    if (--pending->second > 0) return false;
    s.pendingReferences.erase(pending);
    return true;
}

// Only downloads change the loader's tables. Waiting loads keep their own results, so nothing is
// left to do for them.
void FinishOperation(const std::shared_ptr<BundleOperation>& op) {
    auto* download = dynamic_cast<BundleDownloadOperation*>(op.get());
    if (!download) return;
    LoaderState& s = State();
    const std::string& name = download->name;
    s.downloadingBundles.erase(std::remove(s.downloadingBundles.begin(), s.downloadingBundles.end(), name),
                               s.downloadingBundles.end());
    if (!download->error.empty()) {
        const std::string text =
            "failed to load bundle " + name + " from " + download->address + ": " + download->error;
        std::string& recorded = s.downloadErrors[name];
        recorded = recorded.empty() ? text : recorded + kErrorSeparator + text;
        return;
    }
    s.downloadErrors.erase(name);
    auto pending = s.pendingReferences.find(name);
    if (pending == s.pendingReferences.end()) {
        // Every request was given back while it was on its way.
        download->loadedBundle->bundle->Unload();
        return;
    }
    // References gathered during the download move over together: three requests made while it ran
    // give a count of 3.
    download->loadedBundle->referenceCount = pending->second;
    s.pendingReferences.erase(pending);
    s.loadedBundles[name] = download->loadedBundle;
}

// A refused request is settled at once: the loader may have no driver to
// run it, and its caller must not wait for ever.
void Queue(const std::shared_ptr<BundleOperation>& op, bool accepted) {
    if (accepted)
        State().operations.push_back(op);
    else
        op->Update();
}

}  // namespace

BundleDownloadOperation::BundleDownloadOperation(std::string n, std::string a, std::shared_ptr<BundleRequest> r)
    : name(std::move(n)), address(std::move(a)), request_(std::move(r)) {}

// True means keep polling, false means finished; the loader drops an operation on false. Calls
// after the end change nothing.
bool BundleDownloadOperation::Update() {
    if (finished_) return false;
    if (request_ && !request_->isDone()) return true;
    FinishDownload();
    return false;
}

// Leaves either an error or a loadedBundle, never neither: FinishOperation uses the bundle without
// a null check when the error is empty.
void BundleDownloadOperation::FinishDownload() {
    finished_ = true;
    if (!request_) {
        error = "no request";
        return;
    }
    error = request_->error();
    if (error.empty()) {
        if (std::shared_ptr<AssetBundle> bundle = request_->bundle())
            loadedBundle = std::make_shared<LoadedBundle>(std::move(bundle));
        else
            error = "the download of " + name + " holds no bundle";
    }
    request_.reset();
}

// Waits on GetLoadedBundle, which gives null without an error while the bundle or a dependency is
// still coming. Start runs at most once, and a failure inside it still ends the operation, with
// the reason in error_.
bool BundleWaitingLoad::Update() {
    if (done_) return false;
    std::shared_ptr<LoadedBundle> bundle = BundleLoader::GetLoadedBundle(bundleName_, error_);
    if (!error_.empty()) {
        Log(engine::LogType::Error, error_);
        done_ = true;
        return false;
    }
    if (!bundle) return true;
    Start(bundle);
    done_ = true;
    return false;
}

BundleAssetLoad::BundleAssetLoad(std::string bundleName, std::string assetName, const engine::TypeInfo& type)
    : BundleWaitingLoad(std::move(bundleName)), assetName_(std::move(assetName)), type_(type) {}

void BundleAssetLoad::Start(const std::shared_ptr<LoadedBundle>& bundle) {
    asset_ = bundle->bundle->LoadAsset(assetName_, type_, error_);
    if (!asset_) Log(engine::LogType::Error, error_);
}

// A failed read leaves the previously loaded manifest in place.
void BundleManifestLoad::Start(const std::shared_ptr<LoadedBundle>& bundle) {
    if (std::shared_ptr<AssetBundleManifest> manifest = bundle->bundle->LoadManifest(error_))
        State().manifest = std::move(manifest);
    else
        Log(engine::LogType::Error, error_);
}

BundleSceneLoad::BundleSceneLoad(std::string bundleName, std::string sceneName, bool additive)
    : bundleName_(std::move(bundleName)), sceneName_(std::move(sceneName)), additive_(additive) {}

// Ends as soon as the scene load has been started, so the loader stops polling it; from then on
// isDone and progress follow the scene request.
bool BundleSceneLoad::Update() {
    if (request_ || failed_) return false;
    std::shared_ptr<LoadedBundle> bundle = BundleLoader::GetLoadedBundle(bundleName_, error_);
    if (error_.empty() && bundle && !IsSafeBundleName(sceneName_))
        error_ = "bundle " + bundleName_ + ": scene name \"" + sceneName_ + "\" leaves the bundle folder";
    if (!error_.empty()) {
        Log(engine::LogType::Error, error_);
        failed_ = true;
        return false;
    }
    if (!bundle) return true;
    // Scene "levels/one" is read from levels/one.scene.json in the bundle's folder.
    const std::string path = (bundle->bundle->folder() / (sceneName_ + ".scene.json")).string();
    request_ = engine::SceneManager::LoadSceneAsync(
        path, additive_ ? engine::LoadSceneMode::Additive : engine::LoadSceneMode::Single);
    if (!request_) {
        error_ = "bundle " + bundleName_ + " has no scene " + sceneName_;
        Log(engine::LogType::Error, error_);
        failed_ = true;
    }
    return false;
}

// A failure counts as done, so that a caller waiting on it gets on; the error tells the two apart.
bool BundleSceneLoad::isDone() const { return failed_ || (request_ && request_->isDone()); }

// Stays at 0 while the bundle is still downloading.
float BundleSceneLoad::progress() const { return request_ ? request_->progress() : 0.0f; }

// Operations run in the order they were queued. A bundle's download is queued before the load that
// waits for it, so both can finish in the same pass.
void BundleLoader::Update() {
    LoaderState& s = State();
    // Finishing an operation may queue more; walk a copy.
    std::vector<std::shared_ptr<BundleOperation>> running = s.operations;
    for (const std::shared_ptr<BundleOperation>& op : running) {
        if (op->Update()) continue;
        // Looked up afresh, since removals shift the positions and newly queued operations can
        // move the list's storage.
        s.operations.erase(std::find(s.operations.begin(), s.operations.end(), op));
        FinishOperation(op);
    }
}

int BundleLoader::logMode() { return State().logMode; }
void BundleLoader::set_logMode(int mode) { State().logMode = mode; }
const std::string& BundleLoader::baseURL() { return State().baseURL; }
void BundleLoader::set_baseURL(std::string url) { State().baseURL = std::move(url); }
const std::vector<std::string>& BundleLoader::activeVariants() { return State().activeVariants; }
// The order matters: ResolveVariant prefers variants nearer the front.
void BundleLoader::set_activeVariants(std::vector<std::string> variants) {
    State().activeVariants = std::move(variants);
}
std::shared_ptr<AssetBundleManifest> BundleLoader::manifest() { return State().manifest; }
// Applies to downloads started afterwards. Null makes StartDownload create a folder source again.
void BundleLoader::set_source(std::shared_ptr<BundleSource> source) { State().source = std::move(source); }

// Handles start at 1 and count up, so removing one does not free its number for another handler.
int BundleLoader::AddOverrideBaseURL(BaseURLOverride handler) {
    LoaderState& s = State();
    s.overrideBaseURL.emplace_back(s.nextOverride, std::move(handler));
    return s.nextOverride++;
}

void BundleLoader::RemoveOverrideBaseURL(int handle) {
    auto& list = State().overrideBaseURL;
    list.erase(std::remove_if(list.begin(), list.end(), [handle](const auto& e) { return e.first == handle; }),
               list.end());
}

void BundleLoader::SetSourceAssetBundleDirectory(const std::string& relativePath) {
    set_baseURL(std::string(kFileScheme) + engine::Application::streamingAssetsPath() + "/" + relativePath);
}

// "base" becomes "base/Linux/" on the Linux player, so each platform reads its own folder.
void BundleLoader::SetSourceAssetBundleURL(std::string url) {
    if (url.empty() || url.back() != '/') url += '/';
    set_baseURL(url + PlatformName(engine::Application::platform()) + "/");
}

// Also the default name of the manifest bundle in Initialize. A platform not listed gives an empty
// name, which LoadBundle refuses.
std::string BundleLoader::PlatformName(engine::RuntimePlatform platform) {
    switch (platform) {
        case engine::RuntimePlatform::LinuxPlayer:
            return "Linux";
        case engine::RuntimePlatform::IPhonePlayer:
            return "iOS";
        case engine::RuntimePlatform::OSXEditor:
            return "OSX";
    }
    return {};
}

std::shared_ptr<BundleManifestLoad> BundleLoader::Initialize(std::string manifestBundle) {
    if (manifestBundle.empty()) manifestBundle = PlatformName(engine::Application::platform());
    // One driver is enough, because it polls the world's shared operations. A repeated Initialize
    // reuses it but takes another reference on the manifest bundle.
    if (FindObjectsOfType<BundleLoader>().empty()) {
        GameObject* driver = GameObject::Create("BundleLoader");
        driver->AddComponent<BundleLoader>();
        Object::DontDestroyOnLoad(driver);
    }
    auto op = std::make_shared<BundleManifestLoad>(manifestBundle);
    // LoadBundle runs before Queue adds the operation, which puts the download ahead of it in the
    // list. The manifest flag is needed because no manifest may be loaded yet.
    Queue(op, LoadBundle(manifestBundle, true));
    return op;
}

// The reference taken here stays after the asset has loaded, so each accepted call needs an
// UnloadBundle later. The variant is resolved first so that the operation waits for the very name
// that is loaded.
std::shared_ptr<BundleAssetLoad> BundleLoader::LoadAssetAsync(const std::string& bundle, const std::string& asset,
                                                              const engine::TypeInfo& type) {
    Log(engine::LogType::Log, "loading " + asset + " from bundle " + bundle);
    const std::string name = ResolveVariant(bundle);
    auto op = std::make_shared<BundleAssetLoad>(name, asset, type);
    Queue(op, LoadBundle(name));
    return op;
}

std::shared_ptr<BundleSceneLoad> BundleLoader::LoadSceneAsync(const std::string& bundle, const std::string& scene,
                                                              bool additive) {
    Log(engine::LogType::Log, "loading scene " + scene + " from bundle " + bundle);
    const std::string name = ResolveVariant(bundle);
    auto op = std::make_shared<BundleSceneLoad>(name, scene, additive);
    Queue(op, LoadBundle(name));
    return op;
}

// A bundle takes references on its dependencies once, however often it is requested itself. Two
// loads of a, which needs b, leave a at 2 and b at 1; the second unload of a then releases b.
bool BundleLoader::LoadBundle(const std::string& name, bool isManifest) {
    Log(engine::LogType::Log, "load of bundle " + name + " requested");
    LoaderState& s = State();
    if (!IsSafeBundleName(name)) {
        Log(engine::LogType::Error, "refused bundle name \"" + name + "\": it leaves the bundle folder");
        return false;
    }
    if (!isManifest && !s.manifest) {
        Log(engine::LogType::Error, "no manifest is loaded: call Initialize first (bundle " + name + ")");
        return false;
    }
    if (LoadInternal(name)) {
        if (auto it = s.dependencies.find(name); it != s.dependencies.end())
            for (const std::string& dep : std::vector<std::string>(it->second)) RetryFailed(dep);
        return true;
    }
    if (isManifest) return true;
    std::vector<std::string> deps;
    // The list already holds indirect dependencies, so LoadInternal need not recurse. If two
    // entries resolve to the same variant, it is listed twice and gets two references, which the
    // unload gives back likewise.
    for (const std::string& dep : s.manifest->GetAllDependencies(name)) deps.push_back(ResolveVariant(dep));
    s.dependencies[name] = deps;
    for (const std::string& dep : deps) LoadInternal(dep);
    return true;
}

void BundleLoader::UnloadBundle(const std::string& name) {
    // Has to resolve to the name the load used, so the active variants and base address should
    // still lead to the same choice.
    const std::string resolved = ResolveVariant(name);
    if (!UnloadInternal(resolved)) return;
    LoaderState& s = State();
    auto it = s.dependencies.find(resolved);
    if (it == s.dependencies.end()) return;
    // Taken out of the map before anything is released, because an unloaded callback may change
    // the map.
    const std::vector<std::string> deps = std::move(it->second);
    s.dependencies.erase(it);
    for (const std::string& dep : deps) UnloadInternal(dep);
}

// Null with an error means the load has failed; null without one means keep waiting. The waiting
// operations rely on this difference.
std::shared_ptr<LoadedBundle> BundleLoader::GetLoadedBundle(const std::string& name, std::string& error) {
    LoaderState& s = State();
    error.clear();
    if (auto e = s.downloadErrors.find(name); e != s.downloadErrors.end()) {
        error = e->second;
        return nullptr;
    }
    auto it = s.loadedBundles.find(name);
    if (it == s.loadedBundles.end()) {
        // Nothing is coming for a bundle no one asked for (or whose request
        // was refused): waiting for it would never end.
        if (!s.pendingReferences.count(name)) error = "bundle " + name + " is not loaded and was not requested";
        return nullptr;
    }
    if (auto deps = s.dependencies.find(name); deps != s.dependencies.end()) {
        // Errors are looked for in all dependencies before missing ones, so a failure is reported
        // at once even while another dependency is still coming.
        for (const std::string& dep : deps->second)
            if (auto e = s.downloadErrors.find(dep); e != s.downloadErrors.end()) {
                error = e->second;
                return nullptr;
            }
        for (const std::string& dep : deps->second)
            if (!s.loadedBundles.count(dep)) return nullptr;
    }
    return it->second;
}

bool BundleLoader::IsBundleLoaded(const std::string& name) { return State().loadedBundles.count(name) > 0; }

// References to a bundle that is still downloading or has failed are not included, so those give
// 0.
int BundleLoader::ReferenceCount(const std::string& name) {
    const auto& loaded = State().loadedBundles;
    auto it = loaded.find(name);
    return it == loaded.end() ? 0 : it->second->referenceCount;
}

std::string BundleLoader::DownloadError(const std::string& name) {
    const auto& errors = State().downloadErrors;
    auto it = errors.find(name);
    return it == errors.end() ? std::string() : it->second;
}

std::string BundleLoader::ResolveVariant(const std::string& name) {
    LoaderState& s = State();
    const std::string base = name.substr(0, name.find('.'));
    // With a platform scheme the bare name is used and the manifest's variants are not consulted.
    if (UsesPlatformScheme(BaseAddress(base))) return base;
    if (!s.manifest) return name;
    const auto& variants = s.activeVariants;
    std::string best;
    size_t bestRank = 0;
    for (const std::string& candidate : s.manifest->GetAllAssetBundlesWithVariant()) {
        const size_t dot = candidate.find('.');
        if (candidate.substr(0, dot) != base) continue;
        const std::string variant = candidate.substr(dot + 1);
        const size_t rank = size_t(std::find(variants.begin(), variants.end(), variant) - variants.begin());
        // A variant that is not active ranks at variants.size(), behind every active one. On a tie
        // the earlier manifest entry stays.
        if (best.empty() || rank < bestRank) {
            best = candidate;
            bestRank = rank;
        }
    }
    if (best.empty()) return name;
    // With no active variants each rank is 0 and so is the size, so the first candidate is chosen
    // with this warning.
    if (bestRank == variants.size())
        Log(engine::LogType::Warning, "chose " + best + " for " + name + ": it has none of the active variants");
    return best;
}

void BundleBootstrap::SetSource() {
    BundleLoader::SetSourceAssetBundleURL(std::string(kFileScheme) + engine::Application::dataPath() + "/");
}

engine::IEnumerator BundleBootstrap::InitializeRoutine(MonoBehaviour* host) {
    Object::DontDestroyOnLoad(host->gameObject());
    // Must come before Initialize, which starts the manifest download at once with the base
    // address then in force.
    SetSource();
    co_await BundleLoader::Initialize();
}

ENGINE_REGISTER(BundleLoader) {}

}  // namespace game
