/*
 * Turns a scene event into a walk of the player's character. Each public move checks that a
 * command is allowed, then passes a small function to Command, which relaxes the route finder's
 * options, runs the move and puts the options back. If the walk is to lock the player out, the
 * component listens to the walker's stopped event, takes walking or controls away, and gives them
 * back at the end before raising arrived. The player is looked up at start and again on each
 * player change, while the walker being listened to is remembered separately.
 */
#include "game/walkers/MoveCharacterToTarget.h"

#include <functional>
#include <limits>

#include "engine/core/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "game/framework/GameController.h"
#include "game/framework/debug/DebugLogger.h"
#include "game/pathnet/RouteFinder.h"
#include "game/walkers/CharacterMover.h"
#include "game/walkers/PlayerWalker.h"

namespace game {

namespace {

// Puts a route finder's on-screen rule and tap distance back when a command
// is over, whatever happened during it.
class RouteOptionsScope {
public:
    // The old values are read before anything is changed. A null finder is accepted and turns
    // every method into a no-op.
    explicit RouteOptionsScope(RouteFinder* finder) : finder_(finder) {
        if (!finder_) return;
        keepOnScreen_ = finder_->keepOnScreen;
        maxTapDistance_ = finder_->GetMaxTapDistance();
    }
    ~RouteOptionsScope() {
        // The command raises walker events whose listeners may destroy objects, so the finder is
        // tested again before it is written to.
        if (!IsAlive(finder_)) return;
        finder_->keepOnScreen = keepOnScreen_;
        finder_->SetMaxTapDistance(maxTapDistance_);
    }
    // A copy would restore the options a second time when it is destroyed, so copying is
    // forbidden.
    RouteOptionsScope(const RouteOptionsScope&) = delete;
    RouteOptionsScope& operator=(const RouteOptionsScope&) = delete;

    void AllowOffScreen() {
        if (finder_) finder_->keepOnScreen = false;
    }
    void UnlimitedTapDistance() {
        // Infinity makes every comparison with a tap distance pass, without a special case in the
        // finder.
        if (finder_) finder_->SetMaxTapDistance(std::numeric_limits<float>::infinity());
    }

private:
    RouteFinder* finder_;
    bool keepOnScreen_ = false;
    float maxTapDistance_ = 0.0f;
};

}  // namespace

void MoveCharacterToTarget::Start() {
    RefreshPlayer();
    // The first lookup is done directly above, because the event reports only later changes.
    if (GameController* game = GameController::Instance())
        game->onPlayerChanged.AddListener(Action<>(this, &MoveCharacterToTarget::RefreshPlayer));
}

void MoveCharacterToTarget::RefreshPlayer() { player = engine::Ref(FindPlayerWalker()); }

void MoveCharacterToTarget::MoveToTarget() { MoveToTransform(target.get()); }

void MoveCharacterToTarget::MoveToTransform(Transform* destination) {
    if (IsAlive(destination)) MoveToWorldPoint(destination->position());
}

bool MoveCharacterToTarget::MayCommand() const {
    if (!player) return false;
    GameController* game = GameController::Instance();
    // Refused only when the flag is set, a controller exists and it forbids walking. Without a
    // controller the command goes ahead.
    return !(onlyWhenWalkingAllowed && game && !game->IsWalkingAllowed());
}

void MoveCharacterToTarget::MoveToWorldPoint(const Vector3& point) {
    if (!MayCommand()) return;
    Camera* camera = Camera::main();
    if (!camera) {
        DebugLogger::LogWarning("MoveCharacterToTarget needs a main camera to send the character to a point", this);
        return;
    }
    // The walker is commanded as if the player had tapped, so the world point is first projected
    // to the screen and its depth dropped.
    const Vector3 screen = camera->WorldToScreenPoint(point);
    Command(unlimitedTapDistance, [&] { return player->MoveToScreenPoint(Vector2(screen.x, screen.y), true); });
}

void MoveCharacterToTarget::MoveToSplinePosition(const ISplinePosition* place) {
    if (!place || !MayCommand()) return;
    // A spline position needs no camera and no tap, so the tap distance keeps its limit.
    Command(false, [&] { return player->MoveTo(*place, true); });
}

void MoveCharacterToTarget::Command(bool unlimitedTap, const std::function<bool()>& move) {
    // Lives until the end of this method, so the relaxed options cover the planning inside move()
    // and are restored on each way out, an exception included.
    RouteOptionsScope options(player->routeFinder.get());
    if (allowOffScreenPoints) options.AllowOffScreen();
    if (unlimitedTap) options.UnlimitedTapDistance();
    // The command stops a walk this component may be waiting for: that stop
    // belongs to the old walk.
    StopListening();
    // Set before the move, because the walk starts inside it.
    ShowMarkerFor(*player);
    // A refused or unreachable move takes no controls and raises no arrival.
    if (move()) AfterCommand();
    HoldWalkOpen();
}

void MoveCharacterToTarget::ShowMarkerFor(MoveOnSpline& walker) const {
    // Only a tap-driven character has a target marker to show.
    if (auto* character = dynamic_cast<CharacterMover*>(&walker)) character->showTargetMarker = showTargetMarker;
}

void MoveCharacterToTarget::HoldWalkOpen() {
    // Set after the command so that it holds for the new route; a player
    // that is not walking keeps no flag for a later walk.
    if (player->IsWalking() || player->IsSwitching()) player->keepGoingUntilReached = keepGoing;
}

void MoveCharacterToTarget::AfterCommand() {
    if (!disableWalking && !disableControls) return;
    if (!player->IsWalking() && !player->IsSwitching()) {
        // The walk ended inside the command (an obstacle, say): nothing to
        // wait for, and nothing taken.
        arrived.Invoke();
        return;
    }
    // Kept apart from player, which RefreshPlayer may replace during the walk; the listener must
    // be removed from the walker it was added to.
    listenedPlayer_ = player;
    player->stopped.AddListener(Action<>(this, &MoveCharacterToTarget::OnPlayerStopped));
    GameController* game = GameController::Instance();
    if (!game) return;
    if (disableWalking) game->SetWalkingEnabled(false);
    if (disableControls) game->SetControlEnabled(false);
}

void MoveCharacterToTarget::OnPlayerStopped() {
    MoveOnSpline* listened = listenedPlayer_.get();
    // A pause for a walking lock or a camera move: the walk goes on later.
    if (listened && listened->keepRememberedTarget) return;
    // Done before the events below: a listener of arrived may send the next command, and its new
    // listener would otherwise be removed here.
    StopListening();
    GameController* game = GameController::Instance();
    // Controls come back before arrived, so a listener that takes them again has the last word.
    if (game && restoreControlsOnStop) game->RestoreControls();
    arrived.Invoke();
}

void MoveCharacterToTarget::StopListening() {
    MoveOnSpline* listened = listenedPlayer_.get();
    // Forgotten before the removal, so a second call finds nothing to do. The action removed has
    // to name the same object and method as the one added.
    listenedPlayer_ = nullptr;
    if (listened) listened->stopped.RemoveListener(Action<>(this, &MoveCharacterToTarget::OnPlayerStopped));
}

ENGINE_REGISTER(MoveCharacterToTarget) {
    type.Field("target", &MoveCharacterToTarget::target)
        .Field("disableWalking", &MoveCharacterToTarget::disableWalking)
        .Field("disableControls", &MoveCharacterToTarget::disableControls)
        .Field("restoreControlsOnStop", &MoveCharacterToTarget::restoreControlsOnStop)
        .Field("allowOffScreenPoints", &MoveCharacterToTarget::allowOffScreenPoints)
        .Tooltip("Allow start or target points that are slightly out of screen")
        .Field("unlimitedTapDistance", &MoveCharacterToTarget::unlimitedTapDistance)
        .Tooltip("If the start or target point is far away from current camera view, set this to true as well")
        .Field("keepGoing", &MoveCharacterToTarget::keepGoing)
        .Tooltip("never stop until target reached")
        .Field("showTargetMarker", &MoveCharacterToTarget::showTargetMarker)
        .Field("onlyWhenWalkingAllowed", &MoveCharacterToTarget::onlyWhenWalkingAllowed)
        .Field("arrived", &MoveCharacterToTarget::arrived)
        .Field("player", &MoveCharacterToTarget::player)
        .RuntimeState()
        .Method("MoveToTarget", &MoveCharacterToTarget::MoveToTarget)
        .Method("MoveToTransform", &MoveCharacterToTarget::MoveToTransform)
        .Method("MoveToWorldPoint", &MoveCharacterToTarget::MoveToWorldPoint);
}

}  // namespace game
