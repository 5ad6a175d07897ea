// The app's haptic manager: pulses by type, each type switchable, all of
// them behind one master switch that the game controller sets from the saved
// settings when a level starts. It keeps its own static instance and makes
// one on demand.
#pragma once

#include "engine/core/Serializer.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/Common.h"

namespace game {

enum class HapticType {
    Selection = 0,
    LightImpact = 1,
    MediumImpact = 2,
    HeavyImpact = 3,
    Success = 4,
    Warning = 5,
    Error = 6
};

// One switch per type. The three notification types share one generator, so
// any of their switches enables all three.
struct HapticTypeSettings {
    bool selection = true;
    bool lightImpact = true;
    bool mediumImpact = true;
    bool heavyImpact = true;
    bool success = true;
    bool warning = true;
    bool error = true;

    bool AnyNotification() const { return success || warning || error; }
};

class HapticFeedback : public MonoBehaviour {
    ENGINE_OBJECT(HapticFeedback, MonoBehaviour)
public:
    bool feedbackEnabled = true;
    HapticTypeSettings typeSettings;
    // Logs every call to the haptics plug-in.
    bool logCalls = true;

    // Never null: a missing manager is made (with a warning) on a new object.
    static HapticFeedback* Instance();

    // Types 0 to 6 (HapticType); a disabled type is logged as an error.
    void Trigger(int type);
    bool IsTypeEnabled(int type) const;

    void Awake() override;

private:
    void TriggerNative(int type, bool skipPrepare);

    inline static Ref<HapticFeedback> instance_;
};

}  // namespace game

ENGINE_ENUM(game::HapticType, {"Selection", 0}, {"LightImpact", 1}, {"MediumImpact", 2}, {"HeavyImpact", 3},
            {"Success", 4}, {"Warning", 5}, {"Error", 6})
ENGINE_DECLARE_RECORD(game::HapticTypeSettings)
