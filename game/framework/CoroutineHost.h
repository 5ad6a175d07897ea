// The shared host of coroutines that must outlive the scene that starts
// them (a scene load that runs across its own scene switch, music that plays
// on across levels). It is made on demand and kept across scene loads.
#pragma once

#include "game/framework/Singleton.h"

namespace game {

class CoroutineHost : public Singleton<CoroutineHost> {
    ENGINE_OBJECT(CoroutineHost, Singleton<CoroutineHost>)
public:
    void Awake() override;
};

}  // namespace game
