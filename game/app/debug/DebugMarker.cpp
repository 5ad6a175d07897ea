/*
 * Creates marker spheres and keeps count of them: Awake adds one and OnDestroy takes one away, so
 * the two must stay paired for AnyAlive and liveCount to hold.
 */
#include "game/app/debug/DebugMarker.h"

#include <cmath>

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/Primitive.h"

namespace game {

namespace {

struct LiveMarkers {
    int count = 0;
};

int& Count() { return engine::World::current().Module<LiveMarkers>().count; }

}  // namespace

GameObject* DebugMarker::Create(Vector3 position, float size, float lifetime) {
    GameObject* go = engine::CreatePrimitive(engine::PrimitiveType::Sphere);
    go->set_name("Debug Marker");
    go->transform()->set_position(position);
    go->transform()->set_localScale(Vector3(size, size, size));
    // The lifetime is assigned once the component exists; Start reads it later and sets the timer.
    go->AddComponent<DebugMarker>()->lifetime = lifetime;
    return go;
}

void DebugMarker::SetLifetime(float seconds) {
    lifetime = seconds;
    // Infinity fails this comparison, so such a marker gets no timer and stays until something
    // else destroys it.
    if (seconds < std::numeric_limits<float>::infinity()) Object::Destroy(gameObject(), seconds);
}

void DebugMarker::DestroyAll() {
    // The count is not touched here; it falls as each marker's OnDestroy runs.
    for (DebugMarker* marker : engine::FindObjectsOfType<DebugMarker>()) Object::Destroy(marker->gameObject());
}

bool DebugMarker::AnyAlive() { return Count() > 0; }

int DebugMarker::liveCount() { return Count(); }

void DebugMarker::Awake() { ++Count(); }

void DebugMarker::Start() { SetLifetime(lifetime); }

void DebugMarker::OnDestroy() { --Count(); }

ENGINE_REGISTER(DebugMarker) { type.Field("lifetime", &DebugMarker::lifetime); }

}  // namespace game
