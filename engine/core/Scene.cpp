/*
 * Numbers scenes from one counter starting at 1, so two scenes with the same name still differ by
 * handle, and lists roots as raw pointers while the scene keeps ownership.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {
int nextSceneHandle = 1;
}

Scene::Scene(std::string name, std::string path, int buildIndex)
    : name_(std::move(name)), path_(std::move(path)), buildIndex_(buildIndex), handle_(nextSceneHandle++) {}

Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_) out.push_back(r.get());
    return out;
}

}  // namespace engine
