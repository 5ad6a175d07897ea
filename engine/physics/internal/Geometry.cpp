/*
 * Answers rays, swept spheres, nearest points, overlaps and bounds for one cooked shape at a time.
 * The tests move their input into the shape's frame, switch on the shape's kind, let a helper
 * solve that kind, and move the result back. The frame turns and shifts but never scales, because
 * scale is cooked into the geometry, so a distance found locally also holds in the world.
 * Non-convex meshes keep unscaled vertices, and their code converts through meshScale both ways.
 * Sphere casts against meshes are handed to Bullet in world space instead.
 */
#include "engine/physics/internal/Geometry.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/internal/BulletMath.h"

namespace engine::physics {

// Clears the triangle fields as well, so a hit reused from an earlier query cannot keep an old
// triangle. SetTriangle must therefore run after this, as it does for non-convex meshes in
// RaycastShape.
void HitWriter::Set(RaycastHit& hit, const Vector3& point, const Vector3& normal, float distance, Collider* collider) {
    hit.point_ = point;
    hit.normal_ = normal;
    hit.distance_ = distance;
    hit.collider_ = Ref(collider);
    hit.triangleIndex_ = -1;
    hit.barycentric_ = Vector3();
    hit.textureCoord_ = Vector2();
}

void HitWriter::SetTriangle(RaycastHit& hit, int triangle, const Vector3& barycentric, const Vector2& uv) {
    hit.triangleIndex_ = triangle;
    hit.barycentric_ = barycentric;
    hit.textureCoord_ = uv;
}

namespace {

// Rays of unbounded length are cut here: far beyond any scene, short enough
// for float maths.
constexpr float kLongest = 1e6f;

Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
Vector3 Axis(int i) { return i == 0 ? Vector3::right() : i == 1 ? Vector3::up() : Vector3::forward(); }

// invXform inverts by transposing the basis, which is right only for a frame without scale or
// shear.
Vector3 ToLocal(const btTransform& frame, const Vector3& p) { return FromBt(frame.invXform(ToBt(p))); }
// Directions ignore the frame's origin. The transpose only turns them, so a unit direction stays
// unit, which RaySphere depends on.
Vector3 DirToLocal(const btTransform& frame, const Vector3& d) {
    return FromBt(frame.getBasis().transpose() * ToBt(d));
}
Vector3 ToWorld(const btTransform& frame, const Vector3& p) { return FromBt(frame * ToBt(p)); }
Vector3 DirToWorld(const btTransform& frame, const Vector3& d) { return FromBt(frame.getBasis() * ToBt(d)); }

// The projection of p is clamped to the segment: with a at x = 0, b at x = 4 and p at x = 6, t is
// 24 / 16 = 1.5, clamped to 1, which gives b. A segment of no length gives a, so a capsule without
// a straight part behaves as a sphere.
Vector3 ClosestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    Vector3 ab = b - a;
    float len2 = ab.sqrMagnitude();
    if (len2 <= 0) return a;
    float t = std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Ericson's closest point on a triangle, by Voronoi regions.
Vector3 ClosestOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
    // Corners are tried before the edges that meet there, and the interior is what remains. d1 to
    // d6 are the two edge vectors dotted with p's offset from each corner, shared by the later
    // tests.
    Vector3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    Vector3 bp = p - b;
    float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    float vc = d1 * d4 - d3 * d2;
    // vc is p's unnormalised weight for corner c, so zero or less puts p on or beyond edge ab.
    // With d1 = 3 and d3 = -1 the answer lies 3 / 4 of the way from a to b.
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    Vector3 cp = p - c;
    float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    // Neither ab nor ac runs along this edge, so progress is measured by differences: d4 - d3 from
    // b towards c, and d5 - d6 from c towards b.
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// Solves p = a + v (b - a) + w (c - a) through dot products, so a p slightly off the plane is
// treated as its projection. The weights come back in the order a, b, c and sum to 1; a negative
// one means p is outside the triangle.
Vector3 Barycentric(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
    Vector3 v0 = b - a, v1 = c - a, v2 = p - a;
    float d00 = Vector3::Dot(v0, v0), d01 = Vector3::Dot(v0, v1), d11 = Vector3::Dot(v1, v1);
    float d20 = Vector3::Dot(v2, v0), d21 = Vector3::Dot(v2, v1);
    float denom = d00 * d11 - d01 * d01;
    // A triangle without area has no unique weights; everything goes to a rather than dividing by
    // zero.
    if (denom == 0) return {1, 0, 0};
    float v = (d11 * d20 - d01 * d21) / denom;
    float w = (d00 * d21 - d01 * d20) / denom;
    return {1 - v - w, v, w};
}

// The entry of the ray into a sphere; false when it misses or starts inside.
bool RaySphere(const Vector3& o, const Vector3& d, const Vector3& center, float r, float& t) {
    // The quadratic has no leading coefficient because d must be unit length. From 5 units away,
    // aimed at the centre of a sphere of radius 1: c = 24, b = -5, disc = 1, so t = 5 - 1 = 4.
    Vector3 m = o - center;
    float c = m.sqrMagnitude() - r * r;
    if (c < 0) return false;
    float b = Vector3::Dot(m, d);
    // The origin is outside by now, so a ray pointing away from the centre can never enter.
    if (b > 0) return false;
    float disc = b * b - c;
    if (disc < 0) return false;
    t = std::max(0.0f, -b - std::sqrt(disc));
    return true;
}

// The entry of the ray into the capsule around segment ab; false when it
// misses or starts inside. `normal` is the outward normal at the entry.
bool RayCapsule(const Vector3& o, const Vector3& d, const Vector3& a, const Vector3& b, float r, float& t,
                Vector3& normal) {
    // Checked once for the whole capsule. The side and the two end spheres overlap, and an origin
    // inside one part may still lie outside another, which would then report a false entry.
    if ((o - ClosestOnSegment(o, a, b)).sqrMagnitude() < r * r) return false;
    float best = Mathf::Infinity;
    Vector3 ab = b - a;
    float len2 = ab.sqrMagnitude();
    if (len2 > 0) {
        // The side: |(o + d t - a) x axis| = r, entry within the segment.
        Vector3 axis = ab / std::sqrt(len2);
        Vector3 m = o - a;
        // Removing the part along the axis reduces the side to a ray against a circle, seen down
        // the axis.
        Vector3 dp = d - axis * Vector3::Dot(d, axis);
        Vector3 mp = m - axis * Vector3::Dot(m, axis);
        float qa = dp.sqrMagnitude(), qb = Vector3::Dot(dp, mp), qc = mp.sqrMagnitude() - r * r;
        // A ray parallel to the axis has nothing left to solve for and can only enter through an
        // end sphere.
        if (qa > 1e-12f) {
            float disc = qb * qb - qa * qc;
            if (disc >= 0) {
                float ts = (-qb - std::sqrt(disc)) / qa;
                float s = Vector3::Dot(m + d * ts, axis);
                // s is how far along the axis the ray meets the endless cylinder. Beyond either
                // end that surface is not part of the capsule, and the spheres below decide.
                // Comparing squares saves a root.
                if (ts >= 0 && s >= 0 && s * s <= len2) best = ts;
            }
        }
    }
    float ts;
    // An end sphere's entry may lie inside the capsule, but then the capsule's true entry comes
    // earlier, so keeping the smallest t is enough.
    if (RaySphere(o, d, a, r, ts) && ts < best) best = ts;
    if (RaySphere(o, d, b, r, ts) && ts < best) best = ts;
    if (best == Mathf::Infinity) return false;
    t = best;
    Vector3 p = o + d * t;
    normal = (p - ClosestOnSegment(p, a, b)).normalized();
    return true;
}

void CapsuleEnds(const Geometry& g, Vector3& a, Vector3& b) {
    // The capsule is centred on the frame's origin, so its ends are opposite vectors.
    Vector3 axis = Axis(g.axis) * g.halfSegment;
    a = -axis;
    b = axis;
}

bool InsideHull(const Geometry& g, const Vector3& p) {
    // A flat hull has no inside.
    if (g.hullPlanes.size() < 4 || g.volume <= 0) return false;
    // Plane normals point outwards: a positive value for one plane is enough to be outside, and a
    // point exactly on a face counts as inside.
    for (const btVector4& plane : g.hullPlanes)
        if (plane.x() * p.x + plane.y() * p.y + plane.z() * p.z + plane.w() > 0) return false;
    return true;
}

// The nearest entry of the ray into the hull's triangles.
bool RayHull(const Geometry& g, const Vector3& o, const Vector3& d, float& t, Vector3& normal) {
    float best = Mathf::Infinity;
    for (size_t i = 0; i + 2 < g.hullTriangles.size(); i += 3) {
        const Vector3& a = g.hullPoints[g.hullTriangles[i]];
        const Vector3& b = g.hullPoints[g.hullTriangles[i + 1]];
        const Vector3& c = g.hullPoints[g.hullTriangles[i + 2]];
        Vector3 n = Vector3::Cross(b - a, c - a);
        float denom = Vector3::Dot(n, d);
        // Skips triangles edge-on to the ray and those without area, whose normal is zero.
        if (std::fabs(denom) < 1e-12f) continue;
        float ti = Vector3::Dot(n, a - o) / denom;
        if (ti < 0 || ti >= best) continue;
        Vector3 p = o + d * ti;
        Vector3 bc = Barycentric(p, a, b, c);
        // The small tolerance keeps a ray aimed at an edge shared by two triangles from slipping
        // between them through rounding.
        const float eps = -1e-5f;
        if (bc.x < eps || bc.y < eps || bc.z < eps) continue;
        best = ti;
        // Both sides of a triangle can be hit, which a flat hull needs; the normal is turned to
        // face the ray.
        normal = (denom < 0 ? n : -n).normalized();
    }
    if (best == Mathf::Infinity) return false;
    t = best;
    return true;
}

Vector3 ClosestOnHull(const Geometry& g, const Vector3& p) {
    // Stays at p if the hull has no triangles.
    Vector3 best = p;
    float bestD = Mathf::Infinity;
    for (size_t i = 0; i + 2 < g.hullTriangles.size(); i += 3) {
        Vector3 q = ClosestOnTriangle(p, g.hullPoints[g.hullTriangles[i]], g.hullPoints[g.hullTriangles[i + 1]],
                                      g.hullPoints[g.hullTriangles[i + 2]]);
        float d = (q - p).sqrMagnitude();
        if (d < bestD) {
            bestD = d;
            best = q;
        }
    }
    return best;
}

// Triangles of a non-convex mesh near a point, scaled into the collider frame.
struct NearestTriangle : btTriangleCallback {
    Vector3 p;
    Vector3 scale;
    Vector3 best;
    float bestD = Mathf::Infinity;
    void processTriangle(btVector3* tri, int, int) override {
        // The tree holds unscaled vertices. They are scaled before measuring because under uneven
        // scale the nearest triangle in mesh space need not be the nearest in the collider's
        // frame.
        Vector3 a = Vector3::Scale(FromBt(tri[0]), scale);
        Vector3 b = Vector3::Scale(FromBt(tri[1]), scale);
        Vector3 c = Vector3::Scale(FromBt(tri[2]), scale);
        Vector3 q = ClosestOnTriangle(p, a, b, c);
        float d = (q - p).sqrMagnitude();
        if (d < bestD) {
            bestD = d;
            best = q;
        }
    }
};

// Divides by component, giving 0 where the divisor is 0, so a mesh flattened on one axis yields no
// infinities.
Vector3 SafeDivide(const Vector3& a, const Vector3& b) {
    auto div = [](float x, float y) { return y == 0 ? 0.0f : x / y; };
    return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}

// Collects candidates from the tree by a box in mesh space, then measures them in the collider's
// frame. False leaves `out` untouched.
bool ClosestOnMesh(const Geometry& g, const Vector3& p, float within, Vector3& out) {
    NearestTriangle callback;
    callback.p = p;
    callback.scale = g.meshScale;
    btVector3 lo, hi;
    if (within == Mathf::Infinity) {
        lo = ToBt(g.meshBounds.min());
        hi = ToBt(g.meshBounds.max());
    } else {
        Vector3 a = SafeDivide(p - Vector3::one() * within, g.meshScale);
        Vector3 b = SafeDivide(p + Vector3::one() * within, g.meshScale);
        // A negative scale swaps the corners on its axis, so they are sorted again before the tree
        // sees them.
        lo = ToBt(Vector3::Min(a, b));
        hi = ToBt(Vector3::Max(a, b));
    }
    g.tree->processAllTriangles(&callback, lo, hi);
    // The box reaches further than `within` at its corners, and the tree reports triangles by
    // their bounds, so the true distance is checked here.
    if (callback.bestD == Mathf::Infinity || callback.bestD > within * within) return false;
    out = callback.best;
    return true;
}

// Keeps the nearest front-facing triangle of a ray in mesh space; Bullet drops back faces because
// of the flag.
struct MeshRay : btTriangleRaycastCallback {
    MeshRay(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to, kF_FilterBackfaces) {}
    btScalar reportHit(const btVector3& normal, btScalar fraction, int, int triangle) override {
        if (fraction < best) {
            best = fraction;
            bestNormal = normal;
            bestTriangle = triangle;
        }
        // Bullet takes the returned fraction as the new end of the ray, so triangles further away
        // are no longer reported.
        return fraction;
    }
    // 1 is the far end of the ray, so a hit must come before it to be kept.
    btScalar best = 1;
    btVector3 bestNormal;
    int bestTriangle = -1;
};

}  // namespace

bool RaycastShape(const ColliderState& c, const btTransform& frame, const Vector3& origin, const Vector3& direction,
                  float maxDistance, RaycastHit& hit) {
    const Geometry& g = c.geometry;
    Vector3 o = ToLocal(frame, origin);
    Vector3 d = DirToLocal(frame, direction);
    float t = 0;
    Vector3 n;
    switch (g.kind) {
        case ShapeKind::None:
            return false;
        case ShapeKind::Box: {
            // Clips the ray against three pairs of parallel faces: the ray is inside the box from
            // the latest entry to the earliest exit. With half extent 1, an origin at x = -3 and a
            // direction of +x, the x pair gives 2 and 4, so t = 2 and the normal is -x.
            float enter = -Mathf::Infinity, leave = Mathf::Infinity;
            for (int i = 0; i < 3; ++i) {
                float h = g.halfExtents[i];
                // Parallel to this pair of faces: either the origin lies between them and the pair
                // sets no limit, or the ray misses.
                if (std::fabs(d[i]) < 1e-12f) {
                    if (o[i] < -h || o[i] > h) return false;
                    continue;
                }
                float t1 = (-h - o[i]) / d[i], t2 = (h - o[i]) / d[i];
                float face = -1;
                if (t1 > t2) {
                    std::swap(t1, t2);
                    face = 1;
                }
                // The pair entered last is the face actually struck, so it provides the normal.
                if (t1 > enter) {
                    enter = t1;
                    n = Axis(i) * face;
                }
                leave = std::min(leave, t2);
                if (enter > leave) return false;
            }
            // Behind the ray, or around its origin.
            if (enter < 0) return false;
            t = enter;
            break;
        }
        case ShapeKind::Sphere:
            if (!RaySphere(o, d, Vector3(), g.radius, t)) return false;
            n = (o + d * t).normalized();
            break;
        case ShapeKind::Capsule: {
            Vector3 a, b;
            CapsuleEnds(g, a, b);
            if (!RayCapsule(o, d, a, b, g.radius, t, n)) return false;
            break;
        }
        case ShapeKind::ConvexMesh:
            // RayHull accepts triangles from both sides, so without the first test a ray starting
            // inside would hit the far wall.
            if (InsideHull(g, o) || !RayHull(g, o, d, t, n)) return false;
            break;
        case ShapeKind::ConcaveMesh: {
            float length = std::min(maxDistance, kLongest);
            // Both ends are converted rather than origin and direction, since scaling changes
            // lengths but not the fraction along a line. A fraction of 0.2 on a length of 50 is t
            // = 10 in the world.
            btVector3 from = ToBt(SafeDivide(o, g.meshScale));
            btVector3 to = ToBt(SafeDivide(o + d * length, g.meshScale));
            MeshRay ray(from, to);
            g.tree->performRaycast(&ray, from, to);
            if (ray.bestTriangle < 0) return false;
            t = ray.best * length;
            // Normals transform by the inverse of the scale; multiplying by it would tilt them off
            // the surface when the scale is uneven.
            n = SafeDivide(FromBt(ray.bestNormal), g.meshScale).normalized();
            if (t > maxDistance) return false;
            // Taken in mesh space, where the vertices below are, so the weights match them.
            Vector3 p = FromBt(from.lerp(to, ray.best));
            const int* tri = &g.indices[size_t(ray.bestTriangle) * 3];
            const Vector3& v0 = g.vertices[tri[0]];
            const Vector3& v1 = g.vertices[tri[1]];
            const Vector3& v2 = g.vertices[tri[2]];
            Vector3 bc = Barycentric(p, v0, v1, v2);
            Vector2 uv;
            if (!g.uv.empty()) uv = g.uv[tri[0]] * bc.x + g.uv[tri[1]] * bc.y + g.uv[tri[2]] * bc.z;
            HitWriter::Set(hit, origin + direction * t, DirToWorld(frame, n).normalized(), t, c.owner);
            HitWriter::SetTriangle(hit, ray.bestTriangle, bc, uv);
            return true;
        }
    }
    if (t > maxDistance) return false;
    HitWriter::Set(hit, origin + direction * t, DirToWorld(frame, n).normalized(), t, c.owner);
    return true;
}

Vector3 ClosestPoint(const ColliderState& c, const btTransform& frame, const Vector3& p, bool& inside, float within) {
    const Geometry& g = c.geometry;
    Vector3 o = ToLocal(frame, p);
    Vector3 q = o;
    inside = false;
    switch (g.kind) {
        case ShapeKind::None:
            return p;
        case ShapeKind::Box:
            q = Vector3::Min(Vector3::Max(o, -g.halfExtents), g.halfExtents);
            // The tests by axis settle containment on the extents themselves, without relying on
            // how == compares vectors.
            inside = q == o && std::fabs(o.x) <= g.halfExtents.x && std::fabs(o.y) <= g.halfExtents.y &&
                     std::fabs(o.z) <= g.halfExtents.z;
            break;
        case ShapeKind::Sphere: {
            float m = o.magnitude();
            inside = m <= g.radius;
            // Outside, m is larger than the radius, so the division cannot meet zero here.
            if (!inside) q = o * (g.radius / m);
            break;
        }
        case ShapeKind::Capsule: {
            Vector3 a, b;
            CapsuleEnds(g, a, b);
            Vector3 s = ClosestOnSegment(o, a, b);
            float m = (o - s).magnitude();
            inside = m <= g.radius;
            if (!inside) q = s + (o - s) * (g.radius / m);
            break;
        }
        case ShapeKind::ConvexMesh:
            inside = InsideHull(g, o);
            if (!inside) q = ClosestOnHull(g, o);
            break;
        case ShapeKind::ConcaveMesh:
            // With no triangle within reach p itself comes back and `inside` stays false, so a
            // caller cannot tell this from a point on the surface.
            if (!ClosestOnMesh(g, o, within, q)) return p;
            break;
    }
    return inside ? p : ToWorld(frame, q);
}

bool OverlapsSphere(const ColliderState& c, const btTransform& frame, const Vector3& center, float radius) {
    const Geometry& g = c.geometry;
    if (g.kind == ShapeKind::None) return false;
    if (g.kind == ShapeKind::ConcaveMesh) {
        // Asks ClosestOnMesh directly, because ClosestPoint returns the centre when it finds
        // nothing, which would read as distance 0 and an overlap.
        Vector3 q;
        return ClosestOnMesh(g, ToLocal(frame, center), radius, q);
    }
    bool inside;
    Vector3 q = ClosestPoint(c, frame, center, inside);
    return inside || (q - center).sqrMagnitude() <= radius * radius;
}

namespace {

// A sphere swept along a ray against a box: the entry into the box grown by
// the radius (faces, then the rounded edges and corners).
bool SweepBox(const Vector3& halfExtents, const Vector3& o, const Vector3& d, float r, float& t, Vector3& normal) {
    float best = Mathf::Infinity;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) continue;
        // The face that can be entered looks against the motion. With half extent 1, r = 0.5, o =
        // -4 and d = 1, side is -1 and ti = (-1.5 + 4) / 1 = 2.5.
        float side = d[i] < 0 ? 1.0f : -1.0f;
        float ti = (side * (halfExtents[i] + r) - o[i]) / d[i];
        if (ti < 0 || ti >= best) continue;
        Vector3 p = o + d * ti;
        int j = (i + 1) % 3, k = (i + 2) % 3;
        // A grown face is flat only over the original face; beyond it the surface is rounded and
        // left to the edges below.
        if (std::fabs(p[j]) > halfExtents[j] || std::fabs(p[k]) > halfExtents[k]) continue;
        best = ti;
        normal = Axis(i) * side;
    }
    for (int i = 0; i < 3; ++i) {
        int j = (i + 1) % 3, k = (i + 2) % 3;
        for (float sj : {-1.0f, 1.0f})
            for (float sk : {-1.0f, 1.0f}) {
                // The four sign pairs on three axes give the box's 12 edges, each a capsule of
                // radius r. Their round ends cover the corners.
                Vector3 a = Axis(j) * (sj * halfExtents[j]) + Axis(k) * (sk * halfExtents[k]);
                Vector3 b = a + Axis(i) * halfExtents[i];
                a -= Axis(i) * halfExtents[i];
                float ti;
                Vector3 ni;
                if (RayCapsule(o, d, a, b, r, ti, ni) && ti < best) {
                    best = ti;
                    normal = ni;
                }
            }
    }
    if (best == Mathf::Infinity) return false;
    t = best;
    return true;
}

}  // namespace

bool SphereCastShape(const ColliderState& c, const btTransform& frame, const Vector3& origin, float radius,
                     const Vector3& direction, float maxDistance, RaycastHit& hit) {
    const Geometry& g = c.geometry;
    // The overlap test comes first because the sweeps below look for an entry from outside.
    if (g.kind == ShapeKind::None || OverlapsSphere(c, frame, origin, radius)) return false;
    Vector3 o = ToLocal(frame, origin);
    Vector3 d = DirToLocal(frame, direction);
    float t = 0;
    Vector3 n;
    switch (g.kind) {
        case ShapeKind::Box:
            if (!SweepBox(g.halfExtents, o, d, radius, t, n)) return false;
            break;
        case ShapeKind::Sphere:
            // Sweeping a sphere equals casting a ray at the shape grown by the sphere's radius;
            // the capsule below uses the same step.
            if (!RaySphere(o, d, Vector3(), g.radius + radius, t)) return false;
            n = (o + d * t).normalized();
            break;
        case ShapeKind::Capsule: {
            Vector3 a, b;
            CapsuleEnds(g, a, b);
            if (!RayCapsule(o, d, a, b, g.radius + radius, t, n)) return false;
            break;
        }
        case ShapeKind::ConvexMesh:
        case ShapeKind::ConcaveMesh: {
            float length = std::min(maxDistance, kLongest);
            btSphereShape ball(radius);
            btTransform from(btQuaternion::getIdentity(), ToBt(origin));
            btTransform to(btQuaternion::getIdentity(), ToBt(origin + direction * length));
            // A temporary object carries the shape and frame, so this one collider is swept
            // without searching the world.
            btCollisionObject probe;
            probe.setCollisionShape(g.shape.get());
            probe.setWorldTransform(frame);
            btCollisionWorld::ClosestConvexResultCallback result(from.getOrigin(), to.getOrigin());
            btCollisionWorld::objectQuerySingle(&ball, from, to, &probe, g.shape.get(), frame, result, 0);
            if (!result.hasHit()) return false;
            float distance = result.m_closestHitFraction * length;
            if (distance > maxDistance) return false;
            HitWriter::Set(hit, FromBt(result.m_hitPointWorld), FromBt(result.m_hitNormalWorld).normalized(), distance,
                           c.owner);
            return true;
        }
        case ShapeKind::None:
            return false;
    }
    if (t > maxDistance) return false;
    Vector3 center = o + d * t;
    // t places the sphere's centre; the contact lies one radius back along the normal.
    Vector3 point = center - n * radius;
    HitWriter::Set(hit, ToWorld(frame, point), DirToWorld(frame, n).normalized(), t, c.owner);
    return true;
}

Bounds ShapeBounds(const ColliderState& c, const btTransform& frame) {
    const Geometry& g = c.geometry;
    Vector3 center = FromBt(frame.getOrigin());
    const btMatrix3x3& basis = frame.getBasis();
    // The world extents of a box in the frame: |R| times its half extents.
    auto boxExtents = [&](const Vector3& h) {
        // For example, a box with half extents (2, 1, 1) turned 90 degrees about z gets (1, 2, 1).
        Vector3 e;
        for (int i = 0; i < 3; ++i)
            e[i] = std::fabs(basis[i][0]) * h.x + std::fabs(basis[i][1]) * h.y + std::fabs(basis[i][2]) * h.z;
        return e;
    };
    Bounds out;
    switch (g.kind) {
        case ShapeKind::None:
            break;
        case ShapeKind::Box:
            out.center = center;
            out.extents = boxExtents(g.halfExtents);
            break;
        case ShapeKind::Sphere:
            out.center = center;
            out.extents = Vector3::one() * g.radius;
            break;
        case ShapeKind::Capsule:
            out.center = center;
            // The segment is bounded as a box without thickness, then the radius is added on all
            // axes, as a sphere is not changed by turning. Half segment 1 and radius 0.5, upright,
            // give (0.5, 1.5, 0.5).
            out.extents = boxExtents(Abs(Axis(g.axis) * g.halfSegment)) + Vector3::one() * g.radius;
            break;
        case ShapeKind::ConvexMesh: {
            // Goes through the points for a tight box; front() requires the hull to have at least
            // one.
            Vector3 lo = ToWorld(frame, g.hullPoints.front()), hi = lo;
            for (const Vector3& p : g.hullPoints) {
                Vector3 w = ToWorld(frame, p);
                lo = Vector3::Min(lo, w);
                hi = Vector3::Max(hi, w);
            }
            out.SetMinMax(lo, hi);
            break;
        }
        case ShapeKind::ConcaveMesh: {
            // A negative scale swaps minimum and maximum, hence the sorting below. The result
            // bounds the turned local box, so it can be larger than the mesh itself.
            Vector3 a = Vector3::Scale(g.meshBounds.min(), g.meshScale);
            Vector3 b = Vector3::Scale(g.meshBounds.max(), g.meshScale);
            Bounds local;
            local.SetMinMax(Vector3::Min(a, b), Vector3::Max(a, b));
            out.center = ToWorld(frame, local.center);
            out.extents = boxExtents(local.extents);
            break;
        }
    }
    return out;
}

}  // namespace engine::physics
