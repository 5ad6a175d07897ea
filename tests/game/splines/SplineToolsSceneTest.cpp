// The spline tools sample, run by the player headless with its input script:
// the up arrow carries the branching mover over the junction onto the second
// path, and the debug mover walks right and drops a node onto the rope, whose
// bent mesh takes three more segments.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Assets.h"
#include "engine/scene/Json.h"
#include "support/PlayedScene.h"
#include "support/TempDataFolder.h"

namespace {

using namespace engine;
using testing_support::DumpedFields;

const Value* Object(const Value& dump, const std::string& name) {
    for (const Value& o : dump.Find("objects")->asArray())
        if (o.Find("name")->asString() == name) return &o;
    ADD_FAILURE() << "no " << name << " in the dump";
    return nullptr;
}

float Coordinate(const Value& object, size_t axis) {
    return object.Find("worldPosition")->asArray().at(axis).asFloat();
}

TEST(SplineToolsScene, TheInputScriptDrivesTheBranchingMoverAndTheDebugMover) {
    const std::string content = Assets::contentRoot().string();
    testing_support::TempDataFolder data;
    auto dump = testing_support::PlayAndDump(content + "/scenes/spline-tools-sample.scene.json",
                                             content + "/input/spline-tools-sample.input.json", "3.5", data);
    ASSERT_TRUE(dump);

    // Ten units: six along path A to the junction, four of path B's five.
    const Value* mover = Object(*dump, "Mover");
    ASSERT_NE(mover, nullptr);
    EXPECT_NEAR(Coordinate(*mover, 0), 3.2f, 0.1f);
    EXPECT_NEAR(Coordinate(*mover, 1), 0.4f, 0.1f);
    const Value* position = DumpedFields(*mover, "BranchingSplineTestMover")->Find("position");
    EXPECT_NEAR(position->Find("parameter")->asFloat(), 0.8f, 0.02f);
    EXPECT_FALSE(position->Find("reversed")->asBool());

    const Value* drawer = Object(*dump, "Drawer");
    ASSERT_NE(drawer, nullptr);
    EXPECT_NEAR(Coordinate(*drawer, 0), 8.0f, 0.1f) << "half a second right at four units a second";
    const Value* rope = DumpedFields(*Object(*dump, "Rope"), "SplineMesh");
    EXPECT_EQ(rope->Find("segmentCount")->asInt(), 27);
    EXPECT_EQ(rope->Find("currentSegmentCount")->asInt(), 27) << "the mesh was rebuilt with the new node";
}

}  // namespace
