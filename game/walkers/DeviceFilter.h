// Keeps an object only on the devices it is meant for. The device
// generation is a per-world value that the platform layer injects; 0 means
// unknown, as on desktop.
#pragma once

#include "game/framework/Common.h"

namespace game {

class DeviceGeneration {
public:
    static constexpr int kUnknown = 0;

    static int Get();
    static void Set(int generation);
};

class DeviceFilter : public MonoBehaviour {
    ENGINE_OBJECT(DeviceFilter, MonoBehaviour)
public:
    // Modes 0 and 2 keep the object; 4 keeps it on the newer devices only;
    // any other mode removes it.
    static constexpr int kKeep = 0;
    static constexpr int kKeepToo = 2;
    static constexpr int kNewerDevicesOnly = 4;
    // Generations above this count as newer, except the excluded ones.
    static constexpr int kNewerAbove = 30;

    int mode = kKeep;

    // Whether the object stays active on a device of that generation.
    static bool KeepsObject(int mode, int generation);
    void Apply();

    void Start() override;
};

}  // namespace game
