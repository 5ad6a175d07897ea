/*
 * Turns an ordered list of nodes into a curve sampled by a share of its length, and searches that
 * curve for the share closest to a point, ray or plane. UpdateSpline comes first: it picks the
 * interpolator, gathers the usable nodes in liveNodes and measures the length table. A query maps
 * its share through that table to a segment and local parameter, then weighs the segment's four
 * control values. Two caches, one for control values and one for searches, are filled inside const
 * methods and compare their recorded inputs before reuse, so a moved node shows without a rebuild.
 */
#include "game/splines/Spline.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <concepts>
#include <cstring>
#include <limits>
#include <span>
#include <stdexcept>
#include <typeinfo>

#include "engine/core/MathSerializers.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Gizmos.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameUtil.h"
#include "game/splines/SplineNode.h"

namespace game {

namespace {

// Bit for bit: Vector3's == forgives small differences, and a cached answer
// must be the very one the spline would give.
bool Identical(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
// By bits a NaN equals itself, so a cache keyed on one still settles, while 0.0 and -0.0 differ
// and merely cost a refill.
bool Identical(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }
bool Identical(const Vector3& a, const Vector3& b) {
    return Identical(a.x, b.x) && Identical(a.y, b.y) && Identical(a.z, b.z);
}
bool Identical(const Quaternion& a, const Quaternion& b) {
    return Identical(a.x, b.x) && Identical(a.y, b.y) && Identical(a.z, b.z) && Identical(a.w, b.w);
}

// Compares the dynamic type exactly: an interpolator derived from T does not count as T, so code
// that relies on what T reads never meets an override.
template <class T>
bool Holds(const std::unique_ptr<SplineInterpolator>& interpolator) {
    if (!interpolator) return false;
    const SplineInterpolator& held = *interpolator;
    return typeid(held) == typeid(T);
}

// A matching interpolator is kept, so repeated rebuilds neither allocate nor change the address
// that both caches compare.
template <class T>
void Choose(std::unique_ptr<SplineInterpolator>& interpolator) {
    if (!Holds<T>(interpolator)) interpolator = std::make_unique<T>();
}

}  // namespace

// A basis exists from the start, so code that runs before the first UpdateSpline has one to call.
Spline::Spline() : interpolator(std::make_unique<HermiteSplineInterpolator>()) {}

Spline::~Spline() = default;

// A NodeCount of 7 with a NodeStep of 3 gives (7 - 1) / 3 = 2 segments. The lower bound matters
// for an empty list, where a step of 1 would give -1.
int Spline::SegmentCount() const { return std::max((NodeCount() - 1) / NodeStep(), 0); }

// True in the frame of a rebuild and in the next, so a reader that runs before this spline within
// a frame still notices: rebuilt in frame 10, it holds in 10 and 11 and fails in 12.
bool Spline::UpdatedRecently() const { return lastUpdateFrame >= Time::frameCount() - 1; }

// A node destroyed since the last rebuild leaves a null entry, so the indices keep matching
// liveNodes.
std::vector<SplineNode*> Spline::SplineNodes() const {
    std::vector<SplineNode*> out;
    out.reserve(liveNodes.size());
    for (const auto& n : liveNodes) out.push_back(n.get());
    return out;
}

// Skips the handles between knots: with a step of 3, seven live nodes give the nodes 0, 3 and 6.
std::vector<SplineNode*> Spline::KnotNodes() const {
    std::vector<SplineNode*> out;
    const size_t step = size_t(NodeStep());
    for (size_t i = 0; i < liveNodes.size(); i += step) out.push_back(liveNodes[i].get());
    return out;
}

std::vector<SplineSegment> Spline::Segments() const {
    std::vector<SplineSegment> out;
    const int step = NodeStep(), count = SegmentCount();
    out.reserve(size_t(count));
    auto* self = const_cast<Spline*>(this);
    // The end node is asked for as an offset from the start node, which leaves it to
    // GetNodeWrapped what follows the end of the list.
    for (int i = 0; i < count; ++i) out.emplace_back(self, GetNodeWrapped(i * step, 0), GetNodeWrapped(i * step, step));
    return out;
}

// --- building ----------------------------------------------------------------

void Spline::SelectInterpolator() {
    // UpdateSpline calls this, so a changed interpolationMode reaches the basis at the next
    // rebuild, not at the next query.
    switch (interpolationMode) {
        case InterpolationMode::Hermite:
            Choose<HermiteSplineInterpolator>(interpolator);
            break;
        case InterpolationMode::Bezier:
            Choose<BezierSplineInterpolator>(interpolator);
            break;
        case InterpolationMode::BSpline:
            Choose<BSplineInterpolator>(interpolator);
            break;
        case InterpolationMode::Linear:
            Choose<LinearSplineInterpolator>(interpolator);
            break;
        // A mode from a newer file keeps the basis the spline has.
        default:
            break;
    }
}

// For Bezier, 4 to 6 nodes give 4, 7 to 9 give 7 and 10 gives 10. Counts below 4 need the first
// formula, which gives 0: the second would turn 3 into 3 - (-1) = 4, more nodes than there are.
int Spline::UsableNodeCount(int n) const {
    if (!IsBezier()) return n;
    // Whole Bezier segments only: a knot, then two handles and a knot each.
    if (n < 7) return (n / 4) * 4;
    return n - ((n - 4) % 3);
}

bool Spline::HasEnoughNodes(int n) const { return n >= (IsBezier() ? 4 : 2); }

void Spline::UpdateSpline() {
    SelectInterpolator();
    // Empty entries are not counted, because the Bezier rounding below must work on the nodes that
    // will really be used.
    const int n =
        int(std::count_if(nodes.begin(), nodes.end(), [](const Ref<SplineNode>& node) { return bool(node); }));
    const int usable = UsableNodeCount(n);
    liveNodes.clear();
    // Too few nodes leaves the spline empty; its length and stamps keep the
    // values of the last successful rebuild.
    if (!HasEnoughNodes(usable)) return;
    for (const auto& node : nodes) {
        // Nodes past the usable count would begin an unfinished Bezier segment and stay out of the
        // curve, though they remain in the list.
        if (int(liveNodes.size()) == usable) break;
        if (node) liveNodes.push_back(node);
    }
    // Must follow the filling of liveNodes, since the measuring samples this very spline.
    lengthData.Calculate(*this);
    lastUpdateFrame = Time::frameCount();
    // The mark that NodesChanged compares with: a live node needs a higher revision than this to
    // ask for another rebuild.
    revision_ = NextSplineRevision();
}

void Spline::AutoUpdate() {
    switch (updateMode) {
        case UpdateMode::Never:
            break;
        case UpdateMode::EveryFrame:
            UpdateSpline();
            break;
        case UpdateMode::EveryNthFrame:
            // The test for 0 comes first because the remainder by 0 is undefined. With deltaFrames
            // = 3 the spline rebuilds in frames 3, 6, 9 and so on.
            if (deltaFrames != 0 && Time::frameCount() % deltaFrames == 0) UpdateSpline();
            break;
        case UpdateMode::TimeInterval: {
            const float now = Time::realtimeSinceStartup();
            if (now - lastUpdateTime > deltaTime) {
                // Set to the present time rather than advanced by deltaTime, so after a long stall
                // one rebuild follows, not one for each missed interval.
                lastUpdateTime = now;
                UpdateSpline();
            }
            break;
        }
        case UpdateMode::WhenNodesChanged:
            if (NodesChanged()) UpdateSpline();
            break;
    }
}

// Asks the nodes of the last rebuild alone. With liveNodes empty the answer is false, so a node
// put straight into the list takes an explicit UpdateSpline to be seen.
bool Spline::NodesChanged() const {
    // Revisions rather than frames: a node moved after a rebuild in the same
    // frame is still newer than that rebuild.
    return std::any_of(liveNodes.begin(), liveNodes.end(),
                       [this](const Ref<SplineNode>& node) { return node && node->Revision() > revision_; });
}

// Gives the nodes that came with the list their back reference; InsertSplineNodeAfter sets it for
// the nodes it creates.
void Spline::AssignNodeOwners() {
    for (const auto& node : nodes)
        if (node) node->spline = Ref(this);
}

// Builds once whatever the update mode, so a spline set to Never still has a curve to query.
void Spline::Awake() {
    AssignNodeOwners();
    UpdateSpline();
}

void Spline::Update() { AutoUpdate(); }

void Spline::OnDrawGizmos() {
    if (!HasNodes()) return;
    DrawCurveGizmo({0.5f, 0.5f, 0.5f, 0.5f});
    Gizmos::set_color({1.0f, 1.0f, 1.0f, 0.5f});
    for (const auto& node : liveNodes)
        if (node) Gizmos::DrawSphere(node->Position(), 2.0f * GetHandleSize(*node));
}

void Spline::DrawCurveGizmo(const Color& color) const {
    const bool bezier = IsBezier();
    if (bezier || interpolationMode == InterpolationMode::BSpline) {
        Gizmos::set_color({0.8f, 1.0f, 0.1f, color.a * 0.25f});
        // For Bezier the extra step makes i run 0, 2, 3, 5, which draws 0-1, 2-3, 3-4 and 5-6:
        // each handle is joined to its own knot. A B-spline gets the full chain.
        for (int i = 0; i < NodeCount() - 1; ++i) {
            const SplineNode* from = GetNodeWrapped(i, 0);
            const SplineNode* to = GetNodeWrapped(i, 1);
            if (from && to) Gizmos::DrawLine(from->Position(), to->Position());
            // A Bezier knot's line to its handle is drawn; the handle-to-handle
            // line after it is not.
            if (bezier && i % 3 == 0) ++i;
        }
    }
    Gizmos::set_color(color);
    const double h = bezier ? 0.025 : 0.1;
    const int step = NodeStep();
    for (int s = 0; s < SegmentCount(); ++s) {
        Vector3 previous = PositionAt({0.0, s * step});
        // The sum of steps can end slightly above 1, and the margin still lets that last line be
        // drawn. It is far smaller than h, so no extra step slips in.
        for (double t = h; t < 1.0005; t += h) {
            const Vector3 current = PositionAt({t, s * step});
            Gizmos::DrawLine(previous, current);
            previous = current;
        }
    }
}

// Scales with the depth along the view direction, so a handle looks about equally large at any
// distance: at depth 20 the size is 0.15. An orthographic view has no such shrinking and uses its
// own size instead. Without a main camera the size is 0.
float Spline::GetHandleSize(const SplineNode& node) {
    const Camera* camera = Camera::main();
    if (!camera) return 0.0f;
    if (camera->orthographic) return camera->orthographicSize * 0.01875f;
    const Transform* view = camera->transform();
    return std::fabs(Vector3::Dot(node.Position() - view->position(), view->forward())) * 0.0075f;
}

// --- queries -------------------------------------------------------------------

Vector3 Spline::GetPositionOnSpline(float p) const {
    // The check for nodes comes before the mapping in each of these queries, so an empty spline
    // gives a neutral value instead of reaching into an empty node list.
    return HasNodes() ? PositionAt(ToSegmentParameter(p)) : Vector3::zero();
}

Vector3 Spline::GetTangentToSpline(float p) const {
    return HasNodes() ? TangentAt(ToSegmentParameter(p)) : Vector3::zero();
}

Vector3 Spline::GetSecondDerivative(float p) const {
    return HasNodes() ? SecondDerivativeAt(ToSegmentParameter(p)) : Vector3::zero();
}

// Gives an up direction: neither branch makes it perpendicular to the tangent.
Vector3 Spline::GetNormalToSpline(float p) const {
    if (!HasNodes()) return Vector3::zero();
    if (normalMode == NormalMode::FixedUp) return upVector.normalized();
    return NormalAt(ToSegmentParameter(p));
}

Quaternion Spline::GetOrientationOnSpline(float p) const {
    if (!HasNodes()) return Quaternion::identity();
    switch (rotationMode) {
        case RotationMode::Nodes:
            return NodeRotationAt(ToSegmentParameter(p));
        case RotationMode::Tangent: {
            const SegmentParameter sp = ToSegmentParameter(p);
            const Vector3 tangent = TangentAt(sp);
            // The node vectors, whatever the normal mode: a fixed up would not
            // follow a spline that rolls.
            const Vector3 up = NormalAt(sp);
            // LookRotation needs two real directions. The limit applies to squared lengths, so it
            // cuts in at a length of about 0.003.
            if (tangent.sqrMagnitude() < 1e-5f || up.sqrMagnitude() < 1e-5f) return Quaternion::identity();
            return Quaternion::LookRotation(tangent, up);
        }
        default:
            return Quaternion::identity();
    }
}

float Spline::GetCustomValueOnSpline(float p) const { return HasNodes() ? CustomValueAt(ToSegmentParameter(p)) : 0.0f; }

Vector3 Spline::PositionAt(SegmentParameter sp) const { return Evaluate(sp, 0); }

// The derivative is taken by the segment's local parameter, not by distance, so its length is not
// constant along the curve.
Vector3 Spline::TangentAt(SegmentParameter sp) const { return Evaluate(sp, 1); }

Vector3 Spline::SecondDerivativeAt(SegmentParameter sp) const { return Evaluate(sp, 2); }

// Only the weights depend on sp.t and the order, so position and both derivatives share one cache
// entry per segment. Whatever the cache declines is computed by the interpolator itself.
inline Vector3 Spline::Evaluate(SegmentParameter sp, int order) const {
    if (const SegmentControlEntry* entry = CachedControls(sp.index)) {
        // WeightedVector's sum on the same control values, in its order, for
        // all three axes at once.
        const SplineInterpolator::Weights w = interpolator->GetWeights(order, sp.t);
        const auto& v = entry->rows;
        // The fourth lane is padding, 0 in every row, and is dropped from the result.
        alignas(16) std::array<float, 4> sum;
        for (size_t l = 0; l < 4; ++l) sum[l] = v[0][l] * w[0] + v[1][l] * w[1] + v[2][l] * w[2] + v[3][l] * w[3];
        return {sum[0], sum[1], sum[2]};
    }
    return interpolator->InterpolatePosition(sp.t, *this, sp.index, IsClosedLoop(), liveNodes, order);
}

// Checks in two stages. A changed setting concerns all segments and starts a new generation; a
// changed node concerns just the segments that read it and refills their entries one by one.
// Anything else that control values come to depend on has to join one of these two checks, or old
// values would be served.
inline const Spline::SegmentControlEntry* Spline::CachedControls(int index) const {
    const SplineInterpolator* basis = interpolator.get();
    if (!basis) return nullptr;
    ControlCache& c = controls_;
    if (c.interpolator != basis || c.interpolatorStamp != basis->Stamp() || c.liveCount != liveNodes.size() ||
        c.loop != IsClosedLoop() || c.tangentMode != tangentMode || c.useNodeTension != useNodeTension ||
        !Identical(c.tension, tension))
        StartControlGeneration();
    // Tested after the possible new generation, which may have changed both usable and the number
    // of segments.
    if (!c.usable || index < 0 || size_t(index) >= c.segments.size()) return nullptr;
    SegmentControlEntry& entry = c.segments[size_t(index)];
    if (entry.generation != c.generation || !StillReads(entry)) FillControls(entry, index);
    // The pointer leads into the segment list, which a new generation may resize, so it is for
    // immediate use.
    return &entry;
}

// Raising the number makes every older entry stale at once, without visiting any of them.
void Spline::StartControlGeneration() const {
    ControlCache& c = controls_;
    ++c.generation;
    c.interpolator = interpolator.get();
    c.interpolatorStamp = interpolator->Stamp();
    c.liveCount = liveNodes.size();
    c.loop = IsClosedLoop();
    c.tangentMode = tangentMode;
    c.useNodeTension = useNodeTension;
    c.tension = tension;
    const bool hermite = Holds<HermiteSplineInterpolator>(interpolator);
    // For these four exact types it is known which node data the control values come from. Another
    // interpolator might read something StillReads does not compare, so it is never cached.
    c.usable = hermite || Holds<BezierSplineInterpolator>(interpolator) || Holds<BSplineInterpolator>(interpolator) ||
               Holds<LinearSplineInterpolator>(interpolator);
    // These flags spare the other modes the comparison of rotations and tensions on each query.
    c.readsRotations = hermite && tangentMode == TangentMode::NodeForward;
    c.readsTensions = hermite && useNodeTension;
    c.segments.resize(size_t(NodeCount()));
}

inline bool Spline::StillReads(const SegmentControlEntry& entry) const {
    const Ref<SplineNode>* live = liveNodes.data();
    for (const ReadNode& read : entry.reads) {
        // A destroyed node reads null here, and its entry is made again,
        // which reports it as the interpolator does.
        const SplineNode* node = live[read.index].get();
        // The id is compared as well as the address, because a new node may be created where a
        // destroyed one lay. The stored transform is touched only after this test, since it
        // belongs to that node.
        if (node != read.node || node->GetInstanceID() != read.id) return false;
        // Bit for bit, and without building a vector: the place is the
        // translation of the world matrix.
        const Matrix4x4& world = read.transform->localToWorldMatrix();
        // Elements 12 to 14 are the translation; comparing them in one go relies on Vector3 being
        // exactly three packed floats.
        if (std::memcmp(&world.m[12], &read.position, sizeof(Vector3)) != 0) return false;
    }
    return !(controls_.readsRotations || controls_.readsTensions) || StillReadsTurnsAndTensions(entry);
}

// Looks at the first two recorded nodes, the two ends of the segment, because FillControls stores
// a rotation and a tension for those alone.
bool Spline::StillReadsTurnsAndTensions(const SegmentControlEntry& entry) const {
    for (size_t k = 0; k < 2; ++k) {
        const ReadNode& read = entry.reads[k];
        if (controls_.readsRotations && !Identical(read.transform->rotation(), entry.rotations[k])) return false;
        if (controls_.readsTensions && !Identical(read.node->tension, entry.tensions[k])) return false;
    }
    return true;
}

void Spline::FillControls(SegmentControlEntry& entry, int index) const {
    const ControlCache& c = controls_;
    // Runs before the loop below dereferences the nodes, so a destroyed one is met by the
    // interpolator first. If it throws, the entry keeps its old record and the next query tries
    // again.
    entry.controls = interpolator->ControlPositions(*this, index, c.loop, liveNodes);
    for (size_t k = 0; k < 4; ++k)
        entry.rows[k] = {entry.controls[k].x, entry.controls[k].y, entry.controls[k].z, 0.0f};
    const auto& offsets = interpolator->NodeOffsets();
    for (size_t k = 0; k < 4; ++k) {
        ReadNode& read = entry.reads[k];
        // The list index is kept beside the pointer, so StillReads can tell when another node has
        // taken that place.
        read.index = SplineInterpolator::WrapIndex(c.loop, int(c.liveCount), index, offsets[k]);
        read.node = liveNodes[size_t(read.index)].get();
        read.id = read.node->GetInstanceID();
        read.transform = read.node->transform();
        read.position = read.transform->position();
        if (k < 2) {
            // Identity stands in when rotations are not read, which saves computing them;
            // StillReads does not look at it then.
            entry.rotations[k] = c.readsRotations ? read.transform->rotation() : Quaternion::identity();
            entry.tensions[k] = read.node->tension;
        }
    }
    // From here on the entry counts as current for this generation.
    entry.generation = c.generation;
}

// Returns a copy, so the values outlast any later refill or resize of the cache.
std::array<Vector3, 4> Spline::SegmentControls(int index) const {
    if (const SegmentControlEntry* entry = CachedControls(index)) return entry->controls;
    return interpolator->ControlPositions(*this, index, IsClosedLoop(), liveNodes);
}

// Custom values and node rotations bypass the control cache, whose values are positions, and are
// gathered from the nodes on each call.
float Spline::CustomValueAt(SegmentParameter sp) const {
    return interpolator->InterpolateCustomValue(sp.t, *this, sp.index, IsClosedLoop(), liveNodes, 0);
}

Quaternion Spline::NodeRotationAt(SegmentParameter sp) const {
    return interpolator->InterpolateNodeRotation(sp.t, *this, sp.index, IsClosedLoop(), liveNodes, 0);
}

// Blends one vector per node with the same weights as the positions. The four nodes come as
// segment start, segment end, the one before and the one after.
Vector3 Spline::NormalAt(SegmentParameter sp) const {
    const bool loop = IsClosedLoop();
    const auto four = interpolator->GetFourNodes(liveNodes, loop, sp.index);
    std::array<Vector3, 4> v;
    for (size_t k = 0; k < 4; ++k)
        v[k] = normalMode == NormalMode::NodeDirection ? four[k]->WorldDirection().normalized()
                                                       : four[k]->transform()->up();
    if (Holds<HermiteSplineInterpolator>(interpolator)) {
        // The Hermite basis wants tangents in its last two values; build them
        // from the normals, unit length, so tension plays no part here.
        if (tangentMode == TangentMode::NodeForward) {
            v[2] = four[0]->transform()->forward();
            v[3] = four[1]->transform()->forward();
        } else {
            // The start tangent is end minus previous, the end tangent next minus start.
            // Overwriting v[2] first is harmless, because the second difference does not read it.
            v[2] = v[1] - v[2];
            v[3] = v[3] - v[0];
        }
        v[2] = v[2].normalized();
        v[3] = v[3].normalized();
    }
    // A blend of unit vectors that point different ways is shorter than 1, hence the final
    // normalisation.
    return SplineInterpolator::WeightedVector(interpolator->GetWeights(0, sp.t), v).normalized();
}

// Shares outside 0..1 go to the nearer end, while exactly 1 still passes through the table.
SegmentParameter Spline::ToSegmentParameter(double p) const {
    if (p <= 0.0) return {0.0, 0};
    if (p > 1.0) return EndParameter();
    if (!lengthData.calculated()) lengthData.Calculate(*this);
    // The starts never decrease, so the last sub-step starting below p is the
    // one before the first starting at or above it.
    const size_t below = SubStepsStartingBelow(p);
    // Reached with an empty table, or with a NaN p, for which every comparison is false.
    if (below == 0) return EndParameter();
    return InSubStep(p, below - 1);
}

// With eight even starts k / 8 and p = 0.5 the guess is 4. Start 4 equals p and is not below it,
// start 3 at 0.375 is, so the count is 4 after a single look back.
inline size_t Spline::SubStepsStartingBelow(double p) const {
    const auto& starts = lengthData.subStarts;
    const size_t n = starts.size();
    // With a finite length the starts are finite and never decrease, so the
    // count is where the answer changes from below to not below: sub-steps
    // share the length about evenly, and a few steps from where an even
    // share would put p usually find it without a search.
    if (n == 0 || std::isnan(p) || !std::isfinite(lengthData.total))
        return size_t(std::lower_bound(starts.begin(), starts.end(), p) - starts.begin());
    constexpr size_t kWalk = 3;
    // NaN has been ruled out above, as its conversion to an integer is undefined. At p = 1 the
    // product is n, which the minimum brings back to the last index.
    const size_t guess = std::min(size_t(p * double(n)), n - 1);
    if (starts[guess] < p) {
        size_t count = guess + 1;
        // The walk knows that everything before count lies below p, so a search that takes over
        // need only cover the rest.
        while (count < n && starts[count] < p) {
            if (count - guess > kWalk)
                return size_t(std::lower_bound(starts.begin() + ptrdiff_t(count), starts.end(), p) - starts.begin());
            ++count;
        }
        return count;
    }
    size_t count = guess;
    // The mirror case: everything from count on is known not to lie below p, so the search covers
    // the part before it.
    while (count > 0 && !(starts[count - 1] < p)) {
        if (guess - count > kWalk)
            return size_t(std::lower_bound(starts.begin(), starts.begin() + ptrdiff_t(count), p) - starts.begin());
        --count;
    }
    return count;
}

// Gives the same answer as ToSegmentParameter but tries the sub-step of the previous call first,
// which pays off for rising or close values. The hint may hold any index, as it is checked before
// use. The early returns leave it untouched, so afterwards it need not describe p.
SegmentParameter Spline::ToSegmentParameterNear(double p, size_t& hint) const {
    if (p <= 0.0) return {0.0, 0};
    if (p > 1.0) return EndParameter();
    if (!lengthData.calculated()) lengthData.Calculate(*this);
    const auto& starts = lengthData.subStarts;
    // The hint is the answer when it is the last sub-step starting below p.
    const size_t n = starts.size();
    if (hint < n && starts[hint] < p && (hint + 1 == n || !(starts[hint + 1] < p))) return InSubStep(p, hint);
    const auto above = std::lower_bound(starts.begin(), starts.end(), p);
    if (above == starts.begin()) return EndParameter();
    hint = size_t(above - starts.begin()) - 1;
    return InSubStep(p, hint);
}

// With an accuracy of 5 and a NodeStep of 1, sub-step 12 is the third of segment 2; halfway
// through it the local parameter is (2 + 0.5) / 5 = 0.5.
SegmentParameter Spline::InSubStep(double p, size_t i) const {
    const auto& starts = lengthData.subStarts;
    const int acc = lengthData.accuracy();
    const int index = NodeStep() * int(i / size_t(acc));
    if (index >= NodeCount() - 1) return EndParameter();
    const double subLength = lengthData.subLengths[i];
    // Coinciding nodes can give a sub-step of length 0, which is answered with its start instead
    // of a division by 0.
    const double within = subLength > 0.0 ? (p - starts[i]) / subLength : 0.0;
    return {(double(i % size_t(acc)) + within) / double(acc), index};
}

// The first segment that contains p wins, which decides a share on a common border. Without any
// segment the result is empty.
std::optional<SplineSegment> Spline::GetSegmentAt(float p) const {
    p = Mathf::Clamp01(p);
    const int step = NodeStep(), count = SegmentCount();
    auto* self = const_cast<Spline*>(this);
    for (int i = 0; i < count; ++i) {
        SplineSegment segment(self, GetNodeWrapped(i * step, 0), GetNodeWrapped(i * step, step));
        if (segment.Contains(p)) return segment;
    }
    return std::nullopt;
}

// A distance of 5 on a length of 20 gives 0.25. The result is not clamped, so distances past the
// end give more than 1.
float Spline::DistanceToParameter(float d) const { return Length() <= 0.0f ? 0.0f : d / Length(); }

SplineNode* Spline::GetNodeWrapped(int index, int offset) const {
    // Wrapping an index needs at least one node to wrap onto.
    if (liveNodes.empty()) return nullptr;
    return liveNodes[size_t(SplineInterpolator::WrapIndex(IsClosedLoop(), int(liveNodes.size()), index, offset))].get();
}

double Spline::GetSegmentLength(int index, double from, double to, double step) const {
    // Written as a negated comparison so that a NaN step is refused too.
    if (!(step > 0.0)) throw std::invalid_argument("a segment length needs a positive step");
    // Every chord end lies in this one segment: its control values are
    // fetched once instead of once per point.
    return interpolator->ChordLength(SegmentControls(index), from, to, step);
}

// --- closest point -------------------------------------------------------------

namespace {

// The squared distance to a point. No position inside a box is computed as
// nearer than the box's point nearest to the target: a smaller exact
// difference never rounds to a larger one, nor does a smaller square or sum,
// so the bound holds for the rounded distances, not just the exact ones.
struct PointDistance {
    // Held by reference, so the object must not outlive the point; the search uses it within one
    // call.
    const Vector3& point;

    float operator()(const Vector3& p) const { return (p - point).sqrMagnitude(); }
    // Measures to the point clamped into the box: for the target (5, 0, 0) and a box from (1, -1,
    // -1) to (3, 1, 1) that is (3, 0, 0), a bound of 4.
    float AtLeast(const Vector3& low, const Vector3& high) const {
        const auto nearest = [](float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); };
        return (*this)(
            {nearest(point.x, low.x, high.x), nearest(point.y, low.y, high.y), nearest(point.z, low.z, high.z)});
    }
};

// Picks out the distance types that can bound a whole box. The others, such as the ray and plane
// lambdas, get the plain scan of every grid sample.
template <class F>
concept BoxBounded = requires(const F& f, const Vector3& v) {
    { f.AtLeast(v, v) } -> std::same_as<float>;
};

// The widths of the refinement passes, 10^-(i+2): the values std::pow gives.
constexpr std::array<double, 5> kPassWidths{1e-2, 1e-3, 1e-4, 1e-5, 1e-6};

// The run must not be empty. A sample that is not finite makes the box infinite, so that its run
// cannot be ruled out by a bound that ignored the sample.
std::array<Vector3, 2> BoxRound(std::span<const Vector3> run) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    std::array<Vector3, 2> box{run.front(), run.front()};
    for (const Vector3& p : run) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return {{{-inf, -inf, -inf}, {inf, inf, inf}}};
        box[0] = {std::min(box[0].x, p.x), std::min(box[0].y, p.y), std::min(box[0].z, p.z)};
        box[1] = {std::max(box[1].x, p.x), std::max(box[1].y, p.y), std::max(box[1].z, p.z)};
    }
    return box;
}

}  // namespace

float Spline::GetClosestPointParam(const Vector3& point, int iterations, float from, float to, float step) const {
    return Refine(PointDistance{point}, iterations, from, to, step);
}

float Spline::GetClosestPointParamToRay(const Ray& ray, int iterations, float from, float to, float step) const {
    // For a unit direction this is the squared distance to the whole line, so curve points behind
    // the origin count as well. Another length scales all distances alike and leaves the order as
    // it is.
    const auto distance = [&ray](const Vector3& p) {
        return Vector3::Cross(ray.direction, p - ray.origin).sqrMagnitude();
    };
    return Refine(distance, iterations, from, to, step);
}

float Spline::GetClosestPointParamToPlane(const Plane& plane, int iterations, float from, float to, float step) const {
    // Without the absolute value the points furthest behind the plane would win; with it the
    // smallest value lies where the curve meets the plane.
    const auto distance = [&plane](const Vector3& p) { return std::fabs(plane.GetDistanceToPoint(p)); };
    return Refine(distance, iterations, from, to, step);
}

float Spline::RefineClosestParam(DistanceFunction distance, int iterations, float from, float to, float step) const {
    return Refine(distance, iterations, from, to, step);
}

// A coarse scan picks a neighbourhood and each pass narrows it tenfold: after a coarse 0.37 the
// first pass samples 0.36 to 0.38 by 0.001. The passes never leave that neighbourhood, so the
// coarse step must be fine enough to land near the right minimum.
template <class F>
float Spline::Refine(const F& distance, int iterations, float from, float to, float step) const {
    const int passes = std::clamp(iterations, 0, 5);
    // Asked once per search, because the check visits every live node; the scans rely on the
    // spline staying unchanged meanwhile.
    const bool cached = RefreshQueryCache();
    double best = ScanClosestParam(distance, from, to, step, cached, true);
    for (int i = 0; i < passes; ++i) {
        // The pass ranges in double, so every pass takes its 21 samples (11 at
        // an end of the spline) however float rounds near the answer.
        const double d = kPassWidths[size_t(i)];
        best = ScanClosestParam(distance, std::clamp(best - d, 0.0, 1.0), std::clamp(best + d, 0.0, 1.0), d * 0.1,
                                cached, false);
    }
    return float(best);
}

template <class F>
double Spline::ScanClosestParam(const F& distance, double from, double to, double step, bool cached,
                                bool useGrid) const {
    if (to < from) return 0.0;
    // Samples are counted up front rather than stepped by repeated addition,
    // so rounding never drops the sample at `to` (0..1 by 0.01 is 101
    // samples); the last one is held to `to`, so an answer never leaves the
    // range. A step that is not positive samples `from` alone.
    const long samples = step > 0.0 ? long(std::floor((to - from) / step + 1e-4)) + 1 : 1;
    // Rounded to float as the public queries take it, so every path below evaluates the same
    // parameters.
    auto sampleAt = [&](long k) { return float(std::min(from + double(k) * step, to)); };
    // The answer is the first sample of the smallest distance: of equal
    // samples the earlier one stays, and one that is not below infinity
    // never counts.
    long best = -1;
    float bestDistance = Mathf::Infinity;
    auto consider = [&](long k, float d) {
        // The index decides ties because the box scan visits runs out of order: with equal
        // distances at samples 12 and 40, sample 12 wins even if 40 was seen first.
        if (d < bestDistance || (d == bestDistance && k < best)) {
            best = k;
            bestDistance = d;
        }
    };
    auto answer = [&] { return best < 0 ? 0.0 : double(sampleAt(best)); };

    // The coarse scan of a search usually repeats the last one's range.
    if (cached && useGrid && samples <= kMaxCachedSamples) {
        // The grid depends on the range, the step and the shape. The first two are compared here,
        // while RefreshQueryCache clears gridValid when the shape changes. Repeated searches on a
        // resting spline then cost distance tests alone.
        if (!(cache_.gridValid && Identical(cache_.gridFrom, from) && Identical(cache_.gridTo, to) &&
              Identical(cache_.gridStep, step))) {
            cache_.grid.resize(size_t(samples));
            size_t hint = 0;
            for (long k = 0; k < samples; ++k) cache_.grid[size_t(k)] = SamplePosition(sampleAt(k), true, hint);
            cache_.gridBoxes.clear();
            for (long k = 0; k < samples; k += kGridRun)
                cache_.gridBoxes.push_back(BoxRound(
                    std::span<const Vector3>(cache_.grid).subspan(size_t(k), size_t(std::min(kGridRun, samples - k)))));
            cache_.gridFrom = from;
            cache_.gridTo = to;
            cache_.gridStep = step;
            cache_.gridValid = true;
        }
        const Vector3* grid = cache_.grid.data();
        if constexpr (BoxBounded<F>) {
            // Runs of samples whose box cannot hold a better one are skipped,
            // starting from the run whose box is nearest.
            std::array<float, size_t(kMaxCachedSamples / kGridRun + 1)> atLeast;
            // One box per started run, so there are never more than atLeast has room for.
            const size_t runs = cache_.gridBoxes.size();
            size_t nearest = 0;
            for (size_t r = 0; r < runs; ++r) {
                atLeast[r] = distance.AtLeast(cache_.gridBoxes[r][0], cache_.gridBoxes[r][1]);
                if (atLeast[r] < atLeast[nearest]) nearest = r;
            }
            auto scanRun = [&](size_t r) {
                const long first = long(r) * kGridRun, last = std::min(first + kGridRun, samples);
                for (long k = first; k < last; ++k) consider(k, distance(grid[k]));
            };
            // Starting with the most promising run lowers bestDistance early, which lets the loop
            // below skip more of the others.
            scanRun(nearest);
            for (size_t r = 0; r < runs; ++r) {
                // At an equal bound a run is skipped only if it starts after the best sample,
                // since a tie there would lose anyway. An earlier run could still hold an equal
                // sample that wins.
                const bool beaten =
                    atLeast[r] > bestDistance || (atLeast[r] == bestDistance && long(r) * kGridRun > best);
                if (r != nearest && !beaten) scanRun(r);
            }
        } else {
            for (long k = 0; k < samples; ++k) consider(k, float(distance(grid[k])));
        }
        return answer();
    }
    // Without a usable cache each sample takes the public query, which also covers a spline with
    // no nodes.
    if (!cached) {
        for (long k = 0; k < samples; ++k) consider(k, float(distance(GetPositionOnSpline(sampleAt(k)))));
        return answer();
    }
    // The samples of a refinement pass lie close together, mostly in one
    // sub-step: while they stay in the last one found, its place and
    // control values are reused, with the arithmetic of InSubStep and of
    // GetWeights. A block's local parameters are found first and its
    // positions evaluated after, so that the divisions and the basis of
    // neighbouring samples overlap.
    const SplineInterpolator::PositionLanes basis(*interpolator);
    const auto& starts = lengthData.subStarts;
    const auto& lengths = lengthData.subLengths;
    const size_t acc = size_t(lengthData.accuracy());
    const double accuracyD = double(acc);
    // Stands for a missing upper border: no comparison with NaN is true, so the test against high
    // never ends the last sub-step.
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    bool inSubStep = false;
    double low = 0.0, high = kNone, length = 0.0, offset = 0.0;
    const std::array<Vector3, 4>* controls = nullptr;
    size_t hint = 0;
    constexpr long kBlock = 32;
    // Coordinates apart: an array of Vector3 would be zeroed at every pass.
    std::array<float, kBlock> xs, ys, zs;
    auto keep = [&](long b, const Vector3& p) {
        xs[size_t(b)] = p.x;
        ys[size_t(b)] = p.y;
        zs[size_t(b)] = p.z;
    };
    std::array<double, kBlock> local;
    std::array<const std::array<Vector3, 4>*, kBlock> blockControls;
    for (long first = 0; first < samples; first += kBlock) {
        const long count = std::min(kBlock, samples - first);
        for (long b = 0; b < count; ++b) {
            const float t = sampleAt(first + b);
            const double p = t;
            // The same condition under which ToSegmentParameterNear accepts its hint, so a reused
            // sub-step is the one a fresh lookup would find.
            if (inSubStep && p > 0.0 && p <= 1.0 && low < p && !(high < p)) {
                const double within = length > 0.0 ? (p - low) / length : 0.0;
                local[size_t(b)] = (offset + within) / accuracyD;
                blockControls[size_t(b)] = controls;
                continue;
            }
            // The first sample of a sub-step takes the full path, which also moves the hint on.
            // The null controls mark its position as already stored.
            keep(b, SamplePosition(t, true, hint));
            blockControls[size_t(b)] = nullptr;
            const int index = NodeStep() * int(hint / acc);
            // The hint is verified again because SamplePosition may have returned for an end of
            // the spline without setting it. The index must also have stored control values before
            // a pointer to them is taken.
            inSubStep = p > 0.0 && p <= 1.0 && hint < starts.size() && starts[hint] < p &&
                        (hint + 1 == starts.size() || !(starts[hint + 1] < p)) && index < NodeCount() - 1 &&
                        index >= 0 && size_t(index) < cache_.controls.size();
            if (inSubStep) {
                low = starts[hint];
                high = hint + 1 == starts.size() ? kNone : starts[hint + 1];
                length = lengths[hint];
                offset = double(hint % acc);
                controls = &cache_.controls[size_t(index)];
            }
        }
        for (long b = 0; b < count; ++b)
            if (blockControls[size_t(b)]) keep(b, basis.Position(local[size_t(b)], *blockControls[size_t(b)]));
        // Distances are taken in rising order once the whole block has its positions, whichever
        // way each was computed.
        for (long b = 0; b < count; ++b)
            consider(first + b, float(distance(Vector3(xs[size_t(b)], ys[size_t(b)], zs[size_t(b)]))));
    }
    return answer();
}

// Brings the search cache up to date and tells whether it can be used. It is false with no nodes
// or a destroyed one, and the searches then sample without it.
bool Spline::RefreshQueryCache() const {
    if (!HasNodes()) return false;
    // Has to precede the comparison, because the accuracy and total length are part of what is
    // compared.
    if (!lengthData.calculated()) lengthData.Calculate(*this);
    QueryCache& c = cache_;
    const size_t n = liveNodes.size();
    const bool forwards = tangentMode == TangentMode::NodeForward;
    // The revision is part of the key, so a successful rebuild renews the cache even if no node
    // has moved.
    bool same = c.valid && c.revision == revision_ && c.interpolator == interpolator.get() &&
                c.closed == IsClosedLoop() && c.tangentMode == tangentMode && c.useNodeTension == useNodeTension &&
                Identical(c.tension, tension) && c.accuracy == lengthData.accuracy() &&
                Identical(c.total, lengthData.total) && c.nodes.size() == n;
    c.nodes.resize(n);
    c.positions.resize(n);
    c.tensions.resize(n);
    c.forwards.resize(forwards ? n : 0);
    // Runs to the end even after a difference is found, because the same pass stores the new
    // values for the next comparison.
    for (size_t k = 0; k < n; ++k) {
        const SplineNode* node = liveNodes[k].get();
        if (!node) {
            // The records have been partly overwritten by now, so they must not pass as a match
            // next time.
            c.valid = false;
            return false;
        }
        const Vector3 position = node->Position();
        const Vector3 forward = forwards ? node->transform()->forward() : Vector3::zero();
        same = same && c.nodes[k] == node && Identical(c.positions[k], position) &&
               Identical(c.tensions[k], node->tension) && (!forwards || Identical(c.forwards[k], forward));
        c.nodes[k] = node;
        c.positions[k] = position;
        c.tensions[k] = node->tension;
        if (forwards) c.forwards[k] = forward;
    }
    if (same) return true;
    c.revision = revision_;
    c.interpolator = interpolator.get();
    c.closed = IsClosedLoop();
    c.tangentMode = tangentMode;
    c.useNodeTension = useNodeTension;
    c.tension = tension;
    c.accuracy = lengthData.accuracy();
    c.total = lengthData.total;
    c.controls.resize(size_t(NodeCount()));
    for (int i = 0; i < NodeCount(); ++i) c.controls[size_t(i)] = SegmentControls(i);
    // The grid positions came from the old control values.
    c.gridValid = false;
    c.valid = true;
    // A new stamp for each refill, so equal stamps from ShapeStamp mean that the shape has not
    // changed in between.
    c.stamp = NextSplineRevision();
    return true;
}

// Refreshes first, so a node moved since the last search already shows in the stamp; 0 means there
// is no usable shape.
uint64_t Spline::ShapeStamp() const { return RefreshQueryCache() ? cache_.stamp : 0; }

// With cached set, RefreshQueryCache must have returned true beforehand, as the control values are
// used without another check of the nodes.
Vector3 Spline::SamplePosition(float p, bool cached, size_t& hint) const {
    if (!cached) return GetPositionOnSpline(p);
    const SegmentParameter sp = ToSegmentParameterNear(p, hint);
    // A spline of one live node has no segment to hold.
    if (sp.index < 0 || size_t(sp.index) >= cache_.controls.size()) return PositionAt(sp);
    return SplineInterpolator::WeightedVector(interpolator->GetWeights(0, sp.t), cache_.controls[size_t(sp.index)]);
}

// --- node management -------------------------------------------------------------

GameObject* Spline::AddSplineNode() {
    // After the last node there is, so an empty entry at the end does not send
    // the new node to the front.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        if (*it) return InsertSplineNodeAfter(it->get());
    // With no node in the list the new one goes to the front, before any empty entries.
    return InsertSplineNodeAfter(nullptr);
}

// A null node means the front of the list. The rebuild at the end sees the new object where Create
// left it, so once a caller has moved it, the length table waits for the next rebuild.
GameObject* Spline::InsertSplineNodeAfter(SplineNode* node) {
    auto at = nodes.begin();
    if (node) {
        const auto found = std::find(nodes.begin(), nodes.end(), Ref<SplineNode>(node));
        // Checked before anything is made, so a refused insertion leaves no
        // stray node object behind.
        if (found == nodes.end())
            throw std::invalid_argument("the node to insert after is not a node of " + GameUtil::Describe(this));
        at = std::next(found);
    }
    GameObject* go = GameObject::Create();
    auto* created = go->AddComponent<SplineNode>();
    created->spline = Ref(this);
    nodes.insert(at, Ref<SplineNode>(created));
    UpdateSpline();
    return go;
}

// The new node goes before the first live node at or past p: with nodes at 0, 0.4 and 1, a p of
// 0.5 inserts after the one at 0.4. At p = 0 there is no previous node and it goes to the front.
// Only the place in the list is chosen, not a position on the curve.
GameObject* Spline::InsertSplineNodeAt(float p) {
    if (!HasNodes()) return AddSplineNode();
    SplineNode* previous = nullptr;
    for (const auto& ref : liveNodes) {
        SplineNode* node = ref.get();
        if (!node) throw NullReferenceError("a live node of " + GameUtil::Describe(this) + " was destroyed");
        if (node->parameterTable().GetOrCreate(this).position() >= p) return InsertSplineNodeAfter(previous);
        previous = node;
    }
    return AddSplineNode();
}

// Takes the node out of the list and clears its back reference but does not destroy its object. On
// a Bezier spline one removal can cost a whole segment: of 7 nodes 6 remain, and 4 of them are
// usable.
void Spline::RemoveSplineNode(SplineNode* node) {
    if (!node) throw ArgumentNullError("node", "no node to remove from " + GameUtil::Describe(this));
    const auto found = std::find(nodes.begin(), nodes.end(), Ref<SplineNode>(node));
    if (found != nodes.end()) nodes.erase(found);
    node->spline = nullptr;
    UpdateSpline();
}

void Spline::RemoveSplineNode(GameObject* node) {
    if (!node) throw ArgumentNullError("node", "no node object to remove from " + GameUtil::Describe(this));
    // An object without a node component is passed over silently, unlike a null one.
    if (auto* n = node->GetComponent<SplineNode>()) RemoveSplineNode(n);
}

// The interpolator has no entry because UpdateSpline derives it from interpolationMode. The live
// nodes and the two update stamps are marked as runtime state, since rebuilds produce them.
ENGINE_REGISTER(Spline) {
    type.MenuPath("SuperSplines/Spline")
        .ExecutionOrder(Spline::kExecutionOrder)
        .Field("nodes", &Spline::nodes)
        .Field("liveNodes", &Spline::liveNodes)
        .RuntimeState()
        .Field("interpolationMode", &Spline::interpolationMode)
        .Field("rotationMode", &Spline::rotationMode)
        .Field("tangentMode", &Spline::tangentMode)
        .Field("normalMode", &Spline::normalMode)
        .Field("updateMode", &Spline::updateMode)
        .Field("deltaFrames", &Spline::deltaFrames)
        .Field("deltaTime", &Spline::deltaTime)
        .Field("lastUpdateFrame", &Spline::lastUpdateFrame)
        .RuntimeState()
        .Field("lastUpdateTime", &Spline::lastUpdateTime)
        .RuntimeState()
        .Field("useNodeTension", &Spline::useNodeTension)
        .Field("tension", &Spline::tension)
        .Field("upVector", &Spline::upVector)
        .Field("closed", &Spline::closed)
        .Field("accuracy", &Spline::accuracy)
        .Method("UpdateSpline", &Spline::UpdateSpline)
        .Method("AddSplineNode", &Spline::AddSplineNode);
}

}  // namespace game
