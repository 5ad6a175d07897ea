/*
 * Keeps one entry in the current world that names the enabled camera component and points to its
 * camera handle.
 */
#include "game/framework/GameCameraAccess.h"

#include "engine/core/World.h"
#include "engine/platform/Application.h"

namespace game {

namespace {

struct GameCameraEntry {
    Ref<Component> owner;
    const Ref<Camera>* camera = nullptr;
};

GameCameraEntry& Entry() { return engine::World::current().Module<GameCameraEntry>(); }

}  // namespace

Camera* GameCameraAccess::GetCamera() {
    const GameCameraEntry& entry = Entry();
    // The owner is tested first: the handle belongs to it and may be read only while it lives.
    return entry.owner ? entry.camera->get() : nullptr;
}

Component* GameCameraAccess::Current() { return Entry().owner.get(); }

Camera* GameCameraAccess::CurrentCamera() { return Application::isPlaying() ? GetCamera() : Camera::main(); }

void GameCameraAccess::Enter(Component* owner, const Ref<Camera>* camera) { Entry() = {Ref<Component>(owner), camera}; }

void GameCameraAccess::Leave(const Component* owner) {
    GameCameraEntry& entry = Entry();
    // A later Enter replaces the entry, so the earlier owner's Leave must not clear it.
    if (entry.owner.get() == owner) entry = {};
}

}  // namespace game
