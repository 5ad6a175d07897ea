// The handlers of a level's scripted scenes. The clips of one animator call
// them by name from animation events: they take the controls away and give
// them back, walk the character through a prepared waypoint sequence, switch
// the lighting mood, start the video or the music, and pause the sequence
// until the character has arrived. One float field, animated by the clips,
// blends the game camera onto a fixed anchor.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/math/Color.h"
#include "game/framework/FovSync.h"
#include "game/framework/InspectorButtonSlot.h"
#include "game/walkers/Followers.h"
#include "game/walkers/MoveOnSpline.h"
#include "game/walkers/WaypointSequence.h"

namespace game {

// Parameters of the player's animation controller: the first two are
// triggers, every later one a bool.
enum class CharacterAnimation { jump = 0, wave = 1, walkFast = 2, sit = 3, lookUp = 4 };
inline constexpr int kLastCharacterAnimation = 4;

class SceneSequenceController : public MonoBehaviour {
    ENGINE_OBJECT(SceneSequenceController, MonoBehaviour)
public:
    static constexpr const char* kPlayerTag = "Player";
    static constexpr const char* kCameraAnchorName = "Camera Anchor";
    static constexpr const char* kBlockingColliderName = "Blocking Collider";
    static constexpr const char* kLayoutName = "Layout";
    static constexpr const char* kSplineName = "Sequence Spline";
    static constexpr const char* kChildAnimatorName = "Child Animator";
    static constexpr const char* kChildBoolName = "active";
    static constexpr const char* kPlayerChildName = "Hat";
    static constexpr const char* kPlayerSoundChildName = "Footsteps";
    static constexpr const char* kPlayerPitchChildName = "Voice";
    static constexpr const char* kStateNameA = "Waiting";
    static constexpr const char* kStateNameB = "Waiting Again";
    static constexpr const char* kParamNameA = "continue";
    static constexpr const char* kParamNameB = "continueAgain";
    static constexpr const char* kParameterSeparator = "_";
    static constexpr const char* kThunderstormName = "Thunderstorm";

    Ref<Animator> sequenceAnimator;
    bool keepLayoutScale = false;
    std::vector<Ref<GameObject>> moodObjectsOff;
    std::vector<Ref<GameObject>> moodObjectsOn;
    Color moodAmbientColor{0, 0, 0, 1};
    float moodAmbientIntensity = 0.0f;
    // Inactive while 0 or below; the clips animate it from 0 to 1.
    float cameraBlend = -1.0f;
    Event<> onSequenceStarted;
    Event<> onSequenceFinished;
    // Carry the inspector's two "StartAnimation" buttons; they hold nothing.
    InspectorButtonSlot startAnimationButton;
    InspectorButtonSlot startAnimationNoPausesButton;

    const int stateParamA = Animator::StringToHash(kParamNameA);
    const int stateParamB = Animator::StringToHash(kParamNameB);

    Ref<MoveOnSpline> player;
    Ref<Animator> playerAnimator;
    Ref<Camera> mainCamera;
    Ref<FovSync> fovSync;
    Vector2 initialFovRange{};
    Ref<RigidbodyFollower> cameraFollower;
    Ref<Transform> cameraAnchor;
    Vector3 cameraOffset{};
    bool blendStarted = false;
    Ref<Collider> blockingCollider;
    bool keepAnimatorRunning = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void RefindPlayer();
    void StartWalkSequence();
    void StartWalkSequenceAndDisableCollider();
    void ResumeWalkSequence();
    void FinishSequence();
    void FinishSequenceKeepRunning();
    void PauseSequence();
    void ResumeSequence();
    void ResumeSequenceWhenPaused();
    bool IsSequencePaused() const;
    void DisableSequenceAnimator();
    void SetStateParamAIfInState();
    void SetStateParamBIfInState();
    void SetChildAnimatorBool(bool value);
    void SetChildAnimatorBoolTrue() { SetChildAnimatorBool(true); }
    void SetChildAnimatorBoolFalse() { SetChildAnimatorBool(false); }
    void SetCharacterAnimation(int value);
    void TriggerCharacterAnimation() { SetCharacterAnimation(0); }
    void ResetCharacterAnimationBools();
    void HidePlayerChild() { SetPlayerChildActive(false); }
    void ShowPlayerChild() { SetPlayerChildActive(true); }
    void ResetPlayerSoundPitch();
    void PlacePlayerOnSequenceSpline();
    void ApplyLightingMood();
    void ShowLevelEndOverlay();
    void ReleaseCameraFollower();
    void ResetCameraDrag();
    void BlockInput() { SetInputBlocked(true); }
    void UnblockInput() { SetInputBlocked(false); }
    void RestoreControls();
    void StartMusic();
    void StartVideo();
    // The thunderstorm on the child of that name strikes once, when both exist.
    void StrikeLightning();
    // Authoring aids: replay the sequence from its first state, with the
    // pauses its clips ask for, or running straight through them.
    void StartAnimation() { RestartSequenceAnimator(false); }
    void StartAnimationNoPauses() { RestartSequenceAnimator(true); }

    // "walkFast" → "walk_fast": the separator before every character that is
    // not lower case, which is then lowered.
    static std::string AnimatorParameterName(std::string_view memberName);

private:
    void SetPlayerChildActive(bool value);
    void RestartSequenceAnimator(bool runThroughPauses);
    void SetInputBlocked(bool value);
    void ScaleLayout();
    Transform* PlayerChild(const char* name) const;
    IEnumerator ResumeWhenPaused();
    void OnVideoLoaded();

    Ref<WaypointSequence> listenedSequence_;
    // A second walk sequence must not grow the layout again.
    bool layoutScaled_ = false;
    Ref<Component> video_;
};

// An animator state that fires the third relay event of the creature
// animator on its animator's object when the state is entered.
class StateEnterEventRelay : public StateMachineBehaviour {
    ENGINE_OBJECT(StateEnterEventRelay, StateMachineBehaviour)
public:
    void OnStateEnter(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
};

}  // namespace game

ENGINE_ENUM(game::CharacterAnimation, {"jump", 0}, {"wave", 1}, {"walkFast", 2}, {"sit", 3}, {"lookUp", 4})
