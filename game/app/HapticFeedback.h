// The app's haptic manager: pulses by type, each type switchable, all of
// them behind one master switch that the game controller sets from the saved
// settings when a level starts. The framework's Haptics pulse through it.
// Each world keeps its own instance (the last one awoken) and makes one on
// demand; it owns the native generators of the enabled types from its Awake
// to its OnDestroy.
#pragma once

#include "engine/core/Serializer.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/Common.h"
#include "game/framework/Haptics.h"

namespace game {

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
    // The live manager, or null; never makes one. For callers that pulse
    // only when the scene has a manager.
    static HapticFeedback* Existing();

    // Types 0 to 6 (HapticType); nothing while feedbackEnabled is off; a
    // disabled or unknown type is logged as an error.
    void Trigger(int type);
    // Types 4 to 6 share one generator and are enabled together by any of
    // their switches.
    bool IsTypeEnabled(int type) const;

    // One call each to the native plug-in, logged first when logCalls is set.
    void CreateGenerator(int type);
    void PrepareGenerator(int type);
    void ReleaseGenerator(int type);
    void TriggerNative(int type, bool skipPrepare);

    void Awake() override;
    void OnDestroy() override;

private:
    // Selection, the three impacts and the shared notification generator
    // (type 4 stands for all three notification types).
    static constexpr int kLastGeneratorType = 4;
};

// The platform's manager; it only forwards to HapticFeedback.
class HapticFeedbackPlatform : public HapticFeedback {
    ENGINE_OBJECT(HapticFeedbackPlatform, HapticFeedback)
};

}  // namespace game

ENGINE_DECLARE_RECORD(game::HapticTypeSettings)
