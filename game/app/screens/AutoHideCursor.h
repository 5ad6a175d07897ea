// An on-screen cursor that follows the mouse: it fades out once the mouse has
// rested (a mean movement at or below the first threshold) for hideDelay
// seconds, shows as soon as it moves faster than the second threshold or the
// button is held, and grows while the button is held. One per world.
#pragma once

#include <memory>
#include <vector>

#include "game/framework/Singleton.h"
#include "game/tween/EaseKind.h"

namespace game {

class Tween;
class TweenSequence;

class AutoHideCursor : public Singleton<AutoHideCursor> {
    ENGINE_OBJECT(AutoHideCursor, Singleton<AutoHideCursor>)
public:
    // The fade target's colour property the fade tweens.
    static constexpr const char* kColorProperty = "color";

    bool autoHide = true;
    Vector3 offset;
    Vector2 thresholds{5.0f, 7.0f};
    float hideDelay = 2.0f;
    float fadeDuration = 0.2f;
    int fadeEase = 2;
    int sampleCount = 5;
    float pressDuration = 0.3f;
    Vector3 pressedScale{1.5f, 1.5f, 1.0f};
    int pressEase = 27;
    Ref<Object> fadeTarget;
    Color hiddenColor{1, 1, 1, 0};
    Color shownColor{1, 1, 1, 1};

    // Menus say when they open and close; the cursor keeps the last word per
    // world but looks the same either way.
    static void SetMenuOpen(bool open);
    static bool IsMenuOpen();

    void Update() override;
    void SetShown(bool shown);
    void SetPressed(bool value);
    // Switches the cursor's object off.
    void Deactivate();

    bool hidden() const { return hidden_; }
    bool pressed() const { return pressed_; }
    // The mean mouse movement over the last sampleCount frames, in pixels.
    float MeanMovement() const;
    const std::shared_ptr<TweenSequence>& fadeSequence() const { return fade_; }

private:
    // From the origin at first, so a mouse away from the corner shows the
    // cursor in its first frame.
    Vector3 lastMouse_;
    std::vector<float> samples_;
    int frame_ = 0;
    bool hidden_ = true;
    bool pressed_ = false;
    std::shared_ptr<TweenSequence> fade_;
    std::shared_ptr<Tween> scale_;
};

}  // namespace game
