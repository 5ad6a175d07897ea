// The spline component under every path, hill ridge, rope, rail and perch: an
// ordered list of node components turned into a piecewise cubic curve, and
// every geometric query on it by arc-length parameter (0 at the first node,
// 1 at the end, 0.5 halfway along the length whatever the node spacing).
//
// The curve is built only by UpdateSpline. A spline builds itself when it
// awakes, so any component can query it from its own Start; afterwards it
// rebuilds by its update mode, or when the owner of a change calls
// UpdateSpline. Queries allocate nothing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Serializer.h"
#include "game/framework/Common.h"
#include "game/splines/SplineInterpolator.h"
#include "game/splines/SplineLengthData.h"
#include "game/splines/SplineSegment.h"

namespace game {

class SplineNode;

// A local curve parameter inside one segment.
struct SegmentParameter {
    double t = 0.0;  // 0..1 inside the segment
    int index = 0;   // index in liveNodes of the segment's first node
};

// What a closest-point search minimises: a non-owning reference to any
// callable from a world point to a distance, so a search allocates nothing.
// The callable must outlive the call it is passed to.
class DistanceFunction {
public:
    template <class F>
    DistanceFunction(const F& function)
        : target_(&function),
          call_([](const void* f, const Vector3& p) { return float((*static_cast<const F*>(f))(p)); }) {}

    float operator()(const Vector3& point) const { return call_(target_, point); }

private:
    const void* target_;
    float (*call_)(const void*, const Vector3&);
};

class Spline : public MonoBehaviour {
    ENGINE_OBJECT(Spline, MonoBehaviour)
public:
    // Below every default-ordered component, so splines awake, build and
    // auto-update before the components that query them.
    static constexpr int kExecutionOrder = -20;

    enum class InterpolationMode : int32_t { Hermite = 0, Bezier = 1, BSpline = 2, Linear = 3 };
    enum class RotationMode : int32_t { None = 0, Nodes = 1, Tangent = 2 };
    enum class TangentMode : int32_t { Normalized = 0, Raw = 1, NodeForward = 2 };
    enum class NormalMode : int32_t { FixedUp = 0, NodeDirection = 1, NodeUp = 2 };
    enum class UpdateMode : int32_t {
        Never = 0,
        EveryFrame = 1,
        EveryNthFrame = 2,
        TimeInterval = 3,
        WhenNodesChanged = 4
    };

    Spline();
    ~Spline() override;

    // Authored node list in curve order; may hold empty entries.
    std::vector<Ref<SplineNode>> nodes;
    // The nodes in use after the last rebuild; every query reads this list.
    std::vector<Ref<SplineNode>> liveNodes;
    InterpolationMode interpolationMode = InterpolationMode::Hermite;
    RotationMode rotationMode = RotationMode::Tangent;
    TangentMode tangentMode = TangentMode::Raw;
    NormalMode normalMode = NormalMode::FixedUp;
    UpdateMode updateMode = UpdateMode::Never;
    int deltaFrames = 1;
    // Seconds of real time between rebuilds in update mode TimeInterval.
    float deltaTime = 0.1f;
    // Engine frame count at the last successful rebuild.
    int lastUpdateFrame = 0;
    float lastUpdateTime = 0.0f;
    bool useNodeTension = false;
    float tension = 0.5f;
    Vector3 upVector{0.0f, 1.0f, 0.0f};
    // Joins the last node to the first; no effect in Bezier mode.
    bool closed = false;
    // Arc-length sub-steps per segment; at least 1.
    int accuracy = 5;
    // Built on first use when a query finds it never calculated.
    mutable SplineLengthData lengthData;
    std::unique_ptr<SplineInterpolator> interpolator;

    // --- derived counts ---------------------------------------------------
    float Length() const { return float(lengthData.total); }
    int NodeStep() const { return IsBezier() ? 3 : 1; }
    bool IsBezier() const { return interpolationMode == InterpolationMode::Bezier; }
    bool IsClosedLoop() const { return closed && !IsBezier(); }
    // Live nodes, plus the first again at the end of a closed loop.
    int NodeCount() const { return int(liveNodes.size()) + (IsClosedLoop() ? 1 : 0); }
    int SegmentCount() const;
    int LastSegmentStart() const { return IsBezier() ? NodeCount() - 4 : NodeCount() - 2; }
    // Rebuilt in this frame or the previous one.
    bool UpdatedRecently() const;
    double SubStepSize() const { return 1.0 / double(accuracy); }
    bool HasNodes() const { return !liveNodes.empty(); }
    // The number of the last successful rebuild, from the series that also
    // numbers node changes; differs from a remembered one after any rebuild.
    uint64_t Revision() const { return revision_; }
    // A number that stays the same exactly while everything a position on
    // the spline depends on reads as it did (nodes, their places and
    // tensions, modes, the length table), and is never given to another
    // shape of any spline; 0 while positions cannot be kept (no nodes, a
    // destroyed node). Lets callers keep positions they evaluated.
    uint64_t ShapeStamp() const;
    std::vector<SplineNode*> SplineNodes() const;
    // In Bezier mode the knots (every third live node); otherwise all live nodes.
    std::vector<SplineNode*> KnotNodes() const;
    std::vector<SplineSegment> Segments() const;

    // --- building ---------------------------------------------------------
    void UpdateSpline();
    // The once-a-frame rebuild decision by updateMode.
    void AutoUpdate();
    // Some live node changed after the last rebuild.
    bool NodesChanged() const;
    // The nodes a rebuild would use out of n authored ones.
    int UsableNodeCount(int n) const;
    bool HasEnoughNodes(int n) const;
    // Makes this spline the owner of every non-empty authored node.
    void AssignNodeOwners();

    // --- queries (empty-spline values when there are no live nodes) -------
    Vector3 GetPositionOnSpline(float p) const;
    // First derivative with respect to the local curve parameter.
    Vector3 GetTangentToSpline(float p) const;
    Vector3 GetSecondDerivative(float p) const;
    Vector3 GetNormalToSpline(float p) const;
    Quaternion GetOrientationOnSpline(float p) const;
    float GetCustomValueOnSpline(float p) const;

    Vector3 PositionAt(SegmentParameter sp) const;
    Vector3 TangentAt(SegmentParameter sp) const;
    Vector3 SecondDerivativeAt(SegmentParameter sp) const;
    Vector3 NormalAt(SegmentParameter sp) const;
    Quaternion NodeRotationAt(SegmentParameter sp) const;
    float CustomValueAt(SegmentParameter sp) const;

    SegmentParameter ToSegmentParameter(double p) const;
    // The first segment that contains Clamp01(p).
    std::optional<SplineSegment> GetSegmentAt(float p) const;
    float ParameterToDistance(float p) const { return Length() * p; }
    // Not clamped; 0 when the spline has no length.
    float DistanceToParameter(float d) const;
    // Wrapped round a closed loop, clamped to the ends otherwise; null
    // without live nodes.
    SplineNode* GetNodeWrapped(int index, int offset) const;

    // --- closest point (the common arguments: 3, 0, 1, 0.01) ---------------
    float GetClosestPointParam(const Vector3& point, int iterations, float from, float to, float step) const;
    // Closest to the ray's infinite line.
    float GetClosestPointParamToRay(const Ray& ray, int iterations, float from, float to, float step) const;
    float GetClosestPointParamToPlane(const Plane& plane, int iterations, float from, float to, float step) const;
    // A coarse scan from `from` to `to`, then up to 5 passes, pass i scanning
    // +-10^-(i+2) round the best so far with a tenth of that as step.
    float RefineClosestParam(DistanceFunction distance, int iterations, float from, float to, float step) const;

    // --- node management ----------------------------------------------------
    // Each creates a node game object, rebuilds and returns the object.
    GameObject* AddSplineNode();
    // Null inserts at the front. A node not in `nodes` throws
    // std::invalid_argument before anything is created.
    GameObject* InsertSplineNodeAfter(SplineNode* node);
    GameObject* InsertSplineNodeAt(float p);
    // Takes the node out of `nodes` (its object stays), clears its owner and
    // rebuilds, also when it was not in the list.
    void RemoveSplineNode(SplineNode* node);
    void RemoveSplineNode(GameObject* node);

    // Chord-sum length of one segment between two local parameters.
    double GetSegmentLength(int index, double from, double to, double step) const;
    // The interpolator's ControlPositions of the segment at index, kept
    // between calls while everything they read reads the same.
    std::array<Vector3, 4> SegmentControls(int index) const;

    void Awake() override;
    void Update() override;
    // The curve, its control polygon in Bezier and B-spline mode, and a
    // sphere at every live node, sized for the main camera.
    void OnDrawGizmos() override;

private:
    void SelectInterpolator();
    void DrawCurveGizmo(const Color& color) const;
    // World size of a handle at the node; 0 without a main camera.
    static float GetHandleSize(const SplineNode& node);
    SegmentParameter EndParameter() const { return {1.0, LastSegmentStart()}; }
    // Closest-point searches read one spline hundreds of times, and the
    // level's crossings search each spline again and again between changes.
    // The cache keeps each segment's control values and the samples of the
    // last coarse scan, and is used only while everything a position depends
    // on reads as it did when they were taken; so every answer stays the
    // one the spline itself would give.
    struct QueryCache {
        bool valid = false;
        uint64_t revision = 0;
        uint64_t stamp = 0;
        const SplineInterpolator* interpolator = nullptr;
        bool closed = false;
        TangentMode tangentMode = TangentMode::Raw;
        bool useNodeTension = false;
        float tension = 0.0f;
        int accuracy = 0;
        double total = 0.0;
        std::vector<const SplineNode*> nodes;
        std::vector<Vector3> positions;
        std::vector<float> tensions;
        std::vector<Vector3> forwards;
        // By segment start index.
        std::vector<std::array<Vector3, 4>> controls;
        bool gridValid = false;
        double gridFrom = 0.0, gridTo = 0.0, gridStep = 0.0;
        std::vector<Vector3> grid;
        // The corners of the box round each run of kGridRun grid samples;
        // an infinite box where a sample is not finite.
        std::vector<std::array<Vector3, 2>> gridBoxes;
    };
    static constexpr long kMaxCachedSamples = 1024;
    static constexpr long kGridRun = 8;
    // Checks the cache against the spline and retakes it when anything
    // differs; false when it cannot be used (no nodes, a destroyed node).
    bool RefreshQueryCache() const;
    // ToSegmentParameter(p), trying the sub-step `hint` first and leaving
    // the one found there: the samples of one scan lie close together.
    SegmentParameter ToSegmentParameterNear(double p, size_t& hint) const;
    SegmentParameter InSubStep(double p, size_t i) const;
    // GetPositionOnSpline(p), from the cache when `cached`.
    Vector3 SamplePosition(float p, bool cached, size_t& hint) const;
    // The searches, over any distance callable: the ones this class builds
    // are called directly rather than through a DistanceFunction.
    template <class F>
    float Refine(const F& distance, int iterations, float from, float to, float step) const;
    template <class F>
    double ScanClosestParam(const F& distance, double from, double to, double step, bool cached, bool useGrid) const;

    mutable QueryCache cache_;

    // Every position query reads a segment's four control values from here
    // rather than from its nodes. An entry keeps what it was made from (the
    // nodes, their places, and, where the basis reads them, their turns and
    // tensions) and is made again as soon as any of that reads differently,
    // so a query gives exactly what the nodes give.
    struct ReadNode {
        const SplineNode* node = nullptr;
        const Transform* transform = nullptr;
        Vector3 position{};
        // In liveNodes.
        int index = 0;
        int id = 0;
    };
    struct SegmentControlEntry {
        // Made in the cache's generation of this number; older entries are empty.
        uint64_t generation = 0;
        std::array<ReadNode, 4> reads{};
        std::array<Vector3, 4> controls{};
        // The controls again, one to a 16-byte row, so that a query weighs
        // x, y and z together.
        alignas(16) std::array<std::array<float, 4>, 4> rows{};
        // Of the segment's own two nodes, which are all the Hermite basis
        // turns and tensions read.
        std::array<Quaternion, 2> rotations{};
        std::array<float, 2> tensions{};
    };
    struct ControlCache {
        // Everything that decides which nodes a segment reads and what it
        // reads of them; any change starts a new generation.
        uint64_t generation = 0;
        const SplineInterpolator* interpolator = nullptr;
        uint64_t interpolatorStamp = 0;
        size_t liveCount = 0;
        bool loop = false;
        TangentMode tangentMode = TangentMode::Raw;
        bool useNodeTension = false;
        float tension = 0.0f;
        // The basis is one of ours, whose positions are the weighted controls.
        bool usable = false;
        bool readsRotations = false;
        bool readsTensions = false;
        // By segment start index.
        std::vector<SegmentControlEntry> segments;
    };
    // The segment's entry, made again when stale; null when the cache does
    // not cover the index.
    const SegmentControlEntry* CachedControls(int index) const;
    void StartControlGeneration() const;
    bool StillReads(const SegmentControlEntry& entry) const;
    bool StillReadsTurnsAndTensions(const SegmentControlEntry& entry) const;
    void FillControls(SegmentControlEntry& entry, int index) const;
    // Position or derivative of the given order.
    Vector3 Evaluate(SegmentParameter sp, int order) const;
    // How many sub-steps start below p, as std::lower_bound counts them.
    size_t SubStepsStartingBelow(double p) const;

    mutable ControlCache controls_;
    uint64_t revision_ = 0;
};

}  // namespace game

ENGINE_ENUM(game::Spline::InterpolationMode, {"Hermite", int64_t(game::Spline::InterpolationMode::Hermite)},
            {"Bezier", int64_t(game::Spline::InterpolationMode::Bezier)},
            {"BSpline", int64_t(game::Spline::InterpolationMode::BSpline)},
            {"Linear", int64_t(game::Spline::InterpolationMode::Linear)})
ENGINE_ENUM(game::Spline::RotationMode, {"None", int64_t(game::Spline::RotationMode::None)},
            {"Nodes", int64_t(game::Spline::RotationMode::Nodes)},
            {"Tangent", int64_t(game::Spline::RotationMode::Tangent)})
ENGINE_ENUM(game::Spline::TangentMode, {"Normalized", int64_t(game::Spline::TangentMode::Normalized)},
            {"Raw", int64_t(game::Spline::TangentMode::Raw)},
            {"NodeForward", int64_t(game::Spline::TangentMode::NodeForward)})
ENGINE_ENUM(game::Spline::NormalMode, {"FixedUp", int64_t(game::Spline::NormalMode::FixedUp)},
            {"NodeDirection", int64_t(game::Spline::NormalMode::NodeDirection)},
            {"NodeUp", int64_t(game::Spline::NormalMode::NodeUp)})
ENGINE_ENUM(game::Spline::UpdateMode, {"Never", int64_t(game::Spline::UpdateMode::Never)},
            {"EveryFrame", int64_t(game::Spline::UpdateMode::EveryFrame)},
            {"EveryNthFrame", int64_t(game::Spline::UpdateMode::EveryNthFrame)},
            {"TimeInterval", int64_t(game::Spline::UpdateMode::TimeInterval)},
            {"WhenNodesChanged", int64_t(game::Spline::UpdateMode::WhenNodesChanged)})
