// The legacy screen text: a line (or lines) of text placed by its
// transform's x and y as a viewport point (0..1 from the lower left) plus
// pixelOffset, its anchor saying which point of the text sits there. It is
// drawn after the canvases, in colour x its material's colour; fontSize 0
// is the font's default of 16 pixels.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector2.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextGenerator.h"

namespace engine {

class Material;

class GUIText : public Behaviour {
    ENGINE_OBJECT(GUIText, Behaviour)
public:
    static constexpr int kDefaultFontSize = 16;

    std::string text;
    Ref<Font> font;
    int fontSize = 0;
    float lineSpacing = 1.0f;
    TextAnchor anchor = TextAnchor::UpperLeft;
    Vector2 pixelOffset;
    Color color = Color::white();

    // This text's own material, made on first use; its colour tints the text.
    Material* material();
    Font* usedFont() const;
    // The colour drawn with: color x the material's colour.
    Color drawColor() const;
    // Where the anchor point lies on the screen, in pixels.
    Vector2 screenPosition() const;

protected:
    void OnEngineEnable() override;
    void OnEngineDisable() override;
    void OnEngineDestroy() override;

private:
    Ref<Material> material_;
};

}  // namespace engine
