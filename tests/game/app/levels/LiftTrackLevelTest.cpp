// Level 08 played headless by parts of its own script: the lid slides along
// its track off the lift's shaft, and only a flick with the shaft clear
// sends the lift to the top of its travel, where it raises the bridging
// hill. The screenshots show the lift and the hill where the player sees
// them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/math/Color32.h"
#include "engine/core/math/Vector3.h"
#include "engine/player/Player.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Json.h"
#include "support/PlayedScene.h"
#include "support/TempDataFolder.h"

namespace {

using namespace engine;

using testing_support::DumpedPosition;
using testing_support::FindDumped;

bool Active(const Value& dump, const std::string& name) {
    const Value* o = FindDumped(dump.Find("objects")->asArray(), name);
    const Value* active = o ? o->Find("active") : nullptr;
    return o && (!active || active->asBool());
}

// The level's script with only the events in [from, to).
std::string ScriptPart(const std::filesystem::path& script, double from, double to) {
    auto events = ParseJson(*ReadTextFile(script.string()));
    std::string kept;
    for (const Value& e : events->Find("events")->asArray()) {
        const double t = e.Find("t")->asDouble();
        if (t >= from && t < to) kept += (kept.empty() ? "" : ",\n") + WriteJson(e, false);
    }
    return "{\"events\": [\n" + kept + "\n]}";
}

TEST(LiftTrackLevel, TheLiftReachesTheTopOnlyWithTheShaftClearAndRaisesTheBridge) {
    struct Case {
        const char* name;
        // Parts of the script: the lid's drag runs from 1 s to 2.6 s, the
        // flick from 3 s to 3.3 s.
        double from, to;
        bool lidMoved, liftAtTop;
    };
    const Case cases[] = {
        {"the lid slid away, then the flick", 0, 5, true, true},
        {"the flick against the lid", 2.8, 5, false, false},
        {"the lid slid away, no flick", 0, 2.8, true, false},
    };
    const auto root = Assets::contentRoot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDataFolder data;
        data.Write("part.input.json", ScriptPart(root / "input" / "08-lift-track.input.json", c.from, c.to));
        auto dump = testing_support::PlayAndDump((root / "scenes" / "08-lift-track.scene.json").string(),
                                                 data.Path("part.input.json").string(), "5", data);
        ASSERT_TRUE(dump);
        const Vector3 lid = DumpedPosition(*dump, "Lid");
        EXPECT_NEAR(lid.y, -1.6f, 0.05f) << "the lid stays on its track";
        if (c.lidMoved)
            EXPECT_GT(lid.x, -2.0f);
        else
            EXPECT_NEAR(lid.x, -4.0f, 0.3f);
        const Vector3 lift = DumpedPosition(*dump, "Lift");
        EXPECT_NEAR(lift.x, -4.0f, 1e-3) << "the lift only rises and falls";
        if (c.liftAtTop)
            EXPECT_NEAR(lift.y, -2.0f, 0.023f);
        else
            EXPECT_LT(lift.y, -2.3f);
        EXPECT_EQ(Active(*dump, "Bridge"), c.liftAtTop);
    }
}

// The picture's pixel at a world point of the level's camera (76.8 pixels a
// unit, the origin at the centre, rows from the bottom up).
Color32 PixelAt(const Texture2D& image, float x, float y) {
    return Color32(image.GetPixel(int(512 + x * 76.8f), int(384 + y * 76.8f)));
}

bool Orange(Color32 c) { return c.r > 200 && c.g > 100 && c.g < 170 && c.b < 60; }
bool Green(Color32 c) { return c.g > c.r + 30 && c.g > c.b + 30; }

TEST(LiftTrackLevel, ScreenshotsShowTheLiftRisingAndTheBridge) {
    const auto root = Assets::contentRoot();
    testing_support::TempDataFolder data;
    struct Shot {
        int frames;
        bool liftBelow, liftAbove, bridge;
    };
    // At the start, and once the script has slid the lid and flicked the lift.
    const Shot shots[] = {{2, true, false, false}, {330, false, true, true}};
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.frames);
        const std::string file = data.Path("level-" + std::to_string(s.frames) + ".png").string();
        PlayerOptions options;
        ASSERT_FALSE(
            PlayerOptions::Parse({"--headless", "--scene", (root / "scenes" / "08-lift-track.scene.json").string(),
                                  "--input", (root / "input" / "08-lift-track.input.json").string(), "--frames",
                                  std::to_string(s.frames), "--screenshot", file, "--data-dir", data.Path("").string()},
                                 options));
        ASSERT_EQ(Player(options).Run(), 0);
        auto png = ReadTextFile(file);
        if (!png) GTEST_SKIP() << "no headless drawing here";
        Texture2D image;
        ASSERT_TRUE(image.LoadImage({reinterpret_cast<const uint8_t*>(png->data()), png->size()}));
        // Beside the white arrow on the lift, at its lower and upper places.
        EXPECT_EQ(Orange(PixelAt(image, -4.5f, -4.2f)), s.liftBelow);
        EXPECT_EQ(Orange(PixelAt(image, -4.5f, -2.2f)), s.liftAbove);
        // The bridge's ridge over the middle of the gap.
        EXPECT_EQ(Green(PixelAt(image, 0, 0.5f)), s.bridge);
    }
}

}  // namespace
