/*
 * Moves a hook along a spline and pulls a chain, in two parts that run side by side. The
 * Tappable's events set pressed, and FixedUpdate moves the hook only while it is set; the pull on
 * pulledBody goes on whether the handle is held or not. A coroutine picks pulledBody on its own
 * interval. A missing hook, handle or chain only brings a warning in Start, and the later steps
 * check for it.
 */
#include "game/world/PointerForceDragger.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/framework/GameUtil.h"
#include "game/framework/Tappable.h"
#include "game/framework/debug/DebugLogger.h"
#include "game/splines/SplineAttachedObject.h"

namespace game {

void PointerForceDragger::Start() {
    const std::string path = GameUtil::GetPath(gameObject());
    if (hook)
        hookCarrier = Ref(hook->GetComponent<SplineAttachedObject>());
    else
        DebugLogger::LogWarning("Hook puller " + path + " has no hook to move", this);

    Tappable* tappable = handle ? handle->GetComponent<Tappable>() : nullptr;
    if (tappable) {
        tappable->onPressed.AddListener(Action<PointerPoint>(this, [this](PointerPoint) { pressed = true; }));
        tappable->onReleased.AddListener(Action<PointerPoint>(this, [this](PointerPoint) { pressed = false; }));
    } else {
        DebugLogger::LogWarning("Hook puller " + path + " has no handle with a Tappable to hold", this);
    }

    if (chain) {
        Transform* parent = chain->transform();
        // The links are gathered once, so children added to the chain later are not considered.
        for (int i = 0; i < parent->childCount(); ++i) links.push_back(Ref(parent->GetChild(i)));
        StartCoroutine(TrackLinks());
    } else {
        DebugLogger::LogWarning("Hook puller " + path + " has no chain to pull", this);
    }
}

Rigidbody* PointerForceDragger::NearestLink() const {
    if (!hook) return nullptr;
    const Vector3 at = hook->position();
    Transform* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const Ref<Transform>& link : links) {
        // A link may have gone null since Start; it is passed over.
        if (!link) continue;
        const float d = (link->position() - at).sqrMagnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = link.get();
        }
    }
    // If the nearest link has no body the result is null, not the next link's body, and nothing is
    // pulled.
    return best ? best->GetComponent<Rigidbody>() : nullptr;
}

// The search over the links runs on trackInterval instead of in each physics step, so pulledBody
// can lag behind the hook by about that long.
engine::IEnumerator PointerForceDragger::TrackLinks() {
    for (;;) {
        pulledBody = Ref(NearestLink());
        co_await engine::WaitForSeconds(trackInterval);
    }
}

void PointerForceDragger::MoveHook() {
    Camera* camera = Camera::main();
    if (!camera || !hookCarrier) return;
    const Vector3 mouse = Input::mousePosition();
    const Vector3 finger = GameUtil::ScreenToWorldAtDepth(camera, {mouse.x, mouse.y}, handle->position().z);
    // Only the direction from the handle counts, not the distance: a finger 3 right and 4 up gives
    // 0.6, one straight above gives 0.
    const float h = Vector3::Dot(Vector3::right(), (finger - handle->position()).normalized());
    // The move is per physics step and not scaled by time.
    hookCarrier->set_Parameter(hookCarrier->Parameter() + Mathf::Sign(h) * speedMapping.Map(std::abs(h)));
}

void PointerForceDragger::FixedUpdate() {
    if (!handle) return;
    if (pressed && std::max(speedMapping.ToMin(), speedMapping.ToMax()) > 0) MoveHook();
    if (!pulledBody || !hook) return;
    // With 2 units between them, factor 10 and a step of 0.02 the force is 0.4.
    const Vector3 force = (handle->position() - hook->position()) * pullFactor * Time::deltaTime();
    pulledBody->AddForceAtPosition(force, hook->position());
}

ENGINE_REGISTER(PointerForceDragger) {
    type.Field("hook", &PointerForceDragger::hook)
        .Field("handle", &PointerForceDragger::handle)
        .Field("chain", &PointerForceDragger::chain)
        .Field("trackInterval", &PointerForceDragger::trackInterval)
        .Field("pullFactor", &PointerForceDragger::pullFactor)
        .Field("speedMapping", &PointerForceDragger::speedMapping)
        .Tooltip("Maps the horizontal aspect of the vector from hook to finger to the move speed in parameters")
        .Field("hookCarrier", &PointerForceDragger::hookCarrier)
        .RuntimeState()
        .Field("pressed", &PointerForceDragger::pressed)
        .RuntimeState()
        .Field("pulledBody", &PointerForceDragger::pulledBody)
        .RuntimeState()
        .Field("links", &PointerForceDragger::links)
        .RuntimeState();
}

}  // namespace game
