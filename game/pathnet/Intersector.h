// The crossing finder of one path spline, and the tap-target search over all
// of them. An intersector keeps the nodes of its spline in a list sorted by
// parameter; its subclass finds where the spline meets its peers and adds one
// node pair per crossing, a node on each spline. Every enabled intersector is
// listed under its type and each base type down to Intersector.
//
// Crossings are found on screen through the game camera while the game
// controller's projected mode is on (screenRect in pixels), else in world
// x/y (screenRect in world units). Rebuilds run on start, on re-enable, when
// the controls come back after a camera move, on the scene's refresh event
// and when shaping code asks. A disable during play takes this spline's
// crossings off both sides; during a scene load it leaves everything.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math/Bounds.h"
#include "engine/core/math/Rect.h"
#include "engine/render/Camera.h"
#include "game/framework/EventSubscription.h"
#include "game/framework/IRebuildable.h"
#include "game/framework/RegisteredBehaviour.h"
#include "game/framework/SortedFloatMap.h"
#include "game/pathnet/Intersection.h"
#include "game/pathnet/TargetSearchSettings.h"
#include "game/splines/SplinePosition.h"

namespace game {

class PathSectionSettings;
class Spline;
class SplineEvents;

class Intersector : public RegisteredBehaviour<Intersector>, public IRebuildable {
    ENGINE_OBJECT(Intersector, RegisteredBehaviour<Intersector>)
public:
    using NodeList = std::vector<std::shared_ptr<Intersection>>;
    using TargetMap = SortedFloatMap<SplinePosition>;

    // Sort keys that collide are raised by this step, at most kMaxKeyRaises times.
    static constexpr float kKeyRaise = 0.0001f;
    static constexpr int kMaxKeyRaises = 100;
    // The hill mesh's range mode whose range the intersector adopts.
    static constexpr int kHillCustomRange = 2;

    Rect screenRect;
    // 0 both ways; 1 only towards higher parameters; -1 only towards lower
    // ones; 10 both ways, and an end-ray intersector casts no rays.
    int direction = 0;
    // Never a tap target; every switch onto or off it is quick; no crossings
    // between it and an intersector whose direction is 10.
    bool ignoreTaps = false;
    bool noSteepnessCheck = false;
    bool excludeFromCrossingCheck = false;
    // When set, only objects with this tag may use the spline.
    std::string allowedTag;
    // The intersectors this one is intersected with; refilled at each rebuild.
    std::vector<Ref<Intersector>> peers;
    // The crossing nodes of this spline by parameter; owns them.
    SortedFloatMap<std::shared_ptr<Intersection>> intersections;
    Ref<game::Spline> spline;
    // A scene-chosen event that triggers a rebuild.
    EventSubscription<> refreshSubscription;
    bool initialised = false;
    Ref<SplineEvents> splineEvents;
    bool useHillRangeStart = true;
    bool useHillRangeEnd = true;
    // The usable part of the spline, as set in the scene.
    Vector2 parameterRange{0.0f, 1.0f};
    // The usable part in effect.
    Vector2 activeRange{};
    // When positive, replaces the hill selector's maximum drag factor.
    float overrideDragFactor = -1.0f;
    // The game camera's component, taken in Awake.
    Ref<Component> cameraComponent;
    Ref<PathSectionSettings> sectionSettings;

    // --- own virtual operations --------------------------------------------
    virtual void DrawIntersectionGizmo(const Intersection& node);
    // Rebuilds; runs only on an active, enabled intersector.
    virtual void Initialise();
    // Rebuilds the subclass's approximation of the spline.
    virtual void UpdateApproximation() = 0;
    // The rect of the spline's node positions; zero without nodes.
    virtual void UpdateScreenRect();
    // Finds the crossings with the peers and adds them as node pairs.
    virtual void ComputeIntersections() = 0;
    // Empties the node list and tells the spline's events.
    virtual void ClearIntersections();
    // The nearest tap target among the live intersectors of this family.
    virtual std::optional<SplinePosition> FindTarget(const TargetSearchSettings* settings, Vector2 tap);
    // Every tap target among them, by screen distance.
    virtual TargetMap FindAllTargets(const TargetSearchSettings* settings, Vector2 tap);

    // --- rebuilding ----------------------------------------------------------
    // Does nothing on an inactive intersector or without the game camera.
    void Rebuild() override;
    void RecomputeAll();
    // Removes the nodes whose partner lies on the target (or is gone);
    // returns whether any went.
    bool RemoveIntersectionsWith(const Intersector* target);
    // The rebuild that the refresh events trigger.
    void Refresh();

    // --- nodes ---------------------------------------------------------------
    // A node at a parameter that is taken returns the stored node unchanged.
    std::shared_ptr<Intersection> AddIntersection(int kind, const std::shared_ptr<Intersection>& other, float parameter,
                                                  Vector3 worldPoint, Vector2 screenPoint);
    // Makes the two nodes of one crossing from two screen points with depth,
    // one on the own spline and one on the other intersector's; returns the
    // own one.
    std::shared_ptr<Intersection> AddIntersectionPair(game::Spline* ownSpline, Intersector* other, int kind,
                                                      Vector3 screenPointA, Vector3 screenPointB);
    std::shared_ptr<Intersection> GetIntersectionAt(float parameter) const;
    bool HasKindMatching(const Intersection& node) const;
    // The index of the node in the list; -1 for a node not in it.
    int IndexOfNode(const Intersection* node) const;
    // The neighbours of a place that is not a node: the node at exactly the
    // parameter alone, else the previous (side <= 0) and the next (side >= 0)
    // as the direction allows. Returns how many were added.
    int AddNeighboursAt(NodeList& list, int side, float parameter) const;
    float GetAccelerationFactor() const;
    float GetCostFactor() const;

    // --- usable range --------------------------------------------------------
    Vector2 GetParameterRange() const { return activeRange; }
    void SetParameterRange(Vector2 value) { activeRange = value; }
    // The scene's range, or the hill mesh's custom range at the ends chosen
    // by useHillRangeStart and useHillRangeEnd.
    void UpdateActiveRange();
    static float ClampToParameterRange(float parameter, Vector2 range) {
        return Mathf::Clamp(parameter, range.x, range.y);
    }
    // The range as distances along the spline.
    Vector2 GetRangeDistances() const;
    float GetRangeLength() const;

    // --- tags and directions ---------------------------------------------------
    bool IsTagCompatible(const std::string& tag) const;
    bool AllowsComponent(const Component* component) const;
    bool AllowsGameObject(const GameObject* gameObject) const;
    bool IsDirectionAllowed(int step) const;
    bool IsCameraComponentActive() const;

    // --- rects -----------------------------------------------------------------
    // Whether crossings are computed on screen (the game controller's flag;
    // on without a controller).
    static bool IsProjected();
    Rect ToStoredRect(const Bounds& bounds);
    Rect GetScreenRect() const;
    Bounds GetWorldBounds() const;
    bool RectsOverlap(const Intersector& other) const;

    // --- tap-target search -------------------------------------------------------
    // A null list means every live intersector; null settings the default.
    static std::optional<SplinePosition> FindClosestTarget(const std::vector<Intersector*>* intersectors,
                                                           const TargetSearchSettings* settings, Vector2 tap);
    static TargetMap FindTargets(const std::vector<Intersector*>* intersectors, const TargetSearchSettings* settings,
                                 Vector2 tap);
    // Fills the keys and candidates; returns how many.
    static int CollectTargets(const std::vector<Intersector*>* intersectors, const TargetSearchSettings* settings,
                              Vector2 tap, std::vector<float>& keys, std::vector<SplinePosition>& candidates);
    static bool IsValidTarget(const TargetSearchSettings* settings, const SplinePosition& candidate, Vector2 tap);
    static bool IsEligibleForTaps(const TargetSearchSettings* settings, const Intersector& intersector);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnValidate() override;
    void OnDrawGizmos() override;

protected:
    // Refills peers from the live list of the subclass's family.
    virtual void UpdatePeers() {}
    // The active, enabled, initialised-or-not peers, in list order.
    std::vector<Intersector*> LivePeers() const;
    static bool IsUsable(const Intersector* intersector);
    static Camera& RequireCamera();

private:
    void RemoveNodeAt(size_t index);
    // Drops nodes whose partner is gone; returns whether any went.
    bool RemoveOrphans();
    // Removes the nodes `doomed` picks and raises the update once when any went.
    template <class Doomed>
    bool RemoveNodesWhere(const Doomed& doomed);
    void RaiseIntersectionsUpdated();
};

}  // namespace game
