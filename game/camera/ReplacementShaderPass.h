// Gives the colour grading on the game camera its mask: a second camera,
// which only renders when asked, draws the objects of some layers twice with
// two replacement shaders (see MaskShaders below) into a texture of the
// camera's pixel size, in black on white (white on black when inverted), so
// that the grading leaves those objects as they are.
//
// What this component makes it also frees: the texture goes with the
// component, and so with the scene, and the grading forgets it.
#pragma once

#include <string_view>

#include "engine/core/Layers.h"
#include "engine/core/MathSerializers.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "game/framework/Common.h"

namespace game {

class ReplacementShaderPass : public MonoBehaviour {
    ENGINE_OBJECT(ReplacementShaderPass, MonoBehaviour)
public:
    // The two mask shaders: transparent objects by their texture's alpha,
    // opaque ones whole; both draw in the global mask colour.
    static constexpr std::string_view kTransparentMaskShader = "Ridgeway/Mask Transparent";
    static constexpr std::string_view kOpaqueMaskShader = "Ridgeway/Mask Opaque";
    static constexpr std::string_view kMaskColorProperty = "_MaskColor";
    static constexpr std::string_view kReplacementTag = "RenderType";
    static constexpr std::string_view kTextureName = "Replacement Pass Mask";

    // A camera on another object (a child, so that it follows this one).
    Ref<Camera> passCamera;
    engine::LayerMask passLayers;
    // Clear black and draw the objects white.
    bool invertColors = false;
    // Show the mask over the whole screen.
    bool showDebug = false;

    int textureWidth = 0;
    int textureHeight = 0;
    Ref<RenderTexture> passTexture;
    Ref<Shader> passShaderA;
    Ref<Shader> passShaderB;

    void Start() override;
    void OnPreRender() override;
    void OnGUI() override;
    void OnDestroy() override;

    // Makes the texture again when the camera's pixel size differs from the
    // stored one, and hands it to the grading.
    void UpdateTexture();
    // The pass camera takes this camera's settings and draws into the
    // texture only when asked.
    void UpdateCamera();

private:
    Camera* OwnCamera() const;
    void ReleaseTexture();
    void RenderPass(Shader* shader);
};

}  // namespace game
