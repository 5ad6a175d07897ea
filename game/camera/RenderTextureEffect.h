// A small texture that a shader paints anew every frame, shown by the
// object's own material (a glow band that runs up a waterfall, stripes that
// scroll over a sign). The shader is looked up once per world and shared by
// every effect of the kind; the secondary kind may have it replaced.
//
// What an effect makes it frees: its texture and its material go with it.
#pragma once

#include <string_view>

#include "engine/core/MonoBehaviour.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "game/framework/Common.h"

namespace game {

class RenderTextureEffect : public MonoBehaviour {
    ENGINE_OBJECT(RenderTextureEffect, MonoBehaviour)
public:
    static constexpr std::string_view kShaderName = "Ridgeway/Render Texture Glow";
    // The texture property of the object's material that shows the picture:
    // the main texture, so that any textured material shows it.
    static constexpr std::string_view kTextureProperty = "_MainTex";

    int width = 4;
    int height = 128;
    Ref<RenderTexture> renderTexture;
    Ref<Material> effectMaterial;

    // The shader the effects of this kind share in the current world; null
    // until one has started.
    static Shader* CachedShader();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

protected:
    // The shader for this effect, found by name once per world.
    virtual Shader* FindShader();
};

class SecondaryRenderTextureEffect : public RenderTextureEffect {
    ENGINE_OBJECT(SecondaryRenderTextureEffect, RenderTextureEffect)
public:
    static constexpr std::string_view kShaderName = "Ridgeway/Render Texture Stripes";

    // When set, replaces the shared shader, for every later effect too.
    Ref<Shader> shaderOverride;

    static Shader* CachedShader();

protected:
    Shader* FindShader() override;
};

}  // namespace game
