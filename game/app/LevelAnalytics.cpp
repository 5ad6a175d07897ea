/*
 * Grabs and shot changes come in during play and are gathered per instance id; the end of the
 * level turns them into analytics events. Start subscribes to the game controller, which leads to
 * either OnLevelFinished or OnLevelEnded, and finished_ keeps the second from reporting after the
 * first. Both close the current shot's timing before they report, since its running time is not in
 * its record until then. Sending needs a live analytics service and the end reports need a
 * play-time tracker; a missing one throws.
 */
#include "game/app/LevelAnalytics.h"

#include <set>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/app/PlayTimeTracker.h"
#include "game/app/analytics/AnalyticsService.h"
#include "game/camera/CameraSetting.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameController.h"
#include "game/framework/GameUtil.h"
#include "game/shaping/DraggableSpline.h"
#include "game/shaping/SplineSelector.h"

namespace game {

// Counts belong to the game object, so two components on the same object raise one shared count. A
// destroyed component is rejected like a null one.
void LevelAnalytics::CountInteraction(const Component* component) {
    if (!IsAlive(component)) throw NullReferenceError("CountInteraction needs a component");
    GameObject* go = component->gameObject();
    if (InteractionCount* entry = interactionCounts.Find(go->GetInstanceID()))
        ++entry->count;
    else
        interactionCounts.Add(go->GetInstanceID(), InteractionCount{engine::Ref(go), 1});
}

int LevelAnalytics::InteractionsWith(const GameObject* object) const {
    if (!object) return 0;
    const InteractionCount* entry = interactionCounts.Find(object->GetInstanceID());
    return entry ? entry->count : 0;
}

void LevelAnalytics::SetCurrentObject(Object* obj) {
    // A destroyed object counts as none: it can never be timed again.
    if (!IsAlive(obj)) obj = nullptr;
    // Id 0 stands for no object, which FindRecord relies on.
    const int id = obj ? obj->GetInstanceID() : 0;
    // Returning here leaves currentStart_ alone, so handing over the same shot twice neither
    // restarts its clock nor adds an activation.
    if (id == currentId_) return;
    const float now = Time::realtimeSinceStartup();
    // Looks up by id rather than through the handle, so a shot destroyed while current still gets
    // its time. A shot current from 10.0 to 14.5 gains 4.5 seconds and one activation. The pointer
    // must not be used after the push_back below, which may move the records.
    if (ObjectRecord* current = FindRecord(currentId_)) {
        current->time.seconds += now - currentStart_;
        current->time.activations += 1;
    }
    currentId_ = id;
    currentObject_ = engine::Ref(obj);
    // An object that becomes current again keeps its first record, and its times add up there.
    if (obj && !FindRecord(id)) objectTimes.push_back(ObjectRecord{id, engine::Ref(obj), {}});
    currentStart_ = now;
}

ObjectTime LevelAnalytics::TimeOf(const Object* obj) const {
    if (!obj) return {};
    for (const ObjectRecord& record : objectTimes)
        if (record.instanceId == obj->GetInstanceID()) return record.time;
    return {};
}

// Closes the running shot before restarting the level clock. Shot records and grab counts gathered
// so far are kept.
void LevelAnalytics::StartLevelTiming() {
    SetCurrentObject(nullptr);
    levelStart = Time::realtimeSinceStartup();
}

namespace {

// The names of the events and of their keys' parts.
constexpr const char* kLevelEvent = "Level";
constexpr const char* kLevelLeftEvent = "LevelLeft";
constexpr const char* kNoShot = "NoShot";
// The kit's limit for one part of an id.
constexpr size_t kIdPartLength = 64;

struct SessionLevels {
    int count = 0;
};

const char* Outcome(bool finished) { return finished ? "Finished" : "Left"; }

// Turns a missing service into an exception, so callers can use the reference without a check.
AnalyticsService& Service() {
    AnalyticsService* service = AnalyticsService::Instance();
    if (!service) throw NullReferenceError("level analytics needs an analytics service");
    return *service;
}

PlayTimeTracker& Tracker() {
    PlayTimeTracker* tracker = PlayTimeTracker::Instance();
    if (!tracker) throw NullReferenceError("level analytics needs a play-time tracker");
    return *tracker;
}

// Unlike the service and the tracker, a missing selector is no error and reads as 0 grabs.
int LevelGrabs() {
    const SplineSelector* selector = SplineSelector::Instance();
    return selector ? selector->GetGrabCount() : 0;
}

}  // namespace

std::string LevelAnalytics::LevelName() { return Service().FormatName(SceneManager::GetActiveScene().name()); }

// Start, Complete and Fail are all sent under this one name, which ties a level's outcome to its
// start.
std::string LevelAnalytics::ProgressionName() { return "Levels:" + LevelName(); }

int LevelAnalytics::levelsThisSession() { return engine::World::current().Module<SessionLevels>().count; }

void LevelAnalytics::set_levelsThisSession(int value) {
    engine::World::current().Module<SessionLevels>().count = value;
}

void LevelAnalytics::Start() {
    // Without a level sequence to restart it, the level clock counts from
    // the level's start, not the app's.
    levelStart = Time::realtimeSinceStartup();
    // Without a controller the start is still reported below, but nothing calls the two end
    // handlers from here.
    if (GameController* controller = GameController::Instance()) {
        controller->onLevelFinished.AddListener(Action<>(this, &LevelAnalytics::OnLevelFinished));
        controller->onLevelEnded.AddListener(Action<>(this, &LevelAnalytics::OnLevelEnded));
    } else {
        Debug::LogWarning("level analytics finds no game controller: the level's end is not reported", this);
    }
    Service().Progression(ProgressionName(), ProgressionStatus::Start);
}

void LevelAnalytics::OnLevelFinished() {
    // Must precede ReportObjectTimes, or the last shot's final stretch would be missing from the
    // figures.
    SetCurrentObject(nullptr);
    const std::string level = LevelName();
    AnalyticsValues values;
    values.Add("PlayTime " + level, engine::Value(Tracker().LevelTime()));
    values.Add("Grabs " + level, engine::Value(LevelGrabs()));
    // Real time since levelStart: a clock started at 20 and read at 95 gives 75.
    values.Add("TotalTime " + level, engine::Value(Time::realtimeSinceStartup() - levelStart));
    Service().SendEvent(kLevelEvent, values);
    Service().Progression(ProgressionName(), ProgressionStatus::Complete, Tracker().LevelSeconds());
    ReportObjectTimes(true);
    ReportInteractions(true);
    set_levelsThisSession(levelsThisSession() + 1);
    // Makes a later OnLevelEnded return at once, so one level is not sent as both Complete and
    // Fail.
    finished_ = true;
}

void LevelAnalytics::OnLevelEnded() {
    if (finished_) return;
    // The current shot has to be read before SetCurrentObject(nullptr) clears it. A component is
    // reported by its game object's name, another object by its own, and none or a destroyed one
    // as NoShot.
    const Object* current = CurrentObject();
    const auto* shot = dynamic_cast<const Component*>(current);
    const std::string last = shot ? shot->gameObject()->name() : current ? current->name() : kNoShot;
    SetCurrentObject(nullptr);
    const std::string level = LevelName();
    AnalyticsValues values;
    values.Add("LeftTime " + level, engine::Value(Tracker().LevelTime()));
    values.Add("LeftGrabs " + level, engine::Value(LevelGrabs()));
    Service().SendEvent(kLevelEvent, values);
    AnalyticsValues place;
    // The place is carried by the key alone, level and last shot joined by the separator; the
    // value stays empty.
    place.Add(level + AnalyticsService::kSeparator + Service().FormatName(last), engine::Value());
    Service().SendEvent(kLevelLeftEvent, place);
    Service().Progression(ProgressionName(), ProgressionStatus::Fail, Tracker().LevelSeconds());
    ReportObjectTimes(false);
    ReportInteractions(false);
}

void LevelAnalytics::ReportObjectTimes(bool finished) {
    // Shots that never became current get a zero record, so the report shows them with 0 seconds
    // instead of omitting them.
    for (CameraSetting* shot : CameraSetting::GetInstances())
        if (!FindRecord(shot->GetInstanceID()))
            objectTimes.push_back(ObjectRecord{shot->GetInstanceID(), engine::Ref<Object>(shot), {}});
    AnalyticsValues seconds, activations;
    for (const ObjectRecord& record : objectTimes) {
        const auto* shot = dynamic_cast<const CameraSetting*>(record.object.get());
        // A destroyed shot has a null handle and fails the cast, so it is skipped here although
        // its record still exists.
        if (!shot || !shot->includeInAnalytics) continue;
        const std::string name = Service().FormatName(shot->gameObject()->name());
        // Formatted names are the keys, so two shots can collide; the first record wins and both
        // maps keep the same set of names.
        if (seconds.ContainsKey(name)) {
            Debug::LogWarning("two camera shots are reported as " + name + "; this one is left out", shot);
            continue;
        }
        seconds.Add(name, engine::Value(record.time.seconds));
        activations.Add(name, engine::Value(record.time.activations));
    }
    const std::string level = LevelName();
    Service().SendEvent(std::string("ShotTime") + Outcome(finished) + "_" + level, seconds);
    Service().SendEvent("ShotVisits_" + level, activations);
}

void LevelAnalytics::ReportInteractions(bool finished) {
    // Hills nobody grabbed are entered with 0 and so follow the grabbed ones in the report.
    for (DraggableSpline* hill : DraggableSpline::GetInstances()) {
        GameObject* go = hill->gameObject();
        if (!interactionCounts.ContainsKey(go->GetInstanceID()))
            interactionCounts.Add(go->GetInstanceID(), InteractionCount{engine::Ref(go), 0});
    }
    AnalyticsValues counts;
    for (const auto& [id, entry] : interactionCounts) {
        const GameObject* go = entry.object.get();
        if (!go) continue;
        std::string name = Service().FormatName(GameUtil::GetPath(go));
        // Keeps the end of the path, where the object's own name is: of 80 characters the first 16
        // are dropped. Cutting comes before the duplicate check because two long paths may differ
        // only in the part removed.
        if (name.size() > kIdPartLength) name = name.substr(name.size() - kIdPartLength);
        if (counts.ContainsKey(name)) {
            Debug::LogWarning("two hills are reported as " + name + "; this one is left out", go);
            continue;
        }
        counts.Add(name, engine::Value(entry.count));
    }
    Service().SendEvent(std::string("Grabs") + Outcome(finished) + "_" + LevelName(), counts);
}

void LevelAnalytics::OnEnable() {
    Singleton::OnEnable();
    AnalyticsSink::Enter(this);
}

void LevelAnalytics::OnDisable() {
    Singleton::OnDisable();
    AnalyticsSink::Leave(this);
}

// The pointer refers into objectTimes and holds only until a record is added.
LevelAnalytics::ObjectRecord* LevelAnalytics::FindRecord(int instanceId) {
    if (instanceId == 0) return nullptr;
    for (ObjectRecord& record : objectTimes)
        if (record.instanceId == instanceId) return &record;
    return nullptr;
}

ENGINE_REGISTER(LevelAnalytics) {
    type.Field("levelStart", &LevelAnalytics::levelStart)
        .RuntimeState()
        .Method("StartLevelTiming", &LevelAnalytics::StartLevelTiming)
        .Method("OnLevelFinished", &LevelAnalytics::OnLevelFinished)
        .Method("OnLevelEnded", &LevelAnalytics::OnLevelEnded)
        .Method("SetCurrentObject", &LevelAnalytics::SetCurrentObject);
}

}  // namespace game
