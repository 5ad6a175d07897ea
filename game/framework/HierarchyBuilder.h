// Lays a chain of prefab copies evenly between two points, under one
// container child that a new spawn replaces, so copies never accumulate.
// Prefabs are taken in turn (a fresh spawn starts with the second) or at
// random. When `copyValue` is a material, each copy's first renderer takes it.
#pragma once

#include <string>
#include <vector>

#include "game/framework/Common.h"

namespace game {

class HierarchyBuilder : public MonoBehaviour {
    ENGINE_OBJECT(HierarchyBuilder, MonoBehaviour)
public:
    std::vector<Ref<GameObject>> prefabs;
    bool randomOrder = false;
    Ref<Transform> start;
    Ref<Transform> end;
    int count = 3;
    // Added to every copy's position.
    Vector3 offset;
    // Kept free at the start end (x) and the far end (y), in metres.
    Vector2 insets;
    Ref<Object> copyValue;
    // The prefab picked last.
    int lastIndex = 0;

    static constexpr const char* kContainerName = "Chain";

    void Start() override;
    void Spawn();

private:
    GameObject& Pick();
    void HandOver(GameObject& copy) const;
};

}  // namespace game
