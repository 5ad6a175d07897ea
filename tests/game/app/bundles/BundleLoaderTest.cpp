/*
 * Drives the bundle loader frame by frame and checks its reference counts, dependencies, retries,
 * variant choice, name checks and log output. One fixture swaps in a source whose downloads end
 * only when a test says so, which lets a test act while a request is still open; the other sets no
 * source and reads real folders. The usual path is to write a manifest, call Initialize, let its
 * download finish, run frames, then load bundles the same way. The loader is used through static
 * calls, so its source, base URL and manifest are shared state, and a load is refused until a
 * manifest is in.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeBuilder.h"
#include "engine/physics/PhysicMaterial.h"
#include "game/app/bundles/BundleLoader.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

namespace bundle_test {

// Any behaviour can host the loader's start-up routine.
class BootstrapHost : public engine::MonoBehaviour {
    ENGINE_OBJECT(BootstrapHost, engine::MonoBehaviour)
};
ENGINE_REGISTER(BootstrapHost) {}

}  // namespace bundle_test

using namespace engine;
using game::AssetBundle;
using game::BundleLoader;
using game::BundleRequest;
using game::BundleSource;

namespace {

// Downloads that finish or fail when the test says so. Each bundle is a
// folder under `root`, so manifests and assets can be real files.
class FakeBundleSource : public BundleSource {
public:
    // The test writes the fields and the loader reads them through the overrides, so a change has
    // no effect until the loader next looks, which is why tests run frames after changing one.
    struct Request : BundleRequest {
        bool done = false;
        std::string failure;
        std::shared_ptr<AssetBundle> made;
        bool isDone() const override { return done; }
        std::string error() const override { return failure; }
        // `made` is filled when the request is created, so a failed request has to hide it here;
        // otherwise the loader would be given a bundle together with an error.
        std::shared_ptr<AssetBundle> bundle() const override { return failure.empty() ? made : nullptr; }
    };

    explicit FakeBundleSource(std::filesystem::path root) : root_(std::move(root)) {}

    // This method hides the nested struct of the same name, so the type has to be written `struct
    // Request` in the body and in the map below.
    std::shared_ptr<BundleRequest> Request(const std::string& address, const std::string& name) override {
        auto request = std::make_shared<struct Request>();
        request->made = std::make_shared<AssetBundle>(name, root_ / name);
        // A retry replaces the earlier request under the same name, so Finish and Fail act on the
        // newest one, while `requests` goes on counting all of them.
        latest[name] = request;
        ++requests[name];
        addresses.push_back(address);
        return request;
    }

    // `at` throws if the loader has not asked for this bundle yet, so the load must come before
    // the call to Finish or Fail.
    void Finish(const std::string& name) { latest.at(name)->done = true; }
    // A failure also counts as done: the loader sees an ended request with an error text and no
    // bundle. FinishAll skips it afterwards, so the failure stays in place while the other
    // downloads succeed.
    void Fail(const std::string& name, const std::string& error) {
        latest.at(name)->failure = error;
        latest.at(name)->done = true;
    }

    std::map<std::string, std::shared_ptr<struct Request>> latest;
    std::map<std::string, int> requests;
    std::vector<std::string> addresses;

private:
    std::filesystem::path root_;
};

class BundleLoaderTest : public testing_support::WorldTest {
protected:
    BundleLoaderTest() {
        BundleLoader::set_source(source);
        BundleLoader::set_baseURL("fake://bundles/");
    }

    // Loads a manifest listing these bundles ("name": ["dependency", ...]).
    void LoadManifest(const std::map<std::string, std::vector<std::string>>& bundles) {
        // For {"hills": ["shared"]} the text becomes {"bundles": {"hills": {"hash": "h",
        // "dependencies": ["shared"]}}}. Names go in unescaped, so they must not hold quotes or
        // backslashes.
        std::string json = "{\"bundles\": {";
        for (const auto& [name, deps] : bundles) {
            // The text ends in an opening brace only before the first entry; each finished entry
            // ends in a closing one, so later entries get a comma first.
            if (json.back() != '{') json += ", ";
            json += "\"" + name + "\": {\"hash\": \"h\", \"dependencies\": [";
            for (size_t i = 0; i < deps.size(); ++i) json += (i ? ", \"" : "\"") + deps[i] + "\"";
            json += "]}";
        }
        // The manifest is fetched as a bundle named after the platform, and the fake source maps
        // that name to the folder `Linux` under the content root. The file must exist before the
        // download is marked done.
        content.Write("Linux/manifest.json", json + "}}");
        auto op = BundleLoader::Initialize("Linux");
        // Relies on Initialize having made its request before returning, since Finish looks it up
        // at once.
        source->Finish("Linux");
        Frames(2);
        // A failed ASSERT leaves only this helper, not the test that called it, so the test runs
        // on without a manifest and its later checks may fail too.
        ASSERT_TRUE(op->isDone());
        ASSERT_NE(BundleLoader::manifest(), nullptr);
    }

    // Finishes every download now queued and runs the loader over them.
    void FinishAll() {
        // Marks only the requests that exist now. One that the loader opens during the two frames
        // below stays open until the next call.
        for (auto& [name, request] : source->latest)
            if (!request->done) request->done = true;
        Frames(2);
    }

    // Stricter than IsBundleLoaded: GetLoadedBundle also returns null when the bundle itself has
    // arrived but a dependency has failed.
    static bool Ready(const std::string& name) {
        std::string error;
        return BundleLoader::GetLoadedBundle(name, error) != nullptr;
    }

    // Must stay above `source`, whose initializer takes the root of this folder; members are built
    // in the order of declaration.
    testing_support::TempContent content;
    std::shared_ptr<FakeBundleSource> source = std::make_shared<FakeBundleSource>(content.root());
};

TEST_F(BundleLoaderTest, ALoadTwiceIsCountedTwiceAndUnloadedOncePerRelease) {
    LoadManifest({{"hills", {}}});
    BundleLoader::LoadBundle("hills");
    FinishAll();
    std::string error;
    // The shared pointer keeps the record readable after the loader has let go of it, which the
    // last look at `loaded->bundle` needs.
    std::shared_ptr<game::LoadedBundle> loaded = BundleLoader::GetLoadedBundle("hills", error);
    ASSERT_NE(loaded, nullptr);
    int unloadedEvents = 0;
    loaded->unloaded = [&] { ++unloadedEvents; };

    // The bundle is already in, so this load only raises the count from 1 to 2. The first unload
    // takes it to 1 with no event; the second takes it to 0, unloads the bundle and raises the
    // event once.
    BundleLoader::LoadBundle("hills");
    EXPECT_EQ(BundleLoader::ReferenceCount("hills"), 2);
    BundleLoader::UnloadBundle("hills");
    EXPECT_EQ(BundleLoader::ReferenceCount("hills"), 1);
    EXPECT_TRUE(BundleLoader::IsBundleLoaded("hills"));
    EXPECT_EQ(unloadedEvents, 0);
    BundleLoader::UnloadBundle("hills");
    EXPECT_EQ(BundleLoader::ReferenceCount("hills"), 0);
    EXPECT_FALSE(BundleLoader::IsBundleLoaded("hills"));
    EXPECT_EQ(unloadedEvents, 1);
    EXPECT_TRUE(loaded->bundle->unloaded());
    EXPECT_EQ(source->requests["hills"], 1);
}

TEST_F(BundleLoaderTest, ALoadDuringTheDownloadIsCounted) {
    LoadManifest({{"hills", {}}});
    BundleLoader::LoadBundle("hills");
    // The first request is still open, so this load joins it instead of asking the source again,
    // yet it counts as a reference of its own and needs its own unload.
    BundleLoader::LoadBundle("hills");
    FinishAll();
    EXPECT_EQ(source->requests["hills"], 1);
    EXPECT_EQ(BundleLoader::ReferenceCount("hills"), 2);
    BundleLoader::UnloadBundle("hills");
    EXPECT_TRUE(BundleLoader::IsBundleLoaded("hills"));
    BundleLoader::UnloadBundle("hills");
    EXPECT_FALSE(BundleLoader::IsBundleLoaded("hills"));
}

TEST_F(BundleLoaderTest, ABundleReleasedWhileOnItsWayIsDroppedOnArrival) {
    LoadManifest({{"hills", {"shared"}}});
    BundleLoader::LoadBundle("hills");
    // Gives back the only reference before anything has arrived. The open download is not
    // withdrawn; it completes in FinishAll, and neither the bundle nor its dependency may then
    // stay loaded.
    BundleLoader::UnloadBundle("hills");
    FinishAll();
    EXPECT_FALSE(BundleLoader::IsBundleLoaded("hills"));
    EXPECT_FALSE(BundleLoader::IsBundleLoaded("shared"));
    // The fake still holds the bundle it handed out, which shows that the late arrival was really
    // unloaded and not just forgotten.
    EXPECT_TRUE(source->latest["hills"]->made->unloaded());
}

TEST_F(BundleLoaderTest, DependenciesAreHeldOnceForEveryLoadOfTheBundle) {
    LoadManifest({{"hills", {"shared"}}, {"rivers", {"shared"}}, {"shared", {}}});
    BundleLoader::LoadBundle("hills");
    BundleLoader::LoadBundle("hills");
    BundleLoader::LoadBundle("rivers");
    FinishAll();
    // Three loads but two holders: hills holds shared once however often it is loaded, and rivers
    // holds it once. The count goes from 2 to 1 only with the last unload of hills, and to 0 with
    // that of rivers.
    EXPECT_EQ(BundleLoader::ReferenceCount("shared"), 2);
    EXPECT_TRUE(Ready("hills"));

    BundleLoader::UnloadBundle("hills");
    EXPECT_EQ(BundleLoader::ReferenceCount("shared"), 2) << "hills is still loaded";
    BundleLoader::UnloadBundle("hills");
    EXPECT_EQ(BundleLoader::ReferenceCount("shared"), 1) << "rivers still needs it";
    EXPECT_TRUE(Ready("rivers"));
    BundleLoader::UnloadBundle("rivers");
    EXPECT_FALSE(BundleLoader::IsBundleLoaded("shared"));
}

TEST_F(BundleLoaderTest, DependenciesAreFoundThroughOtherBundles) {
    // hills names only rock, so stone can be reached only through rock. rock and stone also name
    // each other, so the search must end on a cycle, and the cycle must not keep stone loaded once
    // hills is released.
    LoadManifest({{"hills", {"rock"}}, {"rock", {"stone"}}, {"stone", {"rock"}}});
    BundleLoader::LoadBundle("hills");
    FinishAll();
    EXPECT_TRUE(BundleLoader::IsBundleLoaded("rock"));
    EXPECT_TRUE(BundleLoader::IsBundleLoaded("stone"));
    BundleLoader::UnloadBundle("hills");
    EXPECT_FALSE(BundleLoader::IsBundleLoaded("stone"));
}

TEST_F(BundleLoaderTest, AFailedDependencyKeepsTheBundleFromLoadingUntilARetrySucceeds) {
    LoadManifest({{"hills", {"shared"}}, {"shared", {}}});
    auto asset = BundleLoader::LoadAssetAsync("hills", "grass.physicMaterial.json", PhysicMaterial::StaticType());
    // Only the dependency fails. hills itself arrives in FinishAll, so IsBundleLoaded is true for
    // it while GetLoadedBundle returns null and passes on the error of shared.
    source->Fail("shared", "disk on fire");
    FinishAll();
    EXPECT_TRUE(BundleLoader::IsBundleLoaded("hills"));
    std::string error;
    EXPECT_EQ(BundleLoader::GetLoadedBundle("hills", error), nullptr);
    EXPECT_NE(error.find("disk on fire"), std::string::npos) << error;
    // The waiting asset load must end with a null asset when a dependency fails, not wait for a
    // download that will not come.
    EXPECT_TRUE(asset->isDone());
    EXPECT_EQ(asset->asset(), nullptr);
    EXPECT_EQ(CountLogs(LogType::Error, "disk on fire"), 1);

    content.Write("hills/grass.physicMaterial.json", R"({"bounciness": 0.5})");
    // Loading hills again asks for the failed dependency a second time, so its request count goes
    // to 2. FinishAll then lets this new request succeed, which also clears the stored error.
    auto retry = BundleLoader::LoadAssetAsync("hills", "grass.physicMaterial.json", PhysicMaterial::StaticType());
    EXPECT_EQ(source->requests["shared"], 2);
    FinishAll();
    ASSERT_TRUE(retry->isDone());
    ASSERT_NE(retry->GetAsset<PhysicMaterial>(), nullptr) << retry->error();
    EXPECT_FLOAT_EQ(retry->GetAsset<PhysicMaterial>()->bounciness(), 0.5f);
    EXPECT_EQ(BundleLoader::DownloadError("shared"), "");

    // Both asset loads took a reference on hills, the failed one included, so two unloads are
    // needed, and shared stays until the second. The absence of a "not loaded" warning shows that
    // the counts came out even.
    BundleLoader::UnloadBundle("hills");
    EXPECT_TRUE(BundleLoader::IsBundleLoaded("shared"));
    BundleLoader::UnloadBundle("hills");
    EXPECT_EQ(CountLogs(LogType::Warning, "not loaded"), 0);
    EXPECT_FALSE(BundleLoader::IsBundleLoaded("hills"));
    EXPECT_FALSE(BundleLoader::IsBundleLoaded("shared"));
}

TEST_F(BundleLoaderTest, ABundleThatFailedLoadsOnRetryAndTheErrorClears) {
    LoadManifest({{"hills", {}}});
    BundleLoader::LoadBundle("hills");
    source->Fail("hills", "timed out");
    // Fail has already marked the request as done, so running frames is enough for the loader to
    // notice it.
    Frames(2);
    EXPECT_NE(BundleLoader::DownloadError("hills").find("timed out"), std::string::npos);
    // The error text holds both the reason and the full address, here the base URL followed by the
    // bundle name.
    EXPECT_NE(BundleLoader::DownloadError("hills").find("fake://bundles/hills"), std::string::npos);

    BundleLoader::LoadBundle("hills");
    FinishAll();
    EXPECT_TRUE(Ready("hills"));
    EXPECT_EQ(BundleLoader::DownloadError("hills"), "");
    // The failed request kept its reference; both are given back.
    EXPECT_EQ(BundleLoader::ReferenceCount("hills"), 2);
    BundleLoader::UnloadBundle("hills");
    BundleLoader::UnloadBundle("hills");
    EXPECT_FALSE(BundleLoader::IsBundleLoaded("hills"));
}

TEST_F(BundleLoaderTest, WithoutAManifestEveryLoadIsRefused) {
    BundleLoader::LoadBundle("hills");
    EXPECT_EQ(source->requests["hills"], 0);
    EXPECT_EQ(CountLogs(LogType::Error, "no manifest"), 1);
    auto asset = BundleLoader::LoadAssetAsync("hills", "grass.physicMaterial.json", PhysicMaterial::StaticType());
    // The refused load still returns an operation to wait on, and one frame is enough to end it
    // with a null asset.
    Frames(1);
    EXPECT_TRUE(asset->isDone()) << "a refused load must not wait for ever";
    EXPECT_EQ(asset->asset(), nullptr);
}

TEST_F(BundleLoaderTest, VariantsArePickedInTheOrderOfPreference) {
    struct Case {
        std::vector<std::string> bundles;
        std::string name;
        std::string expected;
        bool warns;
    };
    // The active variants are hd, then sd. That order decides, not the suffix asked for, so
    // "art.sd" gives "art.hd". With art.xx and art.sd listed, sd wins as the second choice; with
    // art.xx alone, it is used with a warning. A name with no listed variant comes back unchanged
    // and without one.
    const Case cases[] = {
        {{"art.sd", "art.hd"}, "art", "art.hd", false},
        {{"art.sd", "art.hd"}, "art.sd", "art.hd", false},
        {{"art.xx"}, "art", "art.xx", true},
        {{"art.xx", "art.sd"}, "art", "art.sd", false},
        {{"other.hd"}, "art", "art", false},
    };
    for (const Case& c : cases) {
        std::map<std::string, std::vector<std::string>> listed;
        for (const std::string& b : c.bundles) listed[b] = {};
        LoadManifest(listed);
        BundleLoader::set_activeVariants({"hd", "sd"});
        // Drops the messages of the manifest load and of earlier cases, so that the count below
        // belongs to this case alone.
        Debug::ClearLogs();
        EXPECT_EQ(BundleLoader::ResolveVariant(c.name), c.expected) << c.name;
        EXPECT_EQ(CountLogs(LogType::Warning, "none of the active variants"), c.warns ? 1 : 0) << c.name;
    }
}

TEST_F(BundleLoaderTest, ThePlatformsSchemesResolveVariantsThemselves) {
    LoadManifest({{"art.hd", {}}});
    BundleLoader::set_activeVariants({"hd"});
    BundleLoader::set_baseURL("ODR://");
    // With this base URL the suffix is removed, although art.hd is both listed and active.
    EXPECT_EQ(BundleLoader::ResolveVariant("art.hd"), "art");
    BundleLoader::set_baseURL("fake://bundles/");
    int handle = BundleLoader::AddOverrideBaseURL([](const std::string& name) -> std::optional<std::string> {
        if (name == "art") return std::string("res://");
        return std::nullopt;
    });
    EXPECT_EQ(BundleLoader::ResolveVariant("art"), "art");
    BundleLoader::RemoveOverrideBaseURL(handle);
    EXPECT_EQ(BundleLoader::ResolveVariant("art"), "art.hd");
}

TEST(BundleNames, OnlyNamesInsideTheBundleFolderAreSafe) {
    // Slashes between folders and dots inside a name are allowed; variant names such as base.hd
    // depend on the latter.
    for (const char* name : {"hills", "art/hills", "base.hd", "a-b_c"})
        EXPECT_TRUE(game::IsSafeBundleName(name)) << name;
    // A name becomes part of a path or address, so parent steps, absolute paths, schemes, drive
    // letters, backslashes and empty or "." parts are refused wherever they stand in the name.
    for (const char* name : {"", "..", "../hills", "art/../../x", "/etc/passwd", "http://host/x", "file:///x", "C:\\x",
                             "a\\b", "a//b", "a/", "./a"})
        EXPECT_FALSE(game::IsSafeBundleName(name)) << name;
}

TEST_F(BundleLoaderTest, NamesThatLeaveTheBundleFolderAreRefused) {
    content.Write("Linux/manifest.json", R"({"bundles": {"hills": {}, "../outside": {}}})");
    BundleLoader::Initialize("Linux");
    source->Finish("Linux");
    Frames(2);
    // One bad name rejects the whole manifest: hills is valid, yet nothing is kept.
    EXPECT_EQ(BundleLoader::manifest(), nullptr);
    EXPECT_EQ(CountLogs(LogType::Error, "manifest.json: bundle \"../outside\""), 1);

    LoadManifest({{"hills", {}}});
    BundleLoader::LoadBundle("../hills");
    // Uses `count` because `requests[...]` would insert an entry; it proves that the source was
    // never asked for this name.
    EXPECT_EQ(source->requests.count("../hills"), 0u);
    // The bundle name is fine here and the asset path is not, so hills may download and the
    // refusal shows up as the error of the asset load.
    auto asset = BundleLoader::LoadAssetAsync("hills", "../../secret.asset.json", PhysicMaterial::StaticType());
    FinishAll();
    EXPECT_TRUE(asset->isDone());
    EXPECT_EQ(asset->asset(), nullptr);
    EXPECT_NE(asset->error().find("leaves the bundle folder"), std::string::npos) << asset->error();
}

// Sets no source, so loads go through the loader's own and frames alone complete them; there is no
// Finish to call.
class FolderBundleTest : public testing_support::WorldTest {
protected:
    testing_support::TempContent content;
};

TEST_F(FolderBundleTest, BundlesLoadFromLocalFolders) {
    // The first `Linux` is the platform folder that SetSourceAssetBundleURL appends to the
    // address; the second is the bundle, named after the platform, that holds the manifest.
    content.Write("bundles/Linux/Linux/manifest.json", R"({"bundles": {"hills": {"dependencies": ["shared"]},
                                                                        "shared": {}}})");
    content.Write("bundles/Linux/hills/grass.physicMaterial.json", R"({"bounciness": 0.25})");
    content.Write("bundles/Linux/shared/readme.asset.json", "{}");
    BundleLoader::SetSourceAssetBundleURL("file://" + (content.root() / "bundles").string());
    EXPECT_EQ(BundleLoader::baseURL(), "file://" + (content.root() / "bundles/Linux/").string());
    auto manifest = BundleLoader::Initialize();
    Frames(2);
    ASSERT_TRUE(manifest->isDone());
    ASSERT_NE(BundleLoader::manifest(), nullptr) << manifest->error();

    auto asset = BundleLoader::LoadAssetAsync("hills", "grass.physicMaterial.json", PhysicMaterial::StaticType());
    Frames(3);
    ASSERT_TRUE(asset->isDone());
    ASSERT_NE(asset->GetAsset<PhysicMaterial>(), nullptr) << asset->error();
    EXPECT_FLOAT_EQ(asset->GetAsset<PhysicMaterial>()->bounciness(), 0.25f);
    EXPECT_TRUE(BundleLoader::IsBundleLoaded("shared"));

    // rivers is not in the manifest, but the load is still tried and fails at the missing folder,
    // with the error stored under the bundle's name.
    auto missing = BundleLoader::LoadAssetAsync("rivers", "water.asset.json", PhysicMaterial::StaticType());
    Frames(3);
    EXPECT_TRUE(missing->isDone());
    EXPECT_NE(BundleLoader::DownloadError("rivers").find("no bundle folder at"), std::string::npos);

    // The source in use here reads folders only, so a web address ends in a stored error instead
    // of a download.
    BundleLoader::set_baseURL("https://example.com/bundles/");
    BundleLoader::LoadBundle("lakes");
    Frames(2);
    EXPECT_NE(BundleLoader::DownloadError("lakes").find("only local folders"), std::string::npos);
}

TEST_F(FolderBundleTest, ScenesLoadFromABundleAndABootstrapHostInitialisesTheLoader) {
    // The folders are named after the platform the test runs on, and the test sets no base URL, so
    // the loader has to find the manifest under the content folder by itself.
    const std::string platform = BundleLoader::PlatformName(Application::platform());
    content.Write(platform + "/" + platform + "/manifest.json", R"({"bundles": {"meadow": {}}})");
    content.Write(platform + "/meadow/field.scene.json",
                  R"({"format": 1, "objects": [{"name": "FromTheBundle", "components": []}]})");
    auto* host = GameObject::Create("Host")->AddComponent<bundle_test::BootstrapHost>();
    bool initialised = false;
    // The lambda takes parameters instead of captures because it is a coroutine: the temporary
    // closure is gone after this statement, while parameters live on in the coroutine's frame.
    // `done` refers to a local that outlives the frames run below.
    host->StartCoroutine([](MonoBehaviour* host, bool& done) -> IEnumerator {
        co_await game::BundleBootstrap::InitializeRoutine(host);
        done = true;
    }(host, initialised));
    Frames(3);
    ASSERT_TRUE(initialised);
    ASSERT_NE(BundleLoader::manifest(), nullptr);

    auto scene = BundleLoader::LoadSceneAsync("meadow", "field", false);
    // Stops after ten frames, so that a load that never ends fails the next check instead of
    // hanging the test.
    for (int i = 0; i < 10 && !scene->isDone(); ++i) Frames(1);
    ASSERT_TRUE(scene->isDone()) << scene->error();
    EXPECT_EQ(scene->error(), "");
    Frames(1);
    EXPECT_NE(GameObject::Find("FromTheBundle"), nullptr);
    EXPECT_EQ(FindObjectsOfType<game::BundleLoader>().size(), 1u) << "the driver stays across the scene load";
    EXPECT_NE(GameObject::Find("Host"), nullptr);

    // meadow is already loaded, so the missing scene is known within one frame, and the operation
    // ends with an error.
    auto missing = BundleLoader::LoadSceneAsync("meadow", "pasture", true);
    Frames(1);
    EXPECT_TRUE(missing->isDone());
    EXPECT_NE(missing->error().find("has no scene pasture"), std::string::npos) << missing->error();

    auto escape = BundleLoader::LoadSceneAsync("meadow", "../../elsewhere", true);
    Frames(1);
    EXPECT_TRUE(escape->isDone());
    EXPECT_NE(escape->error().find("leaves the bundle folder"), std::string::npos);
}

TEST_F(BundleLoaderTest, ALogModeOtherThanZeroLogsOnlyErrors) {
    // Set before the manifest loads, so that the messages of Initialize and of the download are
    // covered by the counts too.
    BundleLoader::set_logMode(1);
    LoadManifest({{"hills", {}}});
    BundleLoader::LoadBundle("../x");
    // rivers was never loaded. With this log mode the call must leave no warning, while the
    // refused name above still logs its error.
    BundleLoader::UnloadBundle("rivers");
    EXPECT_EQ(CountLogs(LogType::Log, "[bundles]"), 0);
    EXPECT_EQ(CountLogs(LogType::Warning, "[bundles]"), 0);
    EXPECT_EQ(CountLogs(LogType::Error, "[bundles] refused"), 1);
}

}  // namespace
