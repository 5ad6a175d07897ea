// Analytics events that scene authors configure without code: an event's
// name and its parameters, each read from a member of a scene object when
// the event is sent, and a trigger that sends it whenever a chosen scene
// event fires.
#pragma once

#include <string>
#include <vector>

#include "engine/core/TypeBuilder.h"
#include "game/framework/Common.h"
#include "game/framework/EventSubscription.h"
#include "game/framework/MemberReference.h"

namespace game {

class AnalyticsValueSource : public ObjectMemberReference {
public:
    static constexpr const char* kTypeName = "AnalyticsValueSource";
    using ObjectMemberReference::ObjectMemberReference;
};

struct AnalyticsEventParameter {
    std::string key;
    AnalyticsValueSource valueSource;
};

struct AnalyticsEvent {
    std::string eventName;
    std::vector<AnalyticsEventParameter> parameters = std::vector<AnalyticsEventParameter>(1);

    // Reads every parameter now and sends the event through the analytics
    // service. Two parameters with one key (DuplicateKeyError) or no service
    // (NullReferenceError) send nothing.
    void Send();
};

class AnalyticsEventTrigger : public MonoBehaviour {
    ENGINE_OBJECT(AnalyticsEventTrigger, MonoBehaviour)
public:
    AnalyticsEvent analyticsEvent;
    EventSubscription<> trigger;

    void Start() override;
    void OnTriggered();
};

}  // namespace game

ENGINE_DECLARE_RECORD(game::AnalyticsEventParameter)
ENGINE_DECLARE_RECORD(game::AnalyticsEvent)
