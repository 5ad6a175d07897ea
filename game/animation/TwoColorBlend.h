// A two-colour tint: the graphic on its object takes a colour between colour
// A and colour B. The loading screen's bar uses it to show progress. The
// graphic is the object's UI graphic or, without one, its sprite renderer,
// found on Awake; without either the blend does nothing.
#pragma once

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "game/framework/Common.h"

namespace game {

class TwoColorBlend : public MonoBehaviour {
    ENGINE_OBJECT(TwoColorBlend, MonoBehaviour)
public:
    Color colorA{0.109f, 0.109f, 0.207f, 1.0f};
    Color colorB{0.691f, 0.808f, 1.0f, 1.0f};
    Ref<engine::Graphic> graphic;
    Ref<engine::SpriteRenderer> spriteRenderer;

    const Color& ColorA() const { return colorA; }
    const Color& ColorB() const { return colorB; }
    // Stores colour A and shows it at once when there is a graphic.
    void SetColorA(const Color& color);
    // Stores colour B only.
    void SetColorB(const Color& color);
    // The graphic's colour = Lerp(A, B, t), t clamped to 0..1; logged.
    void Blend(float t);

    void Awake() override;

private:
    bool HasGraphic() const { return graphic || spriteRenderer; }
    void Show(const Color& color);
};

}  // namespace game
