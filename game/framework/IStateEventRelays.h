// What animator state behaviours below the creature layer raise on the
// animated object: the creature animator's four parameterless state events,
// by number. The creature animator implements it, so that the relays never
// depend on its layer.
#pragma once

namespace game {

class IStateEventRelays {
public:
    virtual ~IStateEventRelays() = default;
    // Event 1 to 4, in declaration order; any other number does nothing.
    virtual void RaiseStateEvent(int number) = 0;
};

}  // namespace game
