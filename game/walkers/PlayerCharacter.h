// The player's character: a tap-driven walker that reacts to taps only while
// it is the player, ramps its speed up from standing and slows down before a
// route end on its own spline, hops only when it turns round at a crossing
// (flipping its sprite at the top of the hop), and can take over the player
// role from another character.
#pragma once

#include <string>

#include "game/walkers/CharacterMover.h"

namespace game {

class PlayerCharacter : public CharacterMover {
    ENGINE_OBJECT(PlayerCharacter, CharacterMover)
public:
    PlayerCharacter() = default;

    // Seconds for the ramp to grow from 0 to 1.
    float accelerationTime = 1.0f;
    // Speed factor by ramp value.
    AnimationCurve speedCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    // Metres before a route end where slowing starts.
    float slowDownDistance = 1.0f;
    // The ramp's limit by the place inside the slow-down stretch (1 at its
    // start, minSlowFactor at the route end).
    AnimationCurve slowDownCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float minSlowFactor = 0.01f;
    // Only the player reacts to taps.
    bool isPlayer = false;
    // 0 to 1.
    float rampValue = 0.0f;
    // The ramp's upper bound.
    float speedLimit = 1.0f;
    // The route end's distance along the current spline; -1 when the route
    // ends on another spline or there is none.
    float routeEndDistance = -1.0f;
    // While set, the motion step only keeps its clock.
    bool motionFrozen = false;
    // Found by name at start; hidden when this character becomes the player.
    Ref<GameObject> playerOnlyChild;

    // Scene data for the hand-over of the player role.
    std::string playerOnlyChildName = "PlayerOnly";
    std::string playerTag = "Player";
    // Set on the animator of each character that gives up the role.
    std::string formerPlayerTrigger = "Companion";
    std::string formerPlayerLayer = "Characters";
    std::string formerPlayerTag = "Character";
    // The child of the new player that the former ones are put under.
    std::string formerPlayerParentName = "Companions";

    // The speed the player walks at before its section factor.
    static constexpr float kPlayerSpeed = 20.0f;

    float AccelerationRate() const { return 1.0f / accelerationTime; }
    void set_AccelerationRate(float value) { accelerationTime = 1.0f / value; }

    // Makes this character the player (from scene events).
    void BecomePlayer();
    void UnfreezeMotion() { motionFrozen = false; }
    // One step of the ramp with the frame's time: the slow-down limit near a
    // route end on this spline, then the growth.
    void UpdateSpeedRamp(float deltaTime);

    void OnPointerUp(const PointerRecord& record) override;
    float GetSpeed() const override;
    void UpdateMotion(bool calledFromUpdate) override;
    void EndRoute() override;
    void SetSpline(game::Spline* value, bool force) override;
    // A switch that keeps the walking direction is always quick.
    void SwitchSpline(bool forceQuick) override;
    // The hop: it lands with the target spline's walk offset when it has one
    // (added or not), and flips the character at the top when it turns round.
    void SmoothSwitch() override;

    void Start() override;
    void Update() override;

protected:
    void AddOwnListeners() override;

private:
    // The direction the character came along to the switch point. The
    // switching waypoint's own direction points from a shifted switch point
    // back to its crossing, which a leap may have moved past.
    int ArrivalDirection() const { return lastDirection; }
    void OnRouteStarted();
    void UpdateRouteEndDistance();
};

}  // namespace game
