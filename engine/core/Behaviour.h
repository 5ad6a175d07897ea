// A component that can be switched on and off.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class Behaviour : public Component {
    ENGINE_OBJECT(Behaviour, Component)
public:
    Behaviour() = default;

    bool enabled() const { return enabled_; }
    void set_enabled(bool value);

    bool isActiveAndEnabled() const { return IsLive(); }

private:
    friend class World;
    bool enabled_ = true;
};

}  // namespace engine
