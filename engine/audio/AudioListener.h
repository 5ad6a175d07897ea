// The ears of the scene: 3-D sources are attenuated by their distance to the
// first live listener and panned by the side of it they lie on. The listener
// volume and pause apply to the whole mix.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class AudioListener : public Behaviour {
    ENGINE_OBJECT(AudioListener, Behaviour)
public:
    AudioListener() = default;

    // The master volume, 0..1, over every source that does not ignore it.
    static float volume();
    static void set_volume(float value);
    // Holds every source that does not ignore the pause; the clock goes on.
    static bool pause();
    static void set_pause(bool value);

protected:
    void OnEngineEnable() override;
    void OnEngineDisable() override;
};

}  // namespace engine
