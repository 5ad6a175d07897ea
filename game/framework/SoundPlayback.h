// Sounds the framework's components start on scene objects. The audio
// subsystem answers through its animation-event audio adapter: it provides
// its SoundPlayback once at start-up, as its types register themselves, and
// keeps no state in it. Without the audio subsystem every request does nothing.
#pragma once

#include <memory>

namespace engine {
class GameObject;
}

namespace game {

class SoundPlayback {
public:
    virtual ~SoundPlayback() = default;
    // Starts the object's audio player, adding one when it has none; with
    // keepPlaying set, a player that already plays is left as it is.
    virtual void PlayOn(engine::GameObject& object, bool keepPlaying);

    static SoundPlayback& Get();
    // Returns the playback it replaces (tests put theirs back).
    static std::unique_ptr<SoundPlayback> Provide(std::unique_ptr<SoundPlayback> playback);
};

}  // namespace game
