// Drivers that set shader values of materials from the game: the wind's
// strength and direction on shared materials, and a pulsing value on a
// visual that follows a jointed body.
#pragma once

#include <vector>

#include "engine/core/MathSerializers.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/framework/Common.h"
#include "game/framework/InspectorButtonSlot.h"
#include "game/framework/Mapping.h"

namespace game {

// The wind on every material of the renderer: the first parameter follows
// the strength, the second the strength signed by the wind's side. The
// materials are shared, so every object using them sways alike.
class MaterialParameterDriver : public MonoBehaviour {
    ENGINE_OBJECT(MaterialParameterDriver, MonoBehaviour)
public:
    Mapping strengthToFirst{0.0f, 15.0f, 0.2f, 0.2f};
    Mapping strengthToSecond{0.0f, 15.0f, 0.0f, 0.0f};
    std::vector<Ref<Material>> materials;
    // Carries the inspector button of GetStrengthRange; holds no data.
    InspectorButtonSlot getStrengthRangeButton;

    void Start() override;
    // A wind to the left (negative x) turns the second value over; x = 0
    // counts as to the right.
    void Apply(Vector3 direction, float strength);
    // Both mappings take the strength range of the wind on the main camera
    // as their input range; nothing without one.
    void GetStrengthRange();
};

// Keeps a visual (this object, under a parent that follows in x) with a
// jointed body: turned as the body turns, stretched as it moves along its
// joint's limit, and pulses a material value around its start.
class MaterialFloatAnimator : public MonoBehaviour {
    ENGINE_OBJECT(MaterialFloatAnimator, MonoBehaviour)
public:
    Ref<GameObject> target;
    // The y stretch at either end of the joint's limit: 1 - stretch to 1 + stretch.
    float stretch = 1.0f;
    float heightFactor = 1.0f;
    float pulseAmplitude = 10.0f;
    float pulseSpeed = 1.0f;
    // The local depth by the target's world x.
    Mapping depthMapping{0.0f, 0.0f, 0.0f, 0.0f};
    float jointLimit = 0.0f;
    float restHeight = 0.0f;
    float baseValue = 0.0f;
    Ref<engine::Renderer> pulseRenderer;
    Ref<Transform> follower;
    Vector3 parentOffset;

    // NullReferenceError without a renderer.
    void Start() override;
    void Update() override;
};

}  // namespace game
