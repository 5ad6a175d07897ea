// The run-time rules of inspector metadata: required components, former
// field names wherever fields load, ranges that never clamp, buttons that
// call methods by name, and the add-component menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/ScriptableObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Json.h"
#include "engine/scene/SceneFile.h"
#include "game/framework/InspectorAttributes.h"
#include "game/metadata/MetadataRegistry.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using namespace engine;

namespace game_model_testing {

// A small record held by value inside ModelRenamed, so that former field names can be tried one
// level below a component. Its count starts at 0, not at -1 like ModelRenamed's speed, so the
// former-name test needs a separate expectation for the case where no key is given.
struct Tuning {
    int count = 0;
    float weight = 0;
};

}  // namespace game_model_testing

ENGINE_DECLARE_RECORD(game_model_testing::Tuning)

ENGINE_REGISTER_RECORD(game_model_testing::Tuning, ModelTuning) {
    // A modifier in this chain applies to the field named just before it, so "number" belongs to
    // count. Putting another Field call between the two would move the former name to that field.
    type.Field("count", &game_model_testing::Tuning::count)
        .FormerNames({"number"})
        .Field("weight", &game_model_testing::Tuning::weight);
}

namespace game_model_testing {

// An abstract shape whose requirement adds a box.
class ModelShape : public MonoBehaviour {
    ENGINE_OBJECT(ModelShape, MonoBehaviour)
public:
    // The pure virtual method makes the type abstract, so a requirement for ModelShape cannot be
    // met by creating a ModelShape. The registration below names ModelBox as the type to create in
    // its place.
    virtual float Area() const = 0;
    // The scene test relies on this default: a box that was added by requirement, with no fields
    // in the file, is expected to read 1.
    float size = 1;
};

class ModelBox : public ModelShape {
    ENGINE_OBJECT(ModelBox, ModelShape)
public:
    float Area() const override { return size * size; }
};

// The subclass that is not the default implementation. An object that already holds a ModelRound
// must get no ModelBox when ModelHost is added, which shows that a subclass satisfies the
// requirement.
class ModelRound : public ModelShape {
    ENGINE_OBJECT(ModelRound, ModelShape)
public:
    float Area() const override { return 3.14159f * size * size; }
};

// The end of the requirement chain: ModelHost needs ModelNeed, which needs this. The depth field
// tells instances apart, since a value other than 0 after loading proves that the scene's fields
// reached the component that was kept.
class ModelDeep : public MonoBehaviour {
    ENGINE_OBJECT(ModelDeep, MonoBehaviour)
public:
    int depth = 0;
};

class ModelNeed : public MonoBehaviour {
    ENGINE_OBJECT(ModelNeed, MonoBehaviour)
public:
    int level = 0;
};

class ModelHost : public MonoBehaviour {
    ENGINE_OBJECT(ModelHost, MonoBehaviour)
};

// Carries one example of most kinds of field metadata: a former name, a range, a nested record, a
// button whose method exists, one whose method does not, and a field marked as run-time state.
// Several tests depend on the order in which these fields are registered.
class ModelRenamed : public MonoBehaviour {
    ENGINE_OBJECT(ModelRenamed, MonoBehaviour)
public:
    // The default equals the expected value of the "neither" row in kFormerNames, and no JSON
    // fragment there contains -1. Reading -1 after a load therefore means that nothing was
    // written.
    float speed = -1;
    float slowFactor = 0.25f;
    Tuning tuning;
    bool pokeButton = false;
    bool ghostButton = false;
    int pokes = 0;

    void Poke() { ++pokes; }
};

class ModelUnlisted : public MonoBehaviour {
    ENGINE_OBJECT(ModelUnlisted, MonoBehaviour)
public:
    int value = 0;
};

class ModelListed : public MonoBehaviour {
    ENGINE_OBJECT(ModelListed, MonoBehaviour)
};

// Gives each field a different way to declare limits. Integer arguments to
// ConditionalRangeAttribute must read back as an integer range, float arguments and plain Range as
// a float range, and FloatLimitsAttribute as limits that are no range at all.
class ModelLimits : public MonoBehaviour {
    ENGINE_OBJECT(ModelLimits, MonoBehaviour)
public:
    int steps = 0;
    float blend = 0;
    float plain = 0;
    float zoom = 0;
};

class ModelSceneList : public ScriptableObject {
    ENGINE_OBJECT(ModelSceneList, ScriptableObject)
public:
    // The single entry "none" is the result expected when an asset file has neither the current
    // nor the former field name.
    std::vector<std::string> scenes{"none"};
};

class ModelStateSound : public StateMachineBehaviour {
    ENGINE_OBJECT(ModelStateSound, StateMachineBehaviour)
public:
    float volume = -1;
};

ENGINE_REGISTER(ModelShape) { type.DefaultImplementation<ModelBox>().Field("size", &ModelShape::size); }
ENGINE_REGISTER(ModelBox) {}
ENGINE_REGISTER(ModelRound) {}
ENGINE_REGISTER(ModelDeep) { type.Field("depth", &ModelDeep::depth); }
ENGINE_REGISTER(ModelNeed) { type.Require<ModelDeep>().Field("level", &ModelNeed::level); }
// The order of the arguments matters: ModelNeed and what it requires are added before the shape,
// and RequirementsComeBeforeTheComponentThatNeedsThem checks that exact sequence.
ENGINE_REGISTER(ModelHost) { type.Require<ModelNeed, ModelShape>(); }
// Button takes the name of a method, not a pointer to it, so it can stand ahead of the Method call
// that makes "Poke" callable. "Vanished" has no Method entry, which gives the button tests a name
// that cannot be resolved.
ENGINE_REGISTER(ModelRenamed) {
    type.Field("speed", &ModelRenamed::speed)
        .FormerNames({"velocity"})
        .Field("slowFactor", &ModelRenamed::slowFactor)
        .Range(0, 0.5f)
        .Field("tuning", &ModelRenamed::tuning)
        .Field("pokeButton", &ModelRenamed::pokeButton)
        .Button("Poke")
        .Field("ghostButton", &ModelRenamed::ghostButton)
        .Button("Vanished", "Ghost")
        .Field("pokes", &ModelRenamed::pokes)
        .RuntimeState()
        .Method("Poke", &ModelRenamed::Poke);
}
ENGINE_REGISTER(ModelUnlisted) { type.MenuPath("").Field("value", &ModelUnlisted::value); }
ENGINE_REGISTER(ModelListed) { type.MenuPath("Model Tests/Listed"); }
ENGINE_REGISTER(ModelLimits) {
    type.Field("steps", &ModelLimits::steps)
        .Attribute(game::ConditionalRangeAttribute(3, 64))
        .Field("blend", &ModelLimits::blend)
        .Attribute(game::ConditionalRangeAttribute(0.0f, 0.75f))
        .Field("plain", &ModelLimits::plain)
        .Range(-1, 1)
        .Field("zoom", &ModelLimits::zoom)
        .Attribute(game::FloatLimitsAttribute(0.1f, 20.0f));
}
ENGINE_REGISTER(ModelSceneList) { type.Field("scenes", &ModelSceneList::scenes).FormerNames({"sceneNames"}); }
ENGINE_REGISTER(ModelStateSound) { type.Field("volume", &ModelStateSound::volume).FormerNames({"loudness"}); }

namespace {

// Leaves out the transform and sorts the names, so that callers compare which components exist and
// not their order. Duplicates stay in the list, which lets a test tell one ModelDeep from two.
std::vector<std::string> ComponentNames(const GameObject* go) {
    std::vector<std::string> out;
    for (const auto& c : go->components())
        if (c.get() != go->transform()) out.push_back(c->GetType().name());
    std::sort(out.begin(), out.end());
    return out;
}

class MetadataModel : public testing_support::WorldTest {
protected:
    // Takes a comma-separated list of component objects without the surrounding brackets and wraps
    // it into a scene with one object named "Thing". A fatal load error is recorded as a failure
    // but does not stop the test, so callers assert that the returned pointer is not null. Lesser
    // problems end up in the caller's report.
    GameObject* LoadOne(const std::string& components, LoadReport& report) {
        auto path = content.Write("scenes/model.scene.json",
                                  R"({"objects": [{"name": "Thing", "components": [)" + components + "]}]}");
        // Repeated calls write over the same file, but each call loads into a newly created scene,
        // so the returned object comes from the latest JSON.
        Scene* scene = world.CreateScene("model", "scenes/model.scene.json", -1);
        std::string fatal;
        EXPECT_TRUE(SceneFile::Load(path, *scene, report, fatal)) << fatal;
        auto roots = scene->GetRootGameObjects();
        return roots.empty() ? nullptr : roots.front();
    }

    testing_support::TempContent content;
};

// For ModelHost on an empty object the expected result follows the chain: ModelNeed brings
// ModelDeep, and the abstract ModelShape brings its default ModelBox. With the host itself that
// makes four components beside the transform.
TEST_F(MetadataModel, AddingAComponentAddsWhatItRequires) {
    struct Case {
        const char* name;
        // These are added through the same AddComponent call, so they bring their own
        // requirements. In "added twice, required once" the first ModelNeed already adds a
        // ModelDeep, and the second must find it, leaving two ModelNeed and one ModelDeep.
        std::vector<const TypeInfo*> before;
        const TypeInfo* added;
        // Must be in alphabetical order, because ComponentNames returns a sorted list.
        std::vector<std::string> present;
    } cases[] = {
        {"one requirement", {}, &ModelNeed::StaticType(), {"ModelDeep", "ModelNeed"}},
        {"recursive, and an abstract one adds its default",
         {},
         &ModelHost::StaticType(),
         {"ModelBox", "ModelDeep", "ModelHost", "ModelNeed"}},
        {"a subclass counts as present",
         {&ModelRound::StaticType()},
         &ModelHost::StaticType(),
         {"ModelDeep", "ModelHost", "ModelNeed", "ModelRound"}},
        {"added twice, required once",
         {&ModelNeed::StaticType()},
         &ModelNeed::StaticType(),
         {"ModelDeep", "ModelNeed", "ModelNeed"}},
        {"no requirement", {}, &ModelDeep::StaticType(), {"ModelDeep"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create(c.name);
        for (const TypeInfo* t : c.before) go->AddComponent(*t);
        go->AddComponent(*c.added);
        EXPECT_EQ(ComponentNames(go), c.present);
    }
}

// Reads the components unsorted, since the order is the point here. ModelHost first asks for
// ModelNeed, which first asks for ModelDeep, then for ModelShape, which becomes ModelBox. The
// requirements are thus complete before the host is appended.
TEST_F(MetadataModel, RequirementsComeBeforeTheComponentThatNeedsThem) {
    GameObject* go = GameObject::Create("Ordered");
    go->AddComponent<ModelHost>();
    std::vector<std::string> order;
    for (const auto& c : go->components())
        if (c.get() != go->transform()) order.push_back(c->GetType().name());
    EXPECT_EQ(order, (std::vector<std::string>{"ModelDeep", "ModelNeed", "ModelBox", "ModelHost"}));
}

// A scene may list a component after the one that requires it. In the first case ModelNeed comes
// first and needs a ModelDeep, and the ModelDeep entry with depth 7 follows. The result must be a
// single ModelDeep holding 7, not an added default beside a listed one.
TEST_F(MetadataModel, AScenePairsListedRequirementsWithTheirComponents) {
    struct Case {
        const char* name;
        std::string components;
        std::vector<std::string> present;
        int depth;  // of the one ModelDeep
        // Stays 0 in the cases that have no shape, where the loop does not compare it. The last
        // case expects 1, the default of a box that the file does not mention.
        float size;
    } cases[] = {
        {"requirement listed later",
         R"({"type": "ModelNeed"}, {"type": "ModelDeep", "fields": {"depth": 7}})",
         {"ModelDeep", "ModelNeed"},
         7,
         0},
        {"requirement listed earlier",
         R"({"type": "ModelDeep", "fields": {"depth": 5}}, {"type": "ModelNeed"})",
         {"ModelDeep", "ModelNeed"},
         5,
         0},
        {"recursive requirement listed after both",
         R"({"type": "ModelHost"}, {"type": "ModelNeed", "fields": {"level": 2}},
            {"type": "ModelRound", "fields": {"size": 3}}, {"type": "ModelDeep", "fields": {"depth": 9}})",
         {"ModelDeep", "ModelHost", "ModelNeed", "ModelRound"},
         9,
         3},
        {"listed subclass stands for the abstract requirement",
         R"({"type": "ModelHost"}, {"type": "ModelBox", "fields": {"size": 4}})",
         {"ModelBox", "ModelDeep", "ModelHost", "ModelNeed"},
         0,
         4},
        {"unlisted requirements are added",
         R"({"type": "ModelHost"})",
         {"ModelBox", "ModelDeep", "ModelHost", "ModelNeed"},
         0,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadReport report;
        GameObject* go = LoadOne(c.components, report);
        ASSERT_NE(go, nullptr);
        EXPECT_TRUE(report.ok()) << report.problems.front();
        EXPECT_EQ(ComponentNames(go), c.present);
        EXPECT_EQ(go->GetComponent<ModelDeep>()->depth, c.depth);
        // The first two cases contain no ModelShape, so the size check is skipped for them. Asking
        // for the abstract base finds a box or a round alike.
        if (auto* shape = go->GetComponent<ModelShape>()) {
            EXPECT_EQ(shape->size, c.size);
        }
    }
}

// Pairing a listed component with a requirement must not swallow further entries of the same type.
// ModelNeed needs one ModelDeep and the file lists two, so the object ends with two: neither
// merged into one nor joined by a third.
TEST_F(MetadataModel, TheSameComponentListedTwiceIsMadeTwice) {
    LoadReport report;
    GameObject* go = LoadOne(R"({"type": "ModelNeed"}, {"type": "ModelDeep"}, {"type": "ModelDeep"})", report);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(ComponentNames(go), (std::vector<std::string>{"ModelDeep", "ModelDeep", "ModelNeed"}));
}

// A saved record with only the former name, both names (in either order), or
// neither, wherever fields load.
struct FormerNameCase {
    const char* name;
    // OLD and NEW are placeholders that Fill replaces with the former and current name of the
    // field under test, so one table serves components, records, overrides, assets and state
    // behaviours.
    std::string fields;  // inside the record's braces
    float expected;
};

// The numbers show which key was read. In the rows with both names 4 belongs to the current name
// and 9 to the former, so a loader that simply let the last key win would give 9 in the "current
// first" row. The "neither" row holds an unrelated key, so the record is not empty.
const FormerNameCase kFormerNames[] = {
    {"former name only", R"("OLD": 3)", 3},
    {"both, current first", R"("NEW": 4, "OLD": 9)", 4},
    {"both, former first", R"("OLD": 9, "NEW": 4)", 4},
    {"neither", R"("other": 1)", -1},
};

// For example, "NEW": 4, "OLD": 9 with velocity and speed becomes "speed": 4, "velocity": 9. Every
// search starts again at the beginning of the text, so a replacement name must not contain its own
// placeholder or the loop would not end.
std::string Fill(std::string text, const std::string& oldName, const std::string& newName) {
    for (size_t at; (at = text.find("OLD")) != std::string::npos;) text.replace(at, 3, oldName);
    for (size_t at; (at = text.find("NEW")) != std::string::npos;) text.replace(at, 3, newName);
    return text;
}

TEST_F(MetadataModel, FormerNamesLoadIntoComponentsAndNestedRecords) {
    for (const FormerNameCase& c : kFormerNames) {
        SCOPED_TRACE(c.name);
        LoadReport report;
        // The same fragment is used at both levels of one component, with number and count inside
        // the nested record and velocity and speed outside it. One load therefore covers both.
        std::string tuning = Fill(c.fields, "number", "count");
        GameObject* go = LoadOne(R"({"type": "ModelRenamed", "fields": {)" + Fill(c.fields, "velocity", "speed") +
                                     R"(, "tuning": {)" + tuning + "}}}",
                                 report);
        ASSERT_NE(go, nullptr);
        auto* r = go->GetComponent<ModelRenamed>();
        EXPECT_EQ(r->speed, c.expected);
        // The -1 of the "neither" row stands for "default kept", and the default of count is 0, so
        // the expectation is translated here.
        EXPECT_EQ(r->tuning.count, c.expected < 0 ? 0 : int(c.expected));
    }
}

// The prefab sets no fields, so a speed other than -1 can come only from the overrides in the
// scene. The prefab is written once, while the scene file and the scene are made anew for each
// row.
TEST_F(MetadataModel, FormerNamesLoadIntoPrefabOverrides) {
    content.Write("prefabs/renamed.prefab.json",
                  R"({"objects": [{"name": "R", "components": [{"type": "ModelRenamed"}]}]})");
    for (const FormerNameCase& c : kFormerNames) {
        SCOPED_TRACE(c.name);
        auto path = content.Write("scenes/placed.scene.json",
                                  R"({"objects": [{"prefab": "prefabs/renamed.prefab.json", "overrides":
                                      {"ModelRenamed": {)" +
                                      Fill(c.fields, "velocity", "speed") + "}}}]}");
        Scene* scene = world.CreateScene("placed", "scenes/placed.scene.json", -1);
        LoadReport report;
        std::string fatal;
        ASSERT_TRUE(SceneFile::Load(path, *scene, report, fatal)) << fatal;
        EXPECT_EQ(scene->GetRootGameObjects().front()->GetComponent<ModelRenamed>()->speed, c.expected);
    }
}

TEST_F(MetadataModel, FormerNamesLoadIntoDataAssetsAndStateBehaviours) {
    int n = 0;
    for (const FormerNameCase& c : kFormerNames) {
        SCOPED_TRACE(c.name);
        // Each case in a file of its own: a loaded asset is kept by its path.
        const std::string id = std::to_string(n++);
        std::string list = Fill(c.fields, "sceneNames", "scenes");
        // The field is a list of strings, so the numbers of the shared table are rewritten:
        // "scenes": 4 becomes "scenes": ["s4"]. The search text is a colon, a space and a digit,
        // hence the length of 3, and the replacement no longer contains it, so the inner loop
        // ends.
        for (const char* number : {"3", "4", "9", "1"})
            for (size_t at; (at = list.find(std::string(": ") + number)) != std::string::npos;)
                list.replace(at, 3, std::string(": [\"s") + number + "\"]");
        content.Write("data/list" + id + ".asset.json", R"({"type": "ModelSceneList", "fields": {)" + list + "}}");
        auto* asset = Assets::Load<ModelSceneList>("data/list" + id + ".asset.json");
        ASSERT_NE(asset, nullptr);
        // Translates the table's number to the list form: 4 becomes "s4", and -1 becomes the
        // default entry "none".
        const std::string expected = c.expected < 0 ? "none" : "s" + std::to_string(int(c.expected));
        EXPECT_EQ(asset->scenes, std::vector<std::string>{expected});

        content.Write("anim/sound" + id + ".controller.json",
                      R"({"layers": [{"states": [{"name": "A", "behaviours": [{"type": "ModelStateSound",
                          "fields": {)" +
                          Fill(c.fields, "loudness", "volume") + "}}]}]}]}");
        auto* controller = Assets::Load<AnimatorController>("anim/sound" + id + ".controller.json");
        ASSERT_NE(controller, nullptr);
        // The behaviour is reached through its base type, so the cast also checks that the "type"
        // text in the controller file produced a ModelStateSound.
        auto* sound = dynamic_cast<ModelStateSound*>(controller->layers[0].states[0].behaviours[0].get());
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->volume, c.expected);
    }
}

// One misspelt key sits in the component and one in its nested record, both next to correct keys.
// The correct values must still arrive, and the two problems must come in the order in which the
// keys stand in the file.
TEST_F(MetadataModel, AnUnknownFieldIsReportedWithItsPlaceAndTheRestLoads) {
    LoadReport report;
    GameObject* go = LoadOne(R"({"type": "ModelRenamed", "fields": {"sped": 5, "speed": 2, "tuning": {"cont": 1,
                                 "weight": 0.5}}})",
                             report);
    ASSERT_NE(go, nullptr);
    auto* r = go->GetComponent<ModelRenamed>();
    EXPECT_EQ(r->speed, 2);
    EXPECT_EQ(r->tuning.weight, 0.5f);
    ASSERT_EQ(report.problems.size(), 2u);
    EXPECT_NE(report.problems[0].find("model.scene.json: Thing: ModelRenamed.sped: unknown field"), std::string::npos)
        << report.problems[0];
    EXPECT_NE(report.problems[1].find("model.scene.json: Thing: ModelRenamed.tuning"), std::string::npos)
        << report.problems[1];
    EXPECT_NE(report.problems[1].find("'cont'"), std::string::npos) << report.problems[1];
}

// Tries three ways for a value to get in: loading 2, setting -3 through the field's setter, and
// assigning 7 directly before the world runs. All three lie outside the registered range of 0 to
// 0.5 and must be kept as they are.
TEST_F(MetadataModel, ARangeNeverClampsOnSetOrLoad) {
    LoadReport report;
    GameObject* go = LoadOne(R"({"type": "ModelRenamed", "fields": {"slowFactor": 2}})", report);
    ASSERT_NE(go, nullptr);
    auto* r = go->GetComponent<ModelRenamed>();
    EXPECT_EQ(r->slowFactor, 2.0f);
    const FieldInfo* field = ModelRenamed::StaticType().FindField("slowFactor");
    SerializeContext plain;
    field->set(static_cast<Object*>(r), Value(-3.0), plain);
    EXPECT_EQ(r->slowFactor, -3.0f);
    r->slowFactor = 7;
    world.Run(2, 0.1f);
    EXPECT_EQ(r->slowFactor, 7.0f);
    const auto meta = game::MetadataRegistry::GetFieldMetadata(ModelRenamed::StaticType());
    // Index 1 is slowFactor, the second field registered for ModelRenamed. A field registered
    // ahead of it would shift the index. The range must still be readable here although it was not
    // enforced above.
    ASSERT_TRUE(meta[1].range.has_value());
    EXPECT_EQ(*meta[1].range, (std::pair{0.0f, 0.5f}));
}

TEST_F(MetadataModel, AButtonCallsItsMethodAndAMissingOneChangesNothing) {
    GameObject* go = GameObject::Create("Buttons");
    auto* r = go->AddComponent<ModelRenamed>();
    r->speed = 1.5f;
    EXPECT_TRUE(game::MetadataRegistry::PressButton(*r, "Poke"));
    EXPECT_TRUE(game::MetadataRegistry::PressButton(*r, "Poke"));
    EXPECT_EQ(r->pokes, 2);
    // Comparing the dumped text of the scene catches a change to any saved value or component,
    // which a check of single fields would miss. The dump is taken after the two successful
    // presses, so it isolates the effect of the failing ones.
    const std::string before = WriteJson(SceneFile::Dump({go->scene()}), false);
    EXPECT_FALSE(game::MetadataRegistry::PressButton(*r, "Vanished"));
    EXPECT_FALSE(game::MetadataRegistry::PressButton(*r, "Vanished"));
    EXPECT_EQ(WriteJson(SceneFile::Dump({go->scene()}), false), before);
    // Two failed presses on the same type and method must leave one warning, not two.
    EXPECT_EQ(CountLogs(LogType::Warning, "ModelRenamed has no method 'Vanished'"), 1);
    // Another world logs it again: what was logged belongs to the world.
    {
        World other;
        GameObject* again = GameObject::Create("Again");
        game::MetadataRegistry::PressButton(*again->AddComponent<ModelRenamed>(), "Vanished");
    }
    EXPECT_EQ(CountLogs(LogType::Warning, "ModelRenamed has no method 'Vanished'"), 2);
}

TEST_F(MetadataModel, AnEmptyMenuPathHidesTheTypeFromTheMenuOnly) {
    const auto menu = game::MetadataRegistry::AddComponentMenu();
    // Returns the menu path for a type, or "<absent>" if no entry points to it. Entries are
    // matched by the address of the type, so the path plays no part in finding them.
    auto listed = [&](const TypeInfo& t) {
        auto it = std::find_if(menu.begin(), menu.end(), [&](const game::MenuEntry& e) { return e.type == &t; });
        return it == menu.end() ? std::string("<absent>") : it->path;
    };
    EXPECT_EQ(listed(ModelUnlisted::StaticType()), "<absent>");
    EXPECT_EQ(listed(ModelListed::StaticType()), "Model Tests/Listed");
    // ModelDeep registers no menu path, and its entry then uses the type name.
    EXPECT_EQ(listed(ModelDeep::StaticType()), "ModelDeep");
    EXPECT_EQ(listed(ModelShape::StaticType()), "<absent>");  // abstract
    EXPECT_TRUE(std::is_sorted(menu.begin(), menu.end(),
                               [](const game::MenuEntry& a, const game::MenuEntry& b) { return a.path < b.path; }));

    // Being left out of the menu must not stop a type from loading: a scene that names
    // ModelUnlisted still creates it and fills its field.
    LoadReport report;
    GameObject* go = LoadOne(R"({"type": "ModelUnlisted", "fields": {"value": 6}})", report);
    ASSERT_NE(go, nullptr);
    ASSERT_NE(go->GetComponent<ModelUnlisted>(), nullptr);
    EXPECT_EQ(go->GetComponent<ModelUnlisted>()->value, 6);
}

TEST_F(MetadataModel, FieldMetadataListsInheritedFieldsFirstWithNestedRecordTypes) {
    const auto box = game::MetadataRegistry::GetFieldMetadata(ModelBox::StaticType());
    ASSERT_FALSE(box.empty());
    // ModelBox registers no fields of its own, so the last entry is the last one it inherits. Its
    // declaring type must remain ModelShape although the question was asked about ModelBox.
    EXPECT_EQ(box.back().name, "size");
    EXPECT_EQ(box.back().declaringType, &ModelShape::StaticType());
    const auto renamed = game::MetadataRegistry::GetFieldMetadata(ModelRenamed::StaticType());
    std::vector<std::string> names;
    // Keeping just the fields declared by ModelRenamed makes the list independent of what its base
    // types register. What remains must be in registration order.
    for (const auto& f : renamed)
        if (f.declaringType == &ModelRenamed::StaticType()) names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<std::string>{"speed", "slowFactor", "tuning", "pokeButton", "ghostButton", "pokes"}));
    auto tuning = std::find_if(renamed.begin(), renamed.end(), [](const auto& f) { return f.name == "tuning"; });
    ASSERT_NE(tuning->recordType, nullptr);
    // A nested record's fields are reached through recordType with a second query. Entry 0 is
    // count, the first field registered for Tuning.
    EXPECT_EQ(game::MetadataRegistry::GetFieldMetadata(*tuning->recordType)[0].formerNames,
              std::vector<std::string>{"number"});
    EXPECT_TRUE(renamed.back().runtimeState);
}

TEST_F(MetadataModel, RangesReadInTheirFloatAndIntForms) {
    struct Case {
        const char* field;
        bool intRange;
        float min;
        float max;
    } cases[] = {
        {"steps", true, 3, 64},
        {"blend", false, 0, 0.75f},
        {"plain", false, -1, 1},
    };
    const auto fields = game::MetadataRegistry::GetFieldMetadata(ModelLimits::StaticType());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        auto f = std::find_if(fields.begin(), fields.end(), [&](const auto& m) { return m.name == c.field; });
        ASSERT_NE(f, fields.end());
        ASSERT_TRUE(f->range.has_value());
        EXPECT_EQ(f->intRange, c.intRange);
        EXPECT_EQ(*f->range, (std::pair{c.min, c.max}));
        EXPECT_FALSE(f->floatLimits.has_value());
    }
    // The zoom field was registered last, so it is the last entry. Float limits and ranges must
    // not show up as each other: zoom has limits and no range, while the fields in the loop have a
    // range and no limits.
    EXPECT_EQ(fields.back().floatLimits, (std::pair{0.1f, 20.0f}));
    EXPECT_FALSE(fields.back().range.has_value());
}

}  // namespace
}  // namespace game_model_testing
