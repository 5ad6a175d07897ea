// A debug overlay of a sound object's audible range: the circle in which
// the source's audible sphere meets the listener's depth. Sound objects are
// kept at one depth, so the 3-D distance to the listener is the same for all.
#pragma once

#include "engine/audio/AudioSource.h"
#include "game/framework/Common.h"

namespace game {

class SoundRangeGizmo : public MonoBehaviour {
    ENGINE_OBJECT(SoundRangeGizmo, MonoBehaviour)
public:
    // The depth at which sound objects are placed.
    static constexpr float kSoundDepth = 1.0f;
    // The depth at which the listener is kept: the game camera's.
    static constexpr float kListenerDepth = -10.0f;

    Ref<AudioSource> source;
    // kSoundDepth minus the object's depth at start.
    float zOffset = 0;

    // Draws the range as lines: one radius, then the circle in 30 segments.
    void DrawCircle() const;
    // Where the object was before it was moved to kSoundDepth.
    Vector3 OriginalPosition() const;
    // Not a number when the listener lies beyond the source's reach.
    float RangeRadius() const;
    void SnapToDepth();

    void Start() override;
    void OnDrawGizmos() override;
};

}  // namespace game
