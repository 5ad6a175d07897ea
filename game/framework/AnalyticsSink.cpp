/*
 * Keeps a single sink pointer per world and looks it up again at every call, so a change of sink
 * takes effect at once.
 */
#include "game/framework/AnalyticsSink.h"

#include "engine/core/World.h"

namespace game {

namespace {

struct AnalyticsSinkEntry {
    AnalyticsSink* sink = nullptr;
};

AnalyticsSinkEntry& Entry() { return engine::World::current().Module<AnalyticsSinkEntry>(); }

}  // namespace

AnalyticsSink* AnalyticsSink::Current() { return Entry().sink; }

// The latest sink to enter replaces the one before.
void AnalyticsSink::Enter(AnalyticsSink* sink) { Entry().sink = sink; }

void AnalyticsSink::Leave(const AnalyticsSink* sink) {
    AnalyticsSinkEntry& entry = Entry();
    // If B entered after A, a late leave by A finds B here and changes nothing.
    if (entry.sink == sink) entry.sink = nullptr;
}

namespace analytics {

void CountInteraction(const Component* component) {
    if (AnalyticsSink* sink = AnalyticsSink::Current()) sink->CountInteraction(component);
}

Object* CurrentObject() {
    const AnalyticsSink* sink = AnalyticsSink::Current();
    return sink ? sink->CurrentObject() : nullptr;
}

void SetCurrentObject(Object* obj) {
    if (AnalyticsSink* sink = AnalyticsSink::Current()) sink->SetCurrentObject(obj);
}

}  // namespace analytics

}  // namespace game
