/*
 * Keeps the build list read from build.json and loads, switches and looks up scenes in the current
 * world. A load request is resolved to a path at once and queued in that world; an end-of-frame
 * hook then carries it out, while LoadNow skips the queue. Both ways end in DoLoad, which makes
 * the new scene, tears down old ones for a single load, fills the scene from its file and raises
 * the events. Build settings are shared by the whole program, but the queue and the record of
 * named layers belong to each world, so most calls need a current world.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Debug.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Json.h"
#include "engine/scene/SceneFile.h"

namespace engine {

// Static, so listeners are shared by all worlds and stay attached when a world goes away, unless
// they are removed.
Delegate<Scene*, LoadSceneMode> SceneManager::sceneLoaded;
Delegate<Scene*> SceneManager::sceneUnloaded;
Delegate<Scene*, Scene*> SceneManager::activeSceneChanged;

namespace {

// The project's build settings, from content/build.json: program
// configuration, as the content root is, so every world plays the same build
// (a test replaces them as it replaces the content root). The layer names
// they give are world state: they are set in each world that consults the
// build list, and only there.
struct BuildState {
    // Set once a read has been tried or a list was given by hand. It says nothing about success: a
    // missing build.json also sets it, so the file is not looked for again on every query.
    bool read = false;
    std::vector<std::string> scenes;
    std::vector<std::pair<int, std::string>> layers;
    int antiAliasing = 0;
};

// A local static is built on first use, so the state is ready even for callers that run during
// static initialization.
BuildState& Build() {
    static BuildState state;
    return state;
}

// Whether the current world has its project layers named.
struct ProjectLayersNamed {
    // Back to false on Reload, so that this world takes the new names.
    bool done = false;
};

// The project's own layers: {"Path": 8, ...}. Layers 0-7 are the engine's, so
// a project names only 8-31; a bad entry is reported and skipped.
std::vector<std::pair<int, std::string>> ParseLayerNames(const Value& layers) {
    std::vector<std::pair<int, std::string>> named;
    if (layers.kind() != Value::Kind::Members) {
        Debug::LogError("build.json: layers: must map layer names to numbers 8 to 31");
        return named;
    }
    for (const auto& [name, number] : layers.asMembers()) {
        // Clamping before the cast keeps a huge number from wrapping into the valid range:
        // 4294967304 would become 8 as a 32-bit int, but is clamped to 32 and rejected. Values
        // that are not integers become -1 and are rejected by the same test.
        const int layer = number.kind() == Value::Kind::Int ? int(std::clamp<int64_t>(number.asInt(), -1, 32)) : -1;
        if (name.empty() || layer < 8 || layer > 31) {
            Debug::LogError("build.json: layers: \"" + name + "\" needs a layer number from 8 to 31");
            continue;
        }
        named.emplace_back(layer, name);
    }
    return named;
}

// Starts from empty settings, so a file that is missing or does not parse leaves no scenes, no
// layers and 0 samples rather than the previous values. A file that cannot be read is passed over
// without a message; one that does not parse is logged. After that each key is checked by itself,
// so a bad "scenes" entry does not cost the layers or the sample count.
void Read(BuildState& b) {
    b.read = true;
    b.scenes.clear();
    b.layers.clear();
    b.antiAliasing = 0;
    std::filesystem::path file = Assets::contentRoot() / "build.json";
    std::string why;
    auto text = ReadTextFile(file.string(), &why);
    if (!text) return;
    JsonError error;
    auto v = ParseJson(*text, &error);
    if (!v) {
        Debug::LogError("build.json: " + error.message);
        return;
    }
    if (const Value* list = v->Find("scenes"); list && list->kind() == Value::Kind::Array) {
        for (const Value& s : list->asArray())
            if (s.kind() == Value::Kind::String)
                b.scenes.push_back(s.asString());
            else
                Debug::LogError("build.json: scenes: every entry must be a path");
    } else {
        Debug::LogError("build.json: needs a \"scenes\" list");
    }
    if (const Value* layers = v->Find("layers")) b.layers = ParseLayerNames(*layers);
    if (const Value* samples = v->Find("antiAliasing")) {
        if (samples->kind() == Value::Kind::Int && samples->asInt() >= 0 && samples->asInt() <= 8)
            b.antiAliasing = int(samples->asInt());
        else
            Debug::LogError("build.json: antiAliasing: must be a sample count from 0 to 8");
    }
}

void NameProjectLayers() {
    // Settings can be read before a world exists. The names then wait in the build state until a
    // world asks for the scenes.
    if (!World::exists()) return;
    ProjectLayersNamed& named = World::current().Module<ProjectLayersNamed>();
    if (named.done) return;
    named.done = true;
    for (const auto& [layer, name] : Build().layers) LayerMask::SetLayerName(layer, name);
}

// A build index of -1 marks a scene found by file path rather than in the build list. The
// operation is null for a plain LoadScene, which nobody can hold back or await.
struct PendingLoad {
    std::string path;
    int buildIndex;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> operation;
};

// A world's loads wait for the end of its frame; the hook that runs them is
// installed with the first.
struct LoadQueue {
    bool hooked = false;
    std::vector<PendingLoad> pending;
};

LoadQueue& Queue() { return World::current().Module<LoadQueue>(); }

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// A name or index from the build list, or a path to a scene file.
bool Locate(std::string_view nameOrPath, std::string& path, int& buildIndex, std::string& error) {
    // The build list comes first, so a listed scene keeps its build index: "Menu" finds
    // "scenes/Menu.scene.json". Only text ending in ".json" is then tried as a file.
    int index = BuildList::IndexOf(nameOrPath);
    if (index >= 0) {
        path = BuildList::scenes()[size_t(index)];
        buildIndex = index;
        return true;
    }
    if (EndsWith(nameOrPath, ".json")) {
        std::filesystem::path file = std::filesystem::path(nameOrPath);
        // A path that exists as given, relative to the working directory, wins over the one Assets
        // resolves.
        if (!std::filesystem::exists(file)) file = Assets::Resolve(nameOrPath);
        if (std::filesystem::exists(file)) {
            path = file.string();
            buildIndex = -1;
            return true;
        }
        error = "no scene file '" + std::string(nameOrPath) + "'";
        return false;
    }
    error = "scene '" + std::string(nameOrPath) + "' is not in the build list";
    return false;
}

// On a failed read the two modes differ. An additive load removes its empty scene and returns
// null. A single load has already torn down the old scenes, so it keeps the new one as the active
// scene and returns it with the error set. Callers must therefore check the error as well as the
// pointer.
Scene* DoLoad(const std::string& path, int buildIndex, LoadSceneMode mode, std::string& error) {
    World& world = World::current();
    std::filesystem::path file = Assets::Resolve(path);
    if (std::filesystem::path(path).is_absolute() || std::filesystem::exists(path)) file = path;
    Scene* previous = &world.activeScene();
    // Gathered before the new scene is created, so it is not among those torn down, and kept as a
    // separate list so that unloading does not disturb the loop over the world's scenes.
    std::vector<Scene*> old;
    if (mode == LoadSceneMode::Single)
        for (const auto& s : world.scenes())
            if (s.get() != &world.residentScene()) old.push_back(s.get());
    // The new scene is made (empty) and active first, so that tearing the old
    // ones down never leaves the world without an active scene.
    Scene* scene = world.CreateScene(BuildList::NameOf(file.filename().string()), Assets::NameOf(file), buildIndex);
    if (mode == LoadSceneMode::Single) world.SetActiveScene(scene);
    for (Scene* s : old) {
        SceneManager::sceneUnloaded.Invoke(s);
        world.UnloadScene(s);
    }
    LoadReport report;
    if (!SceneFile::Load(file, *scene, report, error)) {
        if (mode == LoadSceneMode::Single) return scene;
        world.UnloadScene(scene);
        return nullptr;
    }
    // Both events come after SceneFile::Load, so listeners find the new objects already awake and
    // enabled. An additive load leaves the active scene as it was and raises only sceneLoaded.
    if (mode == LoadSceneMode::Single && previous != scene) SceneManager::activeSceneChanged.Invoke(previous, scene);
    SceneManager::sceneLoaded.Invoke(scene, mode);
    return scene;
}

void RunPending() {
    auto& q = Queue();
    std::vector<PendingLoad> keep;
    // Only loads queued before this point run now; a scene that loads
    // another in its Awake waits for the next frame.
    std::vector<PendingLoad> due = std::move(q.pending);
    q.pending.clear();
    for (auto& load : due) {
        // A load whose operation withholds activation has not touched the world yet; it is put
        // back and looked at again at the next end of frame.
        if (load.operation && !load.operation->allowSceneActivation) {
            load.operation->SetProgress(0.9f);
            keep.push_back(std::move(load));
            continue;
        }
        std::string error;
        // The error text is tested too, because a failed single load still returns a scene.
        if (!DoLoad(load.path, load.buildIndex, load.mode, error) || !error.empty())
            Debug::LogError("cannot load scene '" + load.path + "': " + error);
        // Finished even when the load failed, so a coroutine awaiting the operation does not wait
        // forever. Being done is thus no proof that the scene loaded.
        if (load.operation) load.operation->Finish();
    }
    for (auto& k : keep) q.pending.insert(q.pending.begin(), std::move(k));
}

void Enqueue(PendingLoad load) {
    auto& q = Queue();
    // One hook per world is enough, since RunPending handles the whole queue; a second would run
    // it twice a frame.
    if (!q.hooked) {
        q.hooked = true;
        World::current().AddPhaseHook(FramePhase::EndOfFrame, 0, RunPending);
    }
    q.pending.push_back(std::move(load));
}

}  // namespace

// The first call reads the file. Every call also names the layers in the current world if that has
// not happened there, which is how a world created after the read gets its names.
const std::vector<std::string>& BuildList::scenes() {
    if (!Build().read) Reload();
    NameProjectLayers();
    return Build().scenes;
}

void BuildList::Reload() {
    Read(Build());
    // This world takes the names just read.
    if (World::exists()) World::current().Module<ProjectLayersNamed>().done = false;
    NameProjectLayers();
}

// Marking the list as read keeps build.json from replacing it on the next query. Layer names a
// world has already taken are not withdrawn.
void BuildList::set_scenes(std::vector<std::string> paths) {
    auto& b = Build();
    b.read = true;
    b.scenes = std::move(paths);
    b.layers.clear();
    b.antiAliasing = 0;
}

// Unlike scenes(), this names layers only when it causes the first read.
int BuildList::antiAliasing() {
    if (!Build().read) Reload();
    return Build().antiAliasing;
}

std::string BuildList::NameOf(std::string_view path) {
    std::string name = std::filesystem::path(path).filename().string();
    // The longer suffix must be tried first: "Level1.scene.json" gives "Level1", while ".json"
    // first would leave "Level1.scene".
    for (std::string_view suffix : {".scene.json", ".json"})
        if (EndsWith(name, suffix)) return name.substr(0, name.size() - suffix.size());
    return name;
}

// An entry matches by its full text or by its bare name, and the first match wins when two folders
// hold scenes of the same name. The argument is not shortened, so "Menu.scene.json" does not match
// "scenes/Menu.scene.json". Returns -1 when nothing matches.
int BuildList::IndexOf(std::string_view nameOrPath) {
    const auto& list = scenes();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == nameOrPath || NameOf(list[i]) == nameOrPath) return int(i);
    return -1;
}

Scene& SceneManager::GetActiveScene() { return World::current().activeScene(); }

bool SceneManager::SetActiveScene(Scene* scene) {
    World& world = World::current();
    // The resident scene can never be made active. Choosing the scene that is active already
    // succeeds, but raises no event.
    if (!scene || scene == &world.residentScene()) return false;
    Scene* previous = &world.activeScene();
    world.SetActiveScene(scene);
    if (previous != scene) activeSceneChanged.Invoke(previous, scene);
    return true;
}

int SceneManager::sceneCount() {
    // The resident scene is not counted, as the engine does not list it.
    World& world = World::current();
    return int(std::count_if(world.scenes().begin(), world.scenes().end(),
                             [&](const auto& s) { return s.get() != &world.residentScene(); }));
}

// Counts as sceneCount does, skipping the resident scene: with resident, A and B loaded in that
// order, index 0 is A and 1 is B. A negative or too large index gives null.
Scene* SceneManager::GetSceneAt(int index) {
    World& world = World::current();
    int i = 0;
    for (const auto& s : world.scenes()) {
        if (s.get() == &world.residentScene()) continue;
        if (i++ == index) return s.get();
    }
    return nullptr;
}

// Searches the resident scene as well, unlike GetSceneAt. The first of several scenes with the
// same name is returned.
Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (const auto& s : World::current().scenes())
        if (s->name() == name) return s.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
    // Scenes loaded by file path have index -1, so a negative argument must not match them.
    for (const auto& s : World::current().scenes())
        if (s->buildIndex() == buildIndex && buildIndex >= 0) return s.get();
    return nullptr;
}

int SceneManager::sceneCountInBuildSettings() { return int(BuildList::scenes().size()); }

std::string SceneManager::GetScenePathByBuildIndex(int buildIndex) {
    const auto& list = BuildList::scenes();
    return buildIndex >= 0 && buildIndex < int(list.size()) ? list[size_t(buildIndex)] : std::string();
}

// The name is resolved now, so a wrong one is logged at the call and nothing is queued.
void SceneManager::LoadScene(std::string_view nameOrPath, LoadSceneMode mode) {
    std::string path, error;
    int index = -1;
    if (!Locate(nameOrPath, path, index, error)) {
        Debug::LogError(error);
        return;
    }
    Enqueue({path, index, mode, nullptr});
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    // An empty path stands for an index out of range.
    std::string path = GetScenePathByBuildIndex(buildIndex);
    if (path.empty()) {
        Debug::LogError("scene with build index " + std::to_string(buildIndex) + " is not in the build list");
        return;
    }
    Enqueue({path, buildIndex, mode, nullptr});
}

// The caller and the queue share the operation, so it lives on if the caller drops it. To hold the
// scene back, allowSceneActivation must be cleared before the frame ends; otherwise the load runs
// as soon as a plain one. Null means that the scene was not found.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view nameOrPath, LoadSceneMode mode) {
    std::string path, error;
    int index = -1;
    if (!Locate(nameOrPath, path, index, error)) {
        Debug::LogError(error);
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    Enqueue({path, index, mode, op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    std::string path = GetScenePathByBuildIndex(buildIndex);
    if (path.empty()) {
        Debug::LogError("scene with build index " + std::to_string(buildIndex) + " is not in the build list");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    Enqueue({path, buildIndex, mode, op});
    return op;
}

Scene* SceneManager::LoadNow(std::string_view nameOrPath, LoadSceneMode mode, std::string& error) {
    std::string path;
    int index = -1;
    if (!Locate(nameOrPath, path, index, error)) return nullptr;
    Scene* scene = DoLoad(path, index, mode, error);
    // A failed single load yields null here, although its empty scene stays in the world as the
    // active one.
    return error.empty() ? scene : nullptr;
}

}  // namespace engine
