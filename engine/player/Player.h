// The game's process: owns the world, turns the command line into a run and
// drives the frame loop, fixed-step headless or on the real clock.
#pragma once

#include "engine/core/World.h"
#include "engine/player/PlayerOptions.h"

namespace engine {

class Player {
public:
    explicit Player(PlayerOptions options);

    // The exit status of a headless run that ends with progress unsaved.
    static constexpr int kUnsavedStatus = 3;

    // Runs until the frame or time limit, or until Application quits (or a
    // SIGINT or SIGTERM asks it to); returns the exit status.
    int Run();

    World& world() { return world_; }

    // Asks the loop to end after the current frame.
    static void RequestQuit();

private:
    bool Finished(int frames, double elapsed) const;
    // Loads the first scene; false (with the reason on stderr) when it cannot.
    bool Boot();
    bool DumpScenes(const std::string& file);

    PlayerOptions options_;
    World world_;
};

}  // namespace engine
