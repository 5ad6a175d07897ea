// Couples one component's float to another's: while the driver is active
// the driven value follows it, scaled by `factor`, from where it stood when
// the driver became active (with factor 1 it continues without a jump).
// While the driver is inactive or either side is missing, nothing is written.
#pragma once

#include "game/framework/Common.h"
#include "game/framework/IActiveValue.h"

namespace game {

class ValueLink : public MonoBehaviour {
    ENGINE_OBJECT(ValueLink, MonoBehaviour)
public:
    // A component offering IFloatValue.
    Ref<Component> driven;
    // A component offering IActiveValue.
    Ref<Component> driver;
    float factor = 1.0f;
    float baseValue = 0.0f;
    float difference = 0.0f;
    bool wasActive = false;

    IFloatValue* Driven() const { return dynamic_cast<IFloatValue*>(driven.get()); }
    IActiveValue* Driver() const { return dynamic_cast<IActiveValue*>(driver.get()); }

    void Start() override;
    void Update() override;
};

}  // namespace game
