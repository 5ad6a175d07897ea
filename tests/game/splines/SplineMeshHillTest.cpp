/*
 * Builds hill meshes and materials from a ridge spline, shared settings and a list of layers, and
 * reads the results back. Most tests set switches on an unbuilt hill, call UpdateMesh or
 * UpdateMaterials directly and inspect vertices, channels, index lists or shader values. The
 * life-cycle tests leave the same work to Start and the update modes by running frames. The last
 * two fixtures load hills from scene text; one of them renders the level and compares pixels,
 * which covers the path from file to screen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneFile.h"
#include "game/framework/Exceptions.h"
#include "game/framework/ShaderIds.h"
#include "game/splines/HillShader.h"
#include "game/splines/HillTestSupport.h"
#include "game/splines/SplineMeshHill.h"
#include "support/OffscreenRender.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using namespace engine;
using namespace hills_test;
using game::ShaderIds;
using game::Spline;
using splines_test::MakeSpline;
using splines_test::PointsAlongX;

namespace {

// The defaults are an outline height of 0.5 and an x tiling of 1, and the expected numbers below
// rest on them. The ridge is a plain pointer that tests replace before calling Hill, which uses
// whatever spline it points to at that moment.
class SplineMeshHillTest : public testing_support::WorldTest {
protected:
    SplineMeshHillSettings* settings = MakeSettings(0.5f, 1.0f);
    // A straight ridge from x = 0 to x = 2 at y = 0.
    Spline* ridge = MakeSpline(PointsAlongX(3));

    // Returns a hill with its settings in place but no mesh, so that a test can set switches
    // before the first build.
    SplineMeshHill* Hill(HillSpec spec = {TwoLayers()}) { return MakeHill(ridge, spec, settings); }

    // Built once, straight away.
    SplineMeshHill* Built(HillSpec spec = {TwoLayers()}) {
        SplineMeshHill* hill = Hill(std::move(spec));
        hill->UpdateMesh();
        return hill;
    }

    // Looks at the half-open range from `from` up to but not including `to`. The range must not be
    // empty, since v[from] is read before the loop.
    static float MinY(const std::vector<Vector3>& v, size_t from, size_t to) {
        float y = v[from].y;
        for (size_t i = from; i < to; ++i) y = std::min(y, v[i].y);
        return y;
    }
    static float MaxY(const std::vector<Vector3>& v, size_t from, size_t to) {
        float y = v[from].y;
        for (size_t i = from; i < to; ++i) y = std::max(y, v[i].y);
        return y;
    }

    // Moves the node in world space and rebuilds the spline at once, so an UpdateMesh right after
    // it sees the new ridge without a frame in between. The hill's own mesh is left as it was.
    void MoveNode(int index, Vector3 by) {
        auto* node = splines_test::Node(ridge, index);
        node->transform()->set_position(node->transform()->position() + by);
        ridge->UpdateSpline();
    }
};

// --- shape -------------------------------------------------------------------------

TEST_F(SplineMeshHillTest, WorkedHillsHaveTheirVertexAndTriangleCounts) {
    // Two segments make three columns. Hanging layers need 3 * 2 = 6 vertices each, and 2
    // triangles per segment make 4. The band adds one vertex per column, 9 per layer and 18 in
    // all, and 4 more triangles per segment, so (2 + 4) * 2 = 12.
    struct Case {
        const char* name;
        bool topBand;
        int vertices;
        bool normals;
        int trianglesPerLayer;
    };
    const Case cases[] = {
        {"two hanging layers", false, 12, true, 4},
        {"with the top band, the normal channel kept", true, 18, true, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplineMeshHill* hill = Hill();
        hill->topBand = c.topBand;
        hill->UpdateMesh();
        Mesh* mesh = hill->Mesh();
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(hill->SegmentCount(), 2);
        EXPECT_EQ(mesh->vertexCount(), c.vertices);
        EXPECT_EQ(mesh->normals().empty(), !c.normals);
        ASSERT_EQ(mesh->subMeshCount(), 2);
        EXPECT_EQ(int(mesh->GetIndexCount(0)) / 3, c.trianglesPerLayer);
        EXPECT_EQ(int(mesh->GetIndexCount(1)) / 3, c.trianglesPerLayer);
        // Each layer's strip spans its share of the height H = 2.
        const auto& v = mesh->vertices();
        // With the band on, a layer's first 3 vertices belong to the band and its strip starts at
        // the fourth. The strip of layer 0 ends at 0.3 * 2 = 0.6 below the ridge, where layer 1
        // begins.
        const size_t perLayer = size_t(c.vertices / 2), band = c.topBand ? 3 : 0;
        EXPECT_NEAR(MaxY(v, band, perLayer), 0.0f, 1e-6f);
        EXPECT_NEAR(MinY(v, band, perLayer), -0.6f, 1e-6f);
        EXPECT_NEAR(MaxY(v, perLayer + band, 2 * perLayer), -0.6f, 1e-6f);
        EXPECT_NEAR(MinY(v, perLayer + band, 2 * perLayer), -2.0f, 1e-6f);
        EXPECT_NEAR(hill->layers[1].relativeHeight, 0.7f, 1e-6f) << "the remaining layer keeps what is left";
    }
}

TEST_F(SplineMeshHillTest, AStripRunsTopAndBottomByColumnWithClockwiseTriangles) {
    SplineMeshHill* hill = Built();
    const auto& v = hill->Mesh()->vertices();
    const Vector3 expected[] = {{0, 0, 0}, {0, -0.6f, 0}, {1, 0, 0}, {1, -0.6f, 0}, {2, 0, 0}, {2, -0.6f, 0}};
    for (size_t i = 0; i < 6; ++i) splines_test::ExpectNear(v[i], expected[i], 1e-5f);
    // Triangle 0, 2, 3 goes right along the top and then down, which is clockwise seen from
    // negative z. Layer 1 repeats the pattern with 6 added: layers share no vertices, so vertices
    // 1 and 6 lie at the same place but can carry their own texture coordinates and normals.
    EXPECT_EQ(hill->Mesh()->GetTriangles(0), (std::vector<int>{0, 2, 3, 1, 0, 3, 2, 4, 5, 3, 2, 5}));
    EXPECT_EQ(hill->Mesh()->GetTriangles(1), (std::vector<int>{6, 8, 9, 7, 6, 9, 8, 10, 11, 9, 8, 11}));
}

TEST_F(SplineMeshHillTest, TheTopBandGoesBackInDepthFromEachLayersUpperEdge) {
    SplineMeshHill* hill = Hill();
    hill->topBand = true;
    hill->topBandDepth = 0.5f;
    hill->UpdateMesh();
    const auto& v = hill->Mesh()->vertices();
    splines_test::ExpectNear(v[0], {0, 0, 0.5f}, 1e-5f);
    splines_test::ExpectNear(v[2], {2, 0, 0.5f}, 1e-5f);
    // Vertex 9 is the first of layer 1. Its band starts at that layer's upper edge, y -0.6, and
    // not at the ridge.
    splines_test::ExpectNear(v[9], {0, -0.6f, 0.5f}, 1e-5f);
    // Strip first, then the band, column by column.
    const std::vector<int> sub0 = hill->Mesh()->GetTriangles(0);
    // These 18 indices are the first segment's six triangles. Vertices 0 and 1 are the band's, 3
    // and 5 the strip's top, 4 and 6 its bottom. The first two triangles are the strip, the next
    // two join the band to the top edge and the last two join it to the bottom edge.
    EXPECT_EQ(std::vector<int>(sub0.begin(), sub0.begin() + 18),
              (std::vector<int>{3, 5, 6, 4, 3, 6, 0, 1, 3, 1, 5, 3, 0, 4, 1, 4, 6, 1}));
}

TEST_F(SplineMeshHillTest, TopBandVerticesCarryTheOutlineDepthAndFadeOfTheirUpperEdge) {
    SplineMeshHill* hill = Hill();
    hill->topBand = true;
    hill->edgeFadeWidth = 0.25f;
    hill->UpdateMesh();
    const auto& n = hill->Mesh()->normals();
    ASSERT_EQ(n.size(), size_t(18)) << "the band must not drop the normal channel of the whole hill";
    // Per layer: 3 band vertices, then top and bottom by column.
    for (size_t layer = 0; layer < 2; ++layer) {
        const size_t band = layer * 9, strip = band + 3;
        for (size_t m = 0; m < 3; ++m) {
            SCOPED_TRACE("layer " + std::to_string(layer) + " column " + std::to_string(m));
            // Strip vertices alternate top and bottom, so the top of column m is at strip + 2 * m.
            // For layer 1 and column 2 that compares vertex 11 with vertex 16.
            splines_test::ExpectNear(n[band + m], n[strip + 2 * m], 1e-6f);
        }
    }
}

TEST_F(SplineMeshHillTest, RibbonModeWrapsTheRidgeLine) {
    struct Case {
        const char* name;
        bool oneSided;
        float top;
    };
    const Case cases[] = {{"both sides", false, 2.0f}, {"one-sided", true, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplineMeshHill* hill = Hill();
        hill->ribbon = true;
        hill->ribbonOneSided = c.oneSided;
        hill->UpdateMesh();
        const auto& v = hill->Mesh()->vertices();
        // Vertices 2 and 3 are the middle column's top and bottom. With a height of 2 the ribbon
        // reaches from +2 to -2 around the ridge at y 0, and one-sided from 0 to -2. Relative
        // heights play no part, so vertex 8, the same corner in layer 1, has the same y.
        EXPECT_NEAR(v[2].y, c.top, 1e-5f);
        EXPECT_NEAR(v[3].y, -2.0f, 1e-5f);
        EXPECT_NEAR(v[8].y, c.top, 1e-5f) << "every layer gets the same ribbon";
        // One normal per column, not per vertex or layer.
        EXPECT_EQ(hill->ribbonNormals.size(), 3u);
    }
}

TEST_F(SplineMeshHillTest, TexturesFollowTheColumnsWithTheirInsets) {
    struct Case {
        const char* name;
        // A lambda without captures converts to this plain function pointer, so the table needs no
        // std::function. It runs on a new hill for each case, before the build.
        void (*set)(SplineMeshHill&);
        float firstU, lastU;
        float topV, bottomV;  // of layer 0, first column
    };
    // The inset squeezes 0..1 into 0.004..0.996: the bottom of layer 0 lies at v 0.7 and becomes
    // 0.004 + 0.7 * 0.992 = 0.6984. With u per column the squeezed value is multiplied by the two
    // segments, 2 * 0.004 = 0.008 and 2 * 0.996 = 1.992.
    const Case cases[] = {
        {"inset 0.004", [](SplineMeshHill&) {}, 0.004f, 0.996f, 0.996f, 0.6984f},
        {"no insets", [](SplineMeshHill& h) { h.noUInset = h.noVInset = true; }, 0.0f, 1.0f, 1.0f, 0.7f},
        {"u per column", [](SplineMeshHill& h) { h.uMode = 2; }, 0.008f, 1.992f, 0.996f, 0.6984f},
        {"u over the range",
         [](SplineMeshHill& h) {
             // Here u runs over the chosen part of the ridge instead of 0..1. The inset is applied
             // first: 0.5 + 0.004 * 0.5 = 0.502 and 0.5 + 0.996 * 0.5 = 0.998.
             h.uMode = 1;
             h.rangeStart = 0.5f;
             h.rangeEnd = 1.0f;
             h.rangeMode = 2;
         },
         0.502f, 0.998f, 0.996f, 0.6984f},
        {"u scaled",
         [](SplineMeshHill& h) {
             h.uvScale = {2, 1};
         },
         0.008f, 1.992f, 0.996f, 0.6984f},
        {"v scaled and offset",
         [](SplineMeshHill& h) {
             // The v scale works from the top edge and the offset is added afterwards. The top
             // stays 1 and becomes 1.1; the bottom is 1 - 0.3 * 0.5 = 0.85 and becomes 0.95.
             h.uvScale = {1, 0.5f};
             h.uvOffset = {0.25f, 0.1f};
             h.noVInset = true;
         },
         0.254f, 1.246f, 1.1f, 0.95f},
        {"u flipped", [](SplineMeshHill& h) { h.flipU = true; }, 0.996f, 0.004f, 0.996f, 0.6984f},
        {"u overridden",
         [](SplineMeshHill& h) {
             // The given range is used as it stands, without the inset, while v keeps its own.
             h.overrideU = true;
             h.overrideURange = {0.2f, 0.8f};
         },
         0.2f, 0.8f, 0.996f, 0.6984f},
        {"remapped",
         [](SplineMeshHill& h) {
             h.noUInset = h.noVInset = true;
             // The remap works on the finished coordinates. For u, 0 and 1 become 0.5 and 1; for
             // v, 1 and 0.7 become 1 and 0.85, so v is halved from the top edge down.
             h.uvRemap = {true, 0.5f, 1.0f, 0.0f, 0.5f};
         },
         0.5f, 1.0f, 1.0f, 0.85f},
        {"fixed v",
         [](SplineMeshHill& h) {
             // A fixed v of 0.2 gives 0.8 at the top and 0.2 at the bottom. The offset of 0.3 is
             // set to show that such a layer ignores it in both u and v.
             h.layers[0].useFixedV = true;
             h.layers[0].fixedV = 0.2f;
             h.uvOffset = {0.3f, 0.3f};
         },
         0.004f, 0.996f, 0.8f, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplineMeshHill* hill = Hill();
        c.set(*hill);
        hill->UpdateMesh();
        const auto& uv = hill->Mesh()->uv();
        ASSERT_EQ(uv.size(), 12u);
        // Vertices 0 and 1 are the first column's top and bottom, vertex 4 is the last column's
        // top.
        EXPECT_NEAR(uv[0].x, c.firstU, 1e-5f);
        EXPECT_NEAR(uv[4].x, c.lastU, 1e-5f);
        EXPECT_NEAR(uv[0].y, c.topV, 1e-5f);
        EXPECT_NEAR(uv[1].y, c.bottomV, 1e-5f);
    }
}

TEST_F(SplineMeshHillTest, TheNormalChannelCarriesLengthDepthAndFade) {
    struct Case {
        const char* name;
        float fadeWidth;
        float xTiling;
        float firstX, lastX;
        float firstFade, middleFade;
    };
    // x is the length along the ridge divided by the tiling, with the u inset: 2 * 0.004 = 0.008
    // for a tiling of 1 and half of that for 2. The short fade leaves the first column at 0.1 /
    // 0.225, about 0.444, while the middle column stays at full strength.
    const Case cases[] = {
        {"no fade", 0.0f, 1.0f, 0.008f, 1.992f, 1.0f, 1.0f},
        {"fade of half the hill", 0.5f, 1.0f, 0.008f, 1.992f, 0.0f, 1.0f},
        {"short fade", 0.45f, 1.0f, 0.008f, 1.992f, 0.1f / 0.225f, 1.0f},
        {"tiling of two world units", 0.0f, 2.0f, 0.004f, 0.996f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings object is shared by the cases, so each one writes its tiling before it
        // builds.
        settings->xTiling = c.xTiling;
        SplineMeshHill* hill = Hill();
        hill->edgeFadeWidth = c.fadeWidth;
        hill->UpdateMesh();
        const auto& n = hill->Mesh()->normals();
        ASSERT_EQ(n.size(), 12u);
        EXPECT_NEAR(n[0].x, c.firstX, 1e-4f);
        EXPECT_NEAR(n[4].x, c.lastX, 1e-4f);
        EXPECT_NEAR(n[0].z, c.firstFade, 1e-5f);
        EXPECT_NEAR(n[2].z, c.middleFade, 1e-5f);
        // Depth: 1 on the ridge, 0 at the outline height 0.5 below it (c = -3).
        EXPECT_FLOAT_EQ(n[0].y, 1.0f);
        // Depth follows 1 - depth / 0.5, which gives -0.2 at 0.6 below the ridge and -3 at the
        // foot. Lower edges come out 0.008 higher, at -0.192 and -2.992, while upper edges such as
        // vertex 6 keep the exact value.
        EXPECT_NEAR(n[1].y, -0.192f, 1e-5f);
        EXPECT_NEAR(n[6].y, -0.2f, 1e-5f);
        EXPECT_NEAR(n[7].y, -2.992f, 1e-5f);
    }
}

TEST_F(SplineMeshHillTest, AnOutlineHeightOfZeroSpoilsOnlyTheDepthCoordinate) {
    settings->outlineHeight = 0.0f;
    SplineMeshHill* hill = Built();
    const auto& n = hill->Mesh()->normals();
    EXPECT_TRUE(std::isnan(n[0].y)) << "lerp(1, -inf, 0) is NaN";
    EXPECT_TRUE(std::isinf(n[1].y));
    // Positions depend on the hill's size and the relative heights, not on the outline height, so
    // a hill with this setting still has its proper shape.
    for (const Vector3& v : hill->Mesh()->vertices()) EXPECT_TRUE(std::isfinite(v.y));
}

TEST_F(SplineMeshHillTest, TheOutlineLayerTakesItsThicknessFromTheOutlineHeight) {
    struct Case {
        const char* name;
        std::vector<float> layers;
        int outlineLayer;
        float outlineHeight;
        std::vector<float> expected;
    };
    // An outline height of 0.5 on a hill 2 high is a share of 0.25. A ridge layer of 0.1 above
    // leaves 0.15 for the outline layer, and the layer after it gets 0.15 - 0.1 = 0.05. In the
    // last case the share is 0.1 and the ridge layer takes 0.3, so the outline layer is held at 0.
    const Case cases[] = {
        {"below a ridge layer", {0.1f, 0.5f, 0.4f}, 1, 0.5f, {0.1f, 0.15f, 0.05f}},
        {"the first layer", {0.5f, 0.5f}, 0, 0.5f, {0.25f, 0.25f}},
        {"the last layer", {0.1f, 0.5f}, 1, 0.5f, {0.1f, 0.15f}},
        {"no outline height keeps a sliver", {0.5f, 0.5f}, 0, 0.0f, {0.001f, 0.001f}},
        {"a ridge layer thicker than the outline", {0.3f, 0.5f, 0.2f}, 1, 0.2f, {0.3f, 0.0f, -0.3f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings->outlineHeight = c.outlineHeight;
        SplineMeshHill* hill = Hill();
        hill->layers.clear();
        for (float h : c.layers) hill->layers.push_back(Layer(h));
        hill->outlineLayerIndex = c.outlineLayer;
        hill->autoOutlineHeight = true;
        // Called directly, so the shares can be read without building a mesh.
        hill->AutoOutlineHeight();
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR(hill->layers[i].relativeHeight, c.expected[i], 1e-6f) << "layer " << i;
    }
}

TEST_F(SplineMeshHillTest, TheOutlineStaysWithoutTheSwitchOrSettingsAndNeedsItsLayer) {
    SplineMeshHill* hill = Hill({{Layer(0.1f), Layer(0.5f)}});
    hill->AutoOutlineHeight();
    EXPECT_FLOAT_EQ(hill->layers[1].relativeHeight, 0.5f) << "switched off";
    hill->autoOutlineHeight = true;
    hill->settings = nullptr;
    hill->AutoOutlineHeight();
    EXPECT_FLOAT_EQ(hill->layers[1].relativeHeight, 0.5f) << "no settings";
    // The settings go back in before the index is tested, because without them the call returns
    // early and the bad index would go unnoticed. With two layers, index 2 is the first one out of
    // range.
    hill->settings = Ref(settings);
    hill->outlineLayerIndex = 2;
    EXPECT_THROW(hill->AutoOutlineHeight(), game::ArgumentOutOfRangeError);
}

// --- range and columns ---------------------------------------------------------------

TEST_F(SplineMeshHillTest, OneSegmentRangeClampsAndStoresTheSegmentIndex) {
    // Four points give segments 0 to 2. The index is clamped to them and written back to the hill,
    // so 99 is stored as 2 and the mesh covers x 2 to 3.
    ridge = MakeSpline(PointsAlongX(4));
    struct Case {
        const char* name;
        int index;
        int stored;
        float fromX, toX;
    };
    const Case cases[] = {
        {"negative", -3, 0, 0.0f, 1.0f},
        {"inside", 1, 1, 1.0f, 2.0f},
        {"past the end", 99, 2, 2.0f, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplineMeshHill* hill = Hill();
        hill->rangeMode = 1;
        hill->segmentIndex = c.index;
        hill->UpdateMesh();
        EXPECT_EQ(hill->segmentIndex, c.stored);
        const auto& v = hill->Mesh()->vertices();
        EXPECT_NEAR(v[0].x, c.fromX, 1e-3f);
        EXPECT_NEAR(v[4].x, c.toX, 1e-3f);
    }
}

TEST_F(SplineMeshHillTest, ALinearRidgeGetsOneColumnPerSegment) {
    ridge = MakeSpline(PointsAlongX(4), Spline::InterpolationMode::Linear);
    SplineMeshHill* hill = Hill();
    // Has no effect here: a linear ridge bends only at its nodes, so three segments give four
    // columns, and 4 columns * 2 edges * 2 layers = 16 vertices.
    hill->segmentCount = 50;
    hill->UpdateMesh();
    EXPECT_EQ(hill->SegmentCount(), 3);
    EXPECT_EQ(hill->Mesh()->vertexCount(), 2 * 4 * 2);
    // Vertex 2 is the top of the second column, which falls on the node at x 1.
    EXPECT_NEAR(hill->Mesh()->vertices()[2].x, 1.0f, 1e-5f);
}

TEST_F(SplineMeshHillTest, SegmentLengthSetsTheColumnsUntilTheCountIsReset) {
    SplineMeshHill* hill = Hill();
    hill->useSegmentLength = true;
    hill->segmentLength = 0.01f;
    hill->UpdateMesh();
    // Lengths below 0.1 are raised to it and the raised value is stored, so the ridge of length 2
    // gets 2 / 0.1 = 20 columns' worth of segments and not 200.
    EXPECT_FLOAT_EQ(hill->segmentLength, 0.1f);
    EXPECT_EQ(hill->SegmentCount(), 20);
    hill->segmentLength = 0.5f;
    hill->UpdateMesh();
    EXPECT_EQ(hill->SegmentCount(), 20) << "the derived count is kept";
    // -1 marks the count as not yet derived, so the next build works it out from the length: 2 /
    // 0.5 = 4. Code that changes the length of a built hill needs this reset as well.
    hill->cachedSegmentCount = -1;
    hill->UpdateMesh();
    EXPECT_EQ(hill->SegmentCount(), 4);
}

// --- what a rebuild leaves ---------------------------------------------------------

TEST_F(SplineMeshHillTest, ARebuildOfTheSameSizeMovesNoBuffer) {
    struct Case {
        const char* name;
        void (*set)(SplineMeshHill&);
        bool linear;
    };
    const Case cases[] = {
        {"hanging layers", [](SplineMeshHill&) {}, false},
        {"top band", [](SplineMeshHill& h) { h.topBand = true; }, false},
        {"ribbon", [](SplineMeshHill& h) { h.ribbon = true; }, false},
        {"segment length",
         [](SplineMeshHill& h) {
             h.useSegmentLength = true;
             h.segmentLength = 0.25f;
         },
         false},
        {"linear ridge", [](SplineMeshHill&) {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ridge = MakeSpline(PointsAlongX(3),
                           c.linear ? Spline::InterpolationMode::Linear : Spline::InterpolationMode::Hermite);
        SplineMeshHill* hill = Hill({TwoLayers(), 16});
        c.set(*hill);
        hill->UpdateMesh();
        // Two builds run before the snapshot, with a moved ridge in between, so that buffers have
        // grown to the size they need.
        MoveNode(1, {0, 0.25f, 0});
        hill->UpdateMesh();

        // Address and capacity are compared together: a reallocation shows in the address, a
        // change of reserved room in the capacity.
        struct Buffer {
            const char* name;
            const void* data;
            size_t capacity;
        };
        // The mesh is looked up again on each call, so replacing the Mesh object would show as
        // moved buffers too.
        auto buffers = [&] {
            const game::MeshBuilder& b = hill->builder;
            const Mesh& m = *hill->Mesh();
            return std::vector<Buffer>{
                {"builder vertices", b.vertices.data(), b.vertices.capacity()},
                {"builder normals", b.normals.data(), b.normals.capacity()},
                {"builder uv", b.uv.data(), b.uv.capacity()},
                {"sub-mesh list 0", b.subMeshTriangles[0].data(), b.subMeshTriangles[0].capacity()},
                {"sub-mesh list 1", b.subMeshTriangles[1].data(), b.subMeshTriangles[1].capacity()},
                {"sub-mesh lists", b.subMeshTriangles.data(), b.subMeshTriangles.capacity()},
                {"ridge points", hill->positions.data(), hill->positions.capacity()},
                {"ribbon normals", hill->ribbonNormals.data(), hill->ribbonNormals.capacity()},
                {"mesh vertices", m.vertices().data(), m.vertices().capacity()},
                {"mesh normals", m.normals().data(), m.normals().capacity()},
                {"mesh uv", m.uv().data(), m.uv().capacity()},
                {"mesh indices", m.indexData().data(), m.indexData().capacity()},
            };
        };
        const std::vector<Buffer> before = buffers();
        const float ridgeBefore = hill->Mesh()->vertices()[0].y;
        MoveNode(0, {0, 1.0f, 0});
        hill->UpdateMesh();
        const std::vector<Buffer> after = buffers();
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(after[i].data, before[i].data) << before[i].name;
            EXPECT_EQ(after[i].capacity, before[i].capacity) << before[i].name;
        }
        // Without this check a rebuild that did nothing at all would pass the buffer comparison.
        EXPECT_NE(hill->Mesh()->vertices()[0].y, ridgeBefore) << "the mesh follows the ridge";
    }
}

TEST_F(SplineMeshHillTest, TheMeshColliderHoldsTheMeshOfTheLatestRebuild) {
    SplineMeshHill* hill = Hill();
    // Added before the first build, since it is UpdateMesh that hands the mesh to the collider.
    auto* collider = hill->gameObject()->AddComponent<MeshCollider>();
    hill->UpdateMesh();
    EXPECT_EQ(collider->sharedMesh(), hill->Mesh());
    struct Probe {
        float y;
        bool hit;
    };
    auto check = [&](std::initializer_list<Probe> probes) {
        for (const Probe& p : probes)
            EXPECT_EQ(Physics::Raycast(Vector3(1.0f, p.y, -5.0f), Vector3(0, 0, 1)), p.hit) << "at y " << p.y;
    };
    // Rays go forward at x 1. The hill reaches from y 0 down to -2, so y -1 hits and y 1 misses.
    // Raised by 5 it reaches from 5 down to 3: y 4 hits, and y -1 must miss, which shows that the
    // old shape is gone from the physics.
    check({{-1.0f, true}, {1.0f, false}});
    for (int i = 0; i < 3; ++i) MoveNode(i, {0, 5.0f, 0});
    hill->UpdateMesh();
    check({{-1.0f, false}, {4.0f, true}});
}

TEST_F(SplineMeshHillTest, ARebuildNeedsSettingsASplineAndAnEnabledHill) {
    struct Case {
        const char* name;
        void (*set)(SplineMeshHill&);
    };
    const Case cases[] = {
        {"no settings", [](SplineMeshHill& h) { h.settings = nullptr; }},
        {"no spline", [](SplineMeshHill& h) { h.spline = nullptr; }},
        {"disabled", [](SplineMeshHill& h) { h.set_enabled(false); }},
        {"inactive object", [](SplineMeshHill& h) { h.gameObject()->SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplineMeshHill* hill = Hill();
        c.set(*hill);
        hill->UpdateMesh();
        // With any one of these missing UpdateMesh returns quietly, without a mesh and without an
        // exception. Callers have to test Mesh() before they use it.
        EXPECT_EQ(hill->Mesh(), nullptr);
    }
}

TEST_F(SplineMeshHillTest, TheMeshFilterDrawsTheGeneratedMesh) {
    SplineMeshHill* hill = Built();
    // Filter and hill point to the same Mesh object, so a rebuild in place is drawn without a new
    // assignment.
    EXPECT_EQ(hill->GetComponent<MeshFilter>()->sharedMesh.get(), hill->Mesh());
    EXPECT_TRUE(hill->Mesh()->isDynamic());
}

// --- life cycle and update modes -------------------------------------------------------

TEST_F(SplineMeshHillTest, StartFindsTheSettingsDerivesTheOutlineAndBuilds) {
    settings->outlineHeight = 0.5f;
    // No settings are passed, so the hill has to find the scene's own when it starts.
    SplineMeshHill* hill = MakeHill(ridge, {{Layer(0.1f), Layer(0.5f), Layer(0.4f, true)}});
    hill->autoOutlineHeight = true;
    auto* box = hill->gameObject()->AddComponent<BoxCollider>();
    Frames(1);
    EXPECT_EQ(hill->settings.get(), settings);
    // 0.5 / 2 - 0.1 = 0.15: the outline share is derived at start, without a call from the test.
    EXPECT_NEAR(hill->layers[1].relativeHeight, 0.15f, 1e-6f);
    ASSERT_NE(hill->Mesh(), nullptr);
    // Three layers of three columns with two vertices each.
    EXPECT_EQ(hill->Mesh()->vertexCount(), 18);
    EXPECT_EQ(hill->materials.size(), 3u);
    EXPECT_TRUE(box->enabled()) << "switched off and on again";
}

TEST_F(SplineMeshHillTest, WithoutSettingsInTheSceneAHillStaysWithoutAMesh) {
    Object::DestroyImmediate(settings->gameObject());
    SplineMeshHill* hill = MakeHill(ridge, {TwoLayers()});
    Frames(2);
    // The explicit call looks for the settings once more. Together with the two frames the hill
    // still warns a single time, so a scene without settings does not flood the log.
    hill->UpdateMeshAndMaterials();
    EXPECT_EQ(hill->Mesh(), nullptr);
    EXPECT_EQ(hill->settings.get(), nullptr);
    EXPECT_EQ(CountLogs(LogType::Warning, "carries SplineMeshHillSettings"), 1) << "said once, for the author";
}

TEST_F(SplineMeshHillTest, UpdateModesRebuildOnTheirFrames) {
    struct Case {
        const char* name;
        int mode;
        int deltaFrames;
        float deltaTime;
        bool moveRidge;
        int rebuilds;  // over 6 frames
    };
    // The ridge moves on frames 0, 2 and 4, which gives mode 4 its three rebuilds and shows that
    // modes 0 and 7 ignore a changed ridge. Every third frame out of six makes two. A period of -1
    // has already run out on each frame, so mode 3 rebuilds six times.
    const Case cases[] = {
        {"never", 0, 1, 0.1f, true, 0},
        {"every frame", 1, 1, 0.1f, false, 6},
        {"every third frame", 2, 3, 0.1f, false, 2},
        {"a period of no time", 3, 1, -1.0f, false, 6},
        {"when the ridge was rebuilt", 4, 1, 0.1f, true, 3},
        {"an unknown mode", 7, 1, 0.1f, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplineMeshHill* hill = MakeHill(ridge, {TwoLayers()});
        Frames(1);
        ASSERT_NE(hill->Mesh(), nullptr);
        // The first mode-4 check sees the revision of the build at start.
        hill->updateMode = 4;
        Frames(1);
        hill->updateMode = c.mode;
        hill->deltaFrames = c.deltaFrames;
        hill->deltaTime = c.deltaTime;
        int rebuilds = 0;
        for (int frame = 0; frame < 6; ++frame) {
            if (c.moveRidge && frame % 2 == 0) MoveNode(1, {0, 0.1f, 0});
            // The mesh's version is read before the frame, and a different one afterwards counts
            // as a rebuild. This also works for cases where the shape stays the same.
            const uint64_t version = hill->Mesh()->version();
            Frames(1);
            rebuilds += hill->Mesh()->version() != version ? 1 : 0;
        }
        EXPECT_EQ(rebuilds, c.rebuilds);
        // The ridge is shared by the cases, so the old hill is removed before the next one is
        // attached. The ridge keeps its moved node, which does no harm because only versions are
        // compared.
        Object::DestroyImmediate(hill->gameObject());
    }
}

TEST_F(SplineMeshHillTest, TwoRidgeRebuildsInOneFrameBothReachTheMesh) {
    SplineMeshHill* hill = MakeHill(ridge, {TwoLayers()});
    hill->updateMode = 4;
    Frames(2);
    // In one frame the ridge is rebuilt before the hill's update and again
    // after it: both rebuilds carry that frame's stamp.
    int rebuildsLeft = 0;
    // The hooks run in each frame. The counter keeps them idle during the start-up frames and
    // again after the two rebuilds of the tested frame.
    auto rebuild = [&] {
        if (rebuildsLeft == 0) return;
        --rebuildsLeft;
        MoveNode(0, {0, 1.0f, 0});
    };
    world.AddPhaseHook(FramePhase::Input, 0, rebuild);
    world.AddPhaseHook(FramePhase::Animate, 0, rebuild);
    rebuildsLeft = 2;
    Frames(1);
    EXPECT_NEAR(hill->Mesh()->vertices()[0].y, 1.0f, 1e-5f) << "the first rebuild, seen in its frame";
    const int frame = ridge->lastUpdateFrame;
    // The hill's stored frame equals the ridge's although the second rebuild has not reached the
    // mesh yet. Comparing frame stamps alone would therefore miss it; the hill must also notice
    // that the ridge was rebuilt again.
    EXPECT_EQ(hill->lastSplineUpdateFrame, frame);
    Frames(1);
    EXPECT_NEAR(hill->Mesh()->vertices()[0].y, 2.0f, 1e-5f) << "the second rebuild, in the next frame";
}

TEST_F(SplineMeshHillTest, UpdateMeshAndMaterialsLooksTheSettingsUpAndRebuildsEverything) {
    SplineMeshHill* hill = MakeHill(ridge, {TwoLayers()});
    hill->useSegmentLength = true;
    hill->segmentLength = 0.5f;
    // A stale count on purpose. UpdateMesh alone would keep it, as the segment length test shows;
    // this call drops it and derives 2 / 0.5 = 4.
    hill->cachedSegmentCount = 2;
    hill->UpdateMeshAndMaterials();
    EXPECT_EQ(hill->settings.get(), settings);
    EXPECT_EQ(hill->SegmentCount(), 4) << "the derived count is made again";
    EXPECT_EQ(hill->materials.size(), 2u);
}

TEST_F(SplineMeshHillTest, DestroyingTheHillDestroysWhatItMade) {
    SplineMeshHill* hill = Built();
    hill->UpdateMaterials(false);
    // Refs turn false when their object is destroyed, so they can be asked after the hill is gone,
    // where raw pointers could not.
    Ref<Mesh> mesh(hill->Mesh());
    Ref<Material> material = hill->materials[0];
    Object::DestroyImmediate(hill->gameObject());
    Frames(1);
    EXPECT_FALSE(mesh);
    EXPECT_FALSE(material);
}

// --- materials ---------------------------------------------------------------------

TEST_F(SplineMeshHillTest, MaterialsAreMadePerLayerWithEveryValue) {
    SplineMeshHill* hill = Hill();
    auto* texture = World::current().Create<Texture2D>(2, 2);
    hill->texture = Ref(texture);
    // The byte colour becomes floats on the way to the shader: 51 / 255 = 0.2 for blue.
    hill->tint = Color32(255, 0, 51, 255);
    hill->layers[0].color = Color(0.1f, 0.2f, 0.3f, 1.0f);
    hill->layers[1].extraColors = {true, Color32(255, 0, 0, 255), Color32(0, 255, 0, 255), Color32(0, 0, 255, 255),
                                   0.75f};
    hill->layers[1].extraFloats.enabled = true;
    // value6 arrives five ids after SharedValue0, so these shader ids have to stay consecutive.
    // The 0.1 checked at SharedValue0 was not set here; it is the layer's default.
    hill->layers[1].extraFloats.value6 = 6.0f;
    hill->layers[1].renderQueueOverride = {true, 3100};
    hill->UpdateMaterials(false);
    auto* renderer = hill->GetComponent<Renderer>();
    ASSERT_EQ(hill->materials.size(), 2u);
    EXPECT_EQ(renderer->sharedMaterials, hill->materials);
    const Material& m0 = *hill->materials[0];
    const Material& m1 = *hill->materials[1];
    EXPECT_EQ(m0.shader(), game::HillShader::Get());
    EXPECT_EQ(m0.GetTexture(ShaderIds::Get(ShaderIds::MainTexture)), texture);
    EXPECT_EQ(m0.GetColor(ShaderIds::Get(ShaderIds::Tint)), Color(1.0f, 0.0f, 0.2f, 1.0f));
    EXPECT_EQ(m0.GetColor(ShaderIds::Get(ShaderIds::LayerColor)), Color(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(m1.GetColor(ShaderIds::Get(ShaderIds::LayerColorB)), Color(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(m1.GetFloat(ShaderIds::Get(ShaderIds::LayerValue)), 0.75f);
    EXPECT_FLOAT_EQ(m1.GetFloat(ShaderIds::Get(ShaderIds::SharedValue0)), 0.1f);
    EXPECT_FLOAT_EQ(m1.GetFloat(ShaderIds::Get(ShaderIds::SharedValue0 + 5)), 6.0f);
    // The override belongs to one layer, and the other material keeps the raw value -1.
    EXPECT_EQ(m1.renderQueue(), 3100);
    EXPECT_EQ(m0.rawRenderQueue(), -1) << "no override: the shader's queue";
}

TEST_F(SplineMeshHillTest, ALayerMaterialIsCopiedWithItsShaderAndTexturesAndTheLayerValuesOver) {
    SplineMeshHill* hill = Hill();
    auto* own = World::current().Create<Texture2D>(2, 2);
    auto* asset = World::current().Create<Material>(Shader::Find("Unlit/Texture"));
    asset->SetTexture(ShaderIds::Get(ShaderIds::MainTexture), own);
    asset->SetColor(ShaderIds::Get(ShaderIds::LayerColor), Color(1, 1, 1, 1));
    // With its own shader cleared, layer 0 falls back to the one of the material. Layer 1 keeps
    // its shader and uses the same asset, so the two show both sides of that choice.
    hill->layers[0].shader = nullptr;
    hill->layers[0].material = Ref(asset);
    hill->layers[0].color = Color(0.1f, 0.2f, 0.3f, 1.0f);
    hill->layers[1].material = Ref(asset);
    hill->UpdateMaterials(true);
    ASSERT_EQ(hill->materials.size(), 2u);
    const Material& m0 = *hill->materials[0];
    EXPECT_NE(&m0, asset);
    EXPECT_EQ(m0.shader(), Shader::Find("Unlit/Texture")) << "the material's shader";
    EXPECT_EQ(m0.GetTexture(ShaderIds::Get(ShaderIds::MainTexture)), own) << "the hill has no texture of its own";
    EXPECT_EQ(m0.GetColor(ShaderIds::Get(ShaderIds::LayerColor)), Color(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(hill->materials[1]->shader(), game::HillShader::Get()) << "the layer's shader wins";
    // The layer colour was written to the copy. Writing it to the asset would change other hills
    // that start from the same material.
    EXPECT_EQ(asset->GetColor(ShaderIds::Get(ShaderIds::LayerColor)), Color(1, 1, 1, 1)) << "the asset stays";

    auto* texture = World::current().Create<Texture2D>(2, 2);
    hill->texture = Ref(texture);
    // The hill's texture takes precedence over the asset's once it is set. The forced update
    // builds the materials anew from the asset, which still holds its own texture.
    hill->UpdateMaterials(true);
    EXPECT_EQ(hill->materials[0]->GetTexture(ShaderIds::Get(ShaderIds::MainTexture)), texture);
    EXPECT_EQ(asset->GetTexture(ShaderIds::Get(ShaderIds::MainTexture)), own);
}

TEST_F(SplineMeshHillTest, TheRenderersMaterialsAreAdoptedWhenTheyFitTheLayers) {
    struct Case {
        const char* name;
        int given;       // materials on the renderer
        bool firstGone;  // the first of them destroyed
        bool force;
        bool adopted;
    };
    // Materials already on the renderer are kept when their number equals the number of layers,
    // the first one is alive and no rebuild is forced. In the other cases the hill makes its own,
    // and the renderer's list is replaced to match.
    const Case cases[] = {
        {"one per layer", 2, false, false, true},
        {"too few", 1, false, false, false},
        {"the first missing", 2, true, false, false},
        {"forced", 2, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplineMeshHill* hill = Hill();
        auto* renderer = hill->GetComponent<Renderer>();
        std::vector<Ref<Material>> given;
        for (int i = 0; i < c.given; ++i)
            given.emplace_back(World::current().Create<Material>(game::HillShader::Get()));
        if (c.firstGone) Object::DestroyImmediate(given[0].get());
        renderer->sharedMaterials = given;
        hill->UpdateMaterials(c.force);
        ASSERT_EQ(hill->materials.size(), 2u);
        EXPECT_EQ(hill->materials == given, c.adopted);
        EXPECT_EQ(renderer->sharedMaterials, hill->materials);
    }
}

TEST_F(SplineMeshHillTest, AMissingMaterialPastTheFirstIsReplacedOnTheRendererToo) {
    SplineMeshHill* hill = Hill();
    auto* renderer = hill->GetComponent<Renderer>();
    auto* first = World::current().Create<Material>(game::HillShader::Get());
    auto* second = World::current().Create<Material>(game::HillShader::Get());
    renderer->sharedMaterials = {Ref(first), Ref(second)};
    // Only the first material decides about adoption, so the list is still taken over and the gap
    // at index 1 has to be filled separately.
    Object::DestroyImmediate(second);
    hill->UpdateMaterials(false);
    ASSERT_TRUE(hill->materials[1]);
    EXPECT_EQ(hill->materials[0].get(), first);
    EXPECT_EQ(renderer->sharedMaterials[1].get(), hill->materials[1].get()) << "the renderer draws the new one";
    // The replacement has also received its layer's values, not just a shader.
    EXPECT_FLOAT_EQ(renderer->sharedMaterials[1]->GetColor(ShaderIds::Get(ShaderIds::LayerColor)).r, 0.5f);
}

TEST_F(SplineMeshHillTest, MaterialStatesReachEveryMaterial) {
    struct Case {
        const char* name;
        void (*apply)(SplineMeshHill&);
        float stateA, stateB;
    };
    // The cases run in order on one hill and each starts from the state the previous one left.
    // Setting B leaves A as it is, while setting A puts B back to 0, so the order of the two calls
    // matters to a caller.
    const Case cases[] = {
        {"state A", [](SplineMeshHill& h) { h.SetStateFloatA(); }, 1, 0},
        {"state B keeps A", [](SplineMeshHill& h) { h.SetStateFloatB(); }, 1, 1},
        {"reset", [](SplineMeshHill& h) { h.ResetStateFloats(); }, 0, 0},
        {"B alone", [](SplineMeshHill& h) { h.SetStateFloatB(); }, 0, 1},
        {"A clears B", [](SplineMeshHill& h) { h.SetStateFloatA(); }, 1, 0},
    };
    SplineMeshHill* hill = Hill();
    hill->UpdateMaterials(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.apply(*hill);
        for (const auto& m : hill->materials) {
            EXPECT_FLOAT_EQ(m->GetFloat(ShaderIds::Get(ShaderIds::StateA)), c.stateA);
            EXPECT_FLOAT_EQ(m->GetFloat(ShaderIds::Get(ShaderIds::StateB)), c.stateB);
        }
    }
    hill->SetHighlightFloat(0.4f);
    // Gives the second material a different value, which the getter must not pick up.
    hill->materials[1]->SetFloat(ShaderIds::Get(ShaderIds::Highlight), 0.9f);
    EXPECT_FLOAT_EQ(hill->GetHighlightFloat(), 0.4f) << "read from the first material";
    hill->SetMaterialsColor(Color::red());
    for (const auto& m : hill->materials) EXPECT_EQ(m->GetColor(ShaderIds::Get(ShaderIds::Tint)), Color::red());
}

TEST_F(SplineMeshHillTest, MaterialOperationsNeedEveryMaterial) {
    SplineMeshHill* hill = Hill();
    EXPECT_FLOAT_EQ(hill->GetHighlightFloat(), 0.0f) << "no materials";
    hill->UpdateMaterials(false);
    // The hill's list keeps its length and now holds an empty entry at index 1.
    Object::DestroyImmediate(hill->materials[1].get());
    EXPECT_THROW(hill->SetStateFloatA(), game::NullReferenceError);
    EXPECT_THROW(hill->SetHighlightFloat(1), game::NullReferenceError);
    // Materials are written one after the other and nothing is undone when a later one is missing.
    // After the exception the first has the new value 1 and the operation is half done.
    EXPECT_FLOAT_EQ(hill->GetHighlightFloat(), 1.0f) << "the first took the value before the missing one stopped it";
}

TEST_F(SplineMeshHillTest, LayersLoadTheirThicknessFromItsFormerName) {
    const TypeInfo& info = RecordTraits<game::SplineMeshHillLayer>::Info();
    // Looking up the former name leads to the present field, so scene files written with it still
    // load. A field renamed in future needs its old name registered in the same way.
    const FieldInfo* field = info.FindField("HeightFromTop");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->name, "relativeHeight");
    const FieldInfo* tiling = SplineMeshHillSettings::StaticType().FindField("lockedOverlayXTilingFactor");
    ASSERT_NE(tiling, nullptr);
    EXPECT_EQ(tiling->name, "xTiling");
}

}  // namespace

namespace {

class SplineMeshHillSceneTest : public testing_support::WorldTest {};

TEST_F(SplineMeshHillSceneTest, AHillAuthoredInASceneFileIsBuiltAtStart) {
    testing_support::TempContent content;
    const auto path = content.Write("scenes/hill.scene.json", R"({"format": 1, "objects": [
        {"name": "Settings", "tag": "HillSettings", "components": [
            {"type": "SplineMeshHillSettings", "fields": {"outlineHeight": 0.5, "lockedOverlayXTilingFactor": 2}}]},
        {"id": "hill", "name": "Hill", "position": [0, 0, 3], "components": [
            {"type": "Spline", "fields": {"nodes": [{"ref": "n0", "component": "SplineNode"},
                                                    {"ref": "n1", "component": "SplineNode"}]}},
            {"type": "MeshFilter"},
            {"type": "MeshRenderer"},
            {"type": "SplineMeshHill", "fields": {
                "spline": {"ref": "hill", "component": "Spline"}, "updateMode": 4, "segmentCount": 4,
                "size": [1, 2], "tint": [1, 0, 0, 0.2], "autoOutlineHeight": false,
                "layers": [{"HeightFromTop": 0.3, "color": [0, 1, 0, 1]},
                           {"relativeHeight": 0.2, "fillRemaining": true,
                            "extraColors": {"enabled": true, "colorA": [1, 1, 0, 1]}}]}}],
         "children": [
            {"id": "n0", "name": "N0", "position": [0, 0, 0], "components": [{"type": "SplineNode"}]},
            {"id": "n1", "name": "N1", "position": [4, 1, 0], "components": [{"type": "SplineNode"}]}]}]})");
    // Load tells two kinds of trouble apart: a false result with a text in `fatal`, and problems
    // in single fields, which are collected in the report while loading goes on. A clean load has
    // to pass both checks.
    LoadReport report;
    std::string fatal;
    ASSERT_TRUE(SceneFile::Load(path, world.activeScene(), report, fatal)) << fatal;
    EXPECT_TRUE(report.ok()) << report.problems.front();
    // Start runs in this frame, finds the settings and builds mesh and materials.
    Frames(1);
    auto* hill = GameObject::Find("Hill")->GetComponent<SplineMeshHill>();
    ASSERT_NE(hill->Mesh(), nullptr);
    // A segment count of 4 gives five columns, with two edges in each of two layers.
    EXPECT_EQ(hill->Mesh()->vertexCount(), 2 * 5 * 2);
    EXPECT_FLOAT_EQ(hill->settings->xTiling, 2.0f);
    EXPECT_FLOAT_EQ(hill->layers[0].relativeHeight, 0.3f);
    // The file says 0.2, but the layer fills the rest, so the build replaces it with 1 - 0.3 =
    // 0.7. Layer 0 uses the former field name and still gets its 0.3.
    EXPECT_FLOAT_EQ(hill->layers[1].relativeHeight, 0.7f);
    // Colours in the file are fractions: an alpha of 0.2 is stored as the byte 0.2 * 255 = 51.
    EXPECT_EQ(hill->tint, Color32(255, 0, 0, 51));
    EXPECT_EQ(hill->layers[1].extraColors.colorA, Color32(255, 255, 0, 255));
    ASSERT_EQ(hill->materials.size(), 2u);
    EXPECT_EQ(hill->materials[0]->shader(), game::HillShader::Get()) << "a layer without a shader";
    EXPECT_EQ(hill->materials[1]->GetColor(ShaderIds::Get(ShaderIds::LayerColorA)), Color(1, 1, 0, 1));
    EXPECT_EQ(hill->GetComponent<MeshRenderer>()->sharedMaterials, hill->materials);
}

}  // namespace

namespace {

// A hill on a flat ridge from x -6 to 6 at `ridgeY`, with an outline layer
// (its thickness from the settings' outline height) over a body layer.
std::string HillObject(const std::string& id, float ridgeY, float z, float height, const std::string& outlineLayer,
                       const std::string& bodyLayer) {
    // std::to_string writes a fixed decimal form such as 2.000000, which is valid as a JSON
    // number. The heights go to the nodes while the hill object stays at y 0, so ridgeY is also
    // the world height of the ridge. Node ids begin with the hill's id, which keeps them distinct
    // when a level has two hills.
    const std::string y = std::to_string(ridgeY);
    return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "position": [0, 0, )" + std::to_string(z) +
           R"(], "components": [
      {"type": "Spline", "fields": {"interpolationMode": "Linear", "nodes": [
        {"ref": ")" +
           id + R"(.n0", "component": "SplineNode"}, {"ref": ")" + id +
           R"(.n1", "component": "SplineNode"}]}},
      {"type": "MeshFilter"}, {"type": "MeshRenderer"},
      {"type": "SplineMeshHill", "fields": {"spline": {"ref": ")" +
           id + R"(", "component": "Spline"}, "segmentCount": 8, "size": [1, )" + std::to_string(height) +
           R"(], "autoOutlineHeight": true, "outlineLayerIndex": 0,
        "layers": [)" +
           outlineLayer + ", " + bodyLayer + R"(]}}],
     "children": [
      {"id": ")" +
           id + R"(.n0", "name": "Node 0", "position": [-6, )" + y +
           R"(, 0], "components": [{"type": "SplineNode"}]},
      {"id": ")" +
           id + R"(.n1", "name": "Node 1", "position": [6, )" + y +
           R"(, 0], "components": [{"type": "SplineNode"}]}]})";
}

std::string LevelText(const std::string& hills) {
    // An orthographic size of 5 shows y -5 to 5. At 320 by 240 the width reaches 5 * 320 / 240,
    // about 6.67 to each side, which leaves a strip of sky beside ridges that end at x 6. Several
    // hills have to arrive already joined by commas.
    return R"({"format": 1, "objects": [
    {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [
      {"type": "Camera", "fields": {"orthographic": true, "orthographicSize": 5, "clearFlags": "SolidColor",
                                    "backgroundColor": [0.6, 0.8, 1, 1]}}]},
    {"name": "Hill Settings", "tag": "HillSettings", "components": [
      {"type": "SplineMeshHillSettings", "fields": {"outlineHeight": 0.5, "xTiling": 1}}]},
    )" + hills +
           "]}";
}

// A level authored as a file: two hills, one behind the other, whose layers
// name their shader by name or start from a material asset.
class HillSceneFileTest : public testing_support::OffscreenRenderTest {
protected:
    testing_support::TempContent content;
    Camera* camera = nullptr;

    void SetUp() override {
        OffscreenRenderTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be asked for here
        // before the screen is touched.
        if (IsSkipped()) return;
        Screen::SetResolution(320, 240, false);
    }

    // Loads the level; problems of the file come back in `report`.
    void Load(const std::string& hills, LoadReport& report) {
        // Written before the scene is loaded, since a layer refers to this file by its path.
        content.Write("materials/hill-body.mat.json", R"({"shader": "Ridgeway/Hill"})");
        const auto path = content.Write("scenes/level.scene.json", LevelText(hills));
        std::string fatal;
        // A failed ASSERT leaves this helper only, not the calling test, and `camera` is then not
        // set by this load.
        ASSERT_TRUE(SceneFile::Load(path, World::current().activeScene(), report, fatal)) << fatal;
        camera = GameObject::Find("Camera")->GetComponent<Camera>();
        Frames(2);
    }

    ::testing::AssertionResult At(float x, float y, const Color& expected) {
        return Near(PixelAt(camera, {x, y, 0}), expected, 3);
    }
};

TEST_F(HillSceneFileTest, LayersShowTheirColoursWithTheOutlineAlongTheRidgeAndTheFrontHillInFront) {
    // The back ridge is at y 2 and the hill is 6 high, so it reaches down to -4. The outline share
    // is 0.5 / 6, which puts the grey band at y 1.5 to 2. The authored share of 0 is replaced by
    // this value.
    const std::string back = HillObject(
        "Back", 2.0f, 2.0f, 6.0f, R"({"shader": "Ridgeway/Hill", "relativeHeight": 0, "color": [0.2, 0.2, 0.2, 1]})",
        R"({"material": {"asset": "materials/hill-body.mat.json"}, "fillRemaining": true,
                       "color": [0.1, 0.2, 0.9, 1]})");
    // Nearer to the camera at z 0, from y -1 down to -5, with its purple band from -1 to -1.5. Its
    // outline layer names no shader, which covers the default next to the named shader and the
    // material asset.
    const std::string front =
        HillObject("Front", -1.0f, 0.0f, 4.0f, R"({"relativeHeight": 0, "color": [0.4, 0.0, 0.4, 1]})",
                   R"({"shader": "Ridgeway/Hill", "fillRemaining": true, "color": [0.9, 0.1, 0.1, 1]})");
    LoadReport report;
    Load(back + ",\n    " + front, report);
    ASSERT_TRUE(report.ok()) << report.problems.front();

    struct Probe {
        const char* name;
        float x, y;
        Color expected;
    };
    const Color sky{0.6f, 0.8f, 1.0f, 1.0f}, grey{0.2f, 0.2f, 0.2f, 1.0f}, blue{0.1f, 0.2f, 0.9f, 1.0f},
        purple{0.4f, 0.0f, 0.4f, 1.0f}, red{0.9f, 0.1f, 0.1f, 1.0f};
    // Each point lies well inside its area, away from edges where colours could mix. At y -3 both
    // bodies overlap and the front one must win; at y -0.5 the front hill has not begun, so the
    // back body shows.
    const Probe probes[] = {
        {"sky above both ridges", 0, 3.5f, sky},
        {"sky beside the hills", -6.4f, 0, sky},
        {"back outline under its ridge", 0, 1.75f, grey},
        {"back body", 0, 0.5f, blue},
        {"front outline under its ridge", 0, -1.25f, purple},
        {"front body over the back body", 0, -3.0f, red},
        {"back body beside the front outline", 3, -0.5f, blue},
    };
    for (const Probe& p : probes) EXPECT_TRUE(At(p.x, p.y, p.expected)) << p.name;

    auto* backHill = GameObject::Find("Back")->GetComponent<SplineMeshHill>();
    EXPECT_EQ(backHill->layers[0].shader.get(), game::HillShader::Get());
    ASSERT_EQ(backHill->materials.size(), 2u);
    EXPECT_NE(backHill->materials[1].get(), backHill->layers[1].material.get()) << "the asset is copied, not drawn";
    EXPECT_EQ(backHill->materials[1]->shader(), game::HillShader::Get());
}

TEST_F(HillSceneFileTest, ALayerShaderThatNamesNoLibraryShaderIsReportedWithTheFileAndThePlace) {
    struct Case {
        const char* name;
        std::string layer;
        const char* reported;
    };
    // The first shader is a string that matches no known name, the second a reference to the hill
    // object itself, which exists but has the wrong type. Both are problems in the report, not
    // fatal errors.
    const Case cases[] = {
        {"unknown name", R"({"shader": "Ridgeway/NoSuchHill", "fillRemaining": true})",
         "no shader 'Ridgeway/NoSuchHill'"},
        {"not a shader", R"({"shader": {"ref": "Odd"}, "fillRemaining": true})", "not a Shader"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadReport report;
        Load(HillObject("Odd", 0.0f, 0.0f, 2.0f, R"({"relativeHeight": 0})", c.layer), report);
        ASSERT_FALSE(report.ok());
        const std::string& problem = report.problems.front();
        // A message has to name the file, the object and the cause, so that an author can find the
        // place in the level.
        EXPECT_NE(problem.find("level.scene.json"), std::string::npos) << problem;
        EXPECT_NE(problem.find("Odd"), std::string::npos) << problem;
        EXPECT_NE(problem.find(c.reported), std::string::npos) << problem;
        // The cases load into the same world. Without this the second load would find a camera,
        // settings and a hill of the same names from the first.
        for (GameObject* go : World::current().activeScene().GetRootGameObjects()) Object::DestroyImmediate(go);
    }
}

}  // namespace
