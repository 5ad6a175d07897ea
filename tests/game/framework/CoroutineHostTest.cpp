/*
 * Checks that the coroutine host and the work it runs survive a change of scene. Two small scene
 * files are written to temporary content, the host is made while the first is loaded, and a frame
 * counter must go on after the second has taken its place.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/framework/CoroutineHost.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using namespace engine;
using game::CoroutineHost;

namespace {

class CoroutineHostTest : public testing_support::WorldTest {
protected:
    testing_support::TempContent content;
};

IEnumerator CountFrames(int* frames) {
    for (;;) {
        // Counting comes before the yield, so the start gives 1 and three more frames make 4.
        ++*frames;
        co_yield nullptr;
    }
}

TEST_F(CoroutineHostTest, ItsCoroutinesRunOnAcrossSceneLoads) {
    content.Write("scenes/a.scene.json", R"({"objects": [{"name": "A"}]})");
    content.Write("scenes/b.scene.json", R"({"objects": [{"name": "B"}]})");
    std::string error;
    ASSERT_TRUE(SceneManager::LoadNow(content.root().string() + "/scenes/a.scene.json", LoadSceneMode::Single, error));
    CoroutineHost* host = CoroutineHost::GetOrCreate();
    EXPECT_EQ(CoroutineHost::GetOrCreate(), host) << "made once";
    // Living in the resident scene, not in scene a, is what keeps the host alive when a is
    // replaced.
    EXPECT_EQ(host->gameObject()->scene(), &world.residentScene());
    int frames = 0;
    host->StartCoroutine(CountFrames(&frames));
    SceneManager::LoadScene(content.root().string() + "/scenes/b.scene.json");
    Frames(3);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "b");
    EXPECT_EQ(CoroutineHost::Instance(), host);
    EXPECT_EQ(frames, 4) << "the first step at once, then one a frame";
}

}  // namespace
