// The sound of a water splash. The audio subsystem answers through its
// parameter player: it provides its SplashSound once at start-up, as its
// types register themselves, and keeps no state in it. Without the audio
// subsystem a splash is silent.
#pragma once

#include <memory>

namespace engine {
class GameObject;
}

namespace game {

class SplashSound {
public:
    virtual ~SplashSound() = default;
    // Start or stop the sound player among the splash's active children.
    virtual void Play(engine::GameObject& splash);
    virtual void Stop(engine::GameObject& splash);

    static SplashSound& Get();
    // Returns the sound it replaces (tests put theirs back).
    static std::unique_ptr<SplashSound> Provide(std::unique_ptr<SplashSound> sound);
};

}  // namespace game
