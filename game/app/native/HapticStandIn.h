// The desktop stand-in of the haptic plug-in: five generator slots as on the
// device, the latest entry calls recorded, and the latest pulses that would be
// felt recorded with their type and time, and logged when asked. Each world
// has a device of its own, so the records are the current world's.
#pragma once

#include <cstddef>
#include <vector>

namespace game {

enum class HapticGeneratorKind { Selection, LightImpact, MediumImpact, HeavyImpact, Notification };

struct HapticGenerator {
    HapticGeneratorKind kind = HapticGeneratorKind::Selection;
    int prepareCount = 0;
};

enum class HapticOperation { Create, Prepare, Trigger, Release };

// One call through the C interface, whether or not it did anything.
struct HapticCall {
    HapticOperation operation = HapticOperation::Create;
    int type = 0;
    bool skipPrepare = false;
};

// A pulse the player would feel; time is unscaled game time, as a paused
// game still gives feedback.
struct HapticPulse {
    int type = 0;
    float time = 0;
};

class HapticStandIn {
public:
    HapticStandIn() = delete;

    // A long session must not grow the records without end; older entries
    // are dropped first.
    static constexpr size_t kRecordLimit = 256;

    // Oldest first, at most kRecordLimit of each.
    static const std::vector<HapticCall>& Calls();
    static const std::vector<HapticPulse>& Pulses();
    // Off by default: a pulse for every tap would flood the log.
    static void SetLogPulses(bool log);
    // The generator in the slot that serves `type`; null for an empty slot or
    // a type outside 0 to 6.
    static const HapticGenerator* Generator(int type);
    // Forgets the records and empties every slot; the log switch stays.
    static void Clear();
};

}  // namespace game
