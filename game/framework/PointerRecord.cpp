/*
 * Begin starts a press and Update carries it forward, so StartPosition and StartTime describe a
 * press only after Begin.
 */
#include "game/framework/PointerRecord.h"

#include "engine/core/Time.h"
#include "engine/core/TypeMarks.h"

namespace game {

void PointerRecord::Begin(int pointerId, int flags, engine::Vector2 position) {
    Active = true;
    PointerId = pointerId;
    Flags = flags;
    Position = StartPosition = position;
    Delta = engine::Vector2::zero();
    StartTime = engine::Time::realtimeSinceStartup();
}

void PointerRecord::Update(int flags, engine::Vector2 position) {
    Flags = flags;
    // Must precede the Position assignment: moving from (10, 5) to (13, 9) gives (3, 4), not zero.
    Delta = position - Position;
    Position = position;
}

float PointerRecord::Duration() const { return engine::Time::realtimeSinceStartup() - StartTime; }

ENGINE_TYPE_MARKS(PointerFlags) { marks.flagsEnum = true; }

}  // namespace game
