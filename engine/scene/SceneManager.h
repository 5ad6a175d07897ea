// Scenes by name and build index: the build list, loading (at the end of the
// frame, or asynchronously behind an operation a coroutine can await), and
// the events of scene changes. A single load tears every loaded scene down
// completely before the new scene's first Awake; the resident scene stays.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class Scene;

enum class LoadSceneMode { Single, Additive };

// A load in progress. Awaiting it in a coroutine waits until it is done.
class AsyncOperation {
public:
    bool isDone() const { return done_; }
    float progress() const { return progress_; }
    // While false, the load waits at progress 0.9 and the scene is not switched.
    bool allowSceneActivation = true;
    int priority = 0;
    Delegate<AsyncOperation*> completed;

    // For the loader that runs the operation.
    void SetProgress(float p) { progress_ = p; }
    void Finish() {
        progress_ = 1.0f;
        done_ = true;
        completed.Invoke(this);
    }

private:
    bool done_ = false;
    float progress_ = 0;
};

// The project's build settings, one for the program: every world plays the
// same build. The layer names they give are named in each world that asks for
// the scenes, and only in it.
class BuildList {
public:
    // content/build.json: {"scenes": [paths], "layers": {name: 8..31},
    // "antiAliasing": samples}; read
    // once, the first time any world asks.
    static const std::vector<std::string>& scenes();
    // Reads the content root's build.json again and names its layers in the
    // current world.
    static void Reload();
    // A build list set by hand names no layers and asks no anti-aliasing.
    static void set_scenes(std::vector<std::string> paths);
    // The samples per pixel the game draws with ("antiAliasing": 4); 0 when
    // the build list does not say.
    static int antiAliasing();
    // A scene's name is its file name without ".scene.json".
    static std::string NameOf(std::string_view path);
    static int IndexOf(std::string_view nameOrPath);
};

class SceneManager {
public:
    static Scene& GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static int sceneCount();
    static Scene* GetSceneAt(int index);
    static Scene* GetSceneByName(std::string_view name);
    static Scene* GetSceneByBuildIndex(int buildIndex);
    static int sceneCountInBuildSettings();
    static std::string GetScenePathByBuildIndex(int buildIndex);

    // Takes effect at the end of the frame.
    static void LoadScene(std::string_view nameOrPath, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view nameOrPath,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);

    // Loads at once (the player's first scene); null with `error` set when the
    // scene is not in the build list and no such file exists, or cannot be read.
    static Scene* LoadNow(std::string_view nameOrPath, LoadSceneMode mode, std::string& error);

    static Delegate<Scene*, LoadSceneMode> sceneLoaded;
    // Raised just before a scene is torn down, while its objects still exist.
    static Delegate<Scene*> sceneUnloaded;
    static Delegate<Scene*, Scene*> activeSceneChanged;
};

}  // namespace engine
