#include "game/app/LevelAnalytics.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/Exceptions.h"

namespace game {

void LevelAnalytics::CountInteraction(const Component* component) {
    if (!IsAlive(component)) throw NullReferenceError("CountInteraction needs a component");
    GameObject* go = component->gameObject();
    auto& entry = interactionCounts[go->GetInstanceID()];
    entry.object = engine::Ref(go);
    ++entry.count;
}

int LevelAnalytics::InteractionsWith(const GameObject* object) const {
    if (!object) return 0;
    auto it = interactionCounts.find(object->GetInstanceID());
    return it == interactionCounts.end() ? 0 : it->second.count;
}

void LevelAnalytics::SetCurrentObject(Object* obj) {
    // A destroyed object counts as none: it can never be timed again.
    if (!IsAlive(obj)) obj = nullptr;
    const int id = obj ? obj->GetInstanceID() : 0;
    if (id == currentId_) return;
    const float now = Time::realtimeSinceStartup();
    if (ObjectRecord* current = FindRecord(currentId_)) {
        current->time.seconds += now - currentStart_;
        current->time.activations += 1;
    }
    currentId_ = id;
    currentObject_ = engine::Ref(obj);
    if (obj && !FindRecord(id)) objectTimes.push_back(ObjectRecord{id, engine::Ref(obj), {}});
    currentStart_ = now;
}

ObjectTime LevelAnalytics::TimeOf(const Object* obj) const {
    if (!obj) return {};
    for (const ObjectRecord& record : objectTimes)
        if (record.instanceId == obj->GetInstanceID()) return record.time;
    return {};
}

void LevelAnalytics::StartLevelTiming() {
    SetCurrentObject(nullptr);
    levelStart = Time::realtimeSinceStartup();
}

void LevelAnalytics::OnEnable() {
    Singleton::OnEnable();
    AnalyticsSink::Enter(this);
}

void LevelAnalytics::OnDisable() {
    Singleton::OnDisable();
    AnalyticsSink::Leave(this);
}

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
        .Method("SetCurrentObject", &LevelAnalytics::SetCurrentObject);
}

}  // namespace game
