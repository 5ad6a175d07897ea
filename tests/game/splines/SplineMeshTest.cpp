/*
 * Exercises the component that bends copies of a base mesh along a spline, from single vertices up
 * to a rendered picture. Most tests attach it to an object, set its fields and call UpdateMesh
 * directly; others run frames so that the component decides itself when to rebuild. A rebuild
 * picks a range, places the copies in it, passes vertices through the modifiers on the same object
 * and hands the result to the filter and collider. Expected positions are taken from the spline
 * itself, so the spline must be up to date before the mesh is rebuilt.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/SceneFile.h"
#include "game/splines/SplineMesh.h"
#include "game/splines/SplineMeshModifier.h"
#include "game/splines/SplineTestSupport.h"
#include "support/OffscreenRender.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using namespace engine;
using game::MappedScaleModifier;
using game::Spline;
using game::SplineMesh;
using game::SplineUpOffsetModifier;
using splines_test::ExpectNear;
using splines_test::MakeSpline;
using splines_test::PointsAlongX;

namespace {

// A strip one unit high standing on the segment: x = 0, y 0..1, z -0.5..0.5.
Mesh* StripMesh(const char* name = "Strip") {
    // The vertex order matters to the tests below: 0 and 1 are the bottom and top at z = -0.5, 2
    // and 3 the same at z = 0.5. In the built mesh, copy k therefore starts at 4k, its far bottom
    // corner is 4k + 2, and odd indices are top vertices.
    auto* mesh = World::current().Create<Mesh>(name);
    mesh->set_vertices({{0, 0, -0.5f}, {0, 1, -0.5f}, {0, 0, 0.5f}, {0, 1, 0.5f}});
    mesh->set_uv({{0, 0}, {0, 1}, {1, 0}, {1, 1}});
    mesh->set_triangles({0, 1, 2, 2, 1, 3});
    return mesh;
}

// `vertices` points on the segment's middle and `triangles` triangles over them.
Mesh* CapMesh(int vertices, int triangles) {
    auto* mesh = World::current().Create<Mesh>("Cap");
    std::vector<Vector3> v;
    for (int i = 0; i < vertices; ++i) v.push_back({float(i), 0, 0});
    std::vector<int> t;
    // The same triangle is repeated, since the tests look at the sizes of a cap and not at its
    // shape. Indices up to 2 are used, so a cap with triangles needs at least three vertices.
    for (int i = 0; i < triangles; ++i) t.insert(t.end(), {0, 1, 2});
    mesh->set_vertices(v);
    mesh->set_triangles(t);
    return mesh;
}

class SplineMeshTest : public testing_support::WorldTest {
protected:
    // Not yet enabled into play: the test sets it up and builds it.
    SplineMesh* MeshOn(Spline* spline, GameObject* go = nullptr) {
        // A caller can pass an object that already has a place in a hierarchy; otherwise a new one
        // is made. Segment count and update mode keep their defaults until the test sets them.
        if (!go) go = GameObject::Create("Bent");
        go->AddComponent<MeshFilter>();
        auto* bent = go->AddComponent<SplineMesh>();
        bent->spline = Ref(spline);
        bent->baseMesh = Ref(StripMesh());
        return bent;
    }
};

// --- placing the copies -----------------------------------------------------------------

TEST_F(SplineMeshTest, TenCopiesMeetAtTheirBoundariesAndTheLastEndsAtUvOne) {
    Spline* spline = MakeSpline({{0, 0, 0}, {5, 2, 0}, {10, 0, 0}});
    SplineMesh* bent = MeshOn(spline);
    bent->segmentCount = 10;
    bent->UpdateMesh();
    Mesh* mesh = bent->Mesh();
    ASSERT_EQ(mesh->vertexCount(), 40);
    EXPECT_EQ(bent->SegmentCount(), 10);
    const auto& v = mesh->vertices();
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE("copy " + std::to_string(k));
        // The near bottom corner has x = 0 and y = 0, so it lies on the curve itself at k / 10,
        // and the far one at (k + 1) / 10.
        ExpectNear(v[size_t(4 * k)], spline->GetPositionOnSpline(float(k) / 10.0f), 1e-4f);
        ExpectNear(v[size_t(4 * k + 2)], spline->GetPositionOnSpline(float(k + 1) / 10.0f), 1e-4f);
        // Vertex 4k - 2 is the far bottom corner of the copy before, 4(k - 1) + 2. For k = 3 this
        // compares vertices 12 and 10, which have to coincide or a gap would show.
        if (k > 0) ExpectNear(v[size_t(4 * k)], v[size_t(4 * k - 2)], 1e-5f);
    }
    // Vertex 38 is 4 * 9 + 2. The second uv coordinate of the output is the spline parameter and
    // replaces the base mesh's own, which is 0 at this corner.
    EXPECT_FLOAT_EQ(mesh->uv()[38].y, 1.0f) << "z = 0.5 of the last copy";
    EXPECT_FLOAT_EQ(mesh->uv()[38].x, 1.0f) << "u stays the base mesh's";
    // Ten copies of six indices. Entry 6 is the first index of the second copy: base index 0
    // shifted by the four vertices before it.
    EXPECT_EQ(mesh->GetTriangles(0).size(), size_t(60));
    EXPECT_EQ(mesh->GetTriangles(0)[6], 4) << "the second copy's indices start at its first vertex";
}

TEST_F(SplineMeshTest, RangesPickTheParametersTheCopiesSpan) {
    // Three segments of lengths 1, 1 and 2.
    Spline* spline = MakeSpline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {4, 0, 0}}, Spline::InterpolationMode::Linear);
    // With a total length of 4 the nodes lie at parameters 0, 0.25, 0.5 and 1. The last segment
    // thus covers 0.5 to 1, or x from 2 to 4.
    SplineMesh* bent = MeshOn(spline);
    bent->segmentCount = 2;
    bent->rangeMode = 1;
    bent->segmentIndex = 99;
    bent->UpdateMesh();
    EXPECT_EQ(bent->segmentIndex, 2) << "clamped and stored";
    const auto& v = bent->Mesh()->vertices();
    ASSERT_FALSE(v.empty());
    EXPECT_NEAR(v.front().x, 2.0f, 1e-4f);
    EXPECT_NEAR(v.back().x, 4.0f, 1e-4f);

    // In custom mode the stored segment index no longer counts. Parameters 0.25 and 0.5 are the
    // second and third node, at x = 1 and x = 2.
    bent->rangeMode = 2;
    bent->rangeStart = 0.25f;
    bent->rangeEnd = 0.5f;
    bent->UpdateMesh();
    EXPECT_NEAR(bent->Mesh()->vertices().front().x, 1.0f, 1e-4f);
    EXPECT_NEAR(bent->Mesh()->vertices().back().x, 2.0f, 1e-4f);
}

TEST_F(SplineMeshTest, ALinearSplineBuildsOneCopyPerSplineSegment) {
    Spline* spline = MakeSpline(PointsAlongX(5), Spline::InterpolationMode::Linear);
    SplineMesh* bent = MeshOn(spline);
    // One request is below and one above the four segments between five nodes, and both end up as
    // 4 copies of 4 vertices.
    for (int asked : {1, 50}) {
        bent->segmentCount = asked;
        bent->UpdateMesh();
        EXPECT_EQ(bent->SegmentCount(), 4) << "asked for " << asked;
        EXPECT_EQ(bent->Mesh()->vertexCount(), 16);
    }
}

TEST_F(SplineMeshTest, ASegmentLengthSetsTheCountUntilTheCachedCountIsReset) {
    Spline* spline = MakeSpline(PointsAlongX(2));
    SplineMesh* bent = MeshOn(spline);
    bent->useSegmentLength = true;
    // Below the minimum, so the field itself is raised to 0.1. The spline is 1 long, which gives 1
    // / 0.1 = 10 copies.
    bent->segmentLength = 0.01f;
    bent->UpdateMesh();
    EXPECT_FLOAT_EQ(bent->segmentLength, 0.1f);
    EXPECT_EQ(bent->SegmentCount(), 10);

    auto* last = splines_test::Node(spline, 1);
    last->transform()->set_position({2, 0, 0});
    // The spline has to be measured again before the mesh is built. Its length is now 2, yet the
    // cached 10 still decides the count; after the reset to -1 the division gives 2 / 0.1 = 20.
    spline->UpdateSpline();
    bent->UpdateMesh();
    EXPECT_EQ(bent->SegmentCount(), 10) << "the cached count stays";
    bent->cachedSegmentCount = -1;
    bent->UpdateMesh();
    EXPECT_EQ(bent->SegmentCount(), 20);
}

TEST_F(SplineMeshTest, UnrotatedVerticesKeepTheirWidthAlongTheSplineTransformsX) {
    Spline* spline = MakeSpline({{0, 0, 0}, {0, 5, 0}, {0, 10, 0}});
    SplineMesh* bent = MeshOn(spline);
    auto* wide = World::current().Create<Mesh>("Wide");
    // Vertices come in left and right pairs with the same z, so both of a pair meet the spline at
    // the same parameter and differ by exactly one unit in x.
    wide->set_vertices({{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}});
    wide->set_triangles({0, 2, 1, 1, 2, 3});
    bent->baseMesh = Ref(wide);
    bent->segmentCount = 4;
    bent->UpdateMesh();
    const auto& v = bent->Mesh()->vertices();
    ASSERT_EQ(v.size(), size_t(16));
    // The spline climbs along y, so a mesh turned with it could tilt these pairs. Without rotation
    // the offset between the two stays (1, 0, 0) in all four copies.
    for (size_t i = 0; i < v.size(); i += 2) {
        EXPECT_NEAR(v[i + 1].x - v[i].x, 1.0f, 1e-5f) << "vertex " << i;
        EXPECT_NEAR(v[i + 1].y, v[i].y, 1e-5f) << "vertex " << i;
    }
}

TEST_F(SplineMeshTest, RotatedVerticesTurnWithTheSpline) {
    Spline* spline = MakeSpline({{0, 0, 0}, {0, 5, 0}, {0, 10, 0}});
    SplineMesh* bent = MeshOn(spline);
    bent->rotateVertices = true;
    bent->segmentCount = 2;
    bent->UpdateMesh();
    const auto& v = bent->Mesh()->vertices();
    // Vertices 0 and 1 share z = -0.5 and differ by one unit of y in the base mesh. Once rotated,
    // that difference must be the up axis of the spline's orientation at parameter 0.
    const Vector3 up = spline->GetOrientationOnSpline(0.0f) * Vector3(0, 1, 0);
    ExpectNear(v[1] - v[0], up, 1e-4f);
}

TEST_F(SplineMeshTest, ARotatedSplineObjectBendsTheSameMeshInItsOwnFrame) {
    std::vector<std::vector<Vector3>> built;
    for (float angle : {0.0f, 90.0f}) {
        Spline* spline = MakeSpline({{0, 0, 0}, {3, 2, 0}, {6, 0, 1}});
        spline->transform()->set_rotation(Quaternion::Euler(0, 0, angle));
        spline->UpdateSpline();
        // The mesh sits on the spline's own object, so a turn of that object carries both along
        // and the mesh's local vertices should not change.
        auto* bent = spline->gameObject()->AddComponent<MeshFilter>()->gameObject()->AddComponent<SplineMesh>();
        bent->spline = Ref(spline);
        bent->baseMesh = Ref(StripMesh());
        bent->segmentCount = 5;
        bent->rotateVertices = true;
        for (bool exact : {false, true}) {
            bent->highAccuracy = exact;
            bent->UpdateMesh();
            // The vertices are copied out because the next build replaces them. The four builds
            // are 0 degrees plain and exact, then 90 degrees plain and exact, and the later three
            // are held against the first.
            built.push_back(bent->Mesh()->vertices());
        }
    }
    for (size_t c = 1; c < built.size(); ++c)
        for (size_t i = 0; i < built[0].size(); ++i) {
            SCOPED_TRACE("build " + std::to_string(c) + " vertex " + std::to_string(i));
            ExpectNear(built[c][i], built[0][i], 1e-3f);
        }
}

// --- buffers ----------------------------------------------------------------------------

TEST_F(SplineMeshTest, TheOutputHoldsExactlyWhatTheSegmentsEmit) {
    // Base 4 vertices and 6 indices; the start cap is larger, the end cap smaller.
    constexpr int kStartV = 7, kStartI = 12, kEndV = 3, kEndI = 3, kBaseV = 4, kBaseI = 6;
    struct Case {
        int count;
        bool start, end;
        int vertices, indices;
    };
    // A cap replaces the first or last copy instead of being added to it. With three segments and
    // both caps the sum is 7 + 4 + 3 = 14 vertices and 12 + 6 + 3 = 21 indices. If a single
    // segment is offered both caps, the start cap wins.
    const Case cases[] = {
        {1, false, false, kBaseV, kBaseI},
        {1, true, false, kStartV, kStartI},
        {1, false, true, kEndV, kEndI},
        {1, true, true, kStartV, kStartI},
        {2, false, false, 2 * kBaseV, 2 * kBaseI},
        {2, true, false, kStartV + kBaseV, kStartI + kBaseI},
        {2, false, true, kBaseV + kEndV, kBaseI + kEndI},
        {2, true, true, kStartV + kEndV, kStartI + kEndI},
        {3, false, false, 3 * kBaseV, 3 * kBaseI},
        {3, true, false, kStartV + 2 * kBaseV, kStartI + 2 * kBaseI},
        {3, false, true, 2 * kBaseV + kEndV, 2 * kBaseI + kEndI},
        {3, true, true, kStartV + kBaseV + kEndV, kStartI + kBaseI + kEndI},
    };
    Spline* spline = MakeSpline(PointsAlongX(3));
    // CapMesh takes triangles, so the index counts are divided by 3: four triangles for the start
    // cap and one for the end cap.
    Mesh* startCap = CapMesh(kStartV, kStartI / 3);
    Mesh* endCap = CapMesh(kEndV, kEndI / 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " segments, start " + std::to_string(c.start) + ", end " +
                     std::to_string(c.end));
        SplineMesh* bent = MeshOn(spline);
        bent->segmentCount = c.count;
        bent->startBaseMesh = Ref(c.start ? startCap : nullptr);
        bent->endBaseMesh = Ref(c.end ? endCap : nullptr);
        // The second pass runs with buffers already in place and must give the same sizes, so
        // nothing may be appended to the earlier result.
        for (int pass = 0; pass < 2; ++pass) {
            bent->UpdateMesh();
            EXPECT_EQ(bent->Mesh()->vertexCount(), c.vertices);
            EXPECT_EQ(int(bent->Mesh()->GetIndexCount(0)), c.indices);
            EXPECT_EQ(int(bent->outputMeshData->vertices.size()), c.vertices) << "no slack, no overrun";
            EXPECT_EQ(int(bent->outputMeshData->triangles.size()), c.indices);
        }
        Object::DestroyImmediate(bent->gameObject());
    }
}

TEST_F(SplineMeshTest, RebuildsOfTheSameSizeReuseTheCopiesAndTheBuffer) {
    SplineMesh* bent = MeshOn(MakeSpline(PointsAlongX(3)));
    bent->segmentCount = 4;
    bent->UpdateMesh();
    // Raw addresses are kept to tell reuse from reallocation. A rebuild with the same base mesh
    // and the same number of segments has to leave both buffers where they are.
    const auto* base = bent->baseMeshData.get();
    const auto* output = bent->outputMeshData.get();
    bent->UpdateMesh();
    EXPECT_EQ(bent->baseMeshData.get(), base);
    EXPECT_EQ(bent->outputMeshData.get(), output);
    // A fifth copy raises the output from 16 to 20 vertices, which no longer fits the exactly
    // sized buffer.
    bent->segmentCount = 5;
    bent->UpdateMesh();
    EXPECT_NE(bent->outputMeshData.get(), output) << "a new size needs a new buffer";
    bent->baseMesh = Ref(StripMesh("Other"));
    bent->UpdateMesh();
    EXPECT_TRUE(bent->baseMeshData->IsFor(bent->baseMesh.get())) << "a new base mesh is copied again";
}

TEST_F(SplineMeshTest, NothingIsBuiltWithoutBaseMeshSplineOrSegments) {
    struct Case {
        const char* name;
        void (*set)(SplineMesh&);
    };
    // Each lambda takes away one requirement after a good build of three copies, so the old 12
    // vertices are there to be cleared. Lambdas without captures convert to the plain function
    // pointer in Case.
    const Case cases[] = {
        {"no base mesh", [](SplineMesh& m) { m.baseMesh = {}; }},
        {"no spline", [](SplineMesh& m) { m.spline = {}; }},
        {"no segments", [](SplineMesh& m) { m.segmentCount = 0; }},
        {"disabled", [](SplineMesh& m) { m.set_enabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplineMesh* bent = MeshOn(MakeSpline(PointsAlongX(3)));
        bent->segmentCount = 3;
        bent->UpdateMesh();
        ASSERT_EQ(bent->Mesh()->vertexCount(), 12);
        c.set(*bent);
        bent->UpdateMesh();
        // The two outcomes differ: an enabled component with nothing to build empties its mesh,
        // while a disabled one returns before touching it and keeps the earlier 12 vertices.
        if (bent->isActiveAndEnabled())
            EXPECT_EQ(bent->Mesh()->vertexCount(), 0) << "cleared and left empty";
        else
            EXPECT_EQ(bent->Mesh()->vertexCount(), 12) << "a disabled mesh is not touched";
    }
}

TEST_F(SplineMeshTest, TheColliderHoldsTheMeshOfTheLatestRebuild) {
    Spline* spline = MakeSpline(PointsAlongX(3));
    SplineMesh* bent = MeshOn(spline);
    auto* collider = bent->gameObject()->AddComponent<MeshCollider>();
    bent->segmentCount = 4;
    bent->UpdateMesh();
    EXPECT_EQ(collider->sharedMesh(), bent->Mesh());
    // The strip stands from y = 0 to 1 along x from 0 to 2, so a ray at x = 1, y = 0.5 along z
    // passes through it.
    EXPECT_TRUE(Physics::Raycast(Vector3(1.0f, 0.5f, -5.0f), Vector3(0, 0, 1))) << "the first build is cooked";
    for (int i = 0; i < 3; ++i) {
        auto* node = splines_test::Node(spline, i);
        node->transform()->set_position(node->transform()->position() + Vector3(0, 5, 0));
    }
    spline->UpdateSpline();
    bent->UpdateMesh();
    // After the nodes rise by 5 the strip stands between y = 5 and 6. A collider still holding the
    // old shape would be hit at 0.5 and missed at 5.5.
    EXPECT_FALSE(Physics::Raycast(Vector3(1.0f, 0.5f, -5.0f), Vector3(0, 0, 1)));
    EXPECT_TRUE(Physics::Raycast(Vector3(1.0f, 5.5f, -5.0f), Vector3(0, 0, 1)));
}

// --- update modes -------------------------------------------------------------------------

TEST_F(SplineMeshTest, UpdateModesRebuildByFramesTimeOrSplineRevision) {
    struct Case {
        const char* name;
        int mode;
        int deltaFrames;
        bool rebuilds;
    };
    // Modes 1, 2 and 3 can rebuild on their own. A period of zero or less must be caught before it
    // is used, as a remainder by 0 is undefined.
    const Case cases[] = {
        {"never", 0, 1, false},
        {"every frame", 1, 1, true},
        {"every second frame", 2, 2, true},
        {"a period of 0 never", 2, 0, false},
        {"a negative period never", 2, -3, false},
        {"by real time", 3, 1, true},
        {"an unknown mode", 7, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplineMesh* bent = MeshOn(MakeSpline(PointsAlongX(3)));
        bent->segmentCount = 2;
        bent->updateMode = c.mode;
        bent->deltaFrames = c.deltaFrames;
        // With no time to wait, real-time mode is due at once, so the result does not depend on
        // how fast the test runs.
        bent->deltaTime = 0.0f;
        Frames(1);
        ASSERT_EQ(bent->Mesh()->vertexCount(), 8) << "built when it comes into play";
        // Changing the count does not rebuild anything by itself. Three frames are enough for a
        // period of 2 to come due, and a rebuild shows as 12 vertices instead of 8.
        bent->segmentCount = 3;
        Frames(3);
        EXPECT_EQ(bent->Mesh()->vertexCount(), c.rebuilds ? 12 : 8);
    }
}

TEST_F(SplineMeshTest, ModeFourRebuildsAfterEveryRebuildOfTheSpline) {
    Spline* spline = MakeSpline(PointsAlongX(3));
    SplineMesh* bent = MeshOn(spline);
    bent->segmentCount = 2;
    bent->updateMode = SplineMesh::kWhenSplineRebuilt;
    // These frames let the first build and the spline's own start-up settle, so that a later
    // rebuild can be put down to the explicit UpdateSpline calls.
    Frames(2);
    bent->segmentCount = 3;
    Frames(2);
    EXPECT_EQ(bent->Mesh()->vertexCount(), 8) << "the spline did not change";
    // Two rebuilds within one frame still reach the mesh.
    spline->UpdateSpline();
    spline->UpdateSpline();
    Frames(1);
    EXPECT_EQ(bent->Mesh()->vertexCount(), 12);
    EXPECT_EQ(bent->lastSplineUpdateFrame, spline->lastUpdateFrame);
}

// --- modifiers ------------------------------------------------------------------------------

TEST_F(SplineMeshTest, AnUpOffsetMovesOnlyTheMeshOfItsOwnObject) {
    Spline* spline = MakeSpline({{0, 0, 0}, {5, 2, 0}, {10, 0, 0}});
    SplineMesh* parent = MeshOn(spline);
    GameObject* childObject = GameObject::Create("Child");
    // The child hangs below the parent to show that modifiers are looked up on the mesh's own
    // object and not through the hierarchy.
    childObject->transform()->SetParent(parent->transform());
    SplineMesh* child = MeshOn(spline, childObject);
    for (SplineMesh* m : {parent, child}) {
        m->segmentCount = 4;
        m->UpdateMesh();
    }
    // A copy and not a reference, since the parent is rebuilt below and the comparison needs the
    // vertices from before the modifier was added.
    const std::vector<Vector3> plain = parent->Mesh()->vertices();
    childObject->AddComponent<SplineUpOffsetModifier>()->offset = 0.5f;
    parent->UpdateMesh();
    child->UpdateMesh();
    const auto& moved = child->Mesh()->vertices();
    const auto& uv = child->Mesh()->uv();
    for (size_t i = 0; i < plain.size(); ++i) {
        SCOPED_TRACE("vertex " + std::to_string(i));
        ExpectNear(parent->Mesh()->vertices()[i], plain[i], 1e-6f);
        // The built uv holds the spline parameter in y, which gives the normal for that vertex. A
        // positive offset moves against this normal, hence the minus sign.
        ExpectNear(moved[i], plain[i] - spline->GetNormalToSpline(uv[i].y) * 0.5f, 1e-5f);
    }
}

TEST_F(SplineMeshTest, TheDefaultScaleMappingGrowsFromOneToTwo) {
    MappedScaleModifier* scale = GameObject::Create("Scale")->AddComponent<MappedScaleModifier>();
    SplineMesh* bent = MeshOn(MakeSpline(PointsAlongX(3)));
    // The mapping takes 0..1 to 1..2, so 0.5 scales by 1.5. A parameter of 2 is held at the upper
    // end and gives 2, not 3.
    const struct { float parameter, factor; } cases[] = {{0.0f, 1.0f}, {0.5f, 1.5f}, {1.0f, 2.0f}, {2.0f, 2.0f}};
    for (const auto& c : cases)
        ExpectNear(scale->ModifyVertex(*bent, {1, 2, 0}, c.parameter), Vector3(1, 2, 0) * c.factor, 1e-6f);
}

TEST_F(SplineMeshTest, ModifiersChainInComponentOrder) {
    Spline* spline = MakeSpline(PointsAlongX(3));
    SplineMesh* bent = MeshOn(spline);
    bent->segmentCount = 2;
    bent->gameObject()->AddComponent<MappedScaleModifier>();
    bent->gameObject()->AddComponent<SplineUpOffsetModifier>()->offset = 1.0f;
    bent->UpdateMesh();
    const auto& v = bent->Mesh()->vertices();
    const auto& uv = bent->Mesh()->uv();
    for (size_t i = 0; i < v.size(); ++i) {
        const float t = uv[i].y;
        const float y = (i % 2 == 1) ? 1.0f : 0.0f;
        // Scaling comes first, then the offset, and the spline position is added last. In the
        // other order the offset would be scaled too, at the far end by 2; and if the position
        // were added earlier, the scale would move the copy off the curve.
        const Vector3 expected =
            Vector3(0, y * (1.0f + t), 0) - spline->GetNormalToSpline(t) + spline->GetPositionOnSpline(t);
        ExpectNear(v[i], expected, 1e-4f);
    }
}

TEST_F(SplineMeshTest, AScaleMappingStoredUnderItsFormerNameLoads) {
    // The lookup by the old name has to return the renamed field, so scene files that still say
    // "range" keep loading. The scene in the next test is written that way.
    const FieldInfo* field = MappedScaleModifier::StaticType().FindField("range");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->name, "scaleMapping");
}

TEST_F(SplineMeshTest, ASplineMeshAuthoredInASceneFileIsBuiltWhenItComesIntoPlay) {
    testing_support::TempContent content;
    content.Write("meshes/strip.mesh.json", R"({"vertices": [[0, 0, -0.5], [0, 1, -0.5], [0, 0, 0.5], [0, 1, 0.5]],
        "uv": [[0, 0], [0, 1], [1, 0], [1, 1]], "uv3": [[1, 1], [1, 1], [1, 1], [1, 1]],
        "triangles": [0, 1, 2, 2, 1, 3]})");
    const auto path = content.Write("scenes/rope.scene.json", R"({"format": 1, "objects": [
        {"id": "rope", "name": "Rope", "components": [
            {"type": "Spline", "fields": {"nodes": [{"ref": "n0", "component": "SplineNode"},
                                                    {"ref": "n1", "component": "SplineNode"}]}},
            {"type": "MeshFilter"},
            {"type": "SplineMesh", "fields": {"spline": {"ref": "rope", "component": "Spline"},
                "baseMesh": {"asset": "meshes/strip.mesh.json"}, "segmentCount": 6}},
            {"type": "MappedScaleModifier", "fields": {"range": {"From": [0, 1], "To": [1, 3]}}}],
         "children": [
            {"id": "n0", "name": "N0", "position": [0, 0, 0], "components": [{"type": "SplineNode"}]},
            {"id": "n1", "name": "N1", "position": [6, 0, 0], "components": [{"type": "SplineNode"}]}]}]})");
    LoadReport report;
    std::string fatal;
    ASSERT_TRUE(SceneFile::Load(path, world.activeScene(), report, fatal)) << fatal;
    // The message is evaluated only if the check fails, so front() is not called on the empty
    // problem list of a good load.
    EXPECT_TRUE(report.ok()) << report.problems.front();
    // Loading alone is not relied on for the mesh; the first frame brings the component into play
    // and builds 6 copies of 4 vertices.
    Frames(1);
    GameObject* rope = GameObject::Find("Rope");
    auto* bent = rope->GetComponent<SplineMesh>();
    ASSERT_NE(bent->Mesh(), nullptr);
    EXPECT_EQ(bent->Mesh()->vertexCount(), 24);
    EXPECT_EQ(rope->GetComponent<MeshFilter>()->sharedMesh.get(), bent->Mesh());
    EXPECT_FLOAT_EQ(rope->GetComponent<MappedScaleModifier>()->scaleMapping.ToMax(), 3.0f);
    // The last vertex is the strip's top corner (0, 1, 0.5) at parameter 1. The spline lies at y =
    // 0 there, so its height is 1 times the mapping's upper value of 3.
    EXPECT_NEAR(bent->Mesh()->vertices().back().y, 3.0f, 1e-4f) << "the top of the end, scaled by 3";
    EXPECT_EQ(bent->baseMesh->uv3().size(), size_t(4)) << "meshes load their third uv channel";
}

// --- drawn ------------------------------------------------------------------------------------

class SplineMeshRenderTest : public testing_support::OffscreenRenderTest {};

TEST_F(SplineMeshRenderTest, ABentStripFollowsACurvedSplineOnScreen) {
    Camera* camera = MakeCamera({0, 0, -10}, true);
    camera->orthographicSize = 3.0f;
    // An arch from (-3, -2) over (0, 1) down to (3, -2).
    Spline* spline = MakeSpline({{-3, -2, 0}, {0, 1, 0}, {3, -2, 0}});
    GameObject* go = GameObject::Create("Bent");
    go->AddComponent<MeshFilter>();
    go->AddComponent<MeshRenderer>()->set_sharedMaterial(MakeMaterial("Unlit/Color", Color::green()));
    auto* bent = go->AddComponent<SplineMesh>();
    bent->spline = Ref(spline);
    auto* strip = World::current().Create<Mesh>("Strip");
    // Half a unit across the path, both sides facing the camera.
    strip->set_vertices({{0, -0.25f, -0.5f}, {0, 0.25f, -0.5f}, {0, -0.25f, 0.5f}, {0, 0.25f, 0.5f}});
    // The last two triangles repeat the first two with reversed winding, so the strip is drawn
    // whichever way it faces and back-face culling cannot hide it.
    strip->set_triangles({0, 1, 2, 2, 1, 3, 0, 2, 1, 2, 3, 1});
    bent->baseMesh = Ref(strip);
    bent->segmentCount = 24;
    Frames(1);
    testing_support::TempContent shots;
    std::string error;
    EXPECT_TRUE(ScreenCapture::WriteFrame(shots.root() / "bent.png", error)) << error;
    // The strip reaches 0.25 to either side of the path, so a point on the curve falls inside it.
    // Both ends are left out, where a pixel could land on the edge.
    for (float p : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
        const Vector3 on = spline->GetPositionOnSpline(p);
        EXPECT_TRUE(Near(PixelAt(camera, on), Color::green(), 8)) << "on the curve at " << p;
    }
    // At x = 0 the curve passes y = 1. The probes lie 2.5 below and 1 above it, well beyond the
    // 0.25 the strip covers.
    EXPECT_TRUE(Near(PixelAt(camera, {0, -1.5f, 0}), Color::black())) << "under the arch";
    EXPECT_TRUE(Near(PixelAt(camera, {0, 2.0f, 0}), Color::black())) << "above the arch";
}

}  // namespace
