// A manager that holds a singleton's place in a scene without doing
// anything: its only operation reports that it is a stand-in.
#pragma once

#include "game/framework/Singleton.h"

namespace game {

class PlaceholderSingleton : public Singleton<PlaceholderSingleton> {
    ENGINE_OBJECT(PlaceholderSingleton, Singleton<PlaceholderSingleton>)
public:
    static constexpr const char* kMessage = "PlaceholderSingleton holds a place and offers nothing";

    void DoNothing() {}
    // Always throws, with kMessage.
    void Fail();
};

}  // namespace game
