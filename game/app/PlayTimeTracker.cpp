/*
 * Runs a level clock from fields on the tracker and a session clock from a record held by the
 * world. Start sets the level's zero and opens a session unless one is open already. A pause or
 * resume of the app goes through SetPaused, which adds each finished pause to pausedTotal, and
 * also ends or starts the session. A focus change reaches only the level clock.
 */
#include "game/app/PlayTimeTracker.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "game/app/LevelAnalytics.h"
#include "game/app/analytics/AnalyticsService.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameController.h"

namespace game {

namespace {

struct PlaySession {
    bool active = false;
    float start = 0;
    bool pauseOnFocusLoss = false;
};

PlaySession& Session() { return engine::World::current().Module<PlaySession>(); }

}  // namespace

float PlayTimeTracker::Now() { return Time::realtimeSinceStartup(); }

// Started at 10, paused from 20 to 25 and read at 40, this gives 40 - 10 - 5 = 25.
float PlayTimeTracker::LevelTime() const { return Now() - levelStart - pausedTotal; }

int PlayTimeTracker::LevelSeconds() const { return int(std::nearbyint(LevelTime())); }

void PlayTimeTracker::SetPaused(bool paused) {
    if (paused) {
        // Focus loss and app pause can both report one pause; the first start is kept, and the
        // first resume closes it.
        if (pauseStart == 0) pauseStart = Now();
        return;
    }
    if (pauseStart != 0) pausedTotal += Now() - pauseStart;
    pauseStart = 0;
}

bool PlayTimeTracker::sessionActive() { return Session().active; }

float PlayTimeTracker::sessionStart() { return Session().start; }

float PlayTimeTracker::SessionTime() { return Now() - Session().start; }

bool PlayTimeTracker::pauseOnFocusLoss() { return Session().pauseOnFocusLoss; }

void PlayTimeTracker::set_pauseOnFocusLoss(bool value) { Session().pauseOnFocusLoss = value; }

void PlayTimeTracker::StartSession() {
    PlaySession& session = Session();
    if (session.active) return;
    session.start = Now();
    session.active = true;
}

void PlayTimeTracker::EndSession() {
    PlaySession& session = Session();
    if (!session.active) return;
    AnalyticsService* service = AnalyticsService::Instance();
    // Thrown before anything is cleared, so the session stays open with its level count.
    if (!service) throw NullReferenceError("the play session cannot be reported without an analytics service");
    AnalyticsValues values;
    values.Add("Time", engine::Value(SessionTime()));
    values.Add("Levels", engine::Value(LevelAnalytics::levelsThisSession()));
    service->SendEvent("PlaySession", values);
    session.active = false;
    LevelAnalytics::ResetLevelsThisSession();
}

void PlayTimeTracker::Start() {
    levelStart = Now();
    StartSession();
}

void PlayTimeTracker::OnApplicationPause(bool paused) {
    SetPaused(paused);
    if (paused)
        EndSession();
    else
        StartSession();
}

void PlayTimeTracker::OnApplicationFocus(bool focused) {
    if (pauseOnFocusLoss()) SetPaused(!focused);
}

void PlayTimeTracker::OnApplicationQuit() {
    // Announced first, so levels that listeners count here still reach the session report.
    if (GameController* controller = GameController::Instance()) controller->InvokeOnLevelEnded();
    EndSession();
}

ENGINE_REGISTER(PlayTimeTracker) {
    type.Field("levelStart", &PlayTimeTracker::levelStart)
        .RuntimeState()
        .Field("pausedTotal", &PlayTimeTracker::pausedTotal)
        .RuntimeState()
        .Field("pauseStart", &PlayTimeTracker::pauseStart)
        .RuntimeState();
}

}  // namespace game
