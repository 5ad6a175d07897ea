/*
 * Polls the keyboard once a frame: it moves the object first, then, when a spline is assigned,
 * adds or removes nodes at the place just reached. The mesh is optional; its segment count changes
 * by the same step for either key.
 */
#include "game/splines/DebugMover.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineMesh.h"
#include "game/splines/SplineNode.h"

namespace game {

void DebugMover::Update() {
    // At speed 4 a frame of 0.02 s moves the object 0.08 units along a held axis.
    const float step = kSpeed * Time::deltaTime();
    Vector3 move;
    if (Input::GetKey(KeyCode::W)) move += Vector3(0.0f, 0.0f, 1.0f);
    if (Input::GetKey(KeyCode::S)) move -= Vector3(0.0f, 0.0f, 1.0f);
    if (Input::GetKey(KeyCode::A)) move -= Vector3(1.0f, 0.0f, 0.0f);
    if (Input::GetKey(KeyCode::D)) move += Vector3(1.0f, 0.0f, 0.0f);
    if (move != Vector3::zero()) transform()->set_position(transform()->position() + move * step);

    if (!spline) return;
    if (Input::GetKeyDown(KeyCode::Space)) {
        GameObject* node = spline->AddSplineNode();
        // Placed before UpdateSpline, so that the update sees the node where it belongs.
        node->transform()->set_position(transform()->position());
        spline->UpdateSpline();
        if (splineMesh) splineMesh->segmentCount += kSegmentsPerNode;
    }
    // HasNodes is asked first because front() needs a list that is not empty.
    if (Input::GetKeyDown(KeyCode::X) && spline->HasNodes()) {
        spline->RemoveSplineNode(spline->liveNodes.front().get());
        if (splineMesh) splineMesh->segmentCount -= kSegmentsPerNode;
    }
}

ENGINE_REGISTER(DebugMover) { type.Field("spline", &DebugMover::spline).Field("splineMesh", &DebugMover::splineMesh); }

}  // namespace game
