/*
 * Moves the cursor with the mouse and drives its fade and press tweens. Update records how far the
 * mouse moved, compares the mean over recent frames with the thresholds and calls SetShown only
 * when hidden_ has to change; button events go to SetPressed. Each of the two setters destroys its
 * own running tween before starting another, so fade_ and scale_ hold at most one apiece. The menu
 * flag is separate and kept in a module of the world.
 */
#include "game/app/screens/AutoHideCursor.h"

#include <algorithm>
#include <numeric>

#include "engine/core/MathSerializers.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "game/tween/Tween.h"
#include "game/tween/TweenGroup.h"
#include "game/tween/TweenManager.h"
#include "game/tween/TweenSettings.h"

namespace game {

namespace {

struct MenuState {
    bool open = false;
};

}  // namespace

void AutoHideCursor::SetMenuOpen(bool open) {
    if (World::exists()) World::current().Module<MenuState>().open = open;
}

bool AutoHideCursor::IsMenuOpen() {
    if (!World::exists()) return false;
    const MenuState* state = World::current().FindModule<MenuState>();
    return state && state->open;
}

float AutoHideCursor::MeanMovement() const {
    if (samples_.empty()) return 0.0f;
    return std::accumulate(samples_.begin(), samples_.end(), 0.0f) / float(samples_.size());
}

void AutoHideCursor::Update() {
    const Vector3 mouse = Input::mousePosition();
    transform()->set_position(mouse + offset);
    const size_t n = size_t(std::max(sampleCount, 1));
    // A changed sampleCount restarts the ring of samples at zero, which counts as rest.
    if (samples_.size() != n) samples_.assign(n, 0.0f);
    ++frame_;
    samples_[size_t(frame_) % n] = Vector3::Distance(mouse, lastMouse_);
    lastMouse_ = mouse;
    if (!autoHide) return;
    // With five samples, a single 40 pixel move gives a mean of 8, above 7, and shows the cursor;
    // a 30 pixel move gives 6, between the defaults 5 and 7, and changes nothing. The gap keeps
    // the cursor from flickering around a single limit.
    const float mean = MeanMovement();
    if (hidden_) {
        if (pressed_ || mean > thresholds.y) SetShown(true);
    } else if (!pressed_ && mean <= thresholds.x) {
        SetShown(false);
    }
    // Handled after the visibility test, so a press shows a hidden cursor in the next Update.
    if (Input::GetMouseButtonDown(0)) SetPressed(true);
    if (Input::GetMouseButtonUp(0)) SetPressed(false);
}

void AutoHideCursor::SetShown(bool shown) {
    if (fade_) {
        fade_->Destroy();
        fade_ = nullptr;
    }
    // Set at once, before any delay or fade has run, so fast enough movement during hideDelay
    // finds the cursor marked hidden and cancels the pending fade.
    hidden_ = !shown;
    if (!fadeTarget) return;
    TweenSettings settings;
    settings.AddColor(kColorProperty, false, shown ? shownColor : hiddenColor).SetEaseKind(EaseKind(fadeEase));
    auto tween = TweenManager::To(fadeTarget.get(), fadeDuration, settings);
    TweenGroupSettings group;
    group.SetOnFinished(TweenCallback(this, [this](TweenBase& finished) {
        // A sequence that has been replaced must not clear the pointer to its successor.
        if (fade_.get() == &finished) fade_ = nullptr;
    }));
    fade_ = TweenSequence::Create(group);
    if (!shown) fade_->AppendDelay(hideDelay);
    fade_->Append(tween);
    fade_->Play();
}

void AutoHideCursor::SetPressed(bool value) {
    if (scale_) {
        scale_->Destroy();
        scale_ = nullptr;
    }
    pressed_ = value;
    TweenSettings settings;
    settings.AddScale(false, value ? pressedScale : Vector3::one())
        .SetEaseKind(EaseKind(pressEase))
        .SetOnFinished(TweenCallback(this, [this](TweenBase& finished) {
            if (scale_.get() == &finished) scale_ = nullptr;
        }));
    scale_ = TweenManager::To(transform(), pressDuration, settings);
}

void AutoHideCursor::Deactivate() { gameObject()->SetActive(false); }

ENGINE_REGISTER(AutoHideCursor) {
    type.Field("autoHide", &AutoHideCursor::autoHide)
        .Field("offset", &AutoHideCursor::offset)
        .Field("thresholds", &AutoHideCursor::thresholds)
        .Tooltip("First threshold is when the curso will be hidden and 2nd when it will be shown again")
        .Field("hideDelay", &AutoHideCursor::hideDelay)
        .Tooltip("how long should the cursor still be visible although it's unmoved?")
        .Field("fadeDuration", &AutoHideCursor::fadeDuration)
        .Field("fadeEase", &AutoHideCursor::fadeEase)
        .Field("sampleCount", &AutoHideCursor::sampleCount)
        .Field("pressDuration", &AutoHideCursor::pressDuration)
        .Field("pressedScale", &AutoHideCursor::pressedScale)
        .Field("pressEase", &AutoHideCursor::pressEase)
        .Field("fadeTarget", &AutoHideCursor::fadeTarget)
        .Field("hiddenColor", &AutoHideCursor::hiddenColor)
        .Field("shownColor", &AutoHideCursor::shownColor)
        .Method("Deactivate", &AutoHideCursor::Deactivate);
}

}  // namespace game
