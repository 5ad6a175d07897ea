// A relay with two events, each raised by one operation: scene events and
// animation call the operations, listeners such as the wind receivers hear
// the events.
#pragma once

#include "engine/core/Event.h"
#include "game/framework/Common.h"

namespace game {

class TwoEventInvoker : public MonoBehaviour {
    ENGINE_OBJECT(TwoEventInvoker, MonoBehaviour)
public:
    Event<> firstEvent;
    Event<> secondEvent;

    void InvokeFirst() { firstEvent.Invoke(); }
    void InvokeSecond() { secondEvent.Invoke(); }
};

}  // namespace game
