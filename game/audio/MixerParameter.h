// One exposed float parameter of a mixer, bound to the scene: writes a
// stored value, reads the present one, and restores the value it found
// when it started. MixerParameterFader does the same through a timed fade.
#pragma once

#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/core/math/AnimationCurve.h"
#include "game/framework/Common.h"
#include "game/framework/EventSubscription.h"
#include "game/framework/InspectorButtonSlot.h"

namespace game {

class MixerParameter : public MonoBehaviour {
    ENGINE_OBJECT(MixerParameter, MonoBehaviour)
public:
    Ref<AudioMixer> mixer;
    std::string parameterName;
    float storedValue = 0;
    EventSubscription<> applyEvent;
    bool autoReset = true;
    // Carry the inspector's "Apply" and "ResetParameter" buttons; hold nothing.
    InspectorButtonSlot applyButton;
    InspectorButtonSlot resetButton;
    float initialValue = 0;

    // 0 when the mixer does not expose the name.
    float ReadValue() const;
    void WriteValue(float value);
    virtual void Apply();
    virtual void ResetParameter();
    void Store() { storedValue = ReadValue(); }
    // Resets only while autoReset is set; reached by name from scene data.
    void AutoReset();

    void Start() override;
    void OnDestroy() override;
};

class MixerParameterFader : public MixerParameter {
    ENGINE_OBJECT(MixerParameterFader, MixerParameter)
public:
    float duration = 1.0f;
    bool inDecibels = false;
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
    // Carries the inspector's "StartFade" button, which calls Apply; holds nothing.
    InspectorButtonSlot fadeButton;

    // Fades from the present value to storedValue.
    void Apply() override;
    void FadeTo(float to);
    void FadeFrom(float from);
    // Dropped while another fade runs.
    void Fade(float from, float to);
    void ResetParameter() override;
    bool IsFading() const;

private:
    IEnumerator FadeRoutine(float from, float to);
    void WriteAt(float from, float to, float elapsed);

    Coroutine fadeRoutine_;
};

}  // namespace game
