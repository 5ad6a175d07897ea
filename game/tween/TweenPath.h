// The curve that path channels move along: 3-D nodes with a solver picked by
// their number (two: straight; three: quadratic Bezier; four: cubic Bezier;
// otherwise Catmull-Rom), measured by arc length so that tweens move at even
// speed. It can be closed into a loop and reversed for from-tweens.
//
// Node files are read-only data carried with the application: 12 bytes a
// node, three little-endian floats, no header. They live in the content
// folder's StreamingAssets (Raw on iOS) and end in ".nodes".
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math/Vector3.h"
#include "game/tween/PathCurve.h"

namespace game {

using namespace engine;

class TweenPath {
public:
    // The nodes become the path's own; the solver works on that list.
    explicit TweenPath(std::vector<Vector3> nodes, bool forceStraight = false);
    TweenPath(std::span<const Vector3> nodes, bool forceStraight);
    // Reads the node file of that name (LoadNodeFile).
    explicit TweenPath(const std::string& pathName, bool forceStraight = false);

    static inline const char* const kNodeFileExtension = ".nodes";

    // The nodes of the named file. The name is a plain file name inside the
    // node folder: separators, ".." and absolute names raise
    // std::invalid_argument, a missing file std::runtime_error, and a length
    // that is not a whole number of nodes std::invalid_argument.
    static std::vector<Vector3> LoadNodeFile(std::string_view name);
    // Three floats a node; a partial last node raises std::invalid_argument
    // naming `source`.
    static std::vector<Vector3> ParseNodes(std::span<const uint8_t> bytes, std::string_view source);

    // Builds the solver's length tables; path channels call it when they
    // capture their start.
    void BuildPath() { curve_->BuildPath(); }
    // The solver's point at a raw curve parameter, neither wrapped nor clamped.
    Vector3 GetPoint(float t) const { return curve_->GetPoint(t); }
    // The point at a fraction of the arc length. A closed path wraps a
    // fraction outside 0..1 round once; then (and always on an open path) it
    // is clamped to 0..1.
    Vector3 GetPointOnPath(float fraction);
    // Closes the path once; later calls do nothing.
    void ClosePath();
    // Reverses the nodes in place unless they already are.
    void ReverseNodes();
    // Reverses them back if they are reversed.
    void RestoreNodeOrder();
    const std::vector<Vector3>& Nodes() const { return curve_->nodes(); }
    // The last node in the current order.
    Vector3 LastNode() const;

    // Draws the solver's handles, then the curve as `resolution` lines a node,
    // in the current colour: with the engine's gizmos unless a canvas is given.
    void DrawGizmos(float resolution) {
        EngineGizmoCanvas gizmos;
        DrawGizmos(resolution, gizmos);
    }
    void DrawGizmos(float resolution, PathGizmoCanvas& canvas);
    // Draws a temporary path over a copy of the points (solver by count).
    static void DrawPathGizmo(const std::vector<Vector3>& points, float resolution) {
        EngineGizmoCanvas gizmos;
        DrawPathGizmo(points, resolution, gizmos);
    }
    static void DrawPathGizmo(const std::vector<Vector3>& points, float resolution, PathGizmoCanvas& canvas);

    int tag() const { return tag_; }
    void set_tag(int value) { tag_ = value; }
    bool isClosed() const { return isClosed_; }
    PathCurveKind curveKind() const { return curveKind_; }
    bool isReversed() const { return isReversed_; }
    PathCurveBase& curve() const { return *curve_; }

private:
    int tag_ = 0;
    bool isClosed_ = false;
    PathCurveKind curveKind_ = PathCurveKind::Straight;
    bool isReversed_ = false;
    std::unique_ptr<PathCurveBase> curve_;
};

}  // namespace game
