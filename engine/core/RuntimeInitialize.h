// Code that runs once each time a player boots, before its first scene
// loads: services the game must always have make themselves there. The list
// holds functions only, filled at static registration like the type
// registry; whatever they make belongs to the world current when they run.
#pragma once

namespace engine {

class RuntimeInitialize {
public:
    using Hook = void (*)();

    static void AddBeforeSceneLoad(Hook hook);
    // In the order the hooks were added.
    static void RunBeforeSceneLoad();
};

}  // namespace engine

// Defines a function the player runs before the first scene loads:
//     ENGINE_BEFORE_SCENE_LOAD(CreateAnalytics) { ... }
#define ENGINE_BEFORE_SCENE_LOAD(Name)                                  \
    static void Name();                                                 \
    [[maybe_unused]] static const bool registeredHook_##Name =          \
        (::engine::RuntimeInitialize::AddBeforeSceneLoad(&Name), true); \
    static void Name()
