// The camera sample played by the player, headless, with its input script:
// one finger pans the camera left, two fingers pinch it out and back in, and
// a press on the switch puts up the ramp to the ledge while it locks walking.
// When walking comes back, the hidden gem on the ledge, now reachable over
// the ramp, shows itself, and the pup walks up to its spot on the ledge and
// goes. A tap on the lantern draws the camera to its close-up; a second tap
// brings it back to the start shot.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/math/Vector3.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Json.h"
#include "support/PlayedScene.h"
#include "support/TempDataFolder.h"

namespace {

using namespace engine;

// The named object anywhere in a scene dump; null, with a failure, without one.
using testing_support::FindDumped;

struct Seen {
    Vector3 camera;
    bool gemShown = false;
    bool rampUp = false;
    bool pupThere = false;
    bool pupPulsing = false;
};

Seen Read(const Value& dump) {
    Seen seen;
    const Value::Array& objects = dump.Find("objects")->asArray();
    if (const Value* camera = FindDumped(objects, "Game Camera")) {
        const Value::Array& p = camera->Find("worldPosition")->asArray();
        seen.camera = Vector3(p.at(0).asFloat(), p.at(1).asFloat(), p.at(2).asFloat());
    } else {
        ADD_FAILURE() << "no camera in the dump";
    }
    if (const Value* gem = FindDumped(objects, "Gem")) {
        for (const Value& c : gem->Find("components")->asArray())
            if (c.Find("type")->asString() == "MeshRenderer") seen.gemShown = c.Find("enabled")->asBool();
    }
    if (const Value* pup = FindDumped(objects, "Pup")) {
        const Value* active = pup->Find("active");
        seen.pupThere = !active || active->asBool();
        for (const Value& c : pup->Find("components")->asArray())
            if (c.Find("type")->asString() == "ScalePulse") seen.pupPulsing = c.Find("enabled")->asBool();
    }
    if (const Value* ramp = FindDumped(objects, "Ramp")) {
        const Value* active = ramp->Find("active");
        seen.rampUp = !active || active->asBool();
    }
    return seen;
}

TEST(CameraSampleScene, PanPinchTapFocusAndTheReachabilityTriggers) {
    struct Case {
        const char* name;
        const char* seconds;
        Vector3 camera;
        bool rampUp, gemShown, pupThere, pupPulsing;
    } cases[] = {
        {"the pan took the camera 2 units left; nothing reaches the ledge",
         "2.0",
         {-2, 0, -10},
         false,
         false,
         true,
         true},
        {"spreading two fingers moved it out",
         "3.0",
         {-2, 0, -10.0f - 5.0f * 200.0f / 1024.0f},
         false,
         false,
         true,
         true},
        {"the ramp is up: the gem shows, the pup walks", "4.5", {-2, 0, -10}, true, true, true, false},
        {"the close-up; the pup has reached its spot and gone", "6.9", {2.5f, 0.4f, -5.5f}, true, true, false, false},
        {"the second tap brought the camera back to the start shot", "9.0", {0, 0, -10}, true, true, false, false},
    };
    const std::string content = Assets::contentRoot().string();
    testing_support::TempDataFolder data;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dump = testing_support::PlayAndDump(content + "/scenes/camera-sample.scene.json",
                                                 content + "/input/camera-sample.input.json", c.seconds, data);
        ASSERT_TRUE(dump);
        const Seen seen = Read(*dump);
        EXPECT_LT((seen.camera - c.camera).magnitude(), 1e-3f)
            << seen.camera.x << ", " << seen.camera.y << ", " << seen.camera.z;
        EXPECT_EQ(seen.rampUp, c.rampUp);
        EXPECT_EQ(seen.gemShown, c.gemShown);
        EXPECT_EQ(seen.pupThere, c.pupThere);
        EXPECT_EQ(seen.pupPulsing, c.pupPulsing);
    }
}

}  // namespace
