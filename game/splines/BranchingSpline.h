// Several splines joined into a network through shared nodes: a node that
// two or more of the listed splines hold is a junction. A position on the
// network is a spline, a travel direction and an arc-length parameter;
// Advance moves it by a distance and, on every knot node it lands on, lets a
// chooser pick which spline through that node to continue on, and which way.
// The game's walkers use routes instead: this is a scene tool.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/core/TypeBuilder.h"
#include "game/framework/Common.h"

namespace game {

class Spline;
class SplineNode;

struct BranchingSplineParameter {
    BranchingSplineParameter() = default;
    BranchingSplineParameter(Spline* spline, float parameter) : spline(spline), parameter(parameter) {}
    BranchingSplineParameter(Spline* spline, bool forward, float parameter)
        : spline(spline), reversed(!forward), parameter(parameter) {}

    Ref<Spline> spline;
    // Travel runs towards decreasing parameters.
    bool reversed = false;
    float parameter = 0.0f;

    bool Forward() const { return !reversed; }
};

struct BranchOption {
    BranchOption() = default;
    BranchOption(Spline* spline, bool reversed) : spline(spline), reversed(reversed) {}

    Ref<Spline> spline;
    bool reversed = false;
};

// Picks one of the options offered at a junction.
using BranchChooser =
    std::function<BranchOption(const BranchingSplineParameter& position, const std::vector<BranchOption>& options)>;

class BranchingSpline : public MonoBehaviour {
    ENGINE_OBJECT(BranchingSpline, MonoBehaviour)
public:
    // Nested passes of one Advance; past it the rest of the distance is
    // dropped, which stops runaway cycles through junctions.
    static constexpr int kMaxPasses = 12;
    // The step off a junction, as a share of the way to the next knot.
    static constexpr float kJunctionStep = 0.001f;

    BranchingSpline() = default;

    std::vector<Ref<Spline>> splines;
    // Recursion counter of Advance; 0 between calls.
    int depth = 0;

    bool HasSplines() const { return !splines.empty(); }
    // Moves a position whose spline is missing or not listed to the first
    // listed spline, and clamps its parameter into 0..1.
    void ValidateParameter(BranchingSplineParameter& position) const;

    // The position's spline queried at its parameter; without splines, zero
    // vectors, identity and 0.
    Vector3 GetPosition(BranchingSplineParameter& position) const;
    Quaternion GetOrientation(BranchingSplineParameter& position) const;
    Vector3 GetTangent(BranchingSplineParameter& position) const;
    Vector3 GetNormal(BranchingSplineParameter& position) const;
    float GetCustomValue(BranchingSplineParameter& position) const;

    // Moves `position` by `distance` world units along its spline (negative
    // against its direction), asking `chooser` at each junction. Throws
    // NullReferenceError when the chooser is missing or picks no spline.
    void Advance(BranchingSplineParameter& position, const BranchChooser& chooser, float distance);

    // The first knot of `spline` at `parameter` (by the engine's float
    // comparison, so at 0 only an exact 0); null when none.
    static SplineNode* FindNodeAt(const Spline& spline, float parameter);
    // The knots before and after `node`: before is null for the first knot
    // and for a node that is no knot of the spline, after is null for the
    // last and the first knot for a node that is no knot.
    static std::array<SplineNode*, 2> GetNeighbourNodes(const Spline& spline, const SplineNode* node);
    static bool MovesForward(bool reversed, float distance) { return reversed ? distance < 0.0f : distance > 0.0f; }
    // Neither the first nor the last live node; true also for a node the
    // spline does not hold.
    static bool IsMiddleNode(const Spline& spline, const SplineNode* node);
    // The listed splines that hold `node`, in list order, once per listing.
    std::vector<Spline*> GetSplinesContaining(const SplineNode* node) const;
    BranchOption ChooseBranch(const SplineNode* node, const BranchingSplineParameter& position,
                              const BranchChooser& chooser, bool forward) const;

private:
    void Pass(BranchingSplineParameter& position, const BranchChooser& chooser, float distance);
};

// Moves its object over a branching spline while the up or down arrow is
// held, ten units a second, taking a random branch at each junction.
class BranchingSplineTestMover : public MonoBehaviour {
    ENGINE_OBJECT(BranchingSplineTestMover, MonoBehaviour)
public:
    static constexpr float kSpeed = 10.0f;

    BranchingSplineTestMover() = default;

    Ref<BranchingSpline> branchingSpline;
    BranchingSplineParameter position;

    static BranchOption ChooseAtRandom(const BranchingSplineParameter& position,
                                       const std::vector<BranchOption>& options);

    void Update() override;
};

}  // namespace game

ENGINE_DECLARE_RECORD(game::BranchingSplineParameter)
