/*
 * Both public broadcast calls end in Send, which builds the message name and one shared
 * PointerPoint argument, then walks a copy of the target list. The pointer handlers go through
 * Broadcast, where onlyWhenHit decides whether bounds are tested; BroadcastToAll skips the test
 * whatever that field says. The main camera is needed only once a target is tested, so an untested
 * send works without one.
 */
#include "game/framework/PointerEventBroadcaster.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/TypeMarks.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/framework/Exceptions.h"
#include "game/framework/PointerPoint.h"

namespace game {

std::string PointerEventBroadcaster::MessageName(PointerEventKind kind) {
    return std::string("OnBroadcast") + engine::EnumTraits<PointerEventKind>::Info().NameOf(int64_t(kind));
}

void PointerEventBroadcaster::Broadcast(PointerEventKind kind, const PointerEventData& data) {
    Send(kind, data, onlyWhenHit);
}

void PointerEventBroadcaster::BroadcastToAll(PointerEventKind kind, const PointerEventData& data) {
    Send(kind, data, false);
}

namespace {

// A target with neither a collider nor a renderer has no bounds to miss.
bool RayHits(const GameObject& target, const Vector2& screenPoint) {
    Camera* camera = Camera::main();
    if (!camera) throw NullReferenceError("no main camera to cast the pointer's ray from");
    Ray ray = camera->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0));
    // The collider decides alone when there is one: a miss on its bounds is final, even if the
    // renderer's bounds would be hit.
    if (auto* collider = target.GetComponent<Collider>()) return collider->bounds().IntersectRay(ray);
    if (auto* renderer = target.GetComponent<Renderer>()) return renderer->bounds().IntersectRay(ray);
    return true;
}

}  // namespace

void PointerEventBroadcaster::Send(PointerEventKind kind, const PointerEventData& data, bool testBounds) {
    const std::string message = MessageName(kind);
    engine::SerializeContext plain;
    // Built once for the whole list, with z fixed at 0, so the position is a plain screen point.
    const Value argument = engine::Serializer<PointerPoint>::ToValue(
        PointerPoint(data.pointerId, Vector3(data.position.x, data.position.y, 0)), plain);
    // Copied: a receiver may change the list.
    const std::vector<Ref<GameObject>> receivers = targets;
    for (size_t i = 0; i < receivers.size(); ++i) {
        GameObject* target = receivers[i].get();
        // Targets before the missing entry have already been handled when this throws; those after
        // it get nothing.
        if (!target) throw NullReferenceError("entry " + std::to_string(i) + " of the broadcast targets is missing");
        if (testBounds && !RayHits(*target, data.position)) continue;
        target->BroadcastMessage(message, argument, engine::SendMessageOptions::DontRequireReceiver);
    }
}

ENGINE_REGISTER(PointerEventBroadcaster) {
    type.Field("targets", &PointerEventBroadcaster::targets)
        .Field("onlyWhenHit", &PointerEventBroadcaster::onlyWhenHit);
}

// The kinds are distinct powers of two, so several can be combined in one value.
ENGINE_TYPE_MARKS(PointerEventKind) { marks.flagsEnum = true; }

}  // namespace game
