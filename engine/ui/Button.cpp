/*
 * Turns pointer events into a button state, a tint of the target graphic and the onClick event.
 * Handlers only record whether the pointer is over or holding the button, then call Update, which
 * compares the state worked out from those flags with the one last shown and applies any
 * difference. Clicks and direct calls both go through Press, which checks that the button may act.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/MathSerializers.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/PointerEventData.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

ENGINE_REGISTER_RECORD(engine::ColorBlock, ColorBlock) {
    type.Field("normalColor", &engine::ColorBlock::normalColor)
        .Field("highlightedColor", &engine::ColorBlock::highlightedColor)
        .Field("pressedColor", &engine::ColorBlock::pressedColor)
        .Field("disabledColor", &engine::ColorBlock::disabledColor)
        .Field("colorMultiplier", &engine::ColorBlock::colorMultiplier)
        .Range(1, 5)
        .Field("fadeDuration", &engine::ColorBlock::fadeDuration)
        .Tooltip("Seconds of unscaled time a tint takes");
}

namespace engine {

ENGINE_REGISTER(Button) {
    type.Field("interactable", &Button::interactable)
        .Field("transition", &Button::transition)
        .Field("targetGraphic", &Button::targetGraphic)
        .Tooltip("None: the graphic on the button's object")
        .Field("colors", &Button::colors)
        .Field("onClick", &Button::onClick)
        .Method("Press", &Button::Press);
}

bool Button::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(gameObject()); }

void Button::Press() {
    if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

void Button::Awake() {
    // A graphic set beforehand is kept. If none is found the button still works, without a tint.
    if (!targetGraphic) targetGraphic = Ref(GetComponent<Graphic>());
}

void Button::OnEnable() {
    // The release may have gone unseen while the button was disabled, so a hold is not carried
    // over. The tint is set without a fade.
    held_ = false;
    ApplyState(true);
}

void Button::Update() {
    // Checked every frame because interactable or a canvas group can change without any pointer
    // event.
    if (Current() != shown_) ApplyState(false);
}

// The order is the priority: disabled beats held, and held beats hovered, so a button stays
// pressed while the pointer is dragged off it.
Button::State Button::Current() const {
    if (!IsInteractable()) return State::Disabled;
    if (held_) return State::Pressed;
    return hovered_ ? State::Highlighted : State::Normal;
}

void Button::ApplyState(bool instant) {
    // Recorded even when nothing is tinted; otherwise Update would see a difference again every
    // frame.
    shown_ = Current();
    Graphic* g = targetGraphic.get();
    if (transition != Transition::ColorTint || !g) return;
    Color c = shown_ == State::Disabled      ? colors.disabledColor
              : shown_ == State::Pressed     ? colors.pressedColor
              : shown_ == State::Highlighted ? colors.highlightedColor
                                             : colors.normalColor;
    g->CrossFadeColor(c * colors.colorMultiplier, instant ? 0.0f : colors.fadeDuration, true, true);
}

void Button::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
    Update();
}

void Button::OnPointerExit(PointerEventData&) {
    hovered_ = false;
    Update();
}

void Button::OnPointerDown(PointerEventData& eventData) {
    // Other buttons neither press nor release it, so a right release does not end a left hold.
    if (eventData.button != PointerEventData::InputButton::Left) return;
    held_ = true;
    Update();
}

void Button::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    held_ = false;
    Update();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    Press();
}

}  // namespace engine
