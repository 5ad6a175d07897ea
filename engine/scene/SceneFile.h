// Scene and prefab files: reading them into live objects and writing live
// scenes back in the same format. Bad data never stops a load: each problem
// is reported with file, object path and field, and the rest loads.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Value.h"

namespace engine {

class GameObject;
class Scene;
class Transform;

struct LoadReport {
    std::vector<std::string> problems;  // "file: object path: field: what"
    bool ok() const { return problems.empty(); }
};

class SceneFile {
public:
    // Reads the file's objects into `scene`, running Awake and OnEnable of the
    // new objects at the end. Returns false (with `fatal` set) only when the
    // file cannot be read or parsed; problems inside go to `report`.
    static bool Load(const std::filesystem::path& file, Scene& scene, LoadReport& report, std::string& fatal);

    // Instantiates a prefab file under `parent` (or as a root of `scene`).
    static GameObject* LoadPrefab(const std::filesystem::path& file, Scene& scene, Transform* parent,
                                  LoadReport& report, std::string& fatal);

    // Writes scenes as one file of their root objects, in order, as an author
    // saves them: fields marked as run-time state are left out.
    static Value Write(const std::vector<const Scene*>& scenes);

    // Writes scenes as Write does, for looking at a run rather than for
    // loading again: run-time state too, and every object's world position.
    static Value Dump(const std::vector<const Scene*>& scenes);
};

}  // namespace engine
