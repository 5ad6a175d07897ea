// A herd of sheep that wander together over the paths the character walks.
// The herd plans one route from where it stands, to a free resting spot or
// a screen distance to the left or right, and hands every sheep its own
// copy with a staggered start, its own speed and its own end point near the
// herd's new place. It plans around other herds and, normally, around the
// player; it bleats when it cannot go anywhere, and turns back when the
// player walks into one of its sheep.
#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Coroutine.h"
#include "game/framework/Common.h"
#include "game/framework/RegisteredBehaviour.h"
#include "game/pathnet/RouteWaypoint.h"

namespace game {

class MoveOnSpline;
class RouteFinder;
class SheepRestingSpot;
class SheepWalker;
class SplineAttachedObject;

class SheepHerd : public RegisteredBehaviour<SheepHerd> {
    ENGINE_OBJECT(SheepHerd, RegisteredBehaviour<SheepHerd>)
public:
    // A left or right walk that fails.
    enum class WalkResult : int { Found = 0, NoRoute = 1, TooShort = 5 };
    // The tag of the object whose walker the herd plans around.
    static constexpr const char* kPlayerTag = "Player";

    SheepHerd() = default;

    std::vector<Ref<SheepRestingSpot>> restingSpots;
    bool useRestingSpots = true;
    // A share of the width a 4:3 screen of the same height would have.
    float walkDistance = 0.25f;
    bool walkWhenTouched = false;
    bool startMovingRight = false;
    // Seconds, divided by the number of sheep.
    Vector2 startDelayRange{0.0f, 0.5f};
    Vector2 speedRange{14.0f, 16.0f};
    float speedChangeRate = 1.0f;
    float speedCheckInterval = 0.5f;
    float minWalkLength = 10.0f;
    Ref<AudioSource> bleatSource;

    // --- run-time state --------------------------------------------------------
    std::vector<Ref<SheepWalker>> sheep;
    Ref<MoveOnSpline> player;
    Ref<RouteFinder> routeFinder;
    // The herd's own place on the paths, where its searches start.
    Ref<SplineAttachedObject> position;
    int direction = -1;
    bool movingRight = false;
    bool ignorePlayer = false;
    Ref<SheepRestingSpot> currentRestingSpot;
    Ref<SheepRestingSpot> previousRestingSpot;
    bool wandering = false;
    Coroutine wanderRoutine;
    Vector2 endParameterRange{};

    const std::vector<Ref<SheepWalker>>& Sheep() const { return sheep; }
    void SetIgnorePlayer(bool value);
    void SetCurrentRestingSpot(SheepRestingSpot* spot);
    float GetWalkDistancePixels() const;

    // Plans the next walk; while the herd wanders only when forced.
    void Replan(bool force);
    void OnSheepTouched(SheepWalker* touched, Collider* other);
    void WalkLeftRight();
    void GoToFreeRestingSpot();
    bool GoToRestingSpot(SheepRestingSpot* spot);
    WalkResult TryRouteToScreenPoint(float x, float y);
    SheepRestingSpot* FindNearestRestingSpot(bool onScreen) const;
    void StartWalking(const Route& route, SheepRestingSpot* spot);
    void StopAndRecentre();
    void UpdateEndParameterRange();
    void Bleat();
    void OnPlayerChanged();
    // The herd stands when none of its sheep walks: the sheep rest and the
    // herd plans again; else every sheep is told it is not resting.
    void CheckSheep();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnDrawGizmos() override;

private:
    IEnumerator Wander(Route route);
    // The route for one sheep: from where it stands to its own end point.
    Route CopyForSheep(const Route& route, SheepWalker& one) const;
    MoveOnSpline* FindPlayer() const;
};

}  // namespace game
