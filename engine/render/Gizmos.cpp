/*
 * Gathers debug shapes as coloured lines and triangles in the current world's GizmoState and draws
 * them for a camera. Shapes pass through the gizmo matrix as they are added; BeginFrame lets
 * behaviours add theirs, joins in the stored debug lines and builds the three meshes, Draw submits
 * those, and EndFrame empties the batches and drops expired lines. The calls must come in that
 * order. Drawing calls do nothing unless Active() holds, which needs a development build, a world
 * and the enabled flag.
 */
#include "engine/render/Gizmos.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/internal/Draw.h"
#include "engine/render/internal/GizmoBatch.h"

namespace engine {

namespace {

struct DebugLine {
    Vector3 from, to;
    Color color;
    // Compared with Time::time(): EndFrame drops the line once the clock reaches this value.
    double until;
    bool depthTest;
};

// Vertices, colours and indices of one batch, kept from frame to frame.
struct Batch {
    std::vector<Vector3> vertices;
    std::vector<Color> colors;
    std::vector<int> indices;
    std::unique_ptr<Mesh> mesh;
    MeshTopology topology;

    explicit Batch(MeshTopology t) : topology(t) {}

    void Clear() {
        vertices.clear();
        colors.clear();
        indices.clear();
    }
    // Vertices are never shared, so each index equals its vertex's position: the third point added
    // gets index 2.
    void Add(const Vector3& p, const Color& c) {
        indices.push_back(int(vertices.size()));
        vertices.push_back(p);
        colors.push_back(c);
    }
    void Build() {
        if (!mesh) {
            mesh = std::make_unique<Mesh>("Gizmos");
            mesh->MarkDynamic();
            // One solid sphere adds 12 * 16 * 2 * 3 = 1152 vertices, so 57 of them make 65664,
            // more than 16-bit indices can address.
            mesh->set_indexFormat(IndexFormat::UInt32);
        }
        // Runs before the empty check, so a batch with no shapes leaves nothing of the last frame
        // in the mesh.
        mesh->Clear();
        if (vertices.empty()) return;
        mesh->SetVertices(vertices);
        mesh->SetColors(std::span<const Color>(colors));
        mesh->SetIndices(indices, topology, 0, false);
    }
};

// A world's gizmo settings and this frame's shapes. Debug lines outlive the
// frame they were drawn in, so they too are the world's.
struct GizmoState {
    bool enabled = false;
    Color color = Color::white();
    Matrix4x4 matrix = Matrix4x4::identity();
    Batch lines{MeshTopology::Lines};
    Batch overlay{MeshTopology::Lines};
    Batch solids{MeshTopology::Triangles};
    std::vector<DebugLine> debugLines;
    Ref<Material> depthTested;
    Ref<Material> inFront;
};

GizmoState& S() { return World::current().Module<GizmoState>(); }

// Without a world nothing is drawn, and nothing is kept.
bool Active() {
#ifdef DEVELOPMENT_BUILD
    if (!World::exists()) return false;
    const GizmoState* s = World::current().FindModule<GizmoState>();
    return s && s->enabled;
#else
    return false;
#endif
}

// Transforms the ends now, so a later change of matrix or colour leaves the line as it is.
void Line(const Vector3& a, const Vector3& b) {
    GizmoState& s = S();
    s.lines.Add(s.matrix.MultiplyPoint3x4(a), s.color);
    s.lines.Add(s.matrix.MultiplyPoint3x4(b), s.color);
}

void Triangle(const Vector3& a, const Vector3& b, const Vector3& c) {
    GizmoState& s = S();
    for (const Vector3* p : {&a, &b, &c}) s.solids.Add(s.matrix.MultiplyPoint3x4(*p), s.color);
}

constexpr int kCircleSegments = 32;

// Unit vector with theta measured from +y and phi turning from +x towards +z: (pi/2, 0) gives (1,
// 0, 0) and (pi/2, pi/2) gives (0, 0, 1).
Vector3 OnSphere(float theta, float phi) {
    return {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
}

void DebugLineSink(const Vector3& from, const Vector3& to, const Color& color, float duration, bool depthTest) {
    detail::GizmoBatch::AddDebugLine(from, to, color, duration, depthTest);
}

// Initialising this constant hands the sink to Debug, so no start-up call is needed.
[[maybe_unused]] const bool registered = [] {
    Debug::SetLineSink(DebugLineSink);
    return true;
}();

}  // namespace

bool Gizmos::enabled() { return Active(); }
void Gizmos::set_enabled(bool value) { S().enabled = value; }
Color Gizmos::color() { return S().color; }
void Gizmos::set_color(const Color& value) { S().color = value; }
Matrix4x4 Gizmos::matrix() { return S().matrix; }
void Gizmos::set_matrix(const Matrix4x4& value) { S().matrix = value; }

void Gizmos::DrawLine(const Vector3& from, const Vector3& to) {
    if (Active()) Line(from, to);
}

void Gizmos::DrawRay(const Vector3& from, const Vector3& direction) {
    if (Active()) Line(from, from + direction);
}

void Gizmos::DrawWireCube(const Vector3& center, const Vector3& size) {
    if (!Active()) return;
    Vector3 h = size * 0.5f;
    // Bits 0, 1 and 2 of the index choose the positive side in x, y and z: corner 5 is (+x, -y,
    // +z).
    auto corner = [&](int i) { return center + Vector3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z); };
    // The twelve edges join corners that differ in one axis bit.
    for (int i = 0; i < 8; ++i)
        for (int bit : {1, 2, 4})
            if (!(i & bit)) Line(corner(i), corner(i | bit));
}

void Gizmos::DrawCube(const Vector3& center, const Vector3& size) {
    if (!Active()) return;
    Vector3 h = size * 0.5f;
    auto corner = [&](int i) { return center + Vector3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z); };
    // Each face by the corner indices going round it.
    static constexpr int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                        {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    // The face 0, 2, 3, 1 becomes the triangles 0, 2, 3 and 0, 3, 1. All six lists go round the
    // same way seen from outside; keep that when changing them.
    for (const auto& f : faces) {
        Triangle(corner(f[0]), corner(f[1]), corner(f[2]));
        Triangle(corner(f[0]), corner(f[2]), corner(f[3]));
    }
}

void Gizmos::DrawWireSphere(const Vector3& center, float radius) {
    if (!Active()) return;
    // Each step spans 11.25 degrees and adds one segment to a circle in the xy, xz and yz planes;
    // the last one ends at a full turn, which closes them.
    for (int i = 0; i < kCircleSegments; ++i) {
        float a0 = float(i) / kCircleSegments * 2.0f * Mathf::PI,
              a1 = float(i + 1) / kCircleSegments * 2.0f * Mathf::PI;
        Vector3 p0(std::cos(a0), std::sin(a0), 0.0f), p1(std::cos(a1), std::sin(a1), 0.0f);
        Line(center + p0 * radius, center + p1 * radius);
        Line(center + Vector3(p0.x, 0.0f, p0.y) * radius, center + Vector3(p1.x, 0.0f, p1.y) * radius);
        Line(center + Vector3(0.0f, p0.x, p0.y) * radius, center + Vector3(0.0f, p1.x, p1.y) * radius);
    }
}

void Gizmos::DrawSphere(const Vector3& center, float radius) {
    if (!Active()) return;
    constexpr int rings = 12, sectors = 16;
    for (int r = 0; r < rings; ++r) {
        float t0 = float(r) / rings * Mathf::PI, t1 = float(r + 1) / rings * Mathf::PI;
        for (int q = 0; q < sectors; ++q) {
            float p0 = float(q) / sectors * 2.0f * Mathf::PI, p1 = float(q + 1) / sectors * 2.0f * Mathf::PI;
            Vector3 a = center + OnSphere(t0, p0) * radius, b = center + OnSphere(t0, p1) * radius;
            Vector3 c = center + OnSphere(t1, p1) * radius, d = center + OnSphere(t1, p0) * radius;
            // Both triangles wind as the cube's faces do. In the first ring a and b meet at the
            // pole, so only the second has area; in the last ring c and d meet and only the first
            // has.
            Triangle(a, b, c);
            Triangle(a, c, d);
        }
    }
}

namespace detail {

void GizmoBatch::AddDebugLine(const Vector3& from, const Vector3& to, const Color& color, float duration,
                              bool depthTest) {
    if (!Active()) return;
    // A negative duration counts as zero. At time 10 a duration of 2.5 gives an end of 12.5.
    S().debugLines.push_back({from, to, color, Time::time() + double(std::max(duration, 0.0f)), depthTest});
}

void GizmoBatch::BeginFrame() {
    if (!Active()) return;
    GizmoState& s = S();
    World::current().ForEachListening(Message::OnDrawGizmos, [&s](MonoBehaviour* b) {
        s.color = Color::white();
        s.matrix = Matrix4x4::identity();
        b->OnDrawGizmos();
    });
    // Undoes what the last behaviour set, so shapes drawn outside OnDrawGizmos start from the
    // defaults.
    s.color = Color::white();
    s.matrix = Matrix4x4::identity();
    // Added again each frame, as EndFrame empties the batches. The points go in as given, without
    // the gizmo matrix.
    for (const DebugLine& l : s.debugLines) {
        Batch& batch = l.depthTest ? s.lines : s.overlay;
        batch.Add(l.from, l.color);
        batch.Add(l.to, l.color);
    }
    s.lines.Build();
    s.overlay.Build();
    s.solids.Build();
}

void GizmoBatch::Draw(const Camera&) {
    if (!Active()) return;
    GizmoState& s = S();
    EnsureWorldMaterial(s.depthTested, Shader::Find("Hidden/Internal-Colored"));
    EnsureWorldMaterial(s.inFront, Shader::Find("Hidden/Internal-Colored Overlay"));
    for (Batch* b : {&s.solids, &s.lines, &s.overlay}) {
        if (b->vertices.empty()) continue;
        DrawCall call;
        call.mesh = b->mesh.get();
        call.material = b == &s.overlay ? s.inFront.get() : s.depthTested.get();
        detail::Draw(call);
    }
}

// Does not ask Active(), so shapes gathered before gizmos were turned off are still cleared.
void GizmoBatch::EndFrame() {
    GizmoState* found = World::current().FindModule<GizmoState>();
    if (!found) return;
    GizmoState& s = *found;
    s.lines.Clear();
    s.overlay.Clear();
    s.solids.Clear();
    double now = Time::time();
    // A line of no duration lasts the frame it was drawn in.
    std::erase_if(s.debugLines, [now](const DebugLine& l) { return l.until <= now; });
}

}  // namespace detail

}  // namespace engine
