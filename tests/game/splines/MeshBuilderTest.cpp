/*
 * Builds small geometry by hand and through MeshBuilder's operations, then checks both the
 * builder's own lists and the Mesh they end up in. A builder is a set of public vectors: the Add
 * calls append to them, and CreateMesh or ApplyToMesh carries them over. The tests fix the rules
 * between those steps: new indices start at the vertices already present, a channel is written
 * only when it is as long as the vertex list, and sub-mesh lists take precedence over the single
 * triangle list. The later tests cover reuse, where Clear keeps lists and memory while Release
 * drops the memory.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "game/framework/Exceptions.h"
#include "game/splines/MeshBuilder.h"
#include "support/TestWorld.h"

using namespace engine;
using game::MeshBuilder;

namespace {

// Leaves the other channels and the sub-mesh lists alone, so each test decides what accompanies
// the three vertices.
class MeshBuilderTest : public testing_support::WorldTest {
protected:
    // Three vertices and one triangle.
    static void OneTriangle(MeshBuilder& b) {
        b.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
        b.AddTriangle(0, 1, 2);
    }
};

// A quad is split along the diagonal between its second and fourth corner: corners 0, 1, 2, 3
// become the triangles 0 1 3 and 1 2 3. The order matters because it sets the winding. The indices
// are appended as given, with no check that such vertices exist; here the vertex list is empty.
TEST_F(MeshBuilderTest, QuadsAndTrianglesAppendTheirIndicesInOrder) {
    MeshBuilder b;
    b.AddTriangle(4, 5, 6);
    b.AddQuad(0, 1, 2, 3);
    EXPECT_EQ(b.triangles, (std::vector<int>{4, 5, 6, 0, 1, 3, 1, 2, 3}));
}

// Each case runs one operation on a builder that already holds two vertices and two normals, and
// lists only what the operation should add.
TEST_F(MeshBuilderTest, GeometryOperationsAppendVerticesAndIndicesAfterWhatIsThere) {
    struct Case {
        const char* name;
        void (*add)(MeshBuilder&);
        std::vector<Vector3> vertices;
        std::vector<Vector3> normals;
        std::vector<int> indices;  // relative to the first new vertex
    };
    const Vector3 a{0, 0, 0}, e{1, 0, 0};
    const Case cases[] = {
        {"line quad",
         [](MeshBuilder& b) {
             // The last argument is the offset to each side of the line, not the full width: 1
             // puts the corners at y 1 and y -1, two units apart. Each end yields two vertices,
             // first the one on the +y side.
             b.AddLineQuad({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 1.0f);
         },
         {{0, 1, 0}, {0, -1, 0}, {1, 1, 0}, {1, -1, 0}},
         {},
         {1, 3, 0, 3, 2, 0}},
        {"line quad with a normal",
         [](MeshBuilder& b) {
             b.AddLineQuadWithNormal({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 0.5f, {0, 0, -1});
         },
         {{0, 0.5f, 0}, {0, -0.5f, 0}, {1, 0.5f, 0}, {1, -0.5f, 0}},
         {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}},
         {1, 3, 0, 3, 2, 0}},
        {"expandable line quad: the offsets go to the normals",
         [](MeshBuilder& b) {
             // The positions stay on the line, two at each end, and the sideways offset is stored
             // as the normal. Adding position and normal gives the same corners as the plain line
             // quad.
             b.AddExpandableLineQuad({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 1.0f);
         },
         {a, a, e, e},
         {{0, 1, 0}, {0, -1, 0}, {0, 1, 0}, {0, -1, 0}},
         {1, 3, 0, 3, 2, 0}},
        {"line",
         [](MeshBuilder& b) {
             b.AddLine({0, 0, 0}, {1, 0, 0});
         },
         {a, e},
         {},
         {0, 1}},
        {"outlined quad",
         [](MeshBuilder& b) {
             // The four corners are stored twice. The first copy carries the face normal, the
             // second carries pairs of plus or minus 1 in x and y. The 30 indices are two
             // triangles for the face and two for each of the four edges, joining the copies.
             b.AddOutlinedQuad({0, 0, 0}, {2, 0, 0}, {0, 1, 0});
         },
         {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}, {0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}},
         {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}},
         {0, 1, 3, 3, 1, 2, 4, 5, 1, 4, 1, 0, 5, 6, 2, 5, 2, 1, 2, 6, 3, 6, 7, 3, 0, 3, 7, 0, 7, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshBuilder b;
        // Two vertices already there: indices count from the new ones.
        b.vertices = {{9, 9, 9}, {8, 8, 8}};
        // The normals start at the same length as the vertices, so an operation that adds both
        // keeps them aligned.
        b.normals = {{9, 9, 9}, {8, 8, 8}};
        c.add(b);
        ASSERT_EQ(b.vertices.size(), c.vertices.size() + 2);
        for (size_t i = 0; i < c.vertices.size(); ++i) {
            EXPECT_NEAR(b.vertices[i + 2].x, c.vertices[i].x, 1e-6f) << i;
            EXPECT_NEAR(b.vertices[i + 2].y, c.vertices[i].y, 1e-6f) << i;
            EXPECT_NEAR(b.vertices[i + 2].z, c.vertices[i].z, 1e-6f) << i;
        }
        // For cases that list no normals this expects exactly the two old ones, so it also proves
        // that the operation added none.
        ASSERT_EQ(b.normals.size(), c.normals.size() + 2);
        for (size_t i = 0; i < c.normals.size(); ++i) EXPECT_EQ(b.normals[i + 2], c.normals[i]) << i;
        std::vector<int> relative;
        // Undoes the shift by the two existing vertices: a stored index 3 becomes 1, the second
        // new vertex.
        for (int index : b.triangles) relative.push_back(index - 2);
        EXPECT_EQ(relative, c.indices);
    }
}

// The tangent is the same for the whole quad and is repeated for its four vertices, which keeps
// that channel at the vertex count.
TEST_F(MeshBuilderTest, TheTangentVariantAddsOneTangentPerVertex) {
    MeshBuilder b;
    b.AddExpandableLineQuadWithTangent({0, 0, 0}, {0, 2, 0}, {0, 0, 1}, 0.25f, {1, 2, 3, 4});
    EXPECT_EQ(b.tangents, (std::vector<Vector4>(4, Vector4(1, 2, 3, 4))));
    // Along +y with up +z the side is +x.
    EXPECT_EQ(b.normals[1], Vector3(0.25f, 0, 0));
}

// A channel shorter or longer than the vertex list is left out as a whole, neither cut nor padded,
// and the other channels are still written. In the case with four uv, for instance, uv, tangents
// and colors come out empty while normals, uv2 and uv3 have three entries.
TEST_F(MeshBuilderTest, OnlyChannelsOfTheVertexCountAreWritten) {
    struct Case {
        const char* name;
        size_t normals, uv, uv2, uv3, tangents, colors;
    };
    const Case cases[] = {
        {"all channels", 3, 3, 3, 3, 3, 3},
        {"no channels", 0, 0, 0, 0, 0, 0},
        {"two normals for three vertices", 2, 3, 0, 0, 0, 0},
        {"four uv for three vertices", 3, 4, 3, 3, 1, 2},
        {"two uv3 for three vertices", 3, 3, 3, 2, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshBuilder b;
        OneTriangle(b);
        b.normals.assign(c.normals, {0, 0, -1});
        b.uv.assign(c.uv, {0.5f, 0.5f});
        b.uv2.assign(c.uv2, {0.25f, 0.75f});
        b.uv3.assign(c.uv3, {0.125f, 0.5f});
        b.tangents.assign(c.tangents, {1, 0, 0, 1});
        b.colors.assign(c.colors, Color32(255, 0, 0, 255));
        Mesh* mesh = b.CreateMesh("Triangle");
        EXPECT_EQ(mesh->name(), "Triangle");
        EXPECT_EQ(mesh->vertexCount(), 3);
        EXPECT_EQ(mesh->normals().size(), c.normals == 3 ? 3u : 0u);
        EXPECT_EQ(mesh->uv().size(), c.uv == 3 ? 3u : 0u);
        EXPECT_EQ(mesh->uv2().size(), c.uv2 == 3 ? 3u : 0u);
        EXPECT_EQ(mesh->uv3().size(), c.uv3 == 3 ? 3u : 0u);
        EXPECT_EQ(mesh->tangents().size(), c.tangents == 3 ? 3u : 0u);
        EXPECT_EQ(mesh->colors().size(), c.colors == 3 ? 3u : 0u);
        // The builder holds 8-bit colours and the mesh returns float ones, so 255 reads back as 1.
        if (c.colors == 3) {
            EXPECT_EQ(mesh->colors()[0], Color(1, 0, 0, 1));
        }
        EXPECT_EQ(mesh->bounds().max(), Vector3(1, 1, 0)) << "bounds are recalculated";
    }
}

// Skipping a channel does not clear it on the target. The first build writes three uv; after the
// pop there are two for three vertices, so the second build passes uv over and the mesh still has
// the earlier three.
TEST_F(MeshBuilderTest, AChannelOfAnotherLengthLeavesWhatTheMeshHeld) {
    MeshBuilder b;
    OneTriangle(b);
    b.uv.assign(3, {1, 1});
    Mesh* mesh = b.CreateMesh("Triangle");
    b.uv.pop_back();
    b.ApplyToMesh(mesh);
    EXPECT_EQ(mesh->uv(), (std::vector<Vector2>(3, Vector2(1, 1))));
}

TEST_F(MeshBuilderTest, SubMeshListsReplaceTheSingleListWhenThereAreAny) {
    MeshBuilder single;
    OneTriangle(single);
    Mesh* one = single.CreateMesh("One");
    EXPECT_EQ(one->subMeshCount(), 1);
    EXPECT_EQ(one->GetTriangles(0), (std::vector<int>{0, 1, 2}));

    MeshBuilder split;
    OneTriangle(split);
    // A fourth vertex is needed because the second sub-mesh refers to index 3.
    split.vertices.push_back({1, 1, 0});
    split.SetSubMeshCount(2);
    // The last argument selects the sub-mesh. The lists are filled in reverse here to show that
    // the index, not the order of the calls, decides where a triangle goes.
    split.AddSubMeshTriangle(1, 3, 2, 1);
    split.AddSubMeshTriangle(0, 1, 2, 0);
    Mesh* two = split.CreateMesh("Two");
    EXPECT_EQ(two->subMeshCount(), 2);
    EXPECT_EQ(two->GetTriangles(0), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(two->GetTriangles(1), (std::vector<int>{1, 3, 2}));
    // Three indices from each sub-mesh make six; the single list filled by OneTriangle would have
    // brought it to nine.
    EXPECT_EQ(two->triangles().size(), 6u) << "the single list is ignored";
}

// Clear empties the lists but keeps their number, so the second build still has two sub-meshes
// with nothing in the first. That empty list must be written as well, or the mesh would go on
// drawing the first triangle of the earlier build.
TEST_F(MeshBuilderTest, ARebuildIntoTheSameMeshReplacesEverySubMeshList) {
    MeshBuilder b;
    OneTriangle(b);
    b.SetSubMeshCount(2);
    b.AddSubMeshTriangle(0, 1, 2, 0);
    b.AddSubMeshTriangle(2, 1, 0, 1);
    auto* mesh = World::current().Create<Mesh>("Target");
    b.ApplyToMesh(mesh);
    EXPECT_EQ(mesh->subMeshCount(), 2);
    b.Clear();
    OneTriangle(b);
    b.AddSubMeshTriangle(0, 1, 2, 1);
    // Taken just before the second build, so that the later comparison shows that this build alone
    // raised the version.
    const uint64_t before = mesh->version();
    b.ApplyToMesh(mesh);
    EXPECT_EQ(mesh->subMeshCount(), 2);
    EXPECT_EQ(mesh->GetTriangles(0), std::vector<int>{});
    EXPECT_EQ(mesh->GetTriangles(1), (std::vector<int>{0, 1, 2}));
    EXPECT_GT(mesh->version(), before);
}

// Each line brings its own two vertices, even where it continues the previous one: the point (1,
// 0, 0) is stored twice and the indices run from 0 to 3. The topology is passed to CreateMesh; the
// builder uses the same list as for triangles.
TEST_F(MeshBuilderTest, OtherTopologiesTakeTheSingleListAsIndices) {
    MeshBuilder b;
    b.AddLine({0, 0, 0}, {1, 0, 0});
    b.AddLine({1, 0, 0}, {1, 1, 0});
    Mesh* mesh = b.CreateMesh("Lines", MeshTopology::Lines);
    EXPECT_EQ(mesh->GetTopology(0), MeshTopology::Lines);
    EXPECT_EQ(mesh->GetIndices(0), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(MeshBuilderTest, ANullMeshIsANullReference) {
    MeshBuilder b;
    EXPECT_THROW(b.ApplyToMesh(nullptr), game::NullReferenceError);
}

TEST_F(MeshBuilderTest, ClearKeepsTheSubMeshListsAndEveryCapacity) {
    MeshBuilder b;
    b.SetSubMeshCount(3);
    b.AddSubMeshTriangle(0, 1, 2, 2);
    b.AddQuad(0, 1, 2, 3);
    b.vertices.assign(40, {});
    b.normals.assign(40, {});
    // The capacities are read before Clear and compared afterwards, which shows that a builder
    // refilled with as much data need not allocate again.
    const size_t vertexCapacity = b.vertices.capacity();
    const size_t listCapacity = b.subMeshTriangles[2].capacity();
    b.Clear();
    EXPECT_EQ(b.subMeshCount, 3);
    ASSERT_EQ(b.subMeshTriangles.size(), 3u);
    for (const auto& list : b.subMeshTriangles) EXPECT_TRUE(list.empty());
    EXPECT_TRUE(b.vertices.empty() && b.normals.empty() && b.triangles.empty());
    EXPECT_EQ(b.vertices.capacity(), vertexCapacity);
    EXPECT_EQ(b.subMeshTriangles[2].capacity(), listCapacity);
}

// The counterpart of Clear: the capacity itself has to fall to zero, not just the length.
TEST_F(MeshBuilderTest, ReleaseGivesTheMemoryBack) {
    MeshBuilder b;
    b.vertices.assign(40, {});
    b.uv.assign(40, {});
    b.AddQuad(0, 1, 2, 3);
    b.Release();
    EXPECT_EQ(b.vertices.capacity(), 0u);
    EXPECT_EQ(b.uv.capacity(), 0u);
    EXPECT_EQ(b.triangles.capacity(), 0u);
}

// Set gives exactly the requested capacity and may shrink, while Ensure only grows and may reserve
// more than asked. Hence the equality after Set and the lower bound after the growing Ensure.
TEST_F(MeshBuilderTest, ExactCapacitiesMayShrinkButNotBelowTheLength) {
    MeshBuilder b;
    b.SetVertexCapacity(100);
    EXPECT_EQ(b.vertices.capacity(), 100u);
    b.vertices.assign(10, {1, 2, 3});
    b.SetVertexCapacity(20);
    EXPECT_EQ(b.vertices.capacity(), 20u);
    EXPECT_EQ(b.vertices, (std::vector<Vector3>(10, Vector3(1, 2, 3)))) << "the entries stay";
    // Ten entries are stored, so a capacity of 9 is refused instead of dropping one.
    EXPECT_THROW(b.SetVertexCapacity(9), game::ArgumentOutOfRangeError);
    b.EnsureVertexCapacity(15);
    EXPECT_EQ(b.vertices.capacity(), 20u) << "ensure only grows";
    b.EnsureVertexCapacity(30);
    EXPECT_GE(b.vertices.capacity(), 30u);

    b.SetSubMeshCount(2);
    b.SetSubMeshTriangleCapacity(12, 1);
    EXPECT_EQ(b.subMeshTriangles[1].capacity(), 12u);
    // With two sub-meshes the valid indices are 0 and 1, so 2 is just past the end and -1 just
    // before the start.
    EXPECT_THROW(b.SetSubMeshTriangleCapacity(12, 2), game::ArgumentOutOfRangeError);
    EXPECT_THROW(b.AddSubMeshTriangle(0, 1, 2, -1), game::ArgumentOutOfRangeError);
}

}  // namespace
