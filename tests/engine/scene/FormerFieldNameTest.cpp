// A record that holds a value under a field's former name and under its
// current one: the current one is read, wherever the two stand in the file,
// in scenes, prefab overrides, nested records, data assets, the state
// behaviours of controller files and plain JSON.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/ScriptableObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Assets.h"
#include "engine/scene/JsonUtility.h"
#include "engine/scene/SceneFile.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

namespace formernames {

// The struct knows nothing of the old name; that is given where its fields are registered.
struct RenamedRecord {
    int count = 0;
};

}  // namespace formernames

// Declares the record before RenamedHolder uses it as a field type. Its field list follows further
// down, in ENGINE_REGISTER_RECORD.
ENGINE_DECLARE_RECORD(formernames::RenamedRecord)

namespace formernames {

using namespace engine;

// Holds the renamed field twice, once directly and once inside a record, so one component serves
// both the plain and the nested case.
class RenamedHolder : public MonoBehaviour {
    ENGINE_OBJECT(RenamedHolder, MonoBehaviour)
public:
    int count = 0;
    RenamedRecord record;
};

ENGINE_REGISTER(RenamedHolder) {
    // FormerNames applies to the field registered just before it. It must stay between the two
    // Field calls, or "total" would become an old name of "record".
    type.Field("count", &RenamedHolder::count).FormerNames({"total"}).Field("record", &RenamedHolder::record);
}

class RenamedAsset : public ScriptableObject {
    ENGINE_OBJECT(RenamedAsset, ScriptableObject)
public:
    int count = 0;
};

ENGINE_REGISTER(RenamedAsset) { type.Field("count", &RenamedAsset::count).FormerNames({"total"}); }

// Read as part of a controller file, not from a scene or from an asset file of its own.
class RenamedBehaviour : public StateMachineBehaviour {
    ENGINE_OBJECT(RenamedBehaviour, StateMachineBehaviour)
public:
    int count = 0;
};

ENGINE_REGISTER(RenamedBehaviour) { type.Field("count", &RenamedBehaviour::count).FormerNames({"total"}); }

}  // namespace formernames

// The nested count needs its own former name; the one registered for RenamedHolder covers only
// that class's field.
ENGINE_REGISTER_RECORD(formernames::RenamedRecord, RenamedRecord) {
    type.Field("count", &formernames::RenamedRecord::count).FormerNames({"total"});
}

namespace formernames {
namespace {

class FormerFieldNameTest : public testing_support::WorldTest {
protected:
    testing_support::TempContent content;
};

// Each case: the members of one record, and the value the field ends with.
struct Case {
    // JSON members without the surrounding braces, which each test adds before placing them in a
    // file.
    const char* members;
    int expected;
};
// The second and third rows differ only in order, so a reader that simply kept the first or the
// last value would fail one of them. The empty row shows that the field keeps its default of 0.
const Case kCases[] = {
    {R"("total": 4)", 4},
    {R"("total": 4, "count": 7)", 7},
    {R"("count": 7, "total": 4)", 7},
    {"", 0},
};

TEST_F(FormerFieldNameTest, SceneFieldsPrefabOverridesAndNestedRecordsPreferTheCurrentName) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.members);
        // A new World for each case, as the objects have the same names every time and Find could
        // otherwise return one from an earlier case.
        World fresh;
        const std::string members = std::string("{") + c.members + "}";
        // The prefab sets no fields, so the instance's count can come only from the overrides.
        content.Write("prefabs/holder.prefab.json",
                      R"({"format": 1, "objects": [{"name": "Prefab", "components": [{"type": "RenamedHolder"}]}]})");
        // The same members go in three places: as a component's fields, as the nested record, and
        // as prefab overrides.
        const auto path = content.Write(
            "scenes/renamed.scene.json",
            R"({"format": 1, "objects": [{"name": "Plain", "components": [{"type": "RenamedHolder", "fields": )" +
                members + R"(}]}, {"name": "Nested", "components": [{"type": "RenamedHolder", "fields": {"record": )" +
                members +
                R"(}}]}, {"name": "Instance", "prefab": "prefabs/holder.prefab.json", "overrides": {"RenamedHolder": )" +
                members + "}}]}");
        LoadReport report;
        std::string fatal;
        ASSERT_TRUE(SceneFile::Load(path, fresh.activeScene(), report, fatal)) << fatal;
        // A former name must not be reported as a problem either. The streamed front() is
        // evaluated only when ok() is false.
        EXPECT_TRUE(report.ok()) << report.problems.front();
        EXPECT_EQ(GameObject::Find("Plain")->GetComponent<RenamedHolder>()->count, c.expected);
        EXPECT_EQ(GameObject::Find("Nested")->GetComponent<RenamedHolder>()->record.count, c.expected);
        EXPECT_EQ(GameObject::Find("Instance")->GetComponent<RenamedHolder>()->count, c.expected);
    }
}

TEST_F(FormerFieldNameTest, DataAssetsStateBehavioursAndPlainJsonPreferTheCurrentName) {
    int file = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.members);
        const std::string members = std::string("{") + c.members + "}";
        // Each case needs a new file name. All cases share the fixture's World, and Load returns
        // one object per file, so a reused name would give back the first case's asset.
        const std::string name = "data/renamed-" + std::to_string(file++) + ".asset.json";
        content.Write(name, R"({"type": "RenamedAsset", "fields": )" + members + "}");
        auto* asset = Assets::Load<RenamedAsset>(name);
        ASSERT_NE(asset, nullptr);
        EXPECT_EQ(asset->count, c.expected);
        // The counter has already moved on, so the first case pairs renamed-0.asset.json with
        // renamed-1.controller.json. The different endings keep the names from clashing.
        const std::string controller = "data/renamed-" + std::to_string(file) + ".controller.json";
        content.Write(controller, R"({"layers": [{"name": "Base", "states": [{"name": "A", "behaviours": [
            {"type": "RenamedBehaviour", "fields": )" +
                                      members + "}]}]}]}");
        auto* loaded = Assets::Load<AnimatorController>(controller);
        ASSERT_NE(loaded, nullptr);
        // Stops here unless there is exactly one behaviour, since the next line indexes it.
        ASSERT_EQ(loaded->layers.at(0).states.at(0).behaviours.size(), 1u);
        // The cast is unchecked and relies on the type named in the controller text above.
        EXPECT_EQ(static_cast<RenamedBehaviour*>(loaded->layers[0].states[0].behaviours[0].get())->count, c.expected);
        // Plain JSON has no type entry around it, so the members in their braces are the whole
        // text.
        EXPECT_EQ(JsonUtility::FromJson<RenamedRecord>(members).count, c.expected);
    }
}

}  // namespace
}  // namespace formernames
