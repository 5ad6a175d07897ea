/*
 * Connects a configured scene event to the analytics service. When the trigger fires, the event
 * collects the current values of its parameters under their keys and passes them with its name to
 * the service instance. The records at the end register the nested data that the trigger component
 * holds.
 */
#include "game/app/analytics/AnalyticsEvent.h"

#include "game/app/analytics/AnalyticsService.h"
#include "game/framework/Exceptions.h"

namespace game {

void AnalyticsEvent::Send() {
    AnalyticsValues values;
    // Add refuses a key that is already present, so with the keys "a", "b", "a" the third one
    // throws. The service is reached only after this loop, so no partial event goes out.
    for (AnalyticsEventParameter& parameter : parameters)
        if (!values.Add(parameter.key, parameter.valueSource.GetValue()))
            throw DuplicateKeyError("the analytics event " + eventName + " has two parameters named \"" +
                                    parameter.key + "\"");
    AnalyticsService* service = AnalyticsService::Instance();
    if (!service) throw NullReferenceError("no analytics service to send " + eventName + " to");
    service->SendEvent(eventName, values);
}

// The trigger has no listener until Start has run, so earlier firings do not reach OnTriggered.
void AnalyticsEventTrigger::Start() { trigger.SetListener(Action<>(this, &AnalyticsEventTrigger::OnTriggered)); }

void AnalyticsEventTrigger::OnTriggered() { analyticsEvent.Send(); }

ENGINE_REGISTER(AnalyticsEventTrigger) {
    type.Field("analyticsEvent", &AnalyticsEventTrigger::analyticsEvent)
        .Field("trigger", &AnalyticsEventTrigger::trigger);
}

}  // namespace game

ENGINE_REGISTER_RECORD(game::AnalyticsEventParameter, AnalyticsEventParameter) {
    type.Field("key", &game::AnalyticsEventParameter::key)
        .Field("valueSource", &game::AnalyticsEventParameter::valueSource);
}

ENGINE_REGISTER_RECORD(game::AnalyticsEvent, AnalyticsEvent) {
    type.Field("eventName", &game::AnalyticsEvent::eventName).Field("parameters", &game::AnalyticsEvent::parameters);
}
