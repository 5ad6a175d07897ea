// Where the game's figures for analytics go: grabs per object, and the object
// being timed (the current camera shot). The app's level analytics is the
// world's sink while it is enabled. With no sink every count is dropped and
// no object is current, so a level without analytics plays as any other.
#pragma once

#include "game/framework/Common.h"

namespace game {

class AnalyticsSink {
public:
    virtual void CountInteraction(const Component* component) = 0;
    virtual Object* CurrentObject() const = 0;
    virtual void SetCurrentObject(Object* obj) = 0;

    // The world's sink, or null.
    static AnalyticsSink* Current();
    // A sink enters when it is enabled and leaves when it is disabled; only
    // the sink that entered leaves.
    static void Enter(AnalyticsSink* sink);
    static void Leave(const AnalyticsSink* sink);

protected:
    ~AnalyticsSink() = default;
};

// The calls of the game's subsystems: to the world's sink, when there is one.
namespace analytics {
void CountInteraction(const Component* component);
Object* CurrentObject();
void SetCurrentObject(Object* obj);
}  // namespace analytics

}  // namespace game
