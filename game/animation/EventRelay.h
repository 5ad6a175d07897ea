// Four events that scene authors raise from animation events and from other
// components' events, and small helpers on the relay's own object.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "game/framework/Common.h"

namespace game {

class EventRelay : public MonoBehaviour {
    ENGINE_OBJECT(EventRelay, MonoBehaviour)
public:
    Event<> eventA;
    Event<> eventB;
    Event<> eventC;
    Event<> eventD;
    bool logListeners = false;

    void RaiseA() { eventA.Invoke(); }
    void RaiseB() { eventB.Invoke(); }
    void RaiseC() { eventC.Invoke(); }
    void RaiseD() { eventD.Invoke(); }
    // Deferred, as the engine destroys: the object goes at the end of the frame.
    void DestroySelf();
    // A copy of the relay's object, placed as the original.
    GameObject* Duplicate();
    // With logListeners set, logs the event's scene-authored calls under a
    // header naming `text`.
    void LogListeners(const std::string& text, const Event<>& event) const;
};

}  // namespace game
