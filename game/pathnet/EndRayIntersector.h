// The intersector of a path that joins other paths at its ends instead of
// where it crosses them. From each end of its usable range it steps
// rayOffset metres further along world x and casts a ray through that point
// (from the camera in projected mode, along world z otherwise), and connects
// that end to every path whose collider the ray hits on the path-collider
// layer. When a child object named kHillChildName carries a hill mesh, the
// intersector keeps that mesh up to date and takes its rect from the mesh's
// bounds; without one it uses the bounds of the spline's nodes. It remembers the intersectors it put nodes on and takes
// those nodes off them again when it clears.
#pragma once

#include <string>
#include <vector>

#include "game/pathnet/Intersector.h"

namespace game {

class SplineMeshHill;

class EndRayIntersector : public Intersector {
    ENGINE_OBJECT(EndRayIntersector, Intersector)
public:
    EndRayIntersector() = default;

    // The layer whose colliders the end rays hit.
    static constexpr const char* kPathColliderLayer = "Path";
    // The child object whose hill mesh draws this path.
    static constexpr const char* kHillChildName = "Hill";

    // How far along x beyond each end of the range the ray passes.
    float rayOffset = 2.0f;
    // The last ray cast, for the editor.
    Vector3 rayGizmoStart;
    Vector3 rayGizmoEnd;
    // Found on the child named kHillChildName in Awake, or null.
    Ref<SplineMeshHill> hillMesh;
    // The intersectors the rays put nodes on since the last clear.
    std::vector<Ref<Intersector>> hitIntersectors;

    void Awake() override;
    // Rebuilds the hill mesh, when there is one.
    void UpdateApproximation() override;
    // The hill mesh's bounds, moved by the hill object's position; without a
    // mesh, the base rect of the nodes.
    void UpdateScreenRect() override;
    void ComputeIntersections() override;
    void ClearIntersections() override;
    std::optional<SplinePosition> FindTarget(const TargetSearchSettings* settings, Vector2 tap) override;
    TargetMap FindAllTargets(const TargetSearchSettings* settings, Vector2 tap) override;

    // The end of the range (side -1 the start, 1 the end) moved by side x
    // rayOffset along x.
    Vector3 GetEndPoint(int side) const;
    void CastFromEnds();
    void CastFromEnd(int side);

    void OnDrawGizmos() override;

protected:
    void UpdatePeers() override;

private:
    // The intersector of a hit collider: on its object's parent, else its
    // grandparent.
    static Intersector* FindHitIntersector(const Component* collider);
};

}  // namespace game
