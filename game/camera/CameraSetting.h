// A camera shot placed in a level: a camera position (the shot's transform,
// whose rotation blends turn the camera towards) and, optionally, a place on
// a path where the player's character stands when the shot is taken with it.
// Scene and animation events ask a shot to apply itself; while playing it
// cuts or blends the game camera through the camera controller, otherwise it
// only moves the preview camera.
#pragma once

#include <string_view>

#include "engine/render/Camera.h"
#include "game/framework/InspectorButtonSlot.h"
#include "game/framework/RegisteredBehaviour.h"
#include "game/splines/Spline.h"
#include "game/walkers/MoveOnSpline.h"

namespace game {

class CameraSetting : public RegisteredBehaviour<CameraSetting> {
    ENGINE_OBJECT(CameraSetting, RegisteredBehaviour<CameraSetting>)
public:
    // The animator state the character plays when a shot puts it in place.
    static constexpr std::string_view kCharacterPlacedState = "Placed";

    // The path the character is put on when the shot is applied with it.
    Ref<Spline> characterSpline;
    // Arc-length parameter on characterSpline.
    float characterParameter = 0.5f;
    // The player character's walker, once looked up.
    Ref<MoveOnSpline> characterWalker;
    // Listed in the level report of time per shot.
    bool includeInAnalytics = true;
    // Carry the inspector buttons of SetCameraPosition and SetTargetPosition; hold no data.
    InspectorButtonSlot setCameraPositionButton;
    InspectorButtonSlot setTargetPositionButton;

    // The game camera while playing, the main camera otherwise.
    static Camera* CurrentCamera();

    // Cuts (or, with blend, blends) the current camera's controller to this
    // shot; a blendTime of 0 or less keeps the controller's pending duration.
    // With applyCharacter and a character spline, the character jumps to its
    // place on it at once. Nothing without a controller on the camera.
    void Apply(bool applyCharacter, bool blend, float blendTime);
    void ActivateWithCharacter() { Apply(true, true, 1.0f); }
    void BlendCamera(float blendTime) { Apply(false, true, blendTime); }
    // Blends here and sends the character on towards the end of the route it
    // had planned (the camera move has paused or stopped it); a character
    // without a planned route stays where it is.
    void BlendWithCharacter(float blendTime);
    // Inspector buttons: the camera to the shot (a cut while playing), and
    // the shot to where the camera stands.
    void SetCameraPosition();
    void SetTargetPosition();
    // Puts the current camera at the shot's position.
    virtual void MoveCameraHere();
    // The player character's walker, cached; looked up again by the player
    // tag when the player changes. NullReferenceError when there is no
    // player.
    MoveOnSpline* GetCharacterWalker();

private:
    void RefreshCharacterWalker();
};

// A shot paired with another one, with editor buttons to line the two up and
// to switch the preview camera between them.
class TargetedCameraSetting : public CameraSetting {
    ENGINE_OBJECT(TargetedCameraSetting, CameraSetting)
public:
    Ref<CameraSetting> other;
    // Carry the inspector buttons of AlignWithOther and ToggleCamera; hold no data.
    InspectorButtonSlot alignWithOtherButton;
    InspectorButtonSlot toggleCameraButton;

    // The base move, and the camera also takes the shot's rotation.
    void MoveCameraHere() override;
    // Puts the shot level with the other one in x and y, keeping its own z.
    // When both share a parent, the parent moves instead and both shots keep
    // their world places.
    void AlignWithOther();
    // Shows the other shot when the camera stands at this one, else this one.
    void ToggleCamera();
    // The two buttons are offered only while other is set.
    bool ButtonsEnabled() const { return static_cast<bool>(other); }
};

}  // namespace game
