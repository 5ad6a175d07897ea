// What the game controller asks of the app at a level's start and end: the
// saved settings to apply and the progress to record. The app provides its
// LevelServices once at start-up, as its types register themselves, and
// keeps no state in them (the settings belong to the world). Without the app
// neither does anything.
#pragma once

#include <memory>

namespace game {

class LevelServices {
public:
    virtual ~LevelServices() = default;
    // A level starts: the saved haptics switch goes to the scene's haptic
    // manager, made when the scene has none.
    virtual void ApplySavedSettings();
    // The active level is finished: the saved highest level is raised to it.
    virtual void RecordLevelFinished();

    static LevelServices& Get();
    static void Provide(std::unique_ptr<LevelServices> services);
};

}  // namespace game
