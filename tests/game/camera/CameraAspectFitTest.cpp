// The game camera fitted to the screen's shape: the view holds the level's
// subjects and never reaches past its scenery, keeping the laid-out size
// where both allow it. Every level of the build list is played headless on
// phone and tablet screens and checked by projecting what the player must
// see and where the scenery ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/player/Player.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"
#include "game/camera/CameraAspectFit.h"
#include "game/camera/CameraSetting.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineMeshHill.h"
#include "support/TempDataFolder.h"
#include "support/TestWorld.h"

using namespace engine;
using game::CameraAspectFit;
using game::CameraSetting;

namespace {

class CameraAspectFitTest : public testing_support::WorldTest {
protected:
    // Makes an orthographic camera with a half-height of 5 and a shot at each given point. The
    // shots are made before the fit component, so they exist when it first runs.
    CameraAspectFit* MakeFit(std::vector<Vector3> shots) {
        GameObject* go = GameObject::Create("Game Camera");
        go->transform()->set_position({0, 0, -10});
        Camera* camera = go->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5.0f;
        for (const Vector3& p : shots) {
            GameObject* shot = GameObject::Create("Shot");
            shot->transform()->set_position(p);
            shot->AddComponent<CameraSetting>();
        }
        return go->AddComponent<CameraAspectFit>();
    }
};

// FittedSize starts from the laid-out half-height, shrinks it until the view stays inside the
// scenery, and then grows it if the subjects no longer fit, so the subjects have the last word. At
// 16:9 (1.779) a half-height of 5 is 8.89 wide, past the side at 7.5, so it becomes 7.5 / 1.779 =
// 4.22. At 4:3 the half-width is 6.67, between 6.3 and 7.5, and 5 stays.
TEST_F(CameraAspectFitTest, TheViewHoldsTheSubjectsAndStaysWithinTheScenery) {
    struct Case {
        const char* name;
        float aspect;
        float size;
    };
    // Subjects 6.3 by 2.5 units each way; scenery from x -7.5 to 7.5 and
    // down to y -12.
    const Case cases[] = {
        {"4:3 keeps the laid-out size", 4.0f / 3.0f, 5.0f},
        {"16:9 narrows to the scenery's sides", 1334.0f / 750.0f, 7.5f * 750.0f / 1334.0f},
        {"19.5:9 narrows further", 2532.0f / 1170.0f, 7.5f * 1170.0f / 2532.0f},
        {"portrait widens to the subjects", 750.0f / 1334.0f, 6.3f * 1334.0f / 750.0f},
        {"a tall strip stops at the scenery's bottom, then the subjects win", 0.3f, 6.3f / 0.3f},
    };
    CameraAspectFit* fit = MakeFit({{0, 0, -10}});
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(fit->FittedSize(c.aspect), c.size, 1e-4f);
    }
    // The bottom is moved down to -20 so that it sets no limit: a half-height of 5 at aspect 0.5
    // is 2.5 wide, and holding 3 needs 3 / 0.5 = 6.
    fit->sceneryRect = Rect(-7.5f, -20.0f, 15.0f, 40.0f);
    fit->subjectExtents = Vector2(3.0f, 2.5f);
    EXPECT_NEAR(fit->FittedSize(0.5f), 6.0f, 1e-4f) << "from 5, the narrow subjects need 6";
    // Now the bottom decides. It lies 3 below the shot, so 5 shrinks to 3, which still holds the
    // subjects' 2.5 in height and 1 in width.
    fit->subjectExtents = Vector2(1.0f, 2.5f);
    fit->sceneryRect = Rect(-7.5f, -3.0f, 15.0f, 40.0f);
    EXPECT_NEAR(fit->FittedSize(4.0f / 3.0f), 3.0f, 1e-4f) << "the bottom of the scenery 3 below the shot";
}

TEST_F(CameraAspectFitTest, EveryShotMustFitAndTheCameraFollowsTheScreen) {
    CameraAspectFit* fit = MakeFit({{0, 0, -10}, {3.5f, 0, -10}});
    // The scenery runs from -7.5 to 11. The first shot at 0 is 7.5 from the left side and the
    // second at 3.5 is 7.5 from the right, so both allow the same width.
    fit->sceneryRect = Rect(-7.5f, -12.0f, 18.5f, 24.0f);
    Frames(1);
    const float wide = 2532.0f / 1170.0f;
    EXPECT_NEAR(fit->FittedSize(wide), 7.5f / wide, 1e-4f) << "the second shot is 7.5 from the right side too";
    // The right side moves in to 9.5, only 6 from the second shot. That is less than the 6.3 the
    // subjects need, so 6.3 sets the size for both shots.
    fit->sceneryRect = Rect(-7.5f, -12.0f, 17.0f, 24.0f);
    EXPECT_NEAR(fit->FittedSize(wide), 6.3f / wide, 1e-4f) << "too narrow for the second shot: the subjects win";

    Camera* camera = fit->GetComponent<Camera>();
    // Changing the aspect alone must be enough: the component notices it on the next frame, with
    // no call from outside.
    camera->set_aspect(0.5f);
    Frames(1);
    EXPECT_NEAR(camera->orthographicSize, fit->FittedSize(0.5f), 1e-4f) << "a turned screen is fitted again";
    camera->orthographic = false;
    camera->set_aspect(2.0f);
    // Read after the aspect has changed but before the frame runs, so any fitting in that frame
    // would show as a difference.
    const float before = camera->orthographicSize;
    Frames(1);
    EXPECT_EQ(camera->orthographicSize, before) << "a perspective camera is left alone";
}

// Every level of the build list on the screens of phones and tablets.
class LevelScreensTest : public ::testing::Test {
protected:
    // The build list is shared state that outlives the test, so it is read again at the end,
    // whatever the player runs did to it.
    ~LevelScreensTest() override { BuildList::Reload(); }

    testing_support::TempDataFolder data;
};

// An object of the active scene by name, active or not.
GameObject* FindInScene(std::string_view name) {
    std::vector<Transform*> open;
    for (GameObject* root : World::current().activeScene().GetRootGameObjects()) open.push_back(root->transform());
    while (!open.empty()) {
        Transform* t = open.back();
        open.pop_back();
        if (t->gameObject()->name() == name) return t->gameObject();
        for (int i = 0; i < t->childCount(); ++i) open.push_back(t->GetChild(i));
    }
    return nullptr;
}

struct View {
    float left, right, bottom, top;
};

// The world rectangle the camera would show if it stood at the given centre with its present size
// and aspect. The orthographic size is half the height: size 5 at 4:3 around the origin gives x
// -6.67 to 6.67 and y -5 to 5.
View ViewAt(const Camera* camera, const Vector3& centre) {
    const float h = camera->orthographicSize, w = h * camera->aspect();
    return {centre.x - w, centre.x + w, centre.y - h, centre.y + h};
}

TEST_F(LevelScreensTest, EveryLevelShowsItsSubjectsAndNoEdgeOfTheWorld) {
    struct Screen {
        int width, height;
    };
    const Screen screens[] = {{1334, 750}, {750, 1334}, {2048, 1536}, {2532, 1170}};
    // The list and the layers as content/build.json gives them.
    BuildList::Reload();
    const std::vector<std::string> scenes = BuildList::scenes();
    // The loop starts at the third scene, so a shorter list would let the test pass without
    // checking anything.
    ASSERT_GT(scenes.size(), 2u);
    // Kept for a look after the run.
    const auto shots = std::filesystem::temp_directory_path() / "ridgeway-level-screens";
    std::filesystem::create_directories(shots);
    for (size_t index = 2; index < scenes.size(); ++index) {
        const std::string level = std::filesystem::path(scenes[index]).filename().string();
        // Cut at the first dot, because scene files carry a double extension: "Hill.scene.json"
        // has to become "Hill", where stem() would leave "Hill.scene".
        const std::string name = level.substr(0, level.find('.'));
        for (const Screen& screen : screens) {
            const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);
            SCOPED_TRACE(name + " at " + size);
            const auto png = shots / (name + "-" + size + ".png");
            // The folder survives between runs. An old picture must go first, or the check for a
            // drawn picture below would read it as this run's result.
            std::filesystem::remove(png);
            PlayerOptions options;
            ASSERT_FALSE(PlayerOptions::Parse(
                {"--headless", "--scene", name, "--frames", "3", "--resolution", size, "--screenshot", png.string(),
                 "--data-dir", data.root().string(), "--log-level", "1"},
                options));
            // The player owns the world, so the checks on the camera, shots and hills stay inside
            // this scope.
            Player player(options);
            ASSERT_EQ(player.Run(), 0);
            ASSERT_EQ(player.world().activeScene().name(), name);

            Camera* camera = Camera::main();
            ASSERT_NE(camera, nullptr);
            const Vector3 start = camera->transform()->position();
            // Viewport coordinates run from 0 to 1 across the screen. The margin of 0.02 keeps a
            // subject off the very edge: about 27 pixels on a width of 1334.
            auto onScreen = [&](const char* what, const Vector3& p) {
                const Vector3 v = camera->WorldToViewportPoint(p);
                EXPECT_TRUE(v.x > 0.02f && v.x < 0.98f && v.y > 0.02f && v.y < 0.98f)
                    << what << " at viewport (" << v.x << ", " << v.y << ")";
            };
            GameObject* player_ = GameObject::FindWithTag("Player");
            ASSERT_NE(player_, nullptr);
            onScreen("the character", player_->transform()->position());
            std::vector<Vector3> shotCentres;
            for (CameraSetting* shot : FindObjectsOfType<CameraSetting>())
                shotCentres.push_back(shot->transform()->position());
            // The flag is the first shot's subject unless a later shot
            // stands nearer to it: then the level leads the camera there.
            if (GameObject* flag = FindInScene("Flag")) {
                const Vector3 f = flag->transform()->position();
                // Only x is compared. With the camera at 0, the flag at 8 and a shot at 6, the
                // shot is 2 away against 8, so the flag need not be visible from the start.
                bool firstShots = true;
                for (const Vector3& c : shotCentres)
                    if (std::abs(c.x - f.x) < std::abs(start.x - f.x) - 0.01f) firstShots = false;
                if (firstShots) onScreen("the flag", f);
            }

            // The world's side edges: the hill ends beyond the view the
            // level was laid out for (4:3, its authored size); hill ends
            // inside it are gaps the player is meant to see.
            const CameraAspectFit* fit = camera->GetComponent<CameraAspectFit>();
            EXPECT_NE(fit, nullptr) << "the level's camera fits itself to the screen";
            const float laidOutSize = fit ? fit->authoredSize : camera->orthographicSize;
            // Widens to the laid-out view of each shot. With size 5 and shots at 0 and 3.5 it runs
            // from -6.67 to 10.17.
            float laidLeft = start.x, laidRight = start.x;
            for (const Vector3& c : shotCentres) {
                laidLeft = std::min(laidLeft, c.x - laidOutSize * 4.0f / 3.0f);
                laidRight = std::max(laidRight, c.x + laidOutSize * 4.0f / 3.0f);
            }
            float edgeLeft = -std::numeric_limits<float>::infinity();
            float edgeRight = std::numeric_limits<float>::infinity();
            float bottom = std::numeric_limits<float>::infinity();
            // Finds the nearest hill ends outside the laid-out view. For a view from -6.67 to
            // 10.17, hills from -9 to 2 and from 4 to 12 give edges at -9 and 12, and the ends at
            // 2 and 4 count as a gap. Without an outer end a side stays infinite and sets no
            // limit; without a usable hill the bottom stays at plus infinity, and the check on it
            // fails.
            for (game::SplineMeshHill* hill : FindObjectsOfType<game::SplineMeshHill>()) {
                const game::Spline* spline = hill->GetComponent<game::Spline>();
                if (!spline || spline->NodeCount() < 2) continue;
                const Vector3 a = spline->GetPositionOnSpline(0.0f), b = spline->GetPositionOnSpline(1.0f);
                const float lo = std::min(a.x, b.x), hi = std::max(a.x, b.x);
                if (lo < laidLeft) edgeLeft = std::max(edgeLeft, lo);
                if (hi > laidRight) edgeRight = std::min(edgeRight, hi);
                bottom = std::min(bottom, std::min(a.y, b.y) - hill->size.y);
            }
            for (const Vector3& c : shotCentres) {
                const View view = ViewAt(camera, c);
                EXPECT_GE(view.left, edgeLeft - 0.01f) << "the left end of the world shows";
                EXPECT_LE(view.right, edgeRight + 0.01f) << "the right end of the world shows";
                EXPECT_GE(view.bottom, bottom) << "the bottom of the world shows";
            }

            // Where the machine draws, the picture's lower corners are
            // scenery, not sky.
            if (!std::filesystem::exists(png)) continue;
            std::ifstream in(png, std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            Texture2D picture(1, 1);
            ASSERT_TRUE(picture.LoadImage(bytes));
            ASSERT_EQ(picture.width(), screen.width);
            const std::vector<Color32> pixels = picture.GetPixels32();
            const Color32 sky(camera->backgroundColor);
            // One pixel in from either side, on the second row of the pixel array: for a width of
            // 1334 the indices are 1335 and 2666. Alpha is left out of the comparison.
            for (int x : {1, screen.width - 2}) {
                const Color32 p = pixels[size_t(screen.width + x)];
                EXPECT_FALSE(p.r == sky.r && p.g == sky.g && p.b == sky.b) << "sky in the lower corner at x " << x;
            }
        }
    }
}

}  // namespace
