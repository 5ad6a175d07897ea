/*
 * Counts frames and real time until a window of 1 / updateRate seconds is exceeded, then computes
 * the rate and writes it through the format that Start took from the text before the first number
 * replaced it.
 */
#include "game/app/screens/FpsCounter.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "game/app/screens/CompositeFormat.h"
#include "game/framework/GameUtil.h"

namespace game {

void FpsCounter::Start() {
    text = Ref(GetComponent<Text>());
    if (text) format = text->text;
}

void FpsCounter::Update() {
    const float dt = Time::unscaledDeltaTime();
    if (dt <= 0.0f || updateRate <= 0.0f) return;
    accumulated += dt;
    frames += 1;
    // At the default rate of 4 the window is 0.25 s. Frames of 0.04 s close it after 7, at 0.28 s,
    // and 0.03 s carries over; the next 6 reach 0.27 s, and 6 / (0.27 - 0.03) is again 25.
    const float window = 1.0f / updateRate;
    if (accumulated <= window) return;
    // The time carried in from the last window belongs to a frame counted
    // there: the rate is this window's frames over their own time.
    fps = instantaneous ? 1.0f / dt : float(frames) / (accumulated - carriedIn_);
    frames = 0;
    accumulated -= window;
    carriedIn_ = accumulated;
    if (!text) return;
    if (auto shown = FormatWithOneArgument(format, FixedPoint(fps, kDecimals)))
        text->text = *shown;
    else
        Debug::LogWarning(GameUtil::Describe(this) + ": the text's format \"" + format + "\" is malformed", this);
}

ENGINE_REGISTER(FpsCounter) {
    type.Field("updateRate", &FpsCounter::updateRate)
        .Field("instantaneous", &FpsCounter::instantaneous)
        .Field("frames", &FpsCounter::frames)
        .RuntimeState()
        .Field("accumulated", &FpsCounter::accumulated)
        .RuntimeState()
        .Field("fps", &FpsCounter::fps)
        .RuntimeState()
        .Field("text", &FpsCounter::text)
        .RuntimeState()
        .Field("format", &FpsCounter::format)
        .RuntimeState();
}

}  // namespace game
