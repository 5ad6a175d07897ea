// A component that polls a value on start-up, every frame, or both, and
// hands it on; subclasses decide where the value comes from and where it goes.
#pragma once

#include "engine/core/Event.h"
#include "game/framework/Common.h"
#include "game/framework/MemberReference.h"

namespace game {

template <class T>
class MemberValuePoller : public MonoBehaviour {
public:
    bool pollOnStart = true;
    bool pollEveryFrame = false;

    virtual void Poll() = 0;

    void Start() override {
        if (pollOnStart) Poll();
    }
    void Update() override {
        if (pollEveryFrame) Poll();
    }
};

// Raises onValue with the float that source reads.
class MemberValueEvent : public MemberValuePoller<float> {
    ENGINE_OBJECT(MemberValueEvent, MemberValuePoller<float>)
public:
    FloatMemberReference source;
    engine::Event<float> onValue;

    void Poll() override { onValue.Invoke(source.GetValue()); }
};

}  // namespace game
