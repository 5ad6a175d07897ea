// A loaded scene: its identity and its root objects, in order. The resident
// scene holds the objects kept across scene changes.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    Scene(std::string name, std::string path, int buildIndex);
    ~Scene();

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    int buildIndex() const { return buildIndex_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    bool IsValid() const { return true; }

    int rootCount() const { return int(roots_.size()); }
    // The scene of loaded prefab assets: its objects exist but never take part
    // in the frame.
    bool holdsAssets() const { return holdsAssets_; }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class World;
    friend class Transform;
    friend class GameObject;

    std::string name_;
    std::string path_;
    int buildIndex_;
    int handle_;
    bool loaded_ = true;
    bool holdsAssets_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
