/*
 * Runs a fade as a coroutine that reads and writes the colour through virtual hooks, so a subclass
 * changes what is faded without touching the timing. CanFade guards GetColor and SetColor, which
 * dereference their target unchecked. The handle fadeRoutine marks a running fade, and both exits
 * of Fade clear it.
 */
#include "game/animation/ColorFader.h"

#include "engine/core/MathSerializers.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"

namespace game {

void ColorFaderBase::Start() {
    if (fadeOnStart) BeginFade();
}

void ColorFaderBase::BeginFade() {
    elapsed = 0.0f;
    if (!CanFade()) return;
    // Left running, the old fade would advance the same elapsed time and write the same colour as
    // the new one.
    if (fadeRoutine) StopCoroutine(fadeRoutine);
    startColor = GetColor();
    fadeRoutine = {};
    Coroutine started = StartCoroutine(Fade());
    // A fade that ended inside StartCoroutine has already cleared its handle.
    if (!started.isDone()) fadeRoutine = started;
}

IEnumerator ColorFaderBase::Fade() {
    // A duration of 0 skips the loop, and with it the division.
    while (elapsed < duration) {
        co_yield nullptr;
        elapsed += Time::deltaTime();
        if (!CanFade()) {
            // What it faded is gone: the fade ends unfinished.
            fadeRoutine = {};
            co_return;
        }
        SetColor(Color::Lerp(startColor, targetColor, elapsed / duration));
    }
    SetColor(targetColor);
    // Cleared before the event, so a listener sees the fade as over and can call BeginFade again.
    fadeRoutine = {};
    onFinished.Invoke();
}

ENGINE_REGISTER(ColorFaderBase) {
    type.Field("duration", &ColorFaderBase::duration)
        .Field("graphic", &ColorFaderBase::graphic)
        .Field("targetColor", &ColorFaderBase::targetColor)
        .Field("elapsed", &ColorFaderBase::elapsed)
        .RuntimeState()
        .Field("startColor", &ColorFaderBase::startColor)
        .RuntimeState()
        .Field("fadeOnStart", &ColorFaderBase::fadeOnStart)
        .Field("onFinished", &ColorFaderBase::onFinished)
        .Method("BeginFade", &ColorFaderBase::BeginFade);
}

ENGINE_REGISTER(SpriteRendererColorFader) { type.Field("spriteRenderer", &SpriteRendererColorFader::spriteRenderer); }

}  // namespace game
