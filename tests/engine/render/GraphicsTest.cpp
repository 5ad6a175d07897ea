/*
 * Checks blits, render targets, immediate mesh drawing, the matrix stack and shader arrays by
 * reading back the pixels they leave. Tests usually start from a render texture cleared to a known
 * colour, run one operation, and compare a few pixels with a tolerance. The active target, the
 * matrices and the pass last set are state that carries from one call to the next, so the order of
 * calls within a test is part of what is tested.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/render/GL.h"
#include "engine/render/Graphics.h"
#include "engine/render/Shader.h"
#include "support/OffscreenRender.h"

using namespace engine;

namespace {

class GraphicsTest : public testing_support::OffscreenRenderTest {
protected:
    // The shader is a function static, defined on the first call and reused afterwards, while each
    // call creates a new material in whichever world is current.
    static Material* InvertMaterial() {
        static Shader* invert = DefineEffectShader("Test/Invert", R"(
void main() {
    vec4 c = texture(_MainTex, v_uv);
    out_Color = vec4(1.0 - c.rgb, c.a);
}
)");
        return World::current().Create<Material>(invert);
    }

    // A created render texture filled with `color`.
    static RenderTexture* Filled(Color color, int w = 8, int h = 8) {
        RenderTexture* rt = RenderTexture::New(w, h, 0);
        // An EXPECT is used because the ASSERT macros return without a value, which a function
        // returning a pointer cannot do.
        EXPECT_TRUE(rt->Create());
        // The texture is still the active target on return. Several tests draw into it without
        // setting it again, and after two calls the second texture is the active one.
        Graphics::SetRenderTarget(rt);
        GL::Clear(true, true, color);
        return rt;
    }
};

TEST_F(GraphicsTest, BlitThroughAMaterialInvertsARenderTexturesColours) {
    struct Case {
        const char* name;
        Color color;
    };
    const Case cases[] = {
        {"red", Color::red()},
        {"a mixed colour", Color(0.2f, 0.4f, 0.6f, 1)},
        {"white", Color::white()},
        {"black", Color::black()},
    };
    for (const Case& c : cases) {
        RenderTexture* source = Filled(c.color);
        // None of the inverted colours is green, so a pixel the blit missed cannot pass.
        RenderTexture* destination = Filled(Color::green());
        Graphics::Blit(source, destination, InvertMaterial());
        // The mixed colour (0.2, 0.4, 0.6) becomes (0.8, 0.6, 0.4). Alpha is not inverted and
        // stays 1.
        Color inverted(1 - c.color.r, 1 - c.color.g, 1 - c.color.b, 1);
        // Two opposite corners and an inner pixel of the 8 by 8 target, so a blit covering only
        // part of it is noticed.
        for (auto [x, y] : {std::pair{0, 0}, std::pair{7, 7}, std::pair{3, 5}})
            EXPECT_TRUE(Near(TexturePixel(destination, x, y), inverted)) << c.name << " at " << x << "," << y;
        EXPECT_EQ(RenderTexture::active(), destination) << c.name << ": the destination is left active";
        // The source is untouched.
        EXPECT_TRUE(Near(TexturePixel(source, 4, 4), c.color)) << c.name;
    }
}

TEST_F(GraphicsTest, BlitWithoutAMaterialCopiesAndANullSourceLeavesTheMaterialsTexture) {
    RenderTexture* source = Filled(Color(0.25f, 0.5f, 0.75f, 1));
    RenderTexture* copy = Filled(Color::black());
    Graphics::Blit(source, copy);
    EXPECT_TRUE(Near(TexturePixel(copy, 2, 2), Color(0.25f, 0.5f, 0.75f, 1)));

    // A generating effect: its texture stays what the material holds.
    Material* invert = InvertMaterial();
    invert->SetTexture("_MainTex", source);
    RenderTexture* generated = Filled(Color::black());
    // With a null source the effect reads the texture set above, so the result is the inverse of
    // (0.25, 0.5, 0.75), which is (0.75, 0.5, 0.25).
    Graphics::Blit(nullptr, generated, invert);
    EXPECT_TRUE(Near(TexturePixel(generated, 2, 2), Color(0.75f, 0.5f, 0.25f, 1)));
    EXPECT_EQ(invert->GetTexture("_MainTex"), source);
}

TEST_F(GraphicsTest, BlitToNoDestinationOutsideACameraDrawsTheScreen) {
    RenderTexture* source = Filled(Color::red());
    // The cast gives the null pointer the destination's type for overload resolution. Filled left
    // the source active, so the null target seen afterwards is the work of the blit.
    Graphics::Blit(source, static_cast<RenderTexture*>(nullptr));
    EXPECT_EQ(RenderTexture::active(), nullptr);
    EXPECT_TRUE(Near(Pixel(0, 0), Color::red()));
    EXPECT_TRUE(Near(Pixel(kWidth - 1, kHeight - 1), Color::red()));
}

TEST_F(GraphicsTest, SetRenderTargetAndTheActiveBuffersFollowEachOther) {
    RenderTexture* rt = Filled(Color::blue());
    // Both handles name the same texture and differ only in their depth flag.
    RenderBuffer color = Graphics::activeColorBuffer(), depth = Graphics::activeDepthBuffer();
    EXPECT_EQ(color.texture.get(), rt);
    EXPECT_FALSE(color.depth);
    EXPECT_EQ(depth.texture.get(), rt);
    EXPECT_TRUE(depth.depth);
    // The target is dropped first, so the next call has to bring it back from the saved buffers.
    Graphics::SetRenderTarget(nullptr);
    EXPECT_EQ(RenderTexture::active(), nullptr);
    Graphics::SetRenderTarget(color, depth);
    EXPECT_EQ(RenderTexture::active(), rt);
    // Buffers of two textures cannot be combined: the colour buffer decides.
    RenderTexture* other = Filled(Color::red());
    // Filled has just made the other texture active, so this pairs the colour buffer of one
    // texture with the depth buffer of another.
    Graphics::SetRenderTarget(color, Graphics::activeDepthBuffer());
    EXPECT_EQ(RenderTexture::active(), rt);
    EXPECT_EQ(CountLogs(LogType::Error, "colour and depth buffers"), 1);
    EXPECT_TRUE(Near(TexturePixel(other, 0, 0), Color::red()));
}

TEST_F(GraphicsTest, DrawMeshNowDrawsWithTheLastPassSetUnderTheGlMatrices) {
    RenderTexture* rt = Filled(Color::black(), 16, 16);
    Material* material = MakeMaterial("Unlit/Color", Color::green());
    // Nothing set yet: nothing is drawn.
    GL::PushMatrix();
    GL::LoadOrtho();
    Graphics::DrawMeshNow(MakeQuad(), Matrix4x4::identity());
    EXPECT_TRUE(Near(TexturePixel(rt, 8, 8), Color::black()));

    // The draw below depends on this pass being set, so a failure ends the test here.
    ASSERT_TRUE(material->SetPass(0));
    // The quad from (-1, -1) to (1, 1), scaled to the lower-left quarter of
    // the unit square that LoadOrtho maps to the target.
    Matrix4x4 toQuarter = Matrix4x4::TRS({0.25f, 0.25f, 0}, Quaternion::identity(), {0.25f, 0.25f, 1});
    // On each axis -1 maps to -0.25 + 0.25 = 0 and 1 maps to 0.5, so the quad covers pixels 0 to 7
    // of 16. Pixel (2, 2) is inside and (2, 12) is above it, which also shows that y counts from
    // the bottom.
    Graphics::DrawMeshNow(MakeQuad(), toQuarter);
    GL::PopMatrix();
    EXPECT_TRUE(Near(TexturePixel(rt, 2, 2), Color::green()));
    EXPECT_TRUE(Near(TexturePixel(rt, 12, 12), Color::black()));
    EXPECT_TRUE(Near(TexturePixel(rt, 2, 12), Color::black()));

    // A pass index the shader does not have is refused with false and one logged error.
    EXPECT_FALSE(material->SetPass(3));
    EXPECT_EQ(CountLogs(LogType::Error, "SetPass(3)"), 1);
}

TEST_F(GraphicsTest, GlMatricesPushAndPopAndClearHonoursItsFlags) {
    RenderTexture* rt = Filled(Color::black(), 8, 8);
    GL::LoadOrtho();
    Matrix4x4 ortho = GL::projection();
    GL::PushMatrix();
    // Projection and modelview are both changed after the push, so the pop has to restore the
    // pair.
    GL::LoadProjectionMatrix(Matrix4x4::Perspective(60, 1, 0.3f, 100));
    GL::MultMatrix(Matrix4x4::Translate({1, 2, 3}));
    EXPECT_EQ(GL::modelview(), Matrix4x4::Translate({1, 2, 3}));
    GL::PopMatrix();
    EXPECT_EQ(GL::projection(), ortho);
    EXPECT_EQ(GL::modelview(), Matrix4x4::identity());
    // The flags are depth first, then colour. Only depth is cleared here, and the red argument
    // goes unused.
    GL::Clear(true, false, Color::red());
    EXPECT_TRUE(Near(TexturePixel(rt, 1, 1), Color::black())) << "no colour was asked to be cleared";
}

TEST_F(GraphicsTest, ANestedWorldHasItsOwnTargetAndMatrixStack) {
    RenderTexture* rt = Filled(Color::black());
    GL::set_modelview(Matrix4x4::Translate({1, 0, 0}));
    // The outer stack now holds the translation by 1, while the current matrix becomes the
    // translation by 2. Both must come through the inner world unchanged.
    GL::PushMatrix();
    GL::set_modelview(Matrix4x4::Translate({2, 0, 0}));
    {
        World inner;
        EXPECT_EQ(RenderTexture::active(), nullptr) << "the outer world's target is not the inner one's";
        GL::PushMatrix();
        GL::PopMatrix();
        // The second pop for a single push. On a shared stack it would take the entry the outer
        // world pushed.
        GL::PopMatrix();
        EXPECT_EQ(GL::modelview(), Matrix4x4::identity()) << "a pop with nothing pushed does nothing";
        Graphics::SetRenderTarget(nullptr);
    }
    EXPECT_EQ(RenderTexture::active(), rt);
    EXPECT_EQ(GL::modelview(), Matrix4x4::Translate({2, 0, 0}));
    GL::PopMatrix();
    EXPECT_EQ(GL::modelview(), Matrix4x4::Translate({1, 0, 0})) << "the outer push survived the inner pops";
}

}  // namespace

// Arrays reach the shader element by element; a shorter array leaves zeros
// in the rest, even after a longer one was drawn with the same program.
TEST_F(GraphicsTest, FloatAndVectorArraysReachTheShaderAsUniformArrays) {
    // Splits the target into four columns by u, and shows one array element in each: red and green
    // from the vector, blue from the float. The clamp keeps the index within 0 to 3.
    static Shader* columns = DefineEffectShader("Test/ArrayColumns", R"(
uniform vec4 _Slots[4];
uniform float _Weights[4];
void main() {
    int i = int(clamp(v_uv.x * 4.0, 0.0, 3.0));
    out_Color = vec4(_Slots[i].xy, _Weights[i], 1.0);
}
)");
    Material* material = World::current().Create<Material>(columns);
    material->SetVectorArray(
        "_Slots", {Vector4(1, 0, 0, 0), Vector4(0, 1, 0, 0), Vector4(1, 1, 0, 0), Vector4(0.5f, 0.5f, 0, 0)});
    material->SetFloatArray("_Weights", {0, 0.25f, 0.5f, 1});
    // Eight pixels give each element two. Pixel 2 has its centre at u = 2.5 / 8, and four times
    // that is 1.25, so it reads element 1. Pixel 7 gives 3.75 and reads element 3.
    RenderTexture* target = Filled(Color::black(), 8, 1);
    Graphics::Blit(nullptr, target, material);
    EXPECT_TRUE(Near(TexturePixel(target, 0, 0), Color(1, 0, 0, 1)));
    EXPECT_TRUE(Near(TexturePixel(target, 2, 0), Color(0, 1, 0.25f, 1)));
    EXPECT_TRUE(Near(TexturePixel(target, 4, 0), Color(1, 1, 0.5f, 1)));
    EXPECT_TRUE(Near(TexturePixel(target, 7, 0), Color(0.5f, 0.5f, 1, 1)));

    // One element replaces four. Pixel 7 showed (0.5, 0.5, 1) before, so any value left over in
    // element 3 would be visible.
    material->SetVectorArray("_Slots", {Vector4(0, 0, 0, 0)});
    material->SetFloatArray("_Weights", {1});
    Graphics::Blit(nullptr, target, material);
    EXPECT_TRUE(Near(TexturePixel(target, 0, 0), Color(0, 0, 1, 1)));
    EXPECT_TRUE(Near(TexturePixel(target, 7, 0), Color(0, 0, 0, 1))) << "elements left out are zero";
    // The getter reports the length that was set, not the four elements the shader declares.
    EXPECT_EQ(material->GetVectorArray("_Slots").size(), 1u);
    EXPECT_TRUE(material->GetFloatArray("_Slots").empty()) << "a vector array is not a float array";
}
