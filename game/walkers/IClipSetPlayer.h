// A sound player with named sets of clips, as the walkers switch them by
// the path they walk on. The audio layer's clip-set player implements it.
#pragma once

#include <string>

namespace game {

class IClipSetPlayer {
public:
    virtual ~IClipSetPlayer() = default;
    // False, keeping the current set, for a name it does not hold.
    virtual bool SelectClipSet(const std::string& name) = 0;
    virtual bool SelectDefaultClipSet() = 0;
};

}  // namespace game
