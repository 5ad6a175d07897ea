/*
 * Runs a scripted scene in a level: it walks the player along waypoints with the controls taken
 * away, then switches on an animator that plays the scene. StartWalkSequence listens for the
 * walk's arrival, which leads to FinishSequence, and the two events tell the level when each stage
 * begins and ends. Most other methods are small steps registered by name, which pause the
 * animator, change the player, camera, light or sound, or give the controls back. Update
 * separately moves the game camera to an anchor as cameraBlend rises from 0 to 1. References found
 * in Start are shared by all of these, and RefindPlayer renews the player's when the player
 * changes.
 */
#include "game/app/SceneSequenceController.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RenderSettings.h"
#include "game/animation/CreatureAnimator.h"
#include "game/app/LevelAnalytics.h"
#include "game/app/levels/LoadingScreen.h"
#include "game/app/levels/TapToContinue.h"
#include "game/app/native/VideoPlayerStandIn.h"
#include "game/audio/MusicPlayer.h"
#include "game/camera/CameraPanZoom.h"
#include "game/camera/GameCamera.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameController.h"
#include "game/framework/GameUtil.h"
#include "game/framework/debug/DebugLogger.h"
#include "game/pathnet/RouteFinder.h"
#include "game/splines/Spline.h"
#include "game/splines/SplinePosition.h"
#include "game/world/environment/ThunderstormController.h"

namespace game {

namespace {
// For steps that cannot go on without a controller. OnDestroy and SetInputBlocked ask for the
// instance directly instead, because they simply do nothing when there is none.
GameController* RequireController() {
    GameController* controller = GameController::Instance();
    if (!controller) throw NullReferenceError("a scene sequence needs the level's GameController");
    return controller;
}

// The clamp keeps a blend outside 0 to 1 at the nearer end, so a cameraBlend of 1.2 gives the same
// result as 1 and does not overshoot.
Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
}

Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
}
}  // namespace

void SceneSequenceController::Start() {
    mainCamera = Ref(Camera::main());
    RefindPlayer();
    // The player object can be replaced during a level, so the references from the first lookup
    // are renewed on each such event.
    RequireController()->onPlayerChanged.AddListener(Action<>(this, &SceneSequenceController::RefindPlayer));
    Camera* gameCamera = GameCamera::GetCamera();
    if (gameCamera) {
        fovSync = Ref(gameCamera->GetComponent<FovSync>());
        cameraFollower = Ref(gameCamera->GetComponent<RigidbodyFollower>());
    }
    // Copied before Update writes to the mapping. The blend needs this untouched range as its
    // fixed starting point.
    if (fovSync) initialFovRange = Vector2(fovSync->mapping.ToMin(), fovSync->mapping.ToMax());
    cameraAnchor = Ref(transform()->Find(kCameraAnchorName));
    if (Transform* child = transform()->Find(kBlockingColliderName))
        blockingCollider = Ref(child->GetComponent<Collider>());
}

// Both listeners are bound to this object, so they are removed before it goes. The controller may
// already be gone when a scene is torn down, which is no error here.
void SceneSequenceController::OnDestroy() {
    if (GameController* controller = GameController::Instance())
        controller->onPlayerChanged.RemoveListener(Action<>(this, &SceneSequenceController::RefindPlayer));
    if (listenedSequence_)
        listenedSequence_->reachedTarget.RemoveListener(Action<>(this, &SceneSequenceController::FinishSequence));
}

// The animator is taken from the object that carries MoveOnSpline. A tagged object without that
// component therefore leaves both references empty, and the character animation methods then do
// nothing.
void SceneSequenceController::RefindPlayer() {
    GameObject* go = GameObject::FindWithTag(kPlayerTag);
    player = Ref(go ? go->GetComponent<MoveOnSpline>() : nullptr);
    playerAnimator = Ref(player ? player->GetComponent<Animator>() : nullptr);
}

void SceneSequenceController::Update() {
    if (cameraBlend <= 0.0f) return;
    Camera* gameCamera = GameCamera::GetCamera();
    if (!gameCamera || !cameraAnchor) throw NullReferenceError("the camera blend needs the game camera and its anchor");
    // Done on the first blended frame only. The follower is switched off so that it does not move
    // the camera as well, and the offset is measured once; measuring it again each frame would
    // shrink an offset that had already been shrunk.
    if (!blendStarted) {
        if (cameraFollower) cameraFollower->set_enabled(false);
        cameraOffset = gameCamera->transform()->position() - cameraAnchor->position();
        blendStarted = true;
    }
    if (fovSync) {
        // Both ends of the range move towards 1. A starting range of (3, 5) becomes (2, 3) at a
        // blend of 0.5 and (1, 1) at the end.
        const Vector2 range = Lerp(initialFovRange, Vector2(1.0f, 1.0f), cameraBlend);
        fovSync->mapping.To[0] = range.x;
        fovSync->mapping.To[1] = range.y;
    }
    // The anchor is read every frame, so the camera follows an anchor that moves. With an offset
    // of (0, 4, -8), a blend of 0.25 leaves (0, 3, -6), and a blend of 1 puts the camera on the
    // anchor.
    gameCamera->transform()->set_position(cameraAnchor->position() + Lerp(cameraOffset, Vector3{}, cameraBlend));
}

// Takes the controls and starts the walk, whose arrival calls FinishSequence. The collider, layout
// and controls are changed only after the walk was accepted, so a refused walk leaves the player
// in control.
void SceneSequenceController::StartWalkSequence() {
    auto* sequence = GetComponent<WaypointSequence>();
    if (!sequence) throw NullReferenceError(GameUtil::Describe(this) + " has no waypoint sequence");
    // With nowhere to walk, the sequence starts and finishes within this call. Listeners still
    // hear both events in the usual order, while the blocking collider and the layout stay as they
    // are.
    if (sequence->targets.empty()) {
        RequireController()->DisableControls();
        onSequenceStarted.Invoke();
        FinishSequence();
        return;
    }
    // A mover set on the sequence wins; the player is only the fallback.
    if (!sequence->mover) sequence->mover = player;
    sequence->GoToCurrentTarget();
    if (!sequence->commandAccepted) {
        DebugLogger::LogWarning(GameUtil::Describe(this) + ": the walk sequence did not start", this);
        return;
    }
    // A sequence started again while it walks must not finish twice.
    sequence->reachedTarget.RemoveListener(Action<>(this, &SceneSequenceController::FinishSequence));
    sequence->reachedTarget.AddListener(Action<>(this, &SceneSequenceController::FinishSequence));
    // Kept so that FinishSequence and OnDestroy can detach from the very sequence that was
    // listened to.
    listenedSequence_ = Ref(sequence);
    if (blockingCollider) blockingCollider->set_enabled(false);
    RequireController()->DisableControls();
    ScaleLayout();
    onSequenceStarted.Invoke();
}

// Enlarges the layout child for certain screen shapes, at most once per controller, since a second
// pass would multiply the scale again. A missing layout or camera returns before the flag is set,
// so a later start can still try.
void SceneSequenceController::ScaleLayout() {
    if (keepLayoutScale || layoutScaled_) return;
    Transform* layout = transform()->Find(kLayoutName);
    if (!layout) return;
    Camera* camera = mainCamera ? mainCamera.get() : Camera::main();
    if (!camera) return;
    float factor = 1.0f;
    // The wide test comes first. Otherwise an aspect within 0.01 of 1.5, such as 1.495, gives 1.1,
    // and a layout scaled (2, 2, 1) becomes (2.2, 2.2, 1). Other shapes keep factor 1.
    if (GameUtil::IsWideAspect(camera))
        factor = 1.334f;
    else if (std::fabs(camera->aspect() - 1.5f) <= 0.01f)
        factor = 1.1f;
    layoutScaled_ = true;
    if (factor == 1.0f) return;
    Vector3 scale = layout->localScale();
    scale.x *= factor;
    scale.y *= factor;
    layout->set_localScale(scale);
}

// Starts the walk first, so an exception from it leaves the collider enabled. This is the collider
// on the controller's own object, not the blocking one on its child.
void SceneSequenceController::StartWalkSequenceAndDisableCollider() {
    StartWalkSequence();
    if (auto* own = GetComponent<Collider>()) own->set_enabled(false);
}

// Sends the mover on to the current target with the controls already given back. It adds no
// arrival listener, so once FinishSequence has detached the first one, this walk does not finish
// the sequence again.
void SceneSequenceController::ResumeWalkSequence() {
    RestoreControls();
    auto* sequence = GetComponent<WaypointSequence>();
    if (!sequence) throw NullReferenceError(GameUtil::Describe(this) + " has no waypoint sequence");
    if (!sequence->mover) sequence->mover = player;
    if (player && player->routeFinder) player->routeFinder->keepOnScreen = false;
    sequence->GoToCurrentTarget();
}

// Reached from the walk's arrival, from a sequence without targets, or directly by its registered
// name. Analytics and the animator are both required, and a missing one throws before
// onSequenceFinished is raised.
void SceneSequenceController::FinishSequence() {
    LevelAnalytics* analytics = LevelAnalytics::Instance();
    if (!analytics) throw NullReferenceError("a scene sequence finishes only with level analytics");
    analytics->StartLevelTiming();
    if (!sequenceAnimator) throw NullReferenceError(GameUtil::Describe(this) + " has no sequence animator");
    sequenceAnimator->set_enabled(true);
    // Detached before the event goes out. A listener that starts the walk again from
    // onSequenceFinished then keeps its new registration, which would be lost if the removal came
    // afterwards.
    if (listenedSequence_) {
        listenedSequence_->reachedTarget.RemoveListener(Action<>(this, &SceneSequenceController::FinishSequence));
        listenedSequence_ = nullptr;
    }
    onSequenceFinished.Invoke();
}

void SceneSequenceController::FinishSequenceKeepRunning() {
    // Set before finishing, so that a pause requested as soon as the animator is enabled is
    // already ignored.
    keepAnimatorRunning = true;
    FinishSequence();
}

void SceneSequenceController::RestartSequenceAnimator(bool runThroughPauses) {
    // Pressed from an inspector: a missing animator is reported, not thrown.
    if (!sequenceAnimator) {
        Debug::LogWarning(GameUtil::Describe(this) + " has no sequence animator to start", this);
        return;
    }
    keepAnimatorRunning = runThroughPauses;
    sequenceAnimator->set_enabled(true);
    sequenceAnimator->Rebind();
    // An earlier pause may have left the speed at 0, and the restarted animator would then stand
    // still.
    sequenceAnimator->speed = 1.0f;
}

// Pauses by setting the speed to 0 and leaves the animator enabled. IsSequencePaused and
// ResumeWhenPaused recognise a pause by that speed, so another way of pausing would go unnoticed
// by them.
void SceneSequenceController::PauseSequence() {
    if (keepAnimatorRunning) return;
    if (!sequenceAnimator) throw NullReferenceError(GameUtil::Describe(this) + " has no sequence animator");
    sequenceAnimator->speed = 0.0f;
}

void SceneSequenceController::ResumeSequence() {
    if (!sequenceAnimator) throw NullReferenceError(GameUtil::Describe(this) + " has no sequence animator");
    sequenceAnimator->speed = 1.0f;
}

void SceneSequenceController::ResumeSequenceWhenPaused() { StartCoroutine(ResumeWhenPaused()); }

// Serves a resume that is asked for before the pause has come: it checks once a frame until the
// speed is no longer above 0, then sets it to 1. If the animator disappears meanwhile, the wait
// ends and nothing is resumed.
IEnumerator SceneSequenceController::ResumeWhenPaused() {
    while (sequenceAnimator && sequenceAnimator->speed > 0.0f) {
        DebugLogger::Log("sequence waits for its pause at " + std::to_string(Time::time()), this);
        co_yield nullptr;
    }
    if (sequenceAnimator) sequenceAnimator->speed = 1.0f;
}

// A missing animator counts as not paused, whereas PauseSequence and ResumeSequence throw for it.
bool SceneSequenceController::IsSequencePaused() const { return sequenceAnimator && sequenceAnimator->speed == 0.0f; }

void SceneSequenceController::DisableSequenceAnimator() {
    if (!sequenceAnimator) throw NullReferenceError(GameUtil::Describe(this) + " has no sequence animator");
    sequenceAnimator->set_enabled(false);
}

void SceneSequenceController::SetStateParamAIfInState() {
    if (!sequenceAnimator) throw NullReferenceError(GameUtil::Describe(this) + " has no sequence animator");
    // Only layer 0 is looked at. In any other state the call has no effect and is not remembered
    // for later.
    if (sequenceAnimator->GetCurrentAnimatorStateInfo(0).IsName(kStateNameA))
        sequenceAnimator->SetBool(stateParamA, true);
}

void SceneSequenceController::SetStateParamBIfInState() {
    if (!sequenceAnimator) throw NullReferenceError(GameUtil::Describe(this) + " has no sequence animator");
    if (sequenceAnimator->GetCurrentAnimatorStateInfo(0).IsName(kStateNameB))
        sequenceAnimator->SetBool(stateParamB, true);
}

void SceneSequenceController::SetChildAnimatorBool(bool value) {
    Transform* child = transform()->Find(kChildAnimatorName);
    Animator* animator = child ? child->GetComponent<Animator>() : nullptr;
    if (!animator) throw NullReferenceError(GameUtil::Describe(this) + " has no child animator");
    animator->SetBool(kChildBoolName, value);
}

// Puts the separator before each character that is not a lowercase letter, and lowers that
// character. With "_" as the separator, "WalkFast" would give "_walk_fast", so a leading capital
// produces a leading separator, and a digit gets one too.
std::string SceneSequenceController::AnimatorParameterName(std::string_view memberName) {
    std::string name;
    for (char c : memberName) {
        // The cast matters because islower and tolower are undefined for negative values, which a
        // plain char can hold.
        if (std::islower(static_cast<unsigned char>(c))) {
            name += c;
            continue;
        }
        name += kParameterSeparator;
        name += char(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

void SceneSequenceController::ResetCharacterAnimationBools() {
    if (!playerAnimator) return;
    const auto& members = engine::EnumTraits<CharacterAnimation>::Info();
    // Starts at 2 because SetCharacterAnimation drives 0 and 1 as triggers, which leave no bool to
    // clear. Each value up to the last needs a named member, since the name is used without a
    // check.
    for (int value = 2; value <= kLastCharacterAnimation; ++value)
        playerAnimator->SetBool(AnimatorParameterName(members.NameOf(value)), false);
}

void SceneSequenceController::SetCharacterAnimation(int value) {
    if (!playerAnimator) return;
    const char* member = engine::EnumTraits<CharacterAnimation>::Info().NameOf(value);
    // Checked before the reset, so an unknown number leaves the current animation running.
    if (!member) {
        DebugLogger::LogWarning("no character animation " + std::to_string(value), this);
        return;
    }
    // Clearing first leaves at most one of these bools set. Going from 2 to 3 clears both and then
    // sets 3, while 1 clears them all and fires its trigger.
    ResetCharacterAnimationBools();
    const std::string name = AnimatorParameterName(member);
    if (value > 1)
        playerAnimator->SetBool(name, true);
    else
        playerAnimator->SetTrigger(name);
}

// Searches below the animator's object. The result is null without an animator or such a child,
// and callers take that as nothing to do.
Transform* SceneSequenceController::PlayerChild(const char* name) const {
    return playerAnimator ? playerAnimator->transform()->Find(name) : nullptr;
}

void SceneSequenceController::SetPlayerChildActive(bool value) {
    if (Transform* child = PlayerChild(kPlayerChildName)) child->gameObject()->SetActive(value);
}

void SceneSequenceController::ResetPlayerSoundPitch() {
    Transform* child = PlayerChild(kPlayerPitchChildName);
    if (auto* source = child ? child->GetComponent<AudioSource>() : nullptr) source->set_pitch(1.0f);
}

void SceneSequenceController::PlacePlayerOnSequenceSpline() {
    Transform* child = transform()->Find(kSplineName);
    if (auto* spline = child ? child->GetComponent<Spline>() : nullptr) {
        if (!player) throw NullReferenceError(GameUtil::Describe(this) + " has no player to place");
        // The player is placed at parameter 0.49 and then sent to 0.51, so it makes a short move
        // along the spline and is not just put down on it.
        player->SetSplineAndParameter(spline, 0.49f);
        player->MoveTo(SplinePosition(spline, 0.51f), true);
    }
    // From here on the steps run even when there was no spline to place the player on.
    Transform* sound = PlayerChild(kPlayerSoundChildName);
    if (auto* source = sound ? sound->GetComponent<AudioSource>() : nullptr) source->set_enabled(false);
    HidePlayerChild();
}

// Objects are switched off before others are switched on, so one that is in both lists ends up
// active. Empty entries are skipped.
void SceneSequenceController::ApplyLightingMood() {
    for (const auto& go : moodObjectsOff)
        if (go) go->SetActive(false);
    for (const auto& go : moodObjectsOn)
        if (go) go->SetActive(true);
    RenderSettings::set_ambientLight(moodAmbientColor);
    RenderSettings::set_ambientIntensity(moodAmbientIntensity);
}

void SceneSequenceController::ShowLevelEndOverlay() {
    GameObject* overlay = GameObject::Find(TapToContinue::kOverlayName);
    auto* canvas = overlay ? overlay->GetComponent<Canvas>() : nullptr;
    if (!canvas) throw NullReferenceError(std::string("no canvas named ") + TapToContinue::kOverlayName);
    // Only the canvas component is switched on; the object's own active state is not touched.
    canvas->set_enabled(true);
}

void SceneSequenceController::ReleaseCameraFollower() {
    auto* follower = mainCamera ? mainCamera->GetComponent<RigidbodyFollower>() : nullptr;
    if (!follower) throw NullReferenceError("the main camera has no follower to release");
    // The follower stays enabled but has no target, unlike in the camera blend, which disables it.
    follower->SetTarget(nullptr);
}

void SceneSequenceController::ResetCameraDrag() {
    auto* panZoom = FindObjectOfType<CameraPanZoom>();
    if (!panZoom) throw NullReferenceError("the scene has no camera pan and zoom");
    panZoom->dragFactor = 1.0f;
}

void SceneSequenceController::SetInputBlocked(bool value) {
    if (GameController* controller = GameController::Instance()) controller->inputBlocked = value;
}

// The controller's own InvokeControlsRestored changes no flag, so the controls
// a sequence took are given back here before its listeners hear of it.
void SceneSequenceController::RestoreControls() {
    GameController* controller = RequireController();
    controller->RestoreControls();
    controller->InvokeControlsRestored();
}

void SceneSequenceController::StartMusic() { MusicPlayer::PlayAll(); }

// A scene without the thunderstorm child, or with a child that lacks the controller, is passed
// over silently.
void SceneSequenceController::StrikeLightning() {
    if (Transform* child = transform()->Find(kThunderstormName))
        if (auto* storm = child->GetComponent<ThunderstormController>()) storm->Strike();
}

void SceneSequenceController::StartVideo() {
    auto* video = GetComponent<VideoPlayerStandIn>();
    if (!video) {
        DebugLogger::LogWarning("no video player for the scene sequence in " + LoadingScreen::ActiveSceneName(), this);
        return;
    }
    // The listener is added once per video component. Starting the same video again only loads it
    // again, so one load does not call Play twice.
    if (video_.get() != video) {
        video->loaded.AddListener(Action<>(this, &SceneSequenceController::OnVideoLoaded));
        video_ = Ref<Component>(video);
    }
    // Loading comes last, so the listener is in place even if the video reports loaded during this
    // call.
    video->Load();
}

void SceneSequenceController::OnVideoLoaded() {
    // The reference is held as a plain Component, hence the cast. It gives null when the video has
    // gone since loading began, and nothing is played.
    if (auto* video = dynamic_cast<VideoPlayerStandIn*>(video_.get())) video->Play();
}

// Passes an animator state's entry on to the CreatureAnimator on the same object, where listeners
// can hear it. Without an animator or that component, the entry is ignored.
void StateEnterEventRelay::OnStateEnter(Animator* animator, const AnimatorStateInfo&, int) {
    if (auto* creature = animator ? animator->GetComponent<CreatureAnimator>() : nullptr)
        creature->relayEvent3.Invoke();
}

// The names given to Button have to match methods registered further down, as StartAnimation and
// StartAnimationNoPauses do.
ENGINE_REGISTER(SceneSequenceController) {
    type.Field("sequenceAnimator", &SceneSequenceController::sequenceAnimator)
        .Field("keepLayoutScale", &SceneSequenceController::keepLayoutScale)
        .Field("moodObjectsOff", &SceneSequenceController::moodObjectsOff)
        .Field("moodObjectsOn", &SceneSequenceController::moodObjectsOn)
        .Field("moodAmbientColor", &SceneSequenceController::moodAmbientColor)
        .Field("moodAmbientIntensity", &SceneSequenceController::moodAmbientIntensity)
        .Field("cameraBlend", &SceneSequenceController::cameraBlend)
        .Field("onSequenceStarted", &SceneSequenceController::onSequenceStarted)
        .Field("onSequenceFinished", &SceneSequenceController::onSequenceFinished)
        .Field("startAnimationButton", &SceneSequenceController::startAnimationButton)
        .Button("StartAnimation")
        .Field("startAnimationNoPausesButton", &SceneSequenceController::startAnimationNoPausesButton)
        .Button("StartAnimationNoPauses")
        .Method("RefindPlayer", &SceneSequenceController::RefindPlayer)
        .Method("StartWalkSequence", &SceneSequenceController::StartWalkSequence)
        .Method("StartWalkSequenceAndDisableCollider", &SceneSequenceController::StartWalkSequenceAndDisableCollider)
        .Method("ResumeWalkSequence", &SceneSequenceController::ResumeWalkSequence)
        .Method("FinishSequence", &SceneSequenceController::FinishSequence)
        .Method("FinishSequenceKeepRunning", &SceneSequenceController::FinishSequenceKeepRunning)
        .Method("PauseSequence", &SceneSequenceController::PauseSequence)
        .Method("ResumeSequence", &SceneSequenceController::ResumeSequence)
        .Method("ResumeSequenceWhenPaused", &SceneSequenceController::ResumeSequenceWhenPaused)
        .Method("IsSequencePaused", &SceneSequenceController::IsSequencePaused)
        .Method("DisableSequenceAnimator", &SceneSequenceController::DisableSequenceAnimator)
        .Method("SetStateParamAIfInState", &SceneSequenceController::SetStateParamAIfInState)
        .Method("SetStateParamBIfInState", &SceneSequenceController::SetStateParamBIfInState)
        .Method("SetChildAnimatorBool", &SceneSequenceController::SetChildAnimatorBool)
        .Method("SetChildAnimatorBoolTrue", &SceneSequenceController::SetChildAnimatorBoolTrue)
        .Method("SetChildAnimatorBoolFalse", &SceneSequenceController::SetChildAnimatorBoolFalse)
        .Method("SetCharacterAnimation", &SceneSequenceController::SetCharacterAnimation)
        .Method("TriggerCharacterAnimation", &SceneSequenceController::TriggerCharacterAnimation)
        .Method("ResetCharacterAnimationBools", &SceneSequenceController::ResetCharacterAnimationBools)
        .Method("HidePlayerChild", &SceneSequenceController::HidePlayerChild)
        .Method("ShowPlayerChild", &SceneSequenceController::ShowPlayerChild)
        .Method("ResetPlayerSoundPitch", &SceneSequenceController::ResetPlayerSoundPitch)
        .Method("PlacePlayerOnSequenceSpline", &SceneSequenceController::PlacePlayerOnSequenceSpline)
        .Method("ApplyLightingMood", &SceneSequenceController::ApplyLightingMood)
        .Method("ShowLevelEndOverlay", &SceneSequenceController::ShowLevelEndOverlay)
        .Method("ReleaseCameraFollower", &SceneSequenceController::ReleaseCameraFollower)
        .Method("ResetCameraDrag", &SceneSequenceController::ResetCameraDrag)
        .Method("BlockInput", &SceneSequenceController::BlockInput)
        .Method("UnblockInput", &SceneSequenceController::UnblockInput)
        .Method("RestoreControls", &SceneSequenceController::RestoreControls)
        .Method("StartMusic", &SceneSequenceController::StartMusic)
        .Method("StartVideo", &SceneSequenceController::StartVideo)
        .Method("StrikeLightning", &SceneSequenceController::StrikeLightning)
        .Method("StartAnimation", &SceneSequenceController::StartAnimation)
        .Method("StartAnimationNoPauses", &SceneSequenceController::StartAnimationNoPauses);
}

ENGINE_REGISTER(StateEnterEventRelay) {}

}  // namespace game
