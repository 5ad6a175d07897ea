/*
 * Implements the C haptic entry points over a small device model kept per world. Each entry call
 * is recorded first, then its type is mapped to a slot, and only a filled slot lets Prepare or
 * Trigger have an effect. A generator therefore has to be created before it can pulse, and Release
 * empties the slot again. The class's static methods read or reset that same state.
 */
#include "game/app/native/HapticStandIn.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/app/native/NativePlugins.h"

namespace game {

namespace {

constexpr unsigned kLastType = 6;
// Types 4, 5 and 6 all land in this last slot, so creating or releasing one of them does so for
// all three.
constexpr int kNotificationSlot = 4;

// The device of one world: a test world never feels another's pulses.
struct HapticDevice {
    // Indexed by the result of SlotOf; an empty optional means that no generator has been created
    // there or that it was released.
    std::array<std::optional<HapticGenerator>, 5> slots;
    std::vector<HapticCall> calls;
    std::vector<HapticPulse> pulses;
};

// Kept apart from HapticDevice so that Clear, which replaces the whole device, leaves the log
// switch alone.
struct HapticDeviceOptions {
    bool logPulses = false;
};

HapticDevice& state() { return engine::World::current().Module<HapticDevice>(); }
HapticDeviceOptions& options() { return engine::World::current().Module<HapticDeviceOptions>(); }

// Types come from the game as int and are read as unsigned, so negative
// values fall out of range with the large ones.
std::optional<int> SlotOf(int32_t type) {
    // -1 becomes 4294967295 and is refused like 7; type 2 gives slot 2 and type 5 gives slot 4.
    unsigned u = static_cast<unsigned>(type);
    if (u > kLastType) return std::nullopt;
    return u >= 4 ? kNotificationSlot : int(u);
}

// Relies on the enumerators of HapticGeneratorKind standing in slot order, with Notification as
// number 4.
HapticGeneratorKind KindOfSlot(int slot) { return HapticGeneratorKind(slot); }

// Makes room before adding, so a list never exceeds the limit: with 256 records held, the next one
// pushes out the oldest. The erase shifts the rest down, which keeps them oldest first.
template <class T>
void Keep(std::vector<T>& records, T record) {
    if (records.size() >= HapticStandIn::kRecordLimit) records.erase(records.begin());
    records.push_back(std::move(record));
}

void Record(HapticOperation operation, int32_t type, bool skipPrepare = false) {
    Keep(state().calls, HapticCall{operation, type, skipPrepare});
}

// Precondition: type is 0 to 6, as the array is indexed unchecked. HapticNativeTrigger meets it by
// returning early when SlotOf gives no slot.
const char* PulseName(int type) {
    static const char* const names[] = {"selection changed", "light impact",         "medium impact",
                                        "heavy impact",      "success notification", "warning notification",
                                        "error notification"};
    return names[type];
}

}  // namespace

const std::vector<HapticCall>& HapticStandIn::Calls() { return state().calls; }
const std::vector<HapticPulse>& HapticStandIn::Pulses() { return state().pulses; }
void HapticStandIn::SetLogPulses(bool log) { options().logPulses = log; }

const HapticGenerator* HapticStandIn::Generator(int type) {
    std::optional<int> slot = SlotOf(type);
    if (!slot || !state().slots[*slot]) return nullptr;
    // This points into the slot itself, so it must not be kept past a release of that slot or a
    // Clear.
    return &*state().slots[*slot];
}

void HapticStandIn::Clear() { state() = HapticDevice{}; }

}  // namespace game

using game::HapticOperation;

extern "C" {

void HapticNativeCreate(int32_t type) {
    game::Record(HapticOperation::Create, type);
    // Creating over a filled slot replaces its generator and restarts prepareCount at 0, even when
    // the earlier one came from another notification type.
    if (auto slot = game::SlotOf(type)) game::state().slots[*slot] = game::HapticGenerator{game::KindOfSlot(*slot), 0};
}

void HapticNativePrepare(int32_t type) {
    game::Record(HapticOperation::Prepare, type);
    if (auto slot = game::SlotOf(type); slot && game::state().slots[*slot]) ++game::state().slots[*slot]->prepareCount;
}

void HapticNativeTrigger(int32_t type, bool skipPrepare) {
    game::Record(HapticOperation::Trigger, type, skipPrepare);
    auto slot = game::SlotOf(type);
    if (!slot || !game::state().slots[*slot]) return;
    // Unless told to skip it, a trigger counts as one more preparation of the generator.
    if (!skipPrepare) ++game::state().slots[*slot]->prepareCount;
    float time = engine::Time::unscaledTime();
    // The pulse keeps the caller's type rather than the slot, so success, warning and error stay
    // distinguishable.
    game::Keep(game::state().pulses, game::HapticPulse{type, time});
    if (!game::options().logPulses) return;
    char when[32];
    std::snprintf(when, sizeof when, "%.3f", double(time));
    engine::Debug::Log(std::string("native haptic pulse: ") + game::PulseName(type) + " (type " + std::to_string(type) +
                       ") at " + when + " s");
}

void HapticNativeRelease(int32_t type) {
    game::Record(HapticOperation::Release, type);
    if (auto slot = game::SlotOf(type)) game::state().slots[*slot].reset();
}
}
