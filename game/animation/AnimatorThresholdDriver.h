// Switches a float of its object's animator between 0 and 1 at a threshold
// of its value, normalised over `range`. The walker on the object can push
// the value to the top of the range itself: while it walks, is not halted,
// and the path is at least triggerLevel degrees steep.
#pragma once

#include "engine/anim/Animator.h"
#include "game/framework/Common.h"
#include "game/framework/IActiveValue.h"
#include "game/framework/IAnimationOwner.h"

namespace game {

class AnimatorThresholdDriver : public MonoBehaviour, public IFloatValue {
    ENGINE_OBJECT(AnimatorThresholdDriver, MonoBehaviour)
public:
    static constexpr const char* kParameterName = "Threshold";

    float value = 0.0f;
    // In normalised units: at or above it the parameter is 1.
    float threshold = 0.5f;
    // Degrees of slope from which the walker pushes the value.
    float triggerLevel = 45.0f;
    Vector2 range{0.0f, 1.0f};
    // The object's animator, dropped when its controller has no float of
    // parameterId.
    Ref<engine::Animator> animator;
    int parameterId = engine::Animator::StringToHash(kParameterName);

    float GetValue() const override { return value; }
    // Writes the parameter when there is an animator and the component is
    // enabled.
    void SetValue(float newValue) override;
    float NormalizedValue() const;
    // Unclamped: t beyond 0..1 goes beyond the range.
    void SetNormalizedValue(float t);
    // The walker found on Awake, or null.
    IAnimationOwner* Source() const;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    Ref<Component> source_;
};

}  // namespace game
