// A scene and a level list saved before any field got its current name: every
// value written under a former name arrives in the renamed field, and the
// load reports nothing.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneFile.h"
#include "game/app/levels/LevelList.h"
#include "game/audio/BeatQuantizedSource.h"
#include "game/camera/CameraCharacterTargets.h"
#include "game/framework/GameController.h"
#include "game/splines/SplineMeshHill.h"
#include "game/splines/SplineMeshHillSettings.h"
#include "game/splines/SplineMeshModifier.h"
#include "game/walkers/MoveOnSpline.h"
#include "game/world/MotionSampler.h"
#include "game/world/environment/WindController.h"
#include "tests/support/TempContent.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace engine;

// An "id" is what a "ref" inside the file points to, while "name" is what the tests search for.
// Former names appear at several depths: as a component's own field, as "HeightFromTop" inside
// each element of an array, and as "range" around an object whose inner keys "From" and "To" are
// kept. The event call targets the very object that holds it, so its reference must resolve to
// something still being loaded.
constexpr const char* kOldScene = R"({"objects": [
  {"id": "controller", "name": "Game Controller", "components": [
    {"type": "GameController", "fields": {
      "shapingFinished": {"calls": [{"target": {"ref": "controller", "component": "GameController"},
                                     "method": "UnlockWalking"}]}}}]},
  {"name": "Hill", "components": [
    {"type": "SplineMeshHill", "fields": {"layers": [{"HeightFromTop": 0.25}, {"HeightFromTop": 0.5}]}},
    {"type": "SplineMeshHillSettings", "fields": {"lockedOverlayXTilingFactor": 3.5}},
    {"type": "MappedScaleModifier", "fields": {"range": {"From": [0, 2], "To": [1, 4]}}}]},
  {"name": "Walker", "components": [{"type": "MoveOnSpline", "fields": {"smoothSwitchEase": 7}}]},
  {"id": "rc", "name": "Right Camera Target"},
  {"id": "lc", "name": "Left Camera Target"},
  {"id": "rg", "name": "Right Character Goal"},
  {"id": "lg", "name": "Left Character Goal"},
  {"name": "Camera Targets", "components": [{"type": "CameraCharacterTargets", "fields": {
    "rightTarget": {"ref": "rc", "component": "Transform"}, "leftTarget": {"ref": "lc", "component": "Transform"},
    "rightCharacterTarget": {"ref": "rg", "component": "Transform"},
    "leftCharacterTarget": {"ref": "lg", "component": "Transform"}}}]},
  {"name": "Raft", "components": [{"type": "MotionSampler", "fields": {"factor": 0.4, "bufferSize": 9}}]},
  {"name": "Sky", "components": [{"type": "WindController", "fields": {"randomizeDirection": false}}]},
  {"name": "Drums", "components": [{"type": "BeatQuantizedSource", "fields": {"keepPlaying": true}}]}]})";

constexpr const char* kOldLevelList = R"({"type": "LevelList", "fields": {"sceneNames": ["Boot", "Loading", "01"]}})";

class FormerNamesScene : public testing_support::WorldTest {
protected:
    // A missing object and a missing component both give null. Tests that go on to read several
    // fields assert the pointer first.
    template <class T>
    T* On(const char* object) {
        GameObject* go = GameObject::Find(object);
        return go ? go->GetComponent<T>() : nullptr;
    }
    testing_support::TempContent content;
};

TEST_F(FormerNamesScene, AnOldSceneLoadsEveryValueIntoTheRenamedFields) {
    LoadReport report;
    std::string fatal;
    // A fatal error ends the test, since no check below could hold without the scene. Lesser
    // problems are collected in the report, and each becomes a failure of its own while the field
    // checks still run.
    ASSERT_TRUE(SceneFile::Load(content.Write("old.scene.json", kOldScene), world.activeScene(), report, fatal))
        << fatal;
    for (const std::string& p : report.problems) ADD_FAILURE() << p;

    auto* controller = On<game::GameController>("Game Controller");
    ASSERT_NE(controller, nullptr);
    // This counts the stored calls and does not raise the event, so it shows that the saved call
    // arrived under the new name, not what it does.
    EXPECT_EQ(controller->onHillHighlightCleared.GetPersistentEventCount(), 1);

    auto* hill = On<game::SplineMeshHill>("Hill");
    ASSERT_NE(hill, nullptr);
    // The size is asserted and not just expected, because the next lines index both elements.
    ASSERT_EQ(hill->layers.size(), 2u);
    EXPECT_FLOAT_EQ(hill->layers[0].relativeHeight, 0.25f);
    EXPECT_FLOAT_EQ(hill->layers[1].relativeHeight, 0.5f);
    EXPECT_FLOAT_EQ(On<game::SplineMeshHillSettings>("Hill")->xTiling, 3.5f);
    auto* modifier = On<game::MappedScaleModifier>("Hill");
    ASSERT_NE(modifier, nullptr);
    // The mapping was saved as "range", and its "To" pair [1, 4] must arrive whole and in order.
    EXPECT_FLOAT_EQ(modifier->scaleMapping.To[0], 1.0f);
    EXPECT_FLOAT_EQ(modifier->scaleMapping.To[1], 4.0f);

    EXPECT_EQ(On<game::MoveOnSpline>("Walker")->smoothSwitchEaseUp, 7);

    auto* targets = On<game::CameraCharacterTargets>("Camera Targets");
    ASSERT_NE(targets, nullptr);
    // Each reference has its own target object, so a mix-up of left and right, or of camera target
    // and character goal, would show. The saved names are easy to confuse: "rightTarget" becomes
    // rightCameraTarget, while "rightCharacterTarget" becomes rightCharacterGoal. Pointers are
    // compared, so the very Transform of the named object is required.
    EXPECT_EQ(targets->rightCameraTarget.get(), GameObject::Find("Right Camera Target")->transform());
    EXPECT_EQ(targets->leftCameraTarget.get(), GameObject::Find("Left Camera Target")->transform());
    EXPECT_EQ(targets->rightCharacterGoal.get(), GameObject::Find("Right Character Goal")->transform());
    EXPECT_EQ(targets->leftCharacterGoal.get(), GameObject::Find("Left Character Goal")->transform());

    auto* sampler = On<game::MotionSampler>("Raft");
    ASSERT_NE(sampler, nullptr);
    EXPECT_FLOAT_EQ(sampler->assistFactor, 0.4f);
    // The saved "bufferSize" of 9 arrives here, and the "factor" of 0.4 in the line above.
    EXPECT_EQ(sampler->accelerationSamples, 9);
    EXPECT_FALSE(On<game::WindController>("Sky")->randomDirection);
    EXPECT_TRUE(On<game::BeatQuantizedSource>("Drums")->continuePlaying);
}

TEST_F(FormerNamesScene, AnOldLevelListLoadsItsScenes) {
    content.Write("old.asset.json", kOldLevelList);
    // The asset is found by the same relative name it was written under, so the temporary folder
    // has to be the content root while the test runs.
    auto* list = Assets::Load<game::LevelList>("old.asset.json");
    ASSERT_NE(list, nullptr);
    // The comparison covers order and length as well as the texts, so a lost or doubled entry
    // fails too.
    EXPECT_EQ(list->levelScenes, (std::vector<std::string>{"Boot", "Loading", "01"}));
}

}  // namespace
