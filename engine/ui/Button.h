// A UI button: a click (press and release over it, no drag between) of the
// left pointer invokes onClick while it is interactable and every canvas
// group above allows interaction. With the ColorTint transition its target
// graphic is tinted by state (normal, highlighted while a pointer is over
// it, pressed while held, disabled when not interactable) times
// colorMultiplier, fading over fadeDuration seconds of unscaled time.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Serializer.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/math/Color.h"
#include "engine/input/EventInterfaces.h"

namespace engine {

class Graphic;

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{245.0f / 255.0f, 245.0f / 255.0f, 245.0f / 255.0f, 1.0f};
    Color pressedColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1.0f};
    Color disabledColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 128.0f / 255.0f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
};

class Button : public MonoBehaviour,
               public IPointerEnterHandler,
               public IPointerExitHandler,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
    ENGINE_OBJECT(Button, MonoBehaviour)
public:
    enum class Transition { None = 0, ColorTint = 1 };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    // None: the graphic on the button's own object, found when it wakes.
    Ref<Graphic> targetGraphic;
    ColorBlock colors;
    Event<> onClick;

    bool IsInteractable() const;
    // What a click does, for code that presses the button itself.
    void Press();

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;

private:
    enum class State { Normal, Highlighted, Pressed, Disabled };
    State Current() const;
    void ApplyState(bool instant);

    bool hovered_ = false;
    bool held_ = false;
    State shown_ = State::Normal;
};

}  // namespace engine

ENGINE_DECLARE_RECORD(engine::ColorBlock)
ENGINE_ENUM(engine::Button::Transition, {"None", int64_t(engine::Button::Transition::None)},
            {"ColorTint", int64_t(engine::Button::Transition::ColorTint)})
