// Which registered fields of the game's components are run-time state: what a
// component writes while it runs is left out of saved scenes and the
// authored-field list, while what a level author sets stays in both.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/TypeInfo.h"
#include "game/framework/GameController.h"
#include "game/pathnet/Intersector.h"
#include "game/shaping/BoundsLimits.h"
#include "game/shaping/ShapeableHill.h"
#include "game/shaping/SnappingHill.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineMeshHill.h"
#include "game/walkers/WaypointSequence.h"

namespace {

using engine::FieldInfo;
using engine::TypeInfo;

// Searches the type's authored-field list by name. A name that is missing from the list gives
// false whether or not the field is registered, which is why the test below also looks the field
// up with FindField.
bool Authored(const TypeInfo& type, const std::string& field) {
    const auto fields = type.authoredFields();
    return std::any_of(fields.begin(), fields.end(), [&](const FieldInfo* f) { return f->name == field; });
}

// Checks the mark and its effect together: a field flagged as run-time state must be absent from
// the authored list, and an unflagged one must be present.
TEST(RuntimeStateFields, ComponentsMarkWhatTheyWriteWhileTheyRun) {
    struct Case {
        const TypeInfo& type;
        const char* field;
        bool runtimeState;
    };
    // Each type has at least one row of either kind, so a type that marked all of its fields, or
    // none, would fail. Close pairs draw the line: maxStep is authored while maxStepSqr is
    // run-time state, and segmentCount is authored while currentSegmentCount is not.
    const Case cases[] = {
        {game::ShapeableHill::StaticType(), "overLimit", true},
        {game::ShapeableHill::StaticType(), "holdingAtLimit", true},
        {game::ShapeableHill::StaticType(), "maxStepSqr", true},
        {game::ShapeableHill::StaticType(), "highlighted", true},
        {game::ShapeableHill::StaticType(), "maxStep", false},
        {game::ShapeableHill::StaticType(), "crossingMarkerPrefab", false},
        {game::SnappingHill::StaticType(), "dragging", true},
        {game::SnappingHill::StaticType(), "snapTweenRunning", true},
        {game::SnappingHill::StaticType(), "snapHeight", false},
        {game::SnappingHill::StaticType(), "snapRange", false},
        {game::BoundsLimits::StaticType(), "targetPosition", true},
        {game::BoundsLimits::StaticType(), "limits", false},
        {game::Spline::StaticType(), "lastUpdateFrame", true},
        {game::Spline::StaticType(), "nodes", false},
        {game::SplineMeshHill::StaticType(), "currentSegmentCount", true},
        {game::SplineMeshHill::StaticType(), "segmentCount", false},
        {game::Intersector::StaticType(), "activeRange", true},
        {game::Intersector::StaticType(), "parameterRange", false},
        {game::WaypointSequence::StaticType(), "currentIndex", true},
        {game::WaypointSequence::StaticType(), "targets", false},
        {game::GameController::StaticType(), "walkingLockCount", true},
        {game::GameController::StaticType(), "levelList", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.name() + "." + c.field);
        const FieldInfo* f = c.type.FindField(c.field);
        // Fatal, because the next line reads through the pointer; the rows after a missing field
        // are then not checked.
        ASSERT_NE(f, nullptr) << "the field stays registered and readable by name";
        EXPECT_EQ(f->runtimeState, c.runtimeState);
        // For Spline, nodes has the flag off and must be in the list, while lastUpdateFrame has it
        // on and must not be, though FindField still finds it.
        EXPECT_EQ(Authored(c.type, c.field), !c.runtimeState);
    }
}

}  // namespace
