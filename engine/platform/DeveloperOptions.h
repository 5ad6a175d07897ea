// What the command line asks of the game's development tools, for the world
// the player runs: the player sets it, the tools read it.
#pragma once

namespace engine {

class DeveloperOptions {
public:
    // --inspector: the development inspector is open from the start.
    static bool inspectorAtStart();
    static void set_inspectorAtStart(bool value);
};

}  // namespace engine
