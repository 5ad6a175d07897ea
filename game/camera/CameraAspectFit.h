// Keeps a level playable on any screen shape under the orthographic game
// camera. The view stays tall and wide enough to hold the level's subjects
// (the character, the goal) around every shot, and small enough never to
// reach past the scenery's sides or bottom, where the sky would show beside
// or below the hills. Within those bounds the size the scene gives stays, so
// a screen the level was laid out for looks as authored.
#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/math/Rect.h"
#include "engine/core/math/Vector2.h"
#include "engine/render/Camera.h"
#include "game/framework/Common.h"

namespace game {

class CameraAspectFit : public MonoBehaviour {
    ENGINE_OBJECT(CameraAspectFit, MonoBehaviour)
public:
    // Half the width and half the height around a shot's centre that must
    // be seen.
    Vector2 subjectExtents{6.3f, 2.5f};
    // The area the scenery fills; the view stays within its sides and
    // above its bottom (the sky is above it).
    Rect sceneryRect{-7.5f, -12.0f, 15.0f, 24.0f};
    // The camera's orthographic size as the scene gives it, taken in Awake.
    float authoredSize = 5.0f;
    // The aspect the size was last fitted to; 0 before the first fit.
    float fittedAspect = 0.0f;

    // The orthographic size for a screen of this aspect with the level's
    // shots (their positions; the camera's own when there are none).
    // Where the subjects cannot be held inside the scenery, the subjects
    // win: a level must stay playable.
    float FittedSize(float aspect) const;
    // Fits the camera now, whatever the last fitted aspect.
    void Fit();

    void Awake() override;
    void Start() override;
    // The screen can turn or be resized while playing.
    void LateUpdate() override;

private:
    Camera* OwnCamera() const;
};

}  // namespace game
