/*
 * Checks the rules a mesh enforces on its data, and how edits travel to the graphics device. The
 * first tests need no device: they edit a small quad and read back streams, indices, bounds and
 * the version. The drawing tests step frames and compare both pixels and the device's counters.
 * Indices are checked against the vertex count and the index format as they are set, so the order
 * of edits matters in several tests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "engine/render/Mesh.h"
#include "engine/render/RenderDevice.h"
#include "support/OffscreenRender.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// The vertices run bottom left, bottom right, top left, top right, and both triangles are
// clockwise seen from negative z. Normals, colours and further uv sets are left unset, which
// several tests rely on.
std::unique_ptr<Mesh> Quad() {
    auto m = std::make_unique<Mesh>("Quad");
    m->set_vertices({{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}});
    m->set_uv({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    m->set_triangles({0, 2, 1, 2, 3, 1});
    return m;
}

// An edit must be checked in full before anything is stored, since a rejected one may leave no
// trace in the streams, the triangles or the version.
TEST(Mesh, BrokenContractsThrowAndLeaveTheMeshAsItWas) {
    struct Case {
        const char* name;
        std::function<void(Mesh&)> edit;
    };
    // Each case breaks one rule. Index 4 is one past the last of four vertices, and the uv channel
    // case passes the right number of entries, so only channel 3 itself can be refused; channels
    // are numbered from 0.
    const Case cases[] = {
        {"normals of the wrong count",
         [](Mesh& m) {
             m.set_normals({{0, 0, -1}});
         }},
        {"colours of the wrong count",
         [](Mesh& m) {
             m.set_colors({Color::red(), Color::red()});
         }},
        {"uv2 of the wrong count",
         [](Mesh& m) {
             m.set_uv2({{0, 0}});
         }},
        {"a triangle index past the vertices",
         [](Mesh& m) {
             m.set_triangles({0, 1, 4});
         }},
        {"a negative index",
         [](Mesh& m) {
             m.SetIndices(std::vector<int>{0, -1}, MeshTopology::Lines, 0);
         }},
        {"triangles not in threes",
         [](Mesh& m) {
             m.set_triangles({0, 1, 2, 3});
         }},
        {"fewer vertices than the triangles name",
         [](Mesh& m) {
             m.set_vertices({{0, 0, 0}, {1, 0, 0}});
         }},
        {"a sub-mesh that does not exist",
         [](Mesh& m) {
             m.SetTriangles(std::vector<int>{0, 1, 2}, 1);
         }},
        {"a fourth uv channel", [](Mesh& m) { m.SetUVs(3, std::vector<Vector2>(4)); }},
    };
    for (const Case& c : cases) {
        // Each case gets its own quad, so one edit that wrongly succeeds cannot disturb the next.
        auto quad = Quad();
        Mesh& m = *quad;
        uint64_t version = m.version();
        EXPECT_THROW(c.edit(m), std::invalid_argument) << c.name;
        EXPECT_EQ(m.vertexCount(), 4) << c.name;
        EXPECT_EQ(m.triangles(), (std::vector<int>{0, 2, 1, 2, 3, 1})) << c.name;
        EXPECT_TRUE(m.normals().empty() && m.colors().empty()) << c.name;
        EXPECT_EQ(m.version(), version) << c.name;
    }
}

TEST(Mesh, SixteenBitIndicesNeverNameAVertexTheyCannotReach) {
    Mesh m;
    // Having 70000 vertices is allowed with 16-bit indices. The limit concerns the values of the
    // indices, the largest being 65535.
    m.set_vertices(std::vector<Vector3>(70000));
    EXPECT_THROW(m.set_triangles({0, 1, 65536}), std::invalid_argument);
    EXPECT_TRUE(m.triangles().empty());
    m.set_triangles({0, 1, 65535});
    // With the wider format the last vertex, 69999, can be named.
    m.set_indexFormat(IndexFormat::UInt32);
    m.set_triangles({0, 1, 69999});
    // The stored index 69999 would not fit in 16 bits, so narrowing is refused and the format
    // stays.
    EXPECT_THROW(m.set_indexFormat(IndexFormat::UInt16), std::invalid_argument);
    EXPECT_EQ(m.indexFormat(), IndexFormat::UInt32);
}

TEST(Mesh, NewVertexCountsResizeTheOtherStreams) {
    auto quad = Quad();
    Mesh& m = *quad;
    m.set_colors({Color::red(), Color::red(), Color::red(), Color::red()});
    // Going from four to six vertices keeps the first four entries of a stream and adds two zeroed
    // ones.
    m.set_vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}});
    EXPECT_EQ(m.uv().size(), 6u);
    ASSERT_EQ(m.colors().size(), 6u);
    EXPECT_EQ(m.colors()[3], Color::red());
    EXPECT_EQ(m.colors()[5], Color::clear()) << "new entries are zero";
    EXPECT_TRUE(m.normals().empty()) << "a stream that was not there stays away";
    m.set_uv({});
    EXPECT_TRUE(m.uv().empty()) << "an empty list removes the stream";
}

TEST(Mesh, TheThirdUvSetIsAStreamLikeTheOthers) {
    auto quad = Quad();
    Mesh& m = *quad;
    m.set_uv3({{1, 0}, {1, 0}, {1, 0}, {1, 0}});
    std::vector<Vector2> read;
    // Channels count from zero, so channel 2 is uv3.
    m.GetUVs(2, read);
    EXPECT_EQ(read, m.uv3());
    EXPECT_TRUE(m.uv2().empty()) << "the other sets stay as they were";
    // The dirty flag is numbered from zero as well: kUV2 must be set after set_uv3.
    EXPECT_NE(m.dirtyStreams() & Mesh::kUV2, 0u);
    m.set_vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 2, 0}});
    ASSERT_EQ(m.uv3().size(), 5u) << "resized with the vertices";
    Mesh copy;
    copy.CopyFrom(m);
    EXPECT_EQ(copy.uv3(), m.uv3());
    m.Clear();
    EXPECT_TRUE(m.uv3().empty());
    // The copy still has its five vertices after the source was cleared, so a single entry is the
    // wrong count.
    EXPECT_THROW(copy.set_uv3({{0, 0}}), std::invalid_argument) << "one entry a vertex";
}

TEST(Mesh, BoundsFollowVerticesAndTriangles) {
    auto quad = Quad();
    Mesh& m = *quad;
    // Bounds takes a centre and a full size: corners from -1 to 1 give a size of 2.
    EXPECT_EQ(m.bounds(), Bounds({0, 0, 0}, {2, 2, 0}));
    // x spans 0 to 4, y 0 to 2 and z 0 to 6, so the centre is (2, 1, 3).
    m.set_vertices({{0, 0, 0}, {4, 0, 0}, {0, 2, 0}, {4, 2, 6}});
    EXPECT_EQ(m.bounds(), Bounds({2, 1, 3}, {4, 2, 6})) << "set_vertices recalculates";
    std::vector<Vector3> far{{10, 10, 10}, {11, 10, 10}, {10, 11, 10}, {11, 11, 10}};
    m.SetVertices(far);
    // The old box is still reported although the vertices have moved, so a caller of SetVertices
    // has to refresh the bounds by some other step.
    EXPECT_EQ(m.bounds(), Bounds({2, 1, 3}, {4, 2, 6})) << "SetVertices does not";
    m.set_triangles({0, 1, 2});
    EXPECT_EQ(m.bounds(), Bounds({10.5f, 10.5f, 10}, {1, 1, 0})) << "triangles do";
}

TEST(Mesh, SubMeshesKeepTheirIndicesAndTopology) {
    auto quad = Quad();
    Mesh& m = *quad;
    // Sub-mesh 0 keeps the quad's six indices, and the two new ones start empty.
    m.set_subMeshCount(3);
    m.SetIndices(std::vector<int>{0, 3}, MeshTopology::Lines, 1);
    m.SetTriangles(std::vector<int>{1, 3, 2}, 2);
    EXPECT_EQ(m.GetTopology(1), MeshTopology::Lines);
    EXPECT_EQ(m.GetIndices(1), (std::vector<int>{0, 3}));
    // Six triangle indices and two line indices come before it.
    EXPECT_EQ(m.GetIndexStart(2), 8u);
    EXPECT_EQ(m.triangles(), (std::vector<int>{0, 2, 1, 2, 3, 1, 1, 3, 2})) << "only triangle sub-meshes";
    EXPECT_TRUE(m.GetTriangles(1).empty());
    // Sub-mesh 0 shrinks from six indices to three, so sub-mesh 1 now starts at 3 and sub-mesh 2
    // at 5. Their contents must not change.
    m.SetTriangles(std::vector<int>{0, 1, 2}, 0);
    EXPECT_EQ(m.GetIndexStart(1), 3u) << "later sub-meshes move up";
    EXPECT_EQ(m.GetIndices(2), (std::vector<int>{1, 3, 2}));
    m.set_subMeshCount(1);
    EXPECT_EQ(m.indexData(), (std::vector<int>{0, 1, 2})) << "dropped sub-meshes take their indices";
    m.set_triangles({0, 2, 1});
    EXPECT_EQ(m.subMeshCount(), 1);
}

TEST(Mesh, RecalculatedNormalsFaceTheViewerOfClockwiseTriangles) {
    auto quad = Quad();
    Mesh& m = *quad;
    // For the first triangle the edges are (0, 2, 0) and (2, 0, 0). Their cross product is (0, 0,
    // -4), which normalises to (0, 0, -1), towards a viewer at negative z.
    m.RecalculateNormals();
    ASSERT_EQ(m.normals().size(), 4u);
    for (const Vector3& n : m.normals()) EXPECT_EQ(n, Vector3(0, 0, -1));
    m.set_normals({});
    m.RecalculateNormals();
    m.RecalculateTangents();
    ASSERT_EQ(m.tangents().size(), 4u);
    // The quad's u grows with x, so the tangent is (1, 0, 0). The conversion to Vector3 drops w
    // from the comparison.
    EXPECT_EQ(Vector3(m.tangents()[0]), Vector3(1, 0, 0)) << "along u";
}

TEST(Mesh, EveryEditOfTheGeometryChangesTheVersion) {
    auto quad = Quad();
    Mesh& m = *quad;
    struct Case {
        const char* name;
        std::function<void(Mesh&)> edit;
    };
    // The cases run in this order on one mesh. Clear comes last, and the checks after the loop
    // depend on it. Setting the same vertices again still counts as an edit.
    const Case cases[] = {
        {"vertices", [](Mesh& mesh) { mesh.set_vertices(mesh.vertices()); }},
        {"triangles",
         [](Mesh& mesh) {
             mesh.set_triangles({0, 1, 2});
         }},
        {"uv", [](Mesh& mesh) { mesh.set_uv(std::vector<Vector2>(4)); }},
        {"clear", [](Mesh& mesh) { mesh.Clear(); }},
    };
    for (const Case& c : cases) {
        uint64_t before = m.version();
        c.edit(m);
        EXPECT_GT(m.version(), before) << c.name;
    }
    EXPECT_EQ(m.vertexCount(), 0);
    // A cleared mesh still has one sub-mesh.
    EXPECT_EQ(m.subMeshCount(), 1);
}

TEST(Mesh, CopyFromTakesEverything) {
    auto quad = Quad();
    Mesh& source = *quad;
    // The source is given a second sub-mesh, a line topology and the wide index format, so a copy
    // that kept its defaults would differ.
    source.set_subMeshCount(2);
    source.SetIndices(std::vector<int>{0, 1}, MeshTopology::Lines, 1);
    source.set_indexFormat(IndexFormat::UInt32);
    Mesh copy;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.vertices(), source.vertices());
    EXPECT_EQ(copy.uv(), source.uv());
    EXPECT_EQ(copy.GetIndices(1), (std::vector<int>{0, 1}));
    EXPECT_EQ(copy.indexFormat(), IndexFormat::UInt32);
    EXPECT_EQ(copy.bounds(), source.bounds());
}

class MeshDrawTest : public testing_support::OffscreenRenderTest {};

TEST_F(MeshDrawTest, AMeshRebuiltEveryFrameKeepsItsBuffers) {
    Camera* camera = MakeCamera({0, 0, -10}, true, Color::black());
    Renderer* quad = MakeQuadObject(MakeMaterial("Unlit/Color", Color::red()));
    Mesh* mesh = quad->GetComponent<MeshFilter>()->sharedMesh.get();
    mesh->MarkDynamic();
    // The first frame creates the buffers, so their allocation falls before the counters are
    // saved.
    Frames(1);
    // Held by value, because the device's counters go on changing while frames are drawn.
    const RenderStats before = RenderDevice::stats();
    std::vector<Vector3> vertices(4);
    for (int frame = 1; frame <= 5; ++frame) {
        float x = float(frame);
        // The quad is one unit wide and centred on x, with the same four vertices each time, so
        // the existing storage is large enough.
        vertices = {{x - 0.5f, -0.5f, 0}, {x + 0.5f, -0.5f, 0}, {x - 0.5f, 0.5f, 0}, {x + 0.5f, 0.5f, 0}};
        mesh->set_vertices(vertices);
        Frames(1);
        EXPECT_TRUE(Near(PixelAt(camera, {x, 0, 0}), Color::red())) << "frame " << frame;
        // One unit to the left is the centre of the previous position, which must be empty again.
        EXPECT_TRUE(Near(PixelAt(camera, {x - 1.0f, 0, 0}), Color::black())) << "frame " << frame;
    }
    EXPECT_EQ(RenderDevice::stats().bufferAllocations, before.bufferAllocations);
    // Five edits give five updates. Resending the uvs or indices as well would give more.
    EXPECT_EQ(RenderDevice::stats().bufferUpdates, before.bufferUpdates + 5) << "positions only, once a frame";
    mesh->set_vertices({{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {0, 0, 0}});
    Frames(1);
    EXPECT_GT(RenderDevice::stats().bufferAllocations, before.bufferAllocations) << "a new size needs new storage";
}

TEST_F(MeshDrawTest, AMeshDrawnByTwoCamerasIsSentOnce) {
    MakeCamera({0, 0, -10}, false, Color::black());
    // The second camera covers the right half of the screen, so the mesh is drawn twice in a
    // frame.
    MakeCamera({0, 0, -12}, false, Color::black())->rect = Rect(0.5f, 0, 0.5f, 1);
    Renderer* quad = MakeQuadObject(MakeMaterial("Unlit/Color", Color::red()));
    Frames(1);
    Mesh* mesh = quad->GetComponent<MeshFilter>()->sharedMesh.get();
    const RenderStats before = RenderDevice::stats();
    // The values are unchanged, but setting them marks the positions as edited, and the next frame
    // has to send them.
    mesh->set_vertices(mesh->vertices());
    Frames(1);
    // One upload serves both draw calls. The first camera's draw must leave the positions marked
    // as sent.
    EXPECT_EQ(RenderDevice::stats().bufferUpdates, before.bufferUpdates + 1);
    EXPECT_EQ(RenderDevice::stats().drawCalls, before.drawCalls + 2);
}

TEST_F(MeshDrawTest, ThirtyTwoBitIndicesReachPastTheSixteenBitRange) {
    Camera* camera = MakeCamera({0, 0, -10}, true, Color::black());
    Renderer* r = MakeQuadObject(MakeMaterial("Unlit/Color", Color::green()));
    Mesh* mesh = r->GetComponent<MeshFilter>()->sharedMesh.get();
    // Unused vertices are parked at (100, 100), away from the point that is tested. An index cut
    // to 16 bits would turn 69990 into 4454, a parked vertex, and the centre would stay black.
    std::vector<Vector3> vertices(70000, Vector3(100, 100, 0));
    const int base = 69990;
    vertices[base] = {-1, -1, 0};
    vertices[base + 1] = {1, -1, 0};
    vertices[base + 2] = {-1, 1, 0};
    vertices[base + 3] = {1, 1, 0};
    mesh->set_triangles({});
    mesh->set_uv({});
    // The format has to be widened before the triangles are set, or indices near 70000 would be
    // refused.
    mesh->set_indexFormat(IndexFormat::UInt32);
    mesh->set_vertices(vertices);
    mesh->set_triangles({base, base + 2, base + 1, base + 2, base + 3, base + 1});
    Frames(1);
    EXPECT_TRUE(Near(PixelAt(camera, {0, 0, 0}), Color::green()));
}

TEST_F(MeshDrawTest, LineAndQuadTopologiesDraw) {
    Camera* camera = MakeCamera({0, 0, -10}, true, Color::black());
    Renderer* r = MakeQuadObject(MakeMaterial("Unlit/Color", Color::white()));
    Mesh* mesh = r->GetComponent<MeshFilter>()->sharedMesh.get();
    mesh->set_subMeshCount(2);
    // The four indices go round the outline: bottom left, top left, top right, bottom right. They
    // are valid for the four vertices the mesh has at this point.
    mesh->SetIndices(std::vector<int>{0, 2, 3, 1}, MeshTopology::Quads, 0);
    // Vertices 4 and 5 are the line's ends. They must exist before SetIndices names them.
    mesh->set_vertices({{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {-5, -3, 0}, {5, -3, 0}});
    mesh->SetIndices(std::vector<int>{4, 5}, MeshTopology::Lines, 1);
    // The second material in the list colours the second sub-mesh.
    r->sharedMaterials.emplace_back(MakeMaterial("Unlit/Color", Color::red()));
    Frames(1);
    EXPECT_TRUE(Near(PixelAt(camera, {0, 0, 0}), Color::white())) << "the quad, as two triangles";
    Vector3 onLine = camera->WorldToScreenPoint({2, -3, 0});
    bool lit = false;
    // A line can land one row off, so three rows are searched.
    for (int dy = -1; dy <= 1; ++dy) lit |= Near(Pixel(int(onLine.x), int(onLine.y) + dy), Color::red());
    EXPECT_TRUE(lit) << "the line, in the second sub-mesh";
}

}  // namespace
