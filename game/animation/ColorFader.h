// Timed colour fades without the tween library: the colour moves from where
// it is towards targetColor over `duration` seconds of scaled time, one step
// a frame, and onFinished is raised at the end. The base fades a UI graphic;
// SpriteRendererColorFader fades a sprite.
#pragma once

#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "game/framework/Common.h"

namespace game {

class ColorFaderBase : public MonoBehaviour {
    ENGINE_OBJECT(ColorFaderBase, MonoBehaviour)
public:
    float duration = 1.0f;
    Ref<engine::Graphic> graphic;
    Color targetColor = Color::white();
    float elapsed = 0.0f;
    Color startColor = Color::white();
    Coroutine fadeRoutine;
    bool fadeOnStart = true;
    Event<> onFinished;

    // Starts a fade from the colour now; a running fade is restarted. With
    // nothing to fade it does nothing. A fade of duration 0 ends (and raises
    // onFinished) before this returns.
    void BeginFade();
    bool IsFading() const { return static_cast<bool>(fadeRoutine); }

    virtual bool CanFade() const { return static_cast<bool>(graphic); }
    virtual Color GetColor() const { return graphic->color; }
    virtual void SetColor(const Color& color) { graphic->color = color; }

    void Start() override;

private:
    IEnumerator Fade();
};

class SpriteRendererColorFader : public ColorFaderBase {
    ENGINE_OBJECT(SpriteRendererColorFader, ColorFaderBase)
public:
    Ref<engine::SpriteRenderer> spriteRenderer;

    bool CanFade() const override { return static_cast<bool>(spriteRenderer); }
    Color GetColor() const override { return spriteRenderer->color; }
    void SetColor(const Color& color) override { spriteRenderer->color = color; }
};

}  // namespace game
