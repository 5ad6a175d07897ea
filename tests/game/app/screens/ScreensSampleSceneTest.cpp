// The screen helpers' sample scene played headless with its script: the
// mouse sweeps across and clicks the picker's buttons, then rests. Not drawn:
// the grid effect's drawing has its own test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/player/Player.h"
#include "engine/render/Material.h"
#include "engine/scene/Assets.h"
#include "engine/ui/GUIText.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/app/screens/AutoHideCursor.h"
#include "game/app/screens/FpsCounter.h"
#include "game/app/screens/GridMeshRenderer.h"
#include "game/app/screens/ResolutionPicker.h"
#include "support/TempDataFolder.h"

using namespace engine;

namespace {

TEST(ScreensSampleSceneTest, TheScriptPicksAResolutionAndTheRestingCursorFades) {
    // Logs are kept globally, so those of earlier tests are dropped. The loop after the run then
    // judges the errors of this run alone.
    Debug::ClearLogs();
    testing_support::TempDataFolder data;
    // The scene and its script are found from the content root, so the test does not depend on the
    // working directory.
    const auto root = Assets::contentRoot();
    std::vector<std::string> args = {"--scene",    (root / "scenes" / "screens-sample.scene.json").string(),
                                     "--input",    (root / "input" / "screens-sample.input.json").string(),
                                     "--headless", "--no-render",
                                     "--seconds",  "5",
                                     "--data-dir", data.root().string()};
    PlayerOptions options;
    // A true result would mean that the arguments were refused, so false is the good outcome here.
    ASSERT_FALSE(PlayerOptions::Parse(args, options));
    // The player stays in scope to the end of the test, because the lookups below work on the
    // scene after Run has returned.
    Player player(options);
    ASSERT_EQ(player.Run(), 0);
    for (const auto& e : Debug::RecentLogs()) EXPECT_NE(e.type, LogType::Error) << e.message;

    auto* picker = FindObjectOfType<game::ResolutionPicker>();
    ASSERT_TRUE(picker);
    // Guards the call to front() below, which is undefined on an empty list.
    ASSERT_GT(picker->count, 0);
    EXPECT_EQ(picker->index, 0) << "next, then previous";
    const Resolution& first = picker->resolutions.front();
    // The expected text is built from the picker's own first entry, so the test does not fix which
    // resolutions the screen offers.
    EXPECT_EQ(picker->valueObject->GetComponent<Text>()->text,
              std::to_string(first.width) + " x " + std::to_string(first.height));

    auto* cursor = game::AutoHideCursor::Instance();
    ASSERT_TRUE(cursor);
    EXPECT_TRUE(cursor->hidden());
    EXPECT_EQ(cursor->GetComponent<Image>()->color.a, 0.0f) << "faded out after resting";
    // An image without a sprite could fade just as well, so the loader's work is checked
    // separately.
    ASSERT_TRUE(cursor->GetComponent<Image>()->sprite) << "the loader gave it the cursor sprite";

    auto* counter = FindObjectOfType<game::FpsCounter>();
    ASSERT_TRUE(counter);
    // The counter writes one decimal and the display below two. Such exact texts need frames of an
    // even 1/60 s, not the speed of the machine.
    EXPECT_EQ(counter->text->text, "60.0 fps");
    auto* hud = FindObjectOfType<GUIText>();
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->text, "60.00 FPS");
    EXPECT_EQ(hud->material()->color(), Color::green());

    auto* grid = FindObjectOfType<game::GridMeshRenderer>();
    ASSERT_TRUE(grid);
    // The mesh is built at its full size of 16384 vertices even though this run draws nothing.
    EXPECT_EQ(grid->gridMesh()->vertexCount(), 128 * 128);
}

}  // namespace
