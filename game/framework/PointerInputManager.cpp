#include "game/framework/PointerInputManager.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/TypeMarks.h"
#include "engine/gui/GUI.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "game/framework/BuildSymbols.h"
#include "game/framework/Dictionaries.h"

namespace game {

void PointerInputManager::Awake() {
    // In float, as the threshold has always been computed: 330 dpi gives 16.5,
    // which rounds to 16 (in double it would be 16.500000247 and round to 17).
    float threshold = Mathf::Max(float(minDragThresholdPixels), Screen::dpi() * dragThresholdDpiFactor);
    if (auto* eventSystem = GetComponent<EventSystem>()) eventSystem->pixelDragThreshold = Mathf::RoundToInt(threshold);
}

void PointerInputManager::Update() {
    // Device builds read the touches; desktop builds read the mouse buttons.
    // An authoring build of the touch platform has both passes: there each
    // reads only the kind of input the engine takes in, since the engine
    // simulates each kind from the other and would feed one press twice.
    constexpr bool bothPasses = build::kTouch && (build::kStandalone || build::kEditor);
    const bool touchInput = Input::touchBuild();
    GAME_IF_BUILD(kTouch, if (!bothPasses || touchInput) UpdateTouches());
    GAME_IF_BUILD(kStandalone || kEditor, if (!bothPasses || !touchInput) UpdateMouse());
}

void PointerInputManager::UpdateTouches() {
    // The count is read again for every touch: a handler may change the frame's input.
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch touch = Input::GetTouch(i);
        bool began = touch.phase == TouchPhase::Began;
        bool pressed = began || touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Stationary;
        bool ended = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        PointerRecord record = UpdatePointer(touch.fingerId, began, pressed, ended, touch.position);
        if (!pressed) {
            record.Clear();
            records[touch.fingerId] = record;
        }
    }
}

void PointerInputManager::UpdateMouse() {
    for (int button : mouseButtons) {
        Vector2 position(Input::mousePosition());
        UpdatePointer(MousePointerId(button), Input::GetMouseButtonDown(button), Input::GetMouseButton(button),
                      Input::GetMouseButtonUp(button), position);
    }
}

PointerRecord PointerInputManager::UpdatePointer(int pointerId, bool began, bool pressed, bool ended,
                                                 Vector2 screenPosition) {
    if (began && GUI::IsPointerCaptured(screenPosition)) guiPointers_.insert(pointerId);
    if (guiPointers_.count(pointerId)) {
        if (!pressed) guiPointers_.erase(pointerId);
        return PointerRecord();
    }
    PointerRecord record = GetOrAddValue(records, pointerId);
    int flags = PointerRecord::MakeFlags(began, pressed, ended);
    if (began)
        record.Begin(pointerId, flags, screenPosition);
    else
        record.Update(flags, screenPosition);
    // Stored before the events, whose handlers may query the manager.
    records[pointerId] = record;
    if (ended && PointerUp.listenerCount() > 0) PointerUp.Invoke(record);
    if (began && PointerDown.listenerCount() > 0) PointerDown.Invoke(record);
    if (pressed && PointerHeld.listenerCount() > 0) PointerHeld.Invoke(record);
    return record;
}

int PointerInputManager::GetFlags(int pointerId) const {
    PointerRecord record = GetValueOrDefault(records, pointerId);
    return record.Active ? record.Flags : 0;
}

Vector2 PointerInputManager::GetPosition(int pointerId) const {
    PointerRecord record = GetValueOrDefault(records, pointerId);
    return record.Active ? record.Position : Vector2::zero();
}

PointerRecord PointerInputManager::GetRecord(int pointerId) const { return GetValueOrDefault(records, pointerId); }

// Device builds call the touch pass only; desktop and authoring builds the
// mouse pass.
ENGINE_TYPE_MARKS(PointerInputManager) {
    marks.Member("UpdateTouches").buildSymbols = {"TOUCH"};
    marks.Member("UpdateMouse").buildSymbols = {"STANDALONE", "EDITOR"};
}

ENGINE_REGISTER(PointerInputManager) {
    type.ExecutionOrder(-90)
        .Require<EventSystem>()
        .Field("mouseButtons", &PointerInputManager::mouseButtons)
        .Field("tapMaxDuration", &PointerInputManager::tapMaxDuration)
        .Field("dragThresholdDpiFactor", &PointerInputManager::dragThresholdDpiFactor)
        .Serialized()
        .Field("minDragThresholdPixels", &PointerInputManager::minDragThresholdPixels)
        .Serialized()
        .Method("IsPointerDown", &PointerInputManager::IsPointerDown)
        .Method("IsPointerHeld", &PointerInputManager::IsPointerHeld)
        .Method("IsPointerUp", &PointerInputManager::IsPointerUp)
        .Method("IsMouseButtonHeld", &PointerInputManager::IsMouseButtonHeld);
}

}  // namespace game
