// Level 09 played headless with its input script: while the character is
// sent over the raised hill to the flag, the herd on the meadow moves from
// its western resting spot to the eastern one, spread out, and the train
// drives along the western track, hands over onto the eastern one at their
// crossing and stops short of its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/scene/Assets.h"
#include "engine/scene/Json.h"
#include "support/PlayedScene.h"
#include "support/TempDataFolder.h"

namespace {

using namespace engine;
using testing_support::DumpedFields;
using testing_support::FindDumped;

float World(const Value& object, size_t axis) { return object.Find("worldPosition")->asArray().at(axis).asFloat(); }

// The name of the object a dumped reference points at.
std::string NameOf(const Value& dump, const Value& ref) {
    for (const Value& o : dump.Find("objects")->asArray())
        if (const Value* id = o.Find("id"); id && id->asString() == ref.Find("ref")->asString())
            return o.Find("name")->asString();
    return {};
}

TEST(MeadowLineLevel, TheHerdMovesToTheOtherSpotAndTheTrainStopsOnTheEasternTrack) {
    struct Case {
        const char* name;
        const char* seconds;
        // The sheep's mean x lies in this range.
        float sheepMin, sheepMax;
        const char* trainTrack;
        float trainMinX, trainMaxX;
    };
    const Case cases[] = {
        {"setting off: the sheep near the western spot, the train on the western track", "2.0", -5.5f, -2.5f,
         "Track West", -5.5f, 0.0f},
        {"the herd at the eastern spot, the train at its stop", "9.0", 2.5f, 5.5f, "Track East", 5.5f, 6.3f},
    };
    const std::string content = Assets::contentRoot().string();
    testing_support::TempDataFolder data;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dump = testing_support::PlayAndDump(content + "/scenes/09-meadow-line.scene.json",
                                                 content + "/input/09-meadow-line.input.json", c.seconds, data);
        ASSERT_TRUE(dump);
        float sum = 0.0f, lowest = 1e9f, highest = -1e9f;
        int count = 0;
        for (const Value& o : dump->Find("objects")->asArray()) {
            if (!DumpedFields(o, "SheepWalker")) continue;
            const float x = World(o, 0);
            sum += x;
            lowest = std::min(lowest, x);
            highest = std::max(highest, x);
            ++count;
        }
        ASSERT_EQ(count, 5);
        EXPECT_GT(sum / float(count), c.sheepMin);
        EXPECT_LT(sum / float(count), c.sheepMax);
        EXPECT_GT(highest - lowest, 0.3f) << "the sheep do not stand in one place";
        const Value* train = FindDumped(dump->Find("objects")->asArray(), "Train");
        ASSERT_NE(train, nullptr);
        const Value* fields = DumpedFields(*train, "SplineTrain");
        ASSERT_NE(fields, nullptr);
        EXPECT_EQ(NameOf(*dump, *fields->Find("spline")), c.trainTrack);
        EXPECT_GT(World(*train, 0), c.trainMinX);
        EXPECT_LT(World(*train, 0), c.trainMaxX);
    }
    // By then the character has reached the flag.
    auto dump = testing_support::PlayAndDump(content + "/scenes/09-meadow-line.scene.json",
                                             content + "/input/09-meadow-line.input.json", "12.0", data);
    ASSERT_TRUE(dump);
    const Value* exit = FindDumped(dump->Find("objects")->asArray(), "Level Exit");
    ASSERT_NE(exit, nullptr);
    EXPECT_TRUE(DumpedFields(*exit, "LevelExitTrigger")->Find("triggered")->asBool());
}

}  // namespace
