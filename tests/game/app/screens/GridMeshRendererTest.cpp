/*
 * Checks the grid mesh by its numbers and then by drawn pixels. Columns and rows count vertices,
 * not cells, and are brought into a usable range before the mesh is built. When drawing, the
 * camera's picture goes into a held texture and is redrawn through the grid, and both the texture
 * and the camera's target are given back within the frame. With the effect switched off, the
 * camera draws straight to the screen.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Mesh.h"
#include "game/app/screens/GridMeshRenderer.h"
#include "game/framework/ShaderIds.h"
#include "support/OffscreenRender.h"

using namespace engine;
using game::GridMeshRenderer;
using game::ShaderIds;

namespace {

class GridMeshRendererTest : public testing_support::OffscreenRenderTest {
protected:
    // The object is inactive while the sizes are set, so the component wakes with them in place
    // and builds its mesh at the requested size. Added to an active object, it would wake before
    // they were assigned.
    GridMeshRenderer* MakeGrid(int columns, int rows) {
        GameObject* go = GameObject::Create("Grid");
        go->SetActive(false);
        auto* grid = go->AddComponent<GridMeshRenderer>();
        grid->columns = columns;
        grid->rows = rows;
        go->SetActive(true);
        return grid;
    }
};

TEST_F(GridMeshRendererTest, AFourByThreeGridHasSixCellsSpanningTheScreenWithOverscan) {
    Mesh* mesh = MakeGrid(4, 3)->gridMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->vertexCount(), 12);
    const std::vector<int> triangles = mesh->GetTriangles(0);
    // Four by three vertices enclose 3 x 2 = 6 cells, each of two triangles, which gives 36
    // indices.
    EXPECT_EQ(triangles.size(), size_t(36));
    EXPECT_LT(*std::max_element(triangles.begin(), triangles.end()), 12);
    EXPECT_GE(*std::min_element(triangles.begin(), triangles.end()), 0);
    const auto vertices = mesh->vertices();
    const auto uvs = mesh->uv();
    // Clip space runs from -1 to 1. The grid reaches 0.025 further on each side, so its border
    // lies off the screen.
    EXPECT_FLOAT_EQ(vertices.front().x, -1.025f);
    EXPECT_FLOAT_EQ(vertices.front().y, -1.025f);
    EXPECT_FLOAT_EQ(vertices.back().x, 1.025f);
    EXPECT_FLOAT_EQ(vertices.back().y, 1.025f);
    EXPECT_EQ(uvs.front(), Vector2(0, 0));
    EXPECT_EQ(uvs.back(), Vector2(1, 1));
    // The second vertex is one column along a row of four, so its u is 1 / (4 - 1). Integer
    // division would give 0.
    EXPECT_FLOAT_EQ(uvs[1].x, 1.0f / 3.0f) << "a real division";
    // The first cell's two triangles, as the grid lays them.
    EXPECT_EQ(std::vector<int>(triangles.begin(), triangles.begin() + 6), (std::vector<int>{4, 1, 0, 4, 5, 1}));
}

TEST_F(GridMeshRendererTest, GridSizesAreKeptToWhatOneMeshCanIndex) {
    // Each side is raised to at least 2 and cut to at most 1024, so -5 by 3 becomes 2 x 3 = 6
    // vertices. 300 x 300 makes 90000, more than the 65536 that 16-bit indices can address, so the
    // format switches to 32 bits.
    struct Case {
        const char* name;
        int columns, rows;
        int vertices;
        IndexFormat format;
    } cases[] = {{"one column and no rows: two by two", 1, 0, 4, IndexFormat::UInt16},
                 {"negative", -5, 3, 6, IndexFormat::UInt16},
                 {"past 16-bit indices", 300, 300, 90000, IndexFormat::UInt32},
                 {"too large", 5000, 5000, 1024 * 1024, IndexFormat::UInt32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh* mesh = MakeGrid(c.columns, c.rows)->gridMesh();
        EXPECT_EQ(mesh->vertexCount(), c.vertices);
        EXPECT_EQ(mesh->indexFormat(), c.format);
    }
}

// A red left half and a blue right half seen through the grid: with no
// effect the picture comes back as it was; a wave of a quarter cycle across
// the screen's height moves the middle row right by 0.35 clip units.
TEST_F(GridMeshRendererTest, TheCamerasPictureIsRedrawnThroughTheGridAndTheTextureGoesBack) {
    Camera* camera = MakeCamera({0, 0, -10}, true, Color(0, 0, 1, 1));
    camera->orthographicSize = 1.0f;
    MakeQuadObject(MakeMaterial("Unlit/Color", Color(1, 0, 0, 1)), {-2, 0, 0}, {2, 2, 1});
    auto* grid = camera->gameObject()->AddComponent<GridMeshRenderer>();
    grid->columns = grid->rows = 16;
    // The camera's object is already active, so the new sizes need an explicit rebuild to reach
    // the mesh.
    grid->BuildGrid();
    grid->shaderValues = {0, 0, 0.25f, 0, 0.5f, 0};
    grid->ApplyShaderValues();
    struct Case {
        const char* name;
        float amount;
        Color atMiddleRight;
    } cases[] = {{"no effect", 0.0f, Color(0, 0, 1, 1)}, {"a wave", 1.0f, Color(1, 0, 0, 1)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->effectAmount = c.amount;
        Frames(1);
        // Left of the centre the picture is red in both cases, because the wave moves it right and
        // brings in more red from the left. The pixel on the other side tells the cases apart.
        EXPECT_TRUE(Near(Pixel(kWidth / 2 - 4, kHeight / 2), Color(1, 0, 0, 1)));
        EXPECT_TRUE(Near(Pixel(kWidth / 2 + 4, kHeight / 2), c.atMiddleRight));
        EXPECT_EQ(grid->heldTexture(), nullptr) << "released after drawing";
        EXPECT_FALSE(camera->targetTexture) << "the camera draws to the screen again";
    }
    grid->effectEnabled = false;
    Frames(1);
    EXPECT_TRUE(Near(Pixel(kWidth / 2 + 4, kHeight / 2), Color(0, 0, 1, 1))) << "off, the camera draws directly";
    // The id at offset 4 carries the fifth entry of shaderValues, which was set to 0.5 above.
    // Switching the effect off leaves it in the material.
    EXPECT_EQ(grid->material()->GetFloat(ShaderIds::Get(ShaderIds::SharedValue0 + 4)), 0.5f);
}

}  // namespace
