// Something whose derived data must be rebuilt when its objects move: the
// crossings of a path, which components that move paths refresh.
#pragma once

namespace game {

class IRebuildable {
public:
    virtual ~IRebuildable() = default;

    virtual void Rebuild() = 0;
};

}  // namespace game
