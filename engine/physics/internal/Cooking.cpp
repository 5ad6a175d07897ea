/*
 * Builds the Bullet shape for a described collider at a given scale, together with measurements
 * such as its volume. Cook resets the geometry and branches on the kind: boxes, spheres and
 * capsules are computed directly, while meshes first pass ReadMesh and then become either a hull
 * or a triangle tree. Hulls have the scale baked into their points; triangle meshes keep unscaled
 * vertices and wrap the tree in a scaled shape. When a mesh is unusable, Cook returns early
 * without a shape.
 */
#include "engine/physics/internal/Cooking.h"

#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/render/Mesh.h"

namespace engine::physics {

namespace {

constexpr float kPi = Mathf::PI;
// Box and hull margins keep Bullet's contact tests robust; boxes keep their
// size (the margin is inside), hulls grow by theirs.
constexpr float kBoxMargin = 0.04f;
constexpr float kHullMargin = 0.005f;

Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float MaxComponent(const Vector3& v) { return std::max(v.x, std::max(v.y, v.z)); }

// Expects at least one point, already scaled, since it takes the address of the first. The kind
// and shape are set last, so a failed hull leaves both as they were.
void CookHull(Geometry& g, const std::vector<Vector3>& points, const Object* context) {
    btConvexHullComputer hull;
    hull.compute(&points[0].x, int(sizeof(Vector3)), int(points.size()), 0, 0);
    if (hull.vertices.size() < 3 || hull.faces.size() == 0) {
        Debug::LogWarning("the mesh has no convex hull (too few distinct vertices); the collider collides with nothing",
                          context);
        return;
    }
    Vector3 centroid;
    for (int i = 0; i < hull.vertices.size(); ++i) {
        g.hullPoints.push_back(FromBt(hull.vertices[i]));
        centroid += g.hullPoints.back();
    }
    // The mean of a convex hull's corners lies within it, which makes it a fit reference for
    // orienting planes and for the volume.
    centroid /= float(g.hullPoints.size());
    for (int f = 0; f < hull.faces.size(); ++f) {
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        std::vector<int> loop;
        const btConvexHullComputer::Edge* e = first;
        do {
            loop.push_back(e->getTargetVertex());
            e = e->getNextEdgeOfFace();
        } while (e != first && loop.size() <= size_t(hull.vertices.size()));
        if (loop.size() < 3) continue;
        // Newell's normal is robust for the polygon; the centroid orients it.
        Vector3 n;
        for (size_t i = 0; i < loop.size(); ++i) {
            const Vector3& a = g.hullPoints[loop[i]];
            const Vector3& b = g.hullPoints[loop[(i + 1) % loop.size()]];
            n += Vector3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
        }
        // Corners on one line or in one spot give a zero normal, which can't be normalized.
        if (n.sqrMagnitude() <= 0) continue;
        n = n.normalized();
        const Vector3& p0 = g.hullPoints[loop[0]];
        float offset = -Vector3::Dot(n, p0);
        // Planes must face outwards, so the centroid has to give a negative value. For a cube from
        // -1 to 1, a top face found as (0, -1, 0) has offset 1; the centroid gives 1, so it turns
        // into (0, 1, 0) with offset -1.
        if (Vector3::Dot(n, centroid) + offset > 0) {
            n = -n;
            offset = -offset;
        }
        g.hullPlanes.emplace_back(n.x, n.y, n.z, offset);
        // Splits the polygon into a fan around its first corner: five corners give 0-1-2, 0-2-3
        // and 0-3-4. The winding follows the loop even where the plane was flipped.
        for (size_t i = 1; i + 1 < loop.size(); ++i) {
            g.hullTriangles.push_back(loop[0]);
            g.hullTriangles.push_back(loop[i]);
            g.hullTriangles.push_back(loop[i + 1]);
        }
    }
    // Volume by the divergence theorem, over tetrahedra from the centroid.
    float volume = 0;
    for (size_t i = 0; i + 2 < g.hullTriangles.size(); i += 3) {
        Vector3 a = g.hullPoints[g.hullTriangles[i]] - centroid;
        Vector3 b = g.hullPoints[g.hullTriangles[i + 1]] - centroid;
        Vector3 c = g.hullPoints[g.hullTriangles[i + 2]] - centroid;
        // The absolute value makes the winding irrelevant; the pieces add up because the centroid
        // is inside.
        volume += std::fabs(Vector3::Dot(a, Vector3::Cross(b, c))) / 6.0f;
    }
    // Fewer than four planes can't enclose a space.
    g.volume = g.hullPlanes.size() >= 4 ? volume : 0;
    auto shape =
        std::make_unique<btConvexHullShape>(&g.hullPoints[0].x, int(g.hullPoints.size()), int(sizeof(Vector3)));
    shape->setMargin(kHullMargin);
    shape->initializePolyhedralFeatures();
    g.kind = ShapeKind::ConvexMesh;
    g.shape = std::move(shape);
}

// Faces let Bullet clip a whole contact patch against hulls in one step, so
// they land flat instead of on one point at a time. Bullet's own way of
// finding a box's faces searches for its inner box, which costs more than the
// rest of a collider; a unit cube's faces, stretched, are exact.
void GiveFaces(btBoxShape& box, const Vector3& halfExtents) {
    // Built on the first call and then copied for each box.
    static const btConvexPolyhedron unit = [] {
        btBoxShape cube(btVector3(1, 1, 1));
        cube.initializePolyhedralFeatures();
        return *cube.getConvexPolyhedron();
    }();
    btConvexPolyhedron faces = unit;
    btVector3 h = ToBt(halfExtents);
    for (int i = 0; i < faces.m_vertices.size(); ++i) faces.m_vertices[i] *= h;
    for (int i = 0; i < faces.m_faces.size(); ++i) {
        btScalar* plane = faces.m_faces[i].m_plane;
        // The normals lie along the axes, so stretching leaves them alone and only the distances
        // change: normal (1, 0, 0) with half extents (2, 1, 3) gives -2.
        plane[3] = -(btFabs(plane[0]) * h.x() + btFabs(plane[1]) * h.y() + btFabs(plane[2]) * h.z());
    }
    faces.m_localCenter.setZero();
    faces.mC.setZero();
    faces.mE = h;
    faces.m_extents = h;
    // The largest sphere around the centre that fits: half extents (2, 1, 3) give 1.
    faces.m_radius = h[h.minAxis()];
    box.setPolyhedralFeatures(faces);
}

// The mesh's triangles, or false (with a warning) when they are unusable.
bool ReadMesh(Geometry& g, const Mesh& mesh, const Object* context) {
    const auto& vertices = mesh.vertices();
    const auto& triangles = mesh.triangles();
    if (vertices.empty() || triangles.size() < 3) {
        Debug::LogWarning("the mesh '" + mesh.name() + "' has no triangles; the collider collides with nothing",
                          context);
        return false;
    }
    // Checked up front because the indices are later used to address the vertices without a
    // further test.
    for (int i : triangles)
        if (i < 0 || i >= int(vertices.size())) {
            Debug::LogError("the mesh '" + mesh.name() + "' names vertex " + std::to_string(i) + " of " +
                                std::to_string(vertices.size()) + "; the collider collides with nothing",
                            context);
            return false;
        }
    g.vertices = vertices;
    // A trailing incomplete triangle is dropped: eight indices keep six.
    g.indices.assign(triangles.begin(), triangles.end() - triangles.size() % 3);
    // Texture coordinates are kept only when there is one per vertex.
    if (mesh.uv().size() == vertices.size()) g.uv = mesh.uv();
    return true;
}

}  // namespace

void Cook(Geometry& g, const ShapeDesc& desc, const Vector3& scale, bool convexOnly, const Object* context) {
    // Nothing of an earlier cook may survive the early returns below.
    g = Geometry();
    Vector3 s = Abs(scale);
    // The centre keeps the sign of the scale, so a negative scale mirrors it, while sizes use the
    // absolute scale.
    g.center = Vector3::Scale(desc.center, scale);
    switch (desc.kind) {
        case ShapeKind::None:
            return;
        case ShapeKind::Box: {
            g.halfExtents = Vector3::Scale(Abs(desc.size), s) * 0.5f;
            float smallest = std::min(g.halfExtents.x, std::min(g.halfExtents.y, g.halfExtents.z));
            auto box = std::make_unique<btBoxShape>(ToBt(g.halfExtents));
            // The margin lies inside the box, so a thin one needs a smaller margin: a half extent
            // of 0.02 gets 0.01 instead of 0.04.
            box->setMargin(std::min(kBoxMargin, smallest * 0.5f));
            if (smallest > 0) GiveFaces(*box, g.halfExtents);
            g.volume = 8 * g.halfExtents.x * g.halfExtents.y * g.halfExtents.z;
            g.shape = std::move(box);
            break;
        }
        case ShapeKind::Sphere:
            // A sphere can't stretch unevenly, so the largest scale wins: radius 0.5 at scale (1,
            // 3, 2) becomes 1.5.
            g.radius = std::fabs(desc.radius) * MaxComponent(s);
            g.volume = 4.0f / 3.0f * kPi * g.radius * g.radius * g.radius;
            g.shape = std::make_unique<btSphereShape>(g.radius);
            break;
        case ShapeKind::Capsule: {
            g.axis = desc.direction;
            // The two axes across the capsule; for axis 1 these are 2 and 0.
            int u = (g.axis + 1) % 3, v = (g.axis + 2) % 3;
            g.radius = std::fabs(desc.radius) * std::max(s[u], s[v]);
            float height = std::fabs(desc.height) * s[g.axis];
            // The height includes both caps. Height 2 with radius 0.5 leaves a half segment of
            // 0.5; height 0.8 leaves 0, which is a sphere.
            g.halfSegment = std::max(0.0f, height * 0.5f - g.radius);
            g.volume =
                kPi * g.radius * g.radius * (2 * g.halfSegment) + 4.0f / 3.0f * kPi * g.radius * g.radius * g.radius;
            // Bullet wants the distance between the cap centres, not the full height.
            float cylinder = 2 * g.halfSegment;
            if (g.axis == 0)
                g.shape = std::make_unique<btCapsuleShapeX>(g.radius, cylinder);
            else if (g.axis == 1)
                g.shape = std::make_unique<btCapsuleShape>(g.radius, cylinder);
            else
                g.shape = std::make_unique<btCapsuleShapeZ>(g.radius, cylinder);
            break;
        }
        case ShapeKind::ConvexMesh:
        case ShapeKind::ConcaveMesh: {
            if (!desc.mesh || !ReadMesh(g, *desc.mesh, context)) return;
            // With convexOnly a concave mesh is cooked as its hull too. The raw triangles are
            // dropped, as the hull has its own.
            if (desc.kind == ShapeKind::ConvexMesh || convexOnly) {
                std::vector<Vector3> points;
                points.reserve(g.vertices.size());
                for (const Vector3& v : g.vertices) points.push_back(Vector3::Scale(v, scale));
                g.vertices.clear();
                g.indices.clear();
                g.uv.clear();
                CookHull(g, points, context);
                return;
            }
            g.kind = ShapeKind::ConcaveMesh;
            g.meshScale = scale;
            Vector3 lo = g.vertices.front(), hi = lo;
            for (const Vector3& v : g.vertices) {
                lo = Vector3::Min(lo, v);
                hi = Vector3::Max(hi, v);
            }
            g.meshBounds.SetMinMax(lo, hi);
            Vector3 size = Vector3::Scale(g.meshBounds.size(), s);
            // The volume of the scaled bounding box stands in, since the triangles need not
            // enclose anything.
            g.volume = size.x * size.y * size.z;
            // Bullet keeps pointers into the index and vertex arrays instead of copying them, so
            // neither may be resized or freed while the tree is in use.
            g.triangleArray = std::make_unique<btTriangleIndexVertexArray>(int(g.indices.size() / 3), g.indices.data(),
                                                                           int(3 * sizeof(int)), int(g.vertices.size()),
                                                                           &g.vertices[0].x, int(sizeof(Vector3)));
            g.tree = std::make_unique<btBvhTriangleMeshShape>(g.triangleArray.get(), true);
            g.shape = std::make_unique<btScaledBvhTriangleMeshShape>(g.tree.get(), ToBt(scale));
            return;
        }
    }
    // Only boxes, spheres and capsules get here; the mesh branches set their own kind and return.
    g.kind = desc.kind;
}

}  // namespace engine::physics
