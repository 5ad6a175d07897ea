// Where every touch of the game enters: once per frame, before the event
// system dispatches, it turns the engine's touches (or, in desktop builds,
// the mouse buttons) into one PointerRecord per pointer id and raises pointer
// up, down and held with a copy of the record, in that order, one pointer
// after another. Mouse pointer ids are the complement of the button (button
// 0 is -1); touch ids are the finger ids.
//
// It sets the drag threshold of the event system on its object when it
// wakes: the larger of minDragThresholdPixels and the screen's dots per
// inch times dragThresholdDpiFactor, rounded half to even.
//
// The touch path marks an ended touch inactive right after its up event, so
// GetFlags answers for it only inside that event's handlers. The mouse path
// never clears a record.
#pragma once

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Event.h"
#include "game/framework/PointerRecord.h"
#include "game/framework/Singleton.h"

namespace game {

using PointerEventHandler = engine::Action<PointerRecord>;

class PointerInputManager : public Singleton<PointerInputManager> {
    ENGINE_OBJECT(PointerInputManager, Singleton<PointerInputManager>)
public:
    PointerInputManager() { records.reserve(11); }

    std::vector<int> mouseButtons{0, 1, 2};
    // The longest press, in seconds, that still counts as a tap.
    float tapMaxDuration = 0.5f;
    float dragThresholdDpiFactor = 0.05f;
    int minDragThresholdPixels = 10;
    // The last record per pointer id; entries are never removed.
    std::unordered_map<int, PointerRecord> records;
    Delegate<PointerRecord> PointerDown;
    Delegate<PointerRecord> PointerHeld;
    Delegate<PointerRecord> PointerUp;

    void Awake() override;
    void Update() override;
    void UpdateTouches();
    void UpdateMouse();
    // The step shared by both paths; returns the stored record.
    PointerRecord UpdatePointer(int pointerId, bool began, bool pressed, bool ended, Vector2 screenPosition);

    // 0 for a pointer that is not active or was never seen.
    int GetFlags(int pointerId) const;
    bool IsPointerDown(int pointerId) const { return (GetFlags(pointerId) & PointerFlags::Down) != 0; }
    bool IsPointerHeld(int pointerId) const { return (GetFlags(pointerId) & PointerFlags::Held) != 0; }
    bool IsPointerUp(int pointerId) const { return (GetFlags(pointerId) & PointerFlags::Up) != 0; }
    bool IsMouseButtonHeld(int button) const { return IsPointerHeld(MousePointerId(button)); }
    // Zero unless the pointer is active.
    Vector2 GetPosition(int pointerId) const;
    // The stored record, active or not; a default record for one never seen.
    PointerRecord GetRecord(int pointerId) const;

    static int MousePointerId(int button) { return ~button; }
    static int MouseButtonOf(int pointerId) { return ~pointerId; }
    static bool IsMousePointer(int pointerId) { return pointerId < 0; }
    static bool IsTouchPointer(int pointerId) { return pointerId >= 0; }

private:
    // Pointers pressed on a rectangle the immediate GUI claimed: theirs until
    // released, so a click on a panel never reaches the scene beneath it.
    std::unordered_set<int> guiPointers_;
};

}  // namespace game
