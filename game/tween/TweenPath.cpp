/*
 * Turns a node list, given directly or read from a file, into a curve and answers position queries
 * along it. Construction ends in one constructor, where the node count picks the solver. The node
 * list then lives inside that solver, so reversing and closing act on the solver's own data, and
 * the flags kept beside it turn repeated calls into no-ops.
 */
#include "game/tween/TweenPath.h"

#include <algorithm>
#include <bit>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>

#include "engine/platform/Application.h"
#include "engine/scene/Json.h"

namespace game {

namespace {

// The choice is also reported through kind. Lists of zero, one, or five and more nodes fall
// through to Catmull-Rom, unless forceStraight is set.
std::unique_ptr<PathCurveBase> MakeCurve(std::vector<Vector3> nodes, bool forceStraight, PathCurveKind& kind) {
    if (forceStraight || nodes.size() == 2) {
        kind = PathCurveKind::Straight;
        return std::make_unique<StraightPathCurve>(std::move(nodes));
    }
    if (nodes.size() == 3) {
        kind = PathCurveKind::QuadraticBezier;
        return std::make_unique<QuadraticBezierPathCurve>(std::move(nodes));
    }
    if (nodes.size() == 4) {
        kind = PathCurveKind::CubicBezier;
        return std::make_unique<CubicBezierPathCurve>(std::move(nodes));
    }
    kind = PathCurveKind::CatmullRom;
    return std::make_unique<CatmullRomPathCurve>(std::move(nodes));
}

// Shifting the bytes together gives the same float on a host of either byte order: 00 00 80 3F
// becomes 0x3F800000, which is 1.0. The span index is unchecked, so the caller must ensure four
// bytes from at.
float ReadFloat(std::span<const uint8_t> bytes, size_t at) {
    uint32_t bits = uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
                    uint32_t(bytes[at + 3]) << 24;
    return std::bit_cast<float>(bits);
}

// A name found in a scene must not reach outside the node folder.
void CheckPlainName(std::string_view name) {
    bool plain = !name.empty() && name.find_first_of("/\\:") == std::string_view::npos && name != "." &&
                 name.find("..") == std::string_view::npos;
    if (!plain)
        throw std::invalid_argument("tween path name '" + std::string(name) +
                                    "' must be a plain file name, without folders");
}

}  // namespace

// MakeCurve writes curveKind_ while curve_ is being initialised. This works because curveKind_ is
// declared before curve_; in the opposite order its default initialiser would run later and
// overwrite the choice.
TweenPath::TweenPath(std::vector<Vector3> nodes, bool forceStraight)
    : curve_(MakeCurve(std::move(nodes), forceStraight, curveKind_)) {}

TweenPath::TweenPath(std::span<const Vector3> nodes, bool forceStraight)
    : TweenPath(std::vector<Vector3>(nodes.begin(), nodes.end()), forceStraight) {}

TweenPath::TweenPath(const std::string& pathName, bool forceStraight)
    : TweenPath(LoadNodeFile(pathName), forceStraight) {}

std::vector<Vector3> TweenPath::LoadNodeFile(std::string_view name) {
    CheckPlainName(name);
    std::string file(name);
    if (!file.ends_with(kNodeFileExtension)) file += kNodeFileExtension;
    const char* folder = Application::platform() == RuntimePlatform::IPhonePlayer ? "Raw" : "StreamingAssets";
    std::filesystem::path path = std::filesystem::path(Application::dataPath()) / folder / file;

    std::string error;
    const std::optional<std::string> bytes = engine::ReadTextFile(path.string(), &error);
    if (!bytes) throw std::runtime_error("cannot read tween path file " + path.string() + ": " + error);
    return ParseNodes(std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()), path.string());
}

std::vector<Vector3> TweenPath::ParseNodes(std::span<const uint8_t> bytes, std::string_view source) {
    constexpr size_t kNodeSize = 12;
    // 30 bytes leave a remainder of 6, and the message names node 2, counted from zero. Empty
    // input passes and yields no nodes.
    if (bytes.size() % kNodeSize != 0)
        throw std::invalid_argument(std::string(source) + ": " + std::to_string(bytes.size()) +
                                    " bytes is not a whole number of 12-byte nodes; node " +
                                    std::to_string(bytes.size() / kNodeSize) + " is partial");
    std::vector<Vector3> nodes;
    nodes.reserve(bytes.size() / kNodeSize);
    for (size_t at = 0; at + kNodeSize <= bytes.size(); at += kNodeSize)
        nodes.emplace_back(ReadFloat(bytes, at), ReadFloat(bytes, at + 4), ReadFloat(bytes, at + 8));
    return nodes;
}

// On a closed path 1.25 becomes 0.25 and -0.25 becomes 0.75, but 2.5 becomes 1.5 and is then
// clamped to 1. Exactly 1 is not wrapped, so it asks for the end of the loop, not its start.
Vector3 TweenPath::GetPointOnPath(float fraction) {
    if (isClosed_) {
        if (fraction < 0.0f)
            fraction += 1.0f;
        else if (fraction > 1.0f)
            fraction -= 1.0f;
    }
    return curve_->GetPointOnPath(std::clamp(fraction, 0.0f, 1.0f));
}

void TweenPath::ClosePath() {
    if (isClosed_) return;
    isClosed_ = true;
    curve_->ClosePath();
}

// Only the node order changes here; length tables already built are not rebuilt.
void TweenPath::ReverseNodes() {
    if (isReversed_) return;
    std::reverse(curve_->nodes().begin(), curve_->nodes().end());
    isReversed_ = true;
}

void TweenPath::RestoreNodeOrder() {
    if (!isReversed_) return;
    std::reverse(curve_->nodes().begin(), curve_->nodes().end());
    isReversed_ = false;
}

Vector3 TweenPath::LastNode() const {
    if (Nodes().empty()) throw std::out_of_range("a tween path without nodes has no last node");
    return Nodes().back();
}

void TweenPath::DrawGizmos(float resolution, PathGizmoCanvas& canvas) {
    // The straight solver reads points from its length tables.
    if (curveKind_ == PathCurveKind::Straight) curve_->BuildPath();
    curve_->DrawGizmos(canvas);
    // Four nodes at resolution 50 give 200 lines, the last ending at parameter 1.
    float steps = float(Nodes().size()) * resolution;
    Vector3 previous = curve_->GetPoint(0.0f);
    for (int k = 1; float(k) <= steps; ++k) {
        Vector3 point = curve_->GetPoint(float(k) / steps);
        canvas.DrawLine(previous, point);
        previous = point;
    }
}

void TweenPath::DrawPathGizmo(const std::vector<Vector3>& points, float resolution, PathGizmoCanvas& canvas) {
    TweenPath path(std::vector<Vector3>(points), false);
    path.DrawGizmos(resolution, canvas);
}

}  // namespace game
