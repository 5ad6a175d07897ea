// Surface properties of colliders: friction and bounciness, and how two
// surfaces that touch combine theirs. Colliders without a material use the
// defaults of a new one (friction 0.6, no bounce, both averaged).
//
// Files `*.physicMaterial.json` hold the fields by name:
//     {"dynamicFriction": 0.2, "bounciness": 0.9, "bounceCombine": "Maximum"}
//
// The simulation has one friction coefficient per contact: dynamicFriction.
// staticFriction is kept for scenes and scripts.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Serializer.h"
#include "engine/core/TypeInfo.h"

namespace engine {

// When the two surfaces ask for different modes, the later one in this order
// wins: Average, Minimum, Multiply, Maximum.
enum class PhysicMaterialCombine { Average = 0, Multiply = 1, Minimum = 2, Maximum = 3 };

class PhysicMaterial : public Object {
    ENGINE_OBJECT(PhysicMaterial, Object)
public:
    PhysicMaterial() = default;
    explicit PhysicMaterial(std::string name) : Object(std::move(name)) {}
    // A copy with the same values, named "<name> (Instance)".
    explicit PhysicMaterial(const PhysicMaterial& other);

    float dynamicFriction() const { return dynamicFriction_; }
    void set_dynamicFriction(float value);  // clamped to 0 and above
    float staticFriction() const { return staticFriction_; }
    void set_staticFriction(float value);  // clamped to 0 and above
    float bounciness() const { return bounciness_; }
    void set_bounciness(float value);  // clamped to 0..1
    PhysicMaterialCombine frictionCombine() const { return frictionCombine_; }
    void set_frictionCombine(PhysicMaterialCombine value) { frictionCombine_ = value; }
    PhysicMaterialCombine bounceCombine() const { return bounceCombine_; }
    void set_bounceCombine(PhysicMaterialCombine value) { bounceCombine_ = value; }

    // The value two touching surfaces share.
    static float Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB);

protected:
    // Serialised; protected so that code goes through the accessors.
    float dynamicFriction_ = 0.6f;
    float staticFriction_ = 0.6f;
    float bounciness_ = 0;
    PhysicMaterialCombine frictionCombine_ = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine_ = PhysicMaterialCombine::Average;
};

}  // namespace engine

ENGINE_ENUM(engine::PhysicMaterialCombine, {"Average", int64_t(engine::PhysicMaterialCombine::Average)},
            {"Multiply", int64_t(engine::PhysicMaterialCombine::Multiply)},
            {"Minimum", int64_t(engine::PhysicMaterialCombine::Minimum)},
            {"Maximum", int64_t(engine::PhysicMaterialCombine::Maximum)})
