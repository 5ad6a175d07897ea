// Textures painted by a shader every frame: made at the object's material,
// one shader per kind and world, and everything made freed with the effect.
#include <gtest/gtest.h>

#include "engine/scene/SceneManager.h"
#include "game/camera/RenderTextureEffect.h"
#include "support/OffscreenRender.h"

using namespace engine;
using game::RenderTextureEffect;
using game::SecondaryRenderTextureEffect;

namespace {

// Checks a component that has a shader paint a small texture and hands it to the material of the
// renderer beside it. MakeEffect builds the object and returns before any frame has run, and the
// frames that follow let the effect set itself up and draw. The tests then read the texture's
// pixels, the shader shared by effects of one kind, and the references that must turn false once
// the effect or its level is gone.
class RenderTextureEffectTest : public testing_support::OffscreenRenderTest {
protected:
    // E picks the kind of effect. Because no frame has run on return, a test can still set an
    // override. Without a renderer the object is called Bare, the name the log test looks for.
    template <class E = RenderTextureEffect>
    E* MakeEffect(bool withRenderer = true) {
        GameObject* go;
        if (withRenderer) {
            go = MakeQuadObject(MakeMaterial("Unlit/Texture", Color::white()))->gameObject();
        } else {
            go = GameObject::Create("Bare");
        }
        return go->AddComponent<E>();
    }
};

TEST_F(RenderTextureEffectTest, TheShaderPaintsTheTextureTheMaterialShows) {
    RenderTextureEffect* effect = MakeEffect();
    Frames(2);
    ASSERT_TRUE(effect->renderTexture);
    EXPECT_EQ(effect->renderTexture->width(), 4);
    EXPECT_EQ(effect->renderTexture->height(), 128);
    EXPECT_EQ(effect->renderTexture->wrapMode(), TextureWrapMode::Repeat);
    ASSERT_TRUE(effect->effectMaterial);
    Material* shown = effect->GetComponent<Renderer>()->material();
    EXPECT_EQ(shown->GetTexture(Shader::PropertyToID(RenderTextureEffect::kTextureProperty)),
              effect->renderTexture.get());
    EXPECT_EQ(RenderTextureEffect::CachedShader(), Shader::Find(RenderTextureEffect::kShaderName));
    // A band runs up the texture: somewhere along it the tint shows, and
    // somewhere it fades out.
    int bright = 0, faint = 0;
    // Samples 32 of the 128 rows in one column. Alpha runs from 0 to 255: above 200 counts as the
    // band, below 60 as faded out, and values between count as neither, so a flat half-transparent
    // texture fails both checks.
    for (int y = 0; y < 128; y += 4) {
        const Color32 p = TexturePixel(effect->renderTexture.get(), 1, y);
        if (p.a > 200) ++bright;
        if (p.a < 60) ++faint;
    }
    EXPECT_GT(bright, 0);
    EXPECT_GT(faint, 0);
}

TEST_F(RenderTextureEffectTest, AnOverrideReplacesTheSharedShaderForLaterEffects) {
    Shader* custom = DefineEffectShader("Test/Stripes Override", "void main() { out_Color = _Color; }");
    auto* first = MakeEffect<SecondaryRenderTextureEffect>();
    first->shaderOverride = Ref(custom);
    // The first effect must start before the second is made, since it is its start that puts the
    // override in the place of the shared shader.
    Frames(1);
    auto* second = MakeEffect<SecondaryRenderTextureEffect>();
    Frames(1);
    EXPECT_EQ(second->effectMaterial->shader(), custom) << "the second one has no override of its own";
    EXPECT_EQ(SecondaryRenderTextureEffect::CachedShader(), custom);
    EXPECT_EQ(RenderTextureEffect::CachedShader(), nullptr) << "each kind keeps its own shader";
}

TEST_F(RenderTextureEffectTest, EachWorldFindsTheShaderAgain) {
    MakeEffect();
    Frames(1);
    ASSERT_NE(RenderTextureEffect::CachedShader(), nullptr);
    // The new world has no effect in it yet, so an empty cache shows that the shader found for the
    // first world was not carried over.
    World fresh;
    Device()->Attach(fresh);
    EXPECT_EQ(RenderTextureEffect::CachedShader(), nullptr);
    // The device lets go of the world before it is destroyed at the end of the scope.
    RenderDevice::Detach(fresh);
}

TEST_F(RenderTextureEffectTest, WhatTheEffectMadeGoesWithIt) {
    RenderTextureEffect* effect = MakeEffect();
    Frames(1);
    // These references do not keep their objects alive. They turn false when the objects are
    // destroyed, which is how the test sees that they went.
    const Ref<RenderTexture> texture = effect->renderTexture;
    const Ref<Material> material = effect->effectMaterial;
    ASSERT_TRUE(texture && material);
    Object::Destroy(effect);
    Frames(1);
    EXPECT_FALSE(texture);
    EXPECT_FALSE(material);
}

TEST_F(RenderTextureEffectTest, WithoutARendererItLogsAndStaysIdle) {
    RenderTextureEffect* effect = MakeEffect(false);
    Frames(2);
    // Two frames but one message: the effect reports the lack of a renderer once and does not try
    // again every frame.
    EXPECT_EQ(CountLogs(LogType::Log, "no renderer on Bare"), 1);
    EXPECT_FALSE(effect->effectMaterial);
    Object::Destroy(effect->gameObject());
    Frames(1);
    EXPECT_EQ(CountLogs(LogType::Exception, ""), 0) << "destroying an idle effect is safe";
}

}  // namespace

namespace {

// Level 07's sunbeam shows a glow band that runs up it; its texture goes
// with the level.
TEST(RenderTextureEffectLevel, TheSunbeamShowsItsPaintedTexture) {
    World world;
    BuildList::Reload();
    std::string error;
    ASSERT_TRUE(SceneManager::LoadNow("07-sunset-hill", LoadSceneMode::Single, error)) << error;
    world.Step(1.0f / 60.0f);
    GameObject* beam = GameObject::Find("Sunbeam");
    ASSERT_NE(beam, nullptr);
    auto* effect = beam->GetComponent<RenderTextureEffect>();
    ASSERT_NE(effect, nullptr);
    ASSERT_TRUE(effect->effectMaterial) << "the glow shader was found";
    // Held across the level change, when the effect itself can no longer be asked for its texture.
    const Ref<RenderTexture> texture = effect->renderTexture;
    EXPECT_EQ(beam->GetComponent<Renderer>()->material()->GetTexture(
                  Shader::PropertyToID(RenderTextureEffect::kTextureProperty)),
              texture.get());
    // A single load replaces the sunset level, and the step after it gives the old level's objects
    // time to go.
    ASSERT_TRUE(SceneManager::LoadNow("02-first-hill", LoadSceneMode::Single, error)) << error;
    world.Step(1.0f / 60.0f);
    EXPECT_FALSE(texture);
    // The build list outlives this test's world, so it is emptied for the tests that follow.
    BuildList::set_scenes({});
}

}  // namespace
