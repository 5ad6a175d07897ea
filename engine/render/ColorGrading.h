// The colour-grading image effect on a camera: every pixel's colour is
// looked up in a colour table (a lookup texture) and the result mixed with
// the original by the blend amount, times the mask texture where one is set.
//
// - The lookup texture is a strip of N slices of N x N texels (width N * N,
//   height N): slice b holds blue b / (N - 1); within a slice red grows to the
//   right and green upward. Between slices and texels it interpolates.
// - blendAmount is clamped to 0..1 when applied: 0 leaves the picture, 1 is
//   the full grading.
// - The mask's red channel, stretched over the camera's picture, scales the
//   blend (white: graded, black: untouched); without a mask all is graded.
// - Without a lookup texture the picture passes unchanged; disabled, the
//   effect is not run at all.
#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"

namespace engine {

class ColorGrading : public MonoBehaviour {
    ENGINE_OBJECT(ColorGrading, MonoBehaviour)
public:
    ColorGrading() = default;

    float blendAmount = 1.0f;
    Ref<Texture> lutTexture;
    Ref<Texture> maskTexture;

    // A lookup texture that changes nothing, `size` texels a side.
    static Texture2D* CreateIdentityLut(int size = 16);

    void OnRenderImage(RenderTexture* source, RenderTexture* destination) override;
    void OnDestroy() override;

private:
    Ref<Material> material_;
};

}  // namespace engine
