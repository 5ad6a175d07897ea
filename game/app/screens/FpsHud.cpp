/*
 * Averages per-frame rates over an interval and shows the mean, coloured by speed, on a GUIText.
 * Awake also sets the target frame rate of the whole application to 60; Start finds the text or
 * switches the component off.
 */
#include "game/app/screens/FpsHud.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/platform/Application.h"
#include "engine/render/Material.h"
#include "game/app/screens/CompositeFormat.h"

namespace game {

void FpsHud::Awake() {
    Application::set_targetFrameRate(60);
    useGUILayout = false;
}

void FpsHud::Start() {
    guiText_ = Ref(GetComponent<GUIText>());
    if (!guiText_) {
        Debug::Log(kMissingText, this);
        set_enabled(false);
        return;
    }
    timeLeft = interval;
}

void FpsHud::Update() {
    const float dt = Time::unscaledDeltaTime();
    if (dt <= 0.0f || !guiText_) return;
    timeLeft -= dt;
    accumulated += 1.0f / dt;
    frames += 1;
    if (timeLeft > 0.0f) return;
    // This is the mean of the single rates, not frames over time: frames of 0.1 s and 0.4 s give
    // (10 + 2.5) / 2 = 6.25, where two frames in 0.5 s would be 4.
    const float fps = accumulated / float(frames);
    guiText_->text = FormatWithOneArgument(kFormat, FixedPoint(fps, kDecimals)).value_or("");
    guiText_->material()->set_color(fps < 10.0f ? Color::red() : fps < 20.0f ? Color::yellow() : Color::green());
    timeLeft = interval;
    accumulated = 0.0f;
    frames = 0;
}

ENGINE_REGISTER(FpsHud) {
    type.Require<GUIText>()
        .Field("interval", &FpsHud::interval)
        .Field("accumulated", &FpsHud::accumulated)
        .RuntimeState()
        .Field("frames", &FpsHud::frames)
        .RuntimeState()
        .Field("timeLeft", &FpsHud::timeLeft)
        .RuntimeState();
}

}  // namespace game
