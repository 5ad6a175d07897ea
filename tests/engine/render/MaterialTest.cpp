/*
 * Checks how a material resolves its properties, shader, queue and keywords, and that its values
 * reach the pixels. The first group of tests sets values and reads them back without drawing. The
 * second draws a quad and compares pixels, stepping a frame after each change. A material's own
 * values take precedence over what its shader declares, and most expectations follow from that.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "support/OffscreenRender.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class MaterialTest : public testing_support::WorldTest {};

TEST_F(MaterialTest, UnsetPropertiesReadTheShadersDefaults) {
    Material m(Shader::Find("Unlit/Texture"));
    EXPECT_EQ(m.color(), Color::white()) << "declared by the shader";
    EXPECT_TRUE(m.HasProperty("_Color"));
    EXPECT_TRUE(m.HasProperty("_MainTex"));
    EXPECT_FALSE(m.HasProperty("_Glossiness"));
    // A property neither declared nor set reads as zero instead of failing.
    EXPECT_EQ(m.GetFloat("_Glossiness"), 0.0f);
    m.SetFloat("_Glossiness", 0.25f);
    EXPECT_TRUE(m.HasProperty("_Glossiness")) << "a value of its own counts";
    // The value was set by name and is read by id, so both must lead to the same entry.
    EXPECT_EQ(m.GetFloat(Shader::PropertyToID("_Glossiness")), 0.25f);
    EXPECT_EQ(m.mainTextureScale(), Vector2(1, 1));
    EXPECT_EQ(m.mainTextureOffset(), Vector2(0, 0));
}

TEST_F(MaterialTest, ValuesOfEveryKindRoundTrip) {
    Material m(Shader::Find("Unlit/Color"));
    Texture2D* t = Texture2D::Create(2, 2);
    Matrix4x4 matrix = Matrix4x4::TRS({1, 2, 3}, Quaternion::identity(), {1, 1, 1});
    m.SetColor("_Color", Color(0.1f, 0.2f, 0.3f, 0.4f));
    m.SetVector("_Offset", Vector4(1, 2, 3, 4));
    m.SetInt("_Steps", 7);
    m.SetMatrix("_Frame", matrix);
    // The value goes in under the property name and is read below through mainTexture(), as _Color
    // is through color().
    m.SetTexture("_MainTex", t);
    m.SetTextureScale("_MainTex", {2, 3});
    m.SetTextureOffset("_MainTex", {0.5f, 0.25f});
    EXPECT_EQ(m.color(), Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(m.GetVector("_Offset"), Vector4(1, 2, 3, 4));
    EXPECT_EQ(m.GetInt("_Steps"), 7);
    EXPECT_EQ(m.GetMatrix("_Frame"), matrix);
    EXPECT_EQ(m.mainTexture(), t);
    // The scale (2, 3) fills x and y, and the offset (0.5, 0.25) fills z and w.
    EXPECT_EQ(m.GetVector("_MainTex_ST"), Vector4(2, 3, 0.5f, 0.25f)) << "scale and offset in one vector";
}

TEST_F(MaterialTest, CopiesAreIndependent) {
    Material original(Shader::Find("Unlit/Color"));
    original.set_name("Hill");
    original.set_color(Color::red());
    original.EnableKeyword("OUTLINE");
    original.set_renderQueue(2100);
    Material copy(original);
    // A copy does not keep the plain name: "Hill" gains a suffix.
    EXPECT_EQ(copy.name(), "Hill (Instance)");
    EXPECT_EQ(copy.shader(), original.shader());
    EXPECT_EQ(copy.color(), Color::red());
    EXPECT_TRUE(copy.IsKeywordEnabled("OUTLINE"));
    EXPECT_EQ(copy.renderQueue(), 2100);
    // The copy is changed only after it has been compared, and the original is then read again, so
    // shared property or keyword storage would show here.
    copy.set_color(Color::blue());
    copy.DisableKeyword("OUTLINE");
    EXPECT_EQ(original.color(), Color::red());
    EXPECT_TRUE(original.IsKeywordEnabled("OUTLINE"));
}

TEST_F(MaterialTest, TheQueueIsTheShadersUnlessSet) {
    Material m(Shader::Find("Sprites/Default"));
    EXPECT_EQ(m.renderQueue(), RenderQueue::Transparent);
    EXPECT_EQ(m.GetTag("RenderType"), "Transparent");
    // The last argument is returned when the shader has no such tag.
    EXPECT_EQ(m.GetTag("NoSuchTag", false, "fallback"), "fallback");
    m.set_renderQueue(1000);
    EXPECT_EQ(m.renderQueue(), 1000);
    // -1 removes the override, so the shader's own queue applies again.
    m.set_renderQueue(-1);
    EXPECT_EQ(m.renderQueue(), RenderQueue::Transparent);
}

TEST_F(MaterialTest, AMissingShaderIsTheErrorShaderWithOneMessage) {
    // This constructor takes a shader name and not a Shader pointer, so a failed lookup happens
    // inside the material.
    Material m(std::string("No/Such Shader"));
    m.set_name("Broken");
    EXPECT_EQ(m.shader(), Shader::errorShader());
    // Asked a second time on purpose: the log count below must still be one.
    EXPECT_EQ(m.shader(), Shader::errorShader());
    // The requested name is kept although the error shader stands in for it.
    EXPECT_EQ(m.shaderName(), "No/Such Shader");
    EXPECT_EQ(CountLogs(LogType::Error, "no shader 'No/Such Shader'"), 1);
}

TEST_F(MaterialTest, LerpBlendsTheValuesTwoMaterialsShare) {
    Material a(Shader::Find("Unlit/Color")), b(Shader::Find("Unlit/Color")), m(Shader::Find("Unlit/Color"));
    a.set_color(Color::black());
    b.set_color(Color::white());
    a.SetFloat("_Amount", 0);
    b.SetFloat("_Amount", 10);
    // The target has no _Amount of its own and receives it from the two sources: 0 + 0.25 * 10 =
    // 2.5. Alpha is 1 in both colours, so it stays 1.
    m.Lerp(&a, &b, 0.25f);
    EXPECT_EQ(m.color(), Color(0.25f, 0.25f, 0.25f, 1));
    EXPECT_EQ(m.GetFloat("_Amount"), 2.5f);
    // Clamped to 1, t gives 10; unclamped it would give 40.
    m.Lerp(&a, &b, 4.0f);
    EXPECT_EQ(m.GetFloat("_Amount"), 10.0f) << "t is clamped";
}

class MaterialDrawTest : public testing_support::OffscreenRenderTest {};

TEST_F(MaterialDrawTest, PropertyChangesShowInTheNextFrame) {
    MakeCamera({0, 0, -10}, false, Color::black());
    Material* m = MakeMaterial("Unlit/Color", Color::red());
    MakeQuadObject(m);
    Frames(1);
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), Color::red()));
    m->set_color(Color(0, 0.5f, 1));
    Frames(1);
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), Color(0, 0.5f, 1)));
    // The colour set on the material has to survive the change of shader. White vertex colours
    // leave it as it was.
    m->set_shader(Shader::Find("Unlit/Vertex Color"));
    Frames(1);
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), Color(0, 0.5f, 1))) << "a mesh without colours reads white";
}

TEST_F(MaterialDrawTest, AMissingShaderDrawsMagenta) {
    MakeCamera({0, 0, -10}, false, Color::black());
    auto* m = World::current().Create<Material>(std::string("Custom/Hill That Is Not There"));
    MakeQuadObject(m);
    // Two frames are drawn so that a message repeated each frame would raise the count above one.
    Frames(2);
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), Color::magenta()));
    EXPECT_EQ(CountLogs(LogType::Error, "no shader 'Custom/Hill That Is Not There'"), 1);
}

TEST_F(MaterialDrawTest, TextureScaleAndOffsetReachTheShader) {
    Camera* camera = MakeCamera({0, 0, -10}, true, Color::black());
    Texture2D* t = Texture2D::Create(2, 1);
    // Point sampling keeps the two texels as plain halves, where linear filtering would mix red
    // and green between them.
    t->set_filterMode(FilterMode::Point);
    t->set_wrapMode(TextureWrapMode::Clamp);
    t->SetPixel(0, 0, Color::red());
    t->SetPixel(1, 0, Color::green());
    t->Apply();
    Material* m = MakeMaterial("Unlit/Texture", Color::white());
    m->set_mainTexture(t);
    MakeQuadObject(m, {}, {4, 4, 1});
    Frames(1);
    EXPECT_TRUE(Near(PixelAt(camera, {-2, 0, 0}), Color::red()));
    EXPECT_TRUE(Near(PixelAt(camera, {2, 0, 0}), Color::green()));
    // Offset by half a texture: the left half now samples the green texel.
    m->set_mainTextureOffset({0.5f, 0});
    Frames(1);
    EXPECT_TRUE(Near(PixelAt(camera, {-2, 0, 0}), Color::green()));
}

}  // namespace
