/*
 * Haptic requests arrive through the framework's Haptics interface or directly at Trigger, pass
 * the master switch and the type's own switch, and end in a call to the native plug-in. A provider
 * registered at start-up routes the framework's pulses to the current world's manager, whose
 * handle lives in a per-world module. Awake fills that slot and creates the generators; OnDestroy
 * releases them and empties it, but only for the manager still in the slot.
 */
#include "game/app/HapticFeedback.h"

#include <memory>
#include <string>

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "game/app/native/NativePlugins.h"
#include "game/framework/debug/DebugLogger.h"

namespace game {

namespace {
// A value outside the enum has no name and is shown as its number, so type 9 is logged as "9".
std::string TypeName(int type) {
    const char* name = engine::EnumTraits<HapticType>::Info().NameOf(type);
    return name ? name : std::to_string(type);
}

struct HapticManagerState {
    Ref<HapticFeedback> instance;
};

// Returned by reference, so that assigning to the result changes the world's slot itself.
Ref<HapticFeedback>& Current() { return engine::World::current().Module<HapticManagerState>().instance; }
}  // namespace

namespace {

class ManagerHaptics final : public Haptics {
public:
    // This path may create a manager as a side effect; PulseIfManaged below does nothing when
    // there is none.
    void Pulse(HapticType type) override { HapticFeedback::Instance()->Trigger(int(type)); }
    void PulseIfManaged(HapticType type) override {
        if (HapticFeedback* manager = HapticFeedback::Existing()) manager->Trigger(int(type));
    }
};

// The initializer exists for its side effect: Provide runs during static initialization, and the
// comma expression only gives the constant a value.
[[maybe_unused]] const bool provided = (Haptics::Provide(std::make_unique<ManagerHaptics>()), true);

}  // namespace

HapticFeedback* HapticFeedback::Instance() {
    Ref<HapticFeedback>& instance = Current();
    if (instance) return instance.get();
    Debug::LogWarning("no haptic manager in the scene; making one");
    GameObject* go = GameObject::Create("Haptic Feedback");
    instance = engine::Ref(go->AddComponent<HapticFeedback>());
    return instance.get();
}

HapticFeedback* HapticFeedback::Existing() { return Current().get(); }

void HapticFeedback::Awake() {
    Current() = engine::Ref(this);
    // Ends at type 4 because that slot also serves types 5 and 6. With only the error switch on,
    // type 4 still counts as enabled, so the shared generator is created.
    for (int type = 0; type <= kLastGeneratorType; ++type)
        if (IsTypeEnabled(type)) CreateGenerator(type);
}

// The device has one set of generator slots: a manager that has been
// replaced leaves them to the one that replaced it.
void HapticFeedback::OnDestroy() {
    if (Current().get() != this) return;
    for (int type = 0; type <= kLastGeneratorType; ++type)
        if (IsTypeEnabled(type)) ReleaseGenerator(type);
    // Once the slot is empty, Existing returns null and the next Instance call makes a new
    // manager.
    Current() = nullptr;
}

// The master switch comes first, so while it is off even a disabled or unknown type logs nothing.
// After that, having an enum name separates a type that is switched off from a number that is no
// type.
void HapticFeedback::Trigger(int type) {
    if (!feedbackEnabled) return;
    if (IsTypeEnabled(type))
        TriggerNative(type, false);
    else if (engine::EnumTraits<HapticType>::Info().NameOf(type))
        DebugLogger::LogError("haptic type " + TypeName(type) + " is switched off", this);
    else
        DebugLogger::LogError("haptic type " + TypeName(type) + " is unknown", this);
}

bool HapticFeedback::IsTypeEnabled(int type) const {
    switch (HapticType(type)) {
        case HapticType::Selection:
            return typeSettings.selection;
        case HapticType::LightImpact:
            return typeSettings.lightImpact;
        case HapticType::MediumImpact:
            return typeSettings.mediumImpact;
        case HapticType::HeavyImpact:
            return typeSettings.heavyImpact;
        case HapticType::Success:
        case HapticType::Warning:
        case HapticType::Error:
            return typeSettings.AnyNotification();
    }
    // Reached by numbers outside the enum, which therefore count as disabled.
    return false;
}

void HapticFeedback::CreateGenerator(int type) {
    if (logCalls) Debug::Log("haptics: create " + TypeName(type), this);
    HapticNativeCreate(type);
}

void HapticFeedback::PrepareGenerator(int type) {
    if (logCalls) Debug::Log("haptics: prepare " + TypeName(type), this);
    HapticNativePrepare(type);
}

void HapticFeedback::ReleaseGenerator(int type) {
    if (logCalls) Debug::Log("haptics: release " + TypeName(type), this);
    HapticNativeRelease(type);
}

void HapticFeedback::TriggerNative(int type, bool skipPrepare) {
    if (logCalls) Debug::Log("haptics: trigger " + TypeName(type) + (skipPrepare ? " (skip prepare)" : ""), this);
    HapticNativeTrigger(type, skipPrepare);
}

ENGINE_REGISTER(HapticFeedback) {
    type.ExecutionOrder(-100)
        .Field("feedbackEnabled", &HapticFeedback::feedbackEnabled)
        .Field("typeSettings", &HapticFeedback::typeSettings)
        .Field("logCalls", &HapticFeedback::logCalls)
        .Method("Trigger", &HapticFeedback::Trigger);
}

ENGINE_REGISTER(HapticFeedbackPlatform) {}

}  // namespace game

ENGINE_REGISTER_RECORD(game::HapticTypeSettings, HapticTypeSettings) {
    type.Field("selection", &game::HapticTypeSettings::selection)
        .Field("lightImpact", &game::HapticTypeSettings::lightImpact)
        .Field("mediumImpact", &game::HapticTypeSettings::mediumImpact)
        .Field("heavyImpact", &game::HapticTypeSettings::heavyImpact)
        .Field("success", &game::HapticTypeSettings::success)
        .Field("warning", &game::HapticTypeSettings::warning)
        .Field("error", &game::HapticTypeSettings::error);
}
