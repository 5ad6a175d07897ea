// The hook puller: while the player holds the handle, the hook runs along
// its spline towards the side the finger points to, and every physics step
// the chain link nearest the hook is pulled at the hook towards the handle.
#pragma once

#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/Common.h"
#include "game/framework/Mapping.h"

namespace game {

class SplineAttachedObject;

class PointerForceDragger : public MonoBehaviour {
    ENGINE_OBJECT(PointerForceDragger, MonoBehaviour)
public:
    // Kept on its spline by a SplineAttachedObject.
    Ref<Transform> hook;
    // Held through its Tappable.
    Ref<Transform> handle;
    // Its direct children are the links, each with a body.
    Ref<GameObject> chain;
    float trackInterval = 0.066f;
    // Force per unit of distance between handle and hook, per second.
    float pullFactor = 10;
    Mapping speedMapping{0, 1, 0, 0.01f};

    Ref<SplineAttachedObject> hookCarrier;
    bool pressed = false;
    Ref<Rigidbody> pulledBody;
    std::vector<Ref<Transform>> links;

    void Start() override;
    void FixedUpdate() override;
    // The link nearest the hook, or none.
    Rigidbody* NearestLink() const;

private:
    engine::IEnumerator TrackLinks();
    void MoveHook();
};

}  // namespace game
