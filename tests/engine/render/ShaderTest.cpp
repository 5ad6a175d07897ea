/*
 * Checks shaders in two ways. The plain tests put questions to the static Shader calls: property
 * ids, the built-in library, the form a shader reference takes in a file, and global state. The
 * ShaderDrawTest cases define small shaders and follow one path: Shader::Define, a camera, a
 * Material in the current World, a quad, then Frames before a Pixel is read. Global properties and
 * keywords are set through static calls but go away with their World, so tests that set them do
 * not clean up.
 */
#include <gtest/gtest.h>

#include "engine/render/Shader.h"
#include "support/OffscreenRender.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// A flat colour from a global tint, or red with the keyword on.
ShaderSource TintShader(const char* name, const char* fragment) {
    // Neither stage declares in_Position, out_Color or ObjectToClipPos, so a source passed in here
    // relies on the engine to supply them.
    ShaderPass pass;
    pass.vertex = "void main() { gl_Position = ObjectToClipPos(in_Position); }\n";
    pass.fragment = fragment;
    // The braces fill ShaderSource by position, with one member left empty before the keyword
    // list. The keyword named here is the one kTinted tests with #ifdef.
    return {name, {{"RenderType", "Opaque"}}, RenderQueue::Geometry, {}, {"TINT_RED"}, {pass}};
}

// The #ifdef is settled at compile time, so keyword on and keyword off are two programs. With
// TINT_RED on, _Tint is not read at all, which is why a blue tint can stay set while red is
// expected.
constexpr const char* kTinted = R"(
uniform vec4 _Tint;
void main() {
#ifdef TINT_RED
    out_Color = vec4(1.0, 0.0, 0.0, 1.0);
#else
    out_Color = _Tint;
#endif
}
)";

TEST(Shader, PropertyIdsAreStableAndDistinct) {
    int color = Shader::PropertyToID("_Color");
    EXPECT_EQ(Shader::PropertyToID("_Color"), color);
    EXPECT_NE(Shader::PropertyToID("_MainTex"), color);
    EXPECT_EQ(Shader::PropertyName(color), "_Color");
    // A number that stands for no property gives an empty name, not a failure.
    EXPECT_EQ(Shader::PropertyName(-5), "");
}

TEST(Shader, TheLibraryHasTheEngineShaders) {
    for (const char* name : {"Unlit/Color", "Unlit/Texture", "Unlit/Vertex Color", "Unlit/Transparent",
                             "Unlit/Transparent Color", "Unlit/Transparent Vertex Color", "Unlit/Transparent Cutout",
                             "Sprites/Default", "Hidden/Internal-Colored", "Hidden/InternalErrorShader"}) {
        Shader* s = Shader::Find(name);
        // An ASSERT, because the next lines dereference s. The streamed name tells which turn of
        // the loop failed.
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->name(), name);
        EXPECT_TRUE(s->isSupported()) << name;
    }
    // An unknown name gives null; Find does not fall back to the error shader.
    EXPECT_EQ(Shader::Find("Standard/Nothing"), nullptr);
    EXPECT_EQ(Shader::Find("Unlit/Transparent")->GetTag("RenderType"), "Transparent");
    EXPECT_EQ(Shader::Find("Unlit/Color")->renderQueue(), RenderQueue::Geometry);
}

TEST(Shader, FilesNameAShaderByItsName) {
    // A default context cannot read object references, which the second failing case below relies
    // on. A shader's name still reads, since it is looked up in the library.
    SerializeContext plain;
    Ref<Shader> shader;
    Serializer<Ref<Shader>>::FromValue(Value("Unlit/Color"), shader, plain);
    EXPECT_EQ(shader.get(), Shader::Find("Unlit/Color"));
    EXPECT_EQ(Serializer<Ref<Shader>>::ToValue(shader, plain).asString(), "Unlit/Color");
    // The reference is set at this point, so a null result shows that an empty Value clears it and
    // does not merely leave it alone.
    Serializer<Ref<Shader>>::FromValue(Value(), shader, plain);
    EXPECT_EQ(shader.get(), nullptr);
    EXPECT_TRUE(Serializer<Ref<Shader>>::ToValue(shader, plain).isNull());

    struct Case {
        const char* name;
        Value value;
        const char* message;
    };
    const Case cases[] = {
        {"a name the library lacks", Value("Unlit/Nothing"), "no shader 'Unlit/Nothing'"},
        {"a reference where references cannot be read", Value(int64_t(3)), "cannot be read here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from the same valid reference, so nothing carries over from the failed
        // read before it.
        shader = Ref(Shader::Find("Unlit/Color"));
        try {
            Serializer<Ref<Shader>>::FromValue(c.value, shader, plain);
            // Reached only when FromValue returns without throwing. It records the failure and
            // lets the remaining cases run.
            ADD_FAILURE() << "no error";
        } catch (const ValueError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// The inner braces end the first World before the second is made. Were the tint and the keyword
// kept for the whole process, the second World would still see red and TINT_RED.
TEST(Shader, GlobalsBelongToTheWorld) {
    {
        World world;
        Shader::SetGlobalColor("_Tint", Color::red());
        Shader::EnableKeyword("TINT_RED");
        EXPECT_EQ(Shader::GetGlobalColor("_Tint"), Color::red());
        EXPECT_TRUE(Shader::IsKeywordEnabled("TINT_RED"));
    }
    World next;
    EXPECT_EQ(Shader::GetGlobalColor("_Tint"), Color());
    EXPECT_FALSE(Shader::IsKeywordEnabled("TINT_RED"));
}

class ShaderDrawTest : public testing_support::OffscreenRenderTest {};

TEST_F(ShaderDrawTest, AGlobalPropertyFillsWhatTheMaterialLeavesUnset) {
    Shader* shader = Shader::Define(TintShader("Test/Global Tint", kTinted));
    MakeCamera({0, 0, -10}, false, Color::black());
    auto* m = World::current().Create<Material>(shader);
    MakeQuadObject(m);
    // The material has no _Tint of its own yet, so the first frame has to take blue from the
    // global.
    Shader::SetGlobalColor("_Tint", Color::blue());
    Frames(1);
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), Color::blue()));
    // The global stays blue, so green in the next frame shows that the material's value is looked
    // up first.
    m->SetColor("_Tint", Color::green());
    Frames(1);
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), Color::green())) << "the material's own value wins";
}

TEST_F(ShaderDrawTest, KeywordsPickAVariant) {
    Shader* shader = Shader::Define(TintShader("Test/Keyword Tint", kTinted));
    MakeCamera({0, 0, -10}, false, Color::black());
    auto* m = World::current().Create<Material>(shader);
    m->SetColor("_Tint", Color::blue());
    MakeQuadObject(m);
    struct Case {
        const char* name;
        bool material, global;
        Color expected;
    };
    const Case cases[] = {
        {"off", false, false, Color::blue()},
        {"on in the material", true, false, Color::red()},
        {"on globally", false, true, Color::red()},
    };
    for (const Case& c : cases) {
        // Both switches are set outright in every case because keywords last from frame to frame.
        // Without the disabling calls, the material's keyword from the second case would still be
        // on in the third, which would then pass without the global one.
        c.material ? m->EnableKeyword("TINT_RED") : m->DisableKeyword("TINT_RED");
        c.global ? Shader::EnableKeyword("TINT_RED") : Shader::DisableKeyword("TINT_RED");
        Frames(1);
        EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), c.expected)) << c.name;
    }
}

TEST_F(ShaderDrawTest, APassThatDoesNotCompileDrawsTheErrorShaderAndSaysWhy) {
    Shader* shader = Shader::Define(TintShader("Test/Broken", "void main() { out_Color = undeclared; }\n"));
    MakeCamera({0, 0, -10}, false, Color::black());
    MakeQuadObject(World::current().Create<Material>(shader));
    // Two frames, so that the counts of 1 below show the failure is logged once and not again for
    // each frame drawn.
    Frames(2);
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), Color::magenta()));
    EXPECT_EQ(CountLogs(LogType::Error, "Shader 'Test/Broken' pass 0 does not compile"), 1);
    EXPECT_EQ(CountLogs(LogType::Error, "undeclared"), 1) << "the compiler's words";
}

TEST_F(ShaderDrawTest, EveryPassDrawsInOrder) {
    ShaderPass under, over;
    under.vertex = over.vertex = "void main() { gl_Position = ObjectToClipPos(in_Position); }\n";
    under.fragment = "void main() { out_Color = vec4(0.0, 0.0, 1.0, 1.0); }\n";
    // The second pass adds red on top of the first.
    over.fragment = "void main() { out_Color = vec4(1.0, 0.0, 0.0, 1.0); }\n";
    // One and One add the new colour to what is there: (0, 0, 1) + (1, 0, 0) = (1, 0, 1), magenta.
    // The first pass alone would leave blue and the second alone red, so the result needs both.
    over.srcBlend = BlendMode::One;
    over.dstBlend = BlendMode::One;
    Shader* shader = Shader::Define({"Test/Two Passes", {}, RenderQueue::Geometry, {}, {}, {under, over}});
    MakeCamera({0, 0, -10}, false, Color::black());
    MakeQuadObject(World::current().Create<Material>(shader));
    Frames(1);
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), Color::magenta()));
}

}  // namespace
