/*
 * Reads, writes and restores one mixer parameter, either directly or through a coroutine that
 * fades it over time. Start records the value found in the mixer, and ResetParameter writes it
 * back. The fader overrides Apply and ResetParameter, so the base class's event binding and
 * AutoReset reach the fading versions. A single coroutine handle decides whether a new fade may
 * begin.
 */
#include "game/audio/MixerParameter.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "game/audio/AudioUtil.h"

namespace game {

float MixerParameter::ReadValue() const {
    float value = 0;
    // A missing mixer also reads as 0, which a caller can't tell from a real value of 0.
    if (!mixer || !mixer->GetFloat(parameterName, value)) return 0;
    return value;
}

void MixerParameter::WriteValue(float value) {
    if (mixer) mixer->SetFloat(parameterName, value);
}

void MixerParameter::Apply() { WriteValue(storedValue); }

void MixerParameter::ResetParameter() { WriteValue(initialValue); }

void MixerParameter::AutoReset() {
    if (autoReset) ResetParameter();
}

// Bound through the virtual Apply, so a fader's event fades.
void MixerParameter::Start() {
    applyEvent.SetListener(Action<>(this, [this] { Apply(); }));
    // What is read here is what every later reset restores, so a write made before Start becomes
    // the value to return to.
    initialValue = ReadValue();
}

// The listener captures this object, so it must not outlive it.
void MixerParameter::OnDestroy() { applyEvent.SetListener({}); }

void MixerParameterFader::Apply() { Fade(ReadValue(), storedValue); }

void MixerParameterFader::FadeTo(float to) { Fade(ReadValue(), to); }

// The target is read before the fade writes its first value, so the parameter ends where it stood
// at the call.
void MixerParameterFader::FadeFrom(float from) { Fade(from, ReadValue()); }

// A handle alone does not say a fade runs: a coroutine ends with its object's
// deactivation without clearing it.
bool MixerParameterFader::IsFading() const { return fadeRoutine_ && !fadeRoutine_.isDone(); }

void MixerParameterFader::Fade(float from, float to) {
    if (!mixer || IsFading()) return;
    fadeRoutine_ = StartCoroutine(FadeRoutine(from, to));
}

void MixerParameterFader::ResetParameter() {
    // The fade is stopped before the write; left running, its next step would overwrite the
    // restored value.
    if (fadeRoutine_) StopCoroutine(fadeRoutine_);
    fadeRoutine_ = {};
    MixerParameter::ResetParameter();
}

void MixerParameterFader::WriteAt(float from, float to, float elapsed) {
    // The curve takes progress from 0 to 1 and returns the blend weight. With inDecibels set, from
    // and to are already amplitudes here, and only the result is turned back.
    const float t = curve.Evaluate(elapsed / duration);
    const float v = Mathf::Lerp(from, to, t);
    WriteValue(inDecibels ? AudioUtil::LinearToDecibel(v) : v);
}

IEnumerator MixerParameterFader::FadeRoutine(float from, float to) {
    // A fade of no length would divide by zero: it is over at once.
    if (!(duration > 0.0f)) {
        WriteValue(to);
        co_return;
    }
    if (inDecibels) {
        // Blending amplitudes instead of decibels changes the course of the fade: from -80 dB
        // (0.0001) to 0 dB (1), the midpoint of a linear curve is about 0.5, or -6 dB, not -40 dB.
        from = AudioUtil::DecibelToLinear(from);
        to = AudioUtil::DecibelToLinear(to);
    }
    float elapsed = 0;
    WriteAt(from, to, elapsed);
    co_yield nullptr;
    for (;;) {
        elapsed += Time::deltaTime();
        if (elapsed >= duration) {
            // The last write uses the target itself, so the fade ends on it whatever the curve
            // returns at 1 and however far the last frame overshot.
            WriteValue(inDecibels ? AudioUtil::LinearToDecibel(to) : to);
            co_return;
        }
        WriteAt(from, to, elapsed);
        co_yield nullptr;
    }
}

ENGINE_REGISTER(MixerParameter) {
    type.Field("mixer", &MixerParameter::mixer)
        .Field("parameterName", &MixerParameter::parameterName)
        .Field("storedValue", &MixerParameter::storedValue)
        .Field("applyEvent", &MixerParameter::applyEvent)
        .Field("autoReset", &MixerParameter::autoReset)
        .Field("applyButton", &MixerParameter::applyButton)
        .Button("Apply")
        .Field("resetButton", &MixerParameter::resetButton)
        .Button("ResetParameter")
        .Field("initialValue", &MixerParameter::initialValue)
        .RuntimeState()
        .Method("Apply", &MixerParameter::Apply)
        .Method("ResetParameter", &MixerParameter::ResetParameter)
        .Method("Store", &MixerParameter::Store)
        .Method("AutoReset", &MixerParameter::AutoReset);
}

ENGINE_REGISTER(MixerParameterFader) {
    type.Field("duration", &MixerParameterFader::duration)
        .Field("inDecibels", &MixerParameterFader::inDecibels)
        .Field("curve", &MixerParameterFader::curve)
        .Field("fadeButton", &MixerParameterFader::fadeButton)
        .Button("StartFade")
        .Method("StartFade", &MixerParameterFader::Apply)
        .Method("FadeTo", &MixerParameterFader::FadeTo)
        .Method("FadeFrom", &MixerParameterFader::FadeFrom);
}

}  // namespace game
