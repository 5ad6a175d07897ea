/*
 * Moves positions over a set of joined splines and reads points, orientations and other values
 * there. Queries and moves first put the position in order and write the correction back to the
 * caller. Advance is a chain of nested passes: one that starts on a knot picks a spline through
 * ChooseBranch and steps off the knot, one that starts between knots travels at most to the end of
 * its segment and hands on the remaining distance. The chain shares the depth counter, which
 * bounds its length.
 */
#include "game/splines/BranchingSpline.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/math/Random.h"
#include "engine/input/Input.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameUtil.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineNode.h"

namespace game {

namespace {

float NodeParameter(SplineNode* node, Spline* spline) { return node->parameterTable().GetOrCreate(spline).position(); }

// Resets the counter however the pass ends, so that the next Advance starts
// from 0 again.
struct DepthReset {
    int& depth;
    ~DepthReset() { depth = 0; }
};

}  // namespace

void BranchingSpline::ValidateParameter(BranchingSplineParameter& position) const {
    if (!HasSplines()) return;
    const bool listed = position.spline && std::any_of(splines.begin(), splines.end(), [&](const Ref<Spline>& s) {
                            return s.get() == position.spline.get();
                        });
    // The parameter survives the change of spline: 0.7 on an unlisted spline becomes 0.7 on the
    // first listed one.
    if (!listed) position.spline = splines.front();
    position.parameter = Mathf::Clamp01(position.parameter);
}

Vector3 BranchingSpline::GetPosition(BranchingSplineParameter& position) const {
    ValidateParameter(position);
    if (!HasSplines() || !position.spline) return Vector3::zero();
    return position.spline->GetPositionOnSpline(position.parameter);
}

Quaternion BranchingSpline::GetOrientation(BranchingSplineParameter& position) const {
    ValidateParameter(position);
    if (!HasSplines() || !position.spline) return Quaternion::identity();
    return position.spline->GetOrientationOnSpline(position.parameter);
}

Vector3 BranchingSpline::GetTangent(BranchingSplineParameter& position) const {
    ValidateParameter(position);
    if (!HasSplines() || !position.spline) return Vector3::zero();
    return position.spline->GetTangentToSpline(position.parameter);
}

Vector3 BranchingSpline::GetNormal(BranchingSplineParameter& position) const {
    ValidateParameter(position);
    if (!HasSplines() || !position.spline) return Vector3::zero();
    return position.spline->GetNormalToSpline(position.parameter);
}

float BranchingSpline::GetCustomValue(BranchingSplineParameter& position) const {
    ValidateParameter(position);
    if (!HasSplines() || !position.spline) return 0.0f;
    return position.spline->GetCustomValueOnSpline(position.parameter);
}

void BranchingSpline::Advance(BranchingSplineParameter& position, const BranchChooser& chooser, float distance) {
    if (!HasSplines()) return;
    if (!chooser) throw NullReferenceError("Advance on " + GameUtil::Describe(this) + " has no branch chooser");
    Pass(position, chooser, distance);
}

void BranchingSpline::Pass(BranchingSplineParameter& position, const BranchChooser& chooser, float distance) {
    // The thirteenth pass is refused and the position stays where the twelfth left it. Since
    // passes on a knot and passes between knots alternate, one Advance covers about six stretches
    // between knots, however large the distance.
    if (++depth > kMaxPasses) {
        depth = 0;
        return;
    }
    // An inner pass may reset the counter before the outer ones end, because each nested Pass is
    // the last step of its caller.
    DepthReset reset{depth};
    ValidateParameter(position);
    Spline* spline = position.spline.get();
    if (!spline) return;

    // A knot that no other listed spline shares also ends up here; ChooseBranch then keeps the
    // current spline without asking the chooser.
    if (SplineNode* node = FindNodeAt(*spline, position.parameter)) {
        const BranchOption option = ChooseBranch(node, position, chooser, distance > 0.0f);
        if (!option.spline)
            throw NullReferenceError("the branch chooser of " + GameUtil::Describe(this) + " chose no spline");
        position.spline = option.spline;
        position.reversed = option.reversed;
        Spline* next = option.spline.get();
        // A node has its own parameter on each spline: it can be at 1 on the old one and at 0 on
        // the new.
        const float at = NodeParameter(node, next);
        position.parameter = at;
        const std::array<SplineNode*, 2> neighbours = GetNeighbourNodes(*next, node);
        SplineNode* ahead = neighbours[MovesForward(position.reversed, distance) ? 1 : 0];
        // At an open end the position rests on the node and the remaining distance is dropped.
        if (!ahead) return;
        // Without this step the next pass would find the same node again. From a node at 0 with
        // the next knot at 0.4 it lands on 0.0004. The step is not taken off the distance.
        position.parameter += (NodeParameter(ahead, next) - at) * kJunctionStep;
        Pass(position, chooser, distance);
        return;
    }

    const std::optional<SplineSegment> segment = spline->GetSegmentAt(position.parameter);
    const float length = spline->Length();
    // Nothing to travel on: a spline without segments or of no length.
    if (!segment || length == 0.0f) return;
    // The sign of L converts world units to parameter and back for both travel directions. On a
    // spline 20 long, 4 units from 0.4 aim at 0.6; a segment ending at 0.5 leaves a rest of 0.1,
    // so 2 units are passed on. Reversed, a rest of -0.1 times -20 gives 2 again.
    const float L = position.reversed ? -length : length;
    const float target = position.parameter + distance / L;
    position.parameter = segment->ClampParameter(target);
    const float rest = target - position.parameter;
    if (!Mathf::Approximately(rest, 0.0f)) Pass(position, chooser, L * rest);
}

SplineNode* BranchingSpline::FindNodeAt(const Spline& spline, float parameter) {
    for (SplineNode* node : spline.KnotNodes())
        if (node && Mathf::Approximately(NodeParameter(node, const_cast<Spline*>(&spline)), parameter)) return node;
    return nullptr;
}

std::array<SplineNode*, 2> BranchingSpline::GetNeighbourNodes(const Spline& spline, const SplineNode* node) {
    const std::vector<SplineNode*> knots = spline.KnotNodes();
    const auto found = std::find(knots.begin(), knots.end(), node);
    const long index = found == knots.end() ? -1 : long(found - knots.begin());
    SplineNode* before = index > 0 ? knots[size_t(index - 1)] : nullptr;
    SplineNode* after = size_t(index + 1) < knots.size() ? knots[size_t(index + 1)] : nullptr;
    return {before, after};
}

bool BranchingSpline::IsMiddleNode(const Spline& spline, const SplineNode* node) {
    if (spline.liveNodes.empty()) return true;
    return spline.liveNodes.front().get() != node && spline.liveNodes.back().get() != node;
}

std::vector<Spline*> BranchingSpline::GetSplinesContaining(const SplineNode* node) const {
    std::vector<Spline*> out;
    for (const Ref<Spline>& s : splines) {
        if (!s) continue;
        const auto& live = s->liveNodes;
        if (std::any_of(live.begin(), live.end(), [&](const Ref<SplineNode>& n) { return n.get() == node; }))
            out.push_back(s.get());
    }
    return out;
}

// `forward` is the sign of the distance alone, not the direction along the spline. The current
// spline is offered only if it runs on past the node, and only in its present direction, so
// turning round on it is no option. Other splines are offered both ways from a middle node and
// inwards from an end.
BranchOption BranchingSpline::ChooseBranch(const SplineNode* node, const BranchingSplineParameter& position,
                                           const BranchChooser& chooser, bool forward) const {
    Spline* current = position.spline.get();
    const std::vector<Spline*> candidates = GetSplinesContaining(node);
    if (candidates.size() == 1 && candidates.front() == current) return {current, position.reversed};
    std::vector<BranchOption> options;
    if (current && IsMiddleNode(*current, node)) options.emplace_back(current, position.reversed);
    for (Spline* s : candidates) {
        if (s == current) continue;
        if (IsMiddleNode(*s, node)) {
            options.emplace_back(s, false);
            options.emplace_back(s, true);
        } else if (s->liveNodes.front().get() == node) {
            // Leads into the spline for either sign: a distance of 5 gives reversed false, -5
            // gives reversed true, and MovesForward is true for both.
            options.emplace_back(s, !forward);
        } else {
            options.emplace_back(s, forward);
        }
    }
    // Nothing to choose from (a spline listed twice, at its own end): stay.
    if (options.empty()) return {current, position.reversed};
    return chooser(position, options);
}

// --- test mover -------------------------------------------------------------------------

BranchOption BranchingSplineTestMover::ChooseAtRandom(const BranchingSplineParameter&,
                                                      const std::vector<BranchOption>& options) {
    // Needs an integer Range that excludes its upper bound. The options are not empty here, as
    // ChooseBranch returns before calling a chooser without any.
    return options[size_t(Random::Range(0, int(options.size())))];
}

// The object is placed even when no key is held, so a position without a spline shows up on the
// first listed one at once.
void BranchingSplineTestMover::Update() {
    if (!branchingSpline) return;
    if (Input::GetKey(KeyCode::UpArrow)) branchingSpline->Advance(position, ChooseAtRandom, kSpeed * Time::deltaTime());
    if (Input::GetKey(KeyCode::DownArrow))
        branchingSpline->Advance(position, ChooseAtRandom, -kSpeed * Time::deltaTime());
    transform()->set_position(branchingSpline->GetPosition(position));
}

ENGINE_REGISTER(BranchingSpline) {
    type.MenuPath("SuperSplines/Other/Branching Spline")
        .Field("splines", &BranchingSpline::splines)
        .Field("depth", &BranchingSpline::depth)
        .RuntimeState();
}

ENGINE_REGISTER(BranchingSplineTestMover) {
    type.Field("branchingSpline", &BranchingSplineTestMover::branchingSpline)
        .Field("position", &BranchingSplineTestMover::position);
}

}  // namespace game

ENGINE_REGISTER_RECORD(game::BranchingSplineParameter, BranchingSplineParameter) {
    type.Field("spline", &game::BranchingSplineParameter::spline)
        .Field("reversed", &game::BranchingSplineParameter::reversed)
        .Field("parameter", &game::BranchingSplineParameter::parameter);
}
