/*
 * Tests how a renderer picks its materials, property overrides, bounds and draw order, mostly by
 * drawing quads off screen and reading pixels back. Two quads often share one material, so that a
 * change meant for one renderer can be seen not to reach the other. Scene changes are followed by
 * Frames(1) before pixels are read, because the picture is only updated by running a frame.
 */
#include <gtest/gtest.h>

#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Renderer.h"
#include "support/OffscreenRender.h"

using namespace engine;

namespace {

class RendererTest : public testing_support::OffscreenRenderTest {};

TEST_F(RendererTest, MaterialGivesARendererItsOwnCopyAndLeavesTheSharedOneAlone) {
    Camera* camera = MakeCamera({0, 0, -10}, true, Color::black());
    Material* shared = MakeMaterial("Unlit/Color", Color::red());
    Renderer* left = MakeQuadObject(shared, {-2, 0, 0});
    Renderer* right = MakeQuadObject(shared, {2, 0, 0});
    // The first call copies the shared material and puts the copy in the renderer's slot; later
    // calls return that same copy.
    Material* own = left->material();
    ASSERT_NE(own, shared);
    EXPECT_EQ(left->material(), own) << "made once";
    EXPECT_EQ(left->sharedMaterial(), own) << "the instance takes the shared slot";
    own->set_color(Color::green());
    Frames(1);
    EXPECT_EQ(shared->color(), Color::red());
    EXPECT_TRUE(Near(PixelAt(camera, {-2, 0, 0}), Color::green()));
    EXPECT_TRUE(Near(PixelAt(camera, {2, 0, 0}), Color::red()));
    // An instance handed to another renderer is copied again there.
    right->set_sharedMaterial(own);
    EXPECT_NE(right->material(), own);
    // Taken before the destroy, so that the copy's end can be observed. The renderer on the right
    // has its own copy by now and the original material must survive.
    Ref<Material> instance(own);
    Object::Destroy(left->gameObject());
    Frames(1);
    EXPECT_FALSE(instance) << "destroyed with its renderer";
    EXPECT_TRUE(shared);
}

TEST_F(RendererTest, MaterialsCopiesEverySlot) {
    Renderer* r = MakeQuadObject(MakeMaterial("Unlit/Color", Color::red()));
    r->sharedMaterials.emplace_back(MakeMaterial("Unlit/Color", Color::blue()));
    // Remembered before materials() runs, since that call replaces the slots with copies.
    Material* first = r->sharedMaterials[0].get();
    std::vector<Material*> copies = r->materials();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_NE(copies[0], first);
    EXPECT_EQ(copies[1]->color(), Color::blue());
    // A second call returns the same pointers, so repeated calls do not pile up copies.
    EXPECT_EQ(r->materials(), copies);
}

TEST_F(RendererTest, APropertyBlockOverridesForOneRendererOnly) {
    Camera* camera = MakeCamera({0, 0, -10}, true, Color::black());
    Material* shared = MakeMaterial("Unlit/Color", Color::red());
    Renderer* left = MakeQuadObject(shared, {-2, 0, 0});
    MakeQuadObject(shared, {2, 0, 0});
    MaterialPropertyBlock block;
    block.SetColor("_Color", Color::blue());
    left->SetPropertyBlock(block);
    Frames(1);
    EXPECT_TRUE(Near(PixelAt(camera, {-2, 0, 0}), Color::blue()));
    EXPECT_TRUE(Near(PixelAt(camera, {2, 0, 0}), Color::red()));
    EXPECT_EQ(shared->color(), Color::red());
    // Setting an empty block removes the override, and the material's own red shows again.
    left->SetPropertyBlock(MaterialPropertyBlock());
    Frames(1);
    EXPECT_FALSE(left->HasPropertyBlock());
    EXPECT_TRUE(Near(PixelAt(camera, {-2, 0, 0}), Color::red()));
}

TEST_F(RendererTest, BoundsAreTheMeshBoundsInTheWorld) {
    Renderer* r = MakeQuadObject(MakeMaterial("Unlit/Color", Color::red()), {5, 0, 1}, {2, 3, 1});
    // A scale of {2, 3, 1} gives a box of {4, 6, 0}, flat in z like the quad. Turning it 90
    // degrees about z swaps the first two sizes to {6, 4, 0} and leaves the centre in place.
    EXPECT_EQ(r->bounds(), Bounds({5, 0, 1}, {4, 6, 0}));
    r->transform()->set_eulerAngles({0, 0, 90});
    EXPECT_EQ(r->bounds(), Bounds({5, 0, 1}, {6, 4, 0})) << "a turned box grows its box";
}

TEST_F(RendererTest, ARendererWithoutMaterialsDrawsTheErrorShader) {
    MakeCamera({0, 0, -10}, false, Color::black());
    Renderer* r = MakeQuadObject(nullptr);
    // Empties the list altogether, which is a different case from a slot holding a null material.
    r->sharedMaterials.clear();
    Frames(1);
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), Color::magenta()));
}

TEST_F(RendererTest, SortingOrderPutsALaterOrderOnTop) {
    MakeCamera({0, 0, -10}, false, Color::black());
    // Seen from z = -10, red is 10 units away and green 11. Transparent quads are drawn far to
    // near, so red ends on top until its order of -1 makes it draw before green.
    Renderer* red = MakeQuadObject(MakeMaterial("Unlit/Transparent Color", Color(1, 0, 0, 1)), {0, 0, 0});
    MakeQuadObject(MakeMaterial("Unlit/Transparent Color", Color(0, 1, 0, 1)), {0, 0, 1});
    Frames(1);
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), Color::red())) << "the nearer, by distance";
    red->sortingOrder = -1;
    Frames(1);
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), Color::green())) << "sorting order before distance";
}

}  // namespace
