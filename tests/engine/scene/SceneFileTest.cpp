/*
 * Checks how scene and prefab text becomes live objects and goes back to text. The component and
 * asset types are registered with named fields, the fixture writes prefab and asset files, and a
 * test then loads scene text into a world. Problems in single objects collect in a LoadReport
 * while the rest loads, whereas a file that cannot be opened or parsed makes Load return false
 * with a message in fatal. Later tests copy loaded objects with Instantiate and compare what
 * SceneFile::Write and SceneFile::Dump put out.
 */
#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathSerializers.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/ScriptableObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Json.h"
#include "engine/scene/SceneFile.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using namespace engine;

namespace scenetest {

// Angry is 5 and not 1, so its value differs from its position in the list.
enum class Mood { Calm = 0, Angry = 5 };

// The default of high is not zero, so a test can tell a member the file leaves out from one that
// was zeroed: {"low": -1, "steps": [1, 2]} must leave high at 1.
struct Limits {
    float low = 0;
    float high = 1;
    std::vector<int> steps;
};

// Used both as an asset read from data/config.asset.json and as an object made in memory, which a
// saved scene cannot refer to.
class TestConfig : public ScriptableObject {
    ENGINE_OBJECT(TestConfig, ScriptableObject)
public:
    int level = 0;
};

// One field of every kind a scene can hold.
class Everything : public MonoBehaviour {
    ENGINE_OBJECT(Everything, MonoBehaviour)
public:
    bool b = false;
    int i = 0;
    float f = 0;
    double d = 0;
    std::string s;
    Mood mood = Mood::Calm;
    Vector2 v2;
    Vector3 v3;
    Vector4 v4;
    Quaternion q = Quaternion::identity();
    Color color;
    Rect rect;
    Bounds bounds;
    LayerMask mask;
    AnimationCurve curve;
    Gradient gradient;
    Ref<GameObject> target;
    // A reference to a component can be written as an object id plus a component type, or as the
    // component's own id, as "a.all" is in kScene.
    Ref<Everything> peer;
    Ref<Transform> node;
    Ref<TestConfig> config;
    std::vector<float> list;
    std::vector<Ref<Transform>> nodes;
    Limits limits;
    std::vector<Limits> limitList;
    Event<> onPoke;
    Event<float> onValue;
    float renamed = 0;

    void Poke() { ++pokes; }
    void SetValue(float v) { received = v; }
    // Neither this nor received is registered as a field, so they start at 0 after a load and
    // change only when an event call reaches the object.
    int pokes = 0;
    float received = 0;
};

// A walker whose step count and stuck flag are its own run-time state.
class Stepper : public MonoBehaviour {
    ENGINE_OBJECT(Stepper, MonoBehaviour)
public:
    float speed = 1;
    int steps = 0;
    bool stuck = false;
};

}  // namespace scenetest

// Files hold the name and not the number: "Angry" is read as 5, and a name outside this list, such
// as "Sad", is reported as a problem.
ENGINE_ENUM(scenetest::Mood, {"Calm", 0}, {"Angry", 5})
ENGINE_DECLARE_RECORD(scenetest::Limits)
ENGINE_REGISTER_RECORD(scenetest::Limits, SceneTestLimits) {
    type.Field("low", &scenetest::Limits::low)
        .Field("high", &scenetest::Limits::high)
        .Field("steps", &scenetest::Limits::steps);
}

namespace scenetest {

ENGINE_REGISTER(TestConfig) { type.Field("level", &TestConfig::level); }

// FormerNames belongs to the field added just before it, so a file may still say oldName for
// renamed. Poke and SetValue are registered because the event calls in a scene name their method
// as a string.
ENGINE_REGISTER(Everything) {
    type.Field("b", &Everything::b)
        .Field("i", &Everything::i)
        .Field("f", &Everything::f)
        .Field("d", &Everything::d)
        .Field("s", &Everything::s)
        .Field("mood", &Everything::mood)
        .Field("v2", &Everything::v2)
        .Field("v3", &Everything::v3)
        .Field("v4", &Everything::v4)
        .Field("q", &Everything::q)
        .Field("color", &Everything::color)
        .Field("rect", &Everything::rect)
        .Field("bounds", &Everything::bounds)
        .Field("mask", &Everything::mask)
        .Field("curve", &Everything::curve)
        .Field("gradient", &Everything::gradient)
        .Field("target", &Everything::target)
        .Field("peer", &Everything::peer)
        .Field("node", &Everything::node)
        .Field("config", &Everything::config)
        .Field("list", &Everything::list)
        .Field("nodes", &Everything::nodes)
        .Field("limits", &Everything::limits)
        .Field("limitList", &Everything::limitList)
        .Field("onPoke", &Everything::onPoke)
        .Field("onValue", &Everything::onValue)
        .Field("renamed", &Everything::renamed)
        .FormerNames({"oldName"})
        .Method("Poke", &Everything::Poke)
        .Method("SetValue", &Everything::SetValue);
}

// Each RuntimeState marks the field added just before it, so steps and stuck are marked and speed
// is not. The mark changes what SceneFile::Write puts out; loading and Instantiate still carry the
// marked fields.
ENGINE_REGISTER(Stepper) {
    type.Field("speed", &Stepper::speed)
        .Field("steps", &Stepper::steps)
        .RuntimeState()
        .Field("stuck", &Stepper::stuck)
        .RuntimeState();
}

namespace {

// The peer reference names the prefab's own root, so an instance has to resolve it to its own
// component and not to the asset's. The value 7 for i is not overridden in kScene, which shows
// that prefab values reach the instance.
const char* kPrefab = R"({"format": 1, "objects": [
  {"id": "root", "name": "Thing", "components": [
     {"type": "Everything", "fields": {"i": 7, "peer": {"ref": "root", "component": "Everything"}}}],
   "children": [{"id": "kid", "name": "Kid", "position": [0, 1, 0]}]}
]})";

// Object a fills in the fields of Everything and refers to b, which comes later in the text, so a
// reference may name an object that has not been read yet. An event target may be a game object,
// an object with a component type, or a component id. The prefab instance p overrides target with
// "a", an id of this scene and not of the prefab.
const char* kScene = R"({"format": 1, "objects": [
  {"id": "a", "name": "A", "tag": "Player", "layer": "Water", "position": [1, 2, 3], "rotation": [0, 90, 0],
   "scale": [2, 2, 2],
   "components": [
     {"type": "Everything", "id": "a.all", "fields": {
        "b": true, "i": -4, "f": 0.1, "d": 2.5, "s": "hi", "mood": "Angry",
        "v2": [1, 2], "v3": [1, 2, 3], "v4": [1, 2, 3, 4], "q": {"q": [0, 0, 0, 1]}, "color": [1, 0.5, 0.25, 1],
        "rect": {"x": 1, "y": 2, "width": 3, "height": 4}, "bounds": {"center": [0, 0, 0], "extents": [1, 1, 1]},
        "mask": ["Water", "UI"],
        "curve": {"keys": [[0, 0, 0, 0], [1, 1, 0, 0]]},
        "gradient": {"colorKeys": [{"color": [1, 0, 0, 1], "time": 0}, {"color": [0, 0, 1, 1], "time": 1}],
                     "alphaKeys": [{"alpha": 1, "time": 0}], "mode": "Fixed"},
        "target": {"ref": "b"}, "peer": {"ref": "b", "component": "Everything"}, "node": {"ref": "child"},
        "config": {"asset": "data/config.asset.json"},
        "list": [0.5, 1.5], "nodes": [{"ref": "child"}, null],
        "limits": {"low": -1, "steps": [1, 2]}, "limitList": [{"high": 9}],
        "onPoke": {"calls": [{"target": {"ref": "b", "component": "Everything"}, "method": "Poke"}]},
        "onValue": {"calls": [{"target": {"ref": "b"}, "method": "SetValue"},
                              {"target": {"ref": "a.all"}, "method": "SetValue", "arg": 3.5}]},
        "oldName": 42}}],
   "children": [{"id": "child", "name": "Child", "position": [0, 0, 1], "active": false}]},
  {"id": "b", "name": "B", "components": [{"type": "Everything", "enabled": false}]},
  {"prefab": "prefabs/thing.prefab.json", "id": "p", "name": "Placed", "position": [5, 0, 0],
   "overrides": {"Everything": {"s": "overridden", "target": {"ref": "a"}}}}
]})";

// A new fixture is built for each test, so a test may overwrite these files freely. The self
// prefab includes itself directly, while ping and pong include each other, which makes a cycle of
// two files.
class SceneFiles : public testing_support::WorldTest {
protected:
    SceneFiles() {
        content.Write("prefabs/thing.prefab.json", kPrefab);
        content.Write("data/config.asset.json", R"({"type": "TestConfig", "fields": {"level": 3}})");
        content.Write("prefabs/self.prefab.json",
                      R"({"objects": [{"name": "Self", "children": [{"prefab": "prefabs/self.prefab.json"}]}]})");
        content.Write("prefabs/ping.prefab.json",
                      R"({"objects": [{"name": "Ping", "children": [{"prefab": "prefabs/pong.prefab.json"}]}]})");
        content.Write("prefabs/pong.prefab.json",
                      R"({"objects": [{"name": "Pong", "children": [{"prefab": "prefabs/ping.prefab.json"}]}]})");
    }

    // Writes the text to one fixed path, replacing what an earlier call left there, and loads it
    // into a new scene. A fatal error fails the test here but does not stop it; the problems in
    // report are left for the caller to check, since some loads are meant to have them.
    Scene& LoadText(const std::string& text, LoadReport& report) {
        auto path = content.Write("scenes/test.scene.json", text);
        Scene* scene = world.CreateScene("test", "scenes/test.scene.json", -1);
        std::string fatal;
        EXPECT_TRUE(SceneFile::Load(path, *scene, report, fatal)) << fatal;
        return *scene;
    }

    // Goes through SceneFile::Write and not SceneFile::Dump, so fields marked as run-time state
    // are not in this text.
    static std::string Dump(const Scene& scene) { return WriteJson(SceneFile::Write({&scene}), true); }

    testing_support::TempContent content;
};

TEST_F(SceneFiles, ReadsEveryKindOfValue) {
    LoadReport report;
    Scene& scene = LoadText(kScene, report);
    // The message after << is evaluated only when the check fails, so front() is not called after
    // a load without problems.
    EXPECT_TRUE(report.ok()) << report.problems.front();
    GameObject* a = scene.GetRootGameObjects()[0];
    GameObject* b = scene.GetRootGameObjects()[1];
    auto* all = a->GetComponent<Everything>();
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(a->tag(), "Player");
    EXPECT_EQ(a->layer(), 4);
    EXPECT_TRUE(all->b);
    EXPECT_EQ(all->i, -4);
    EXPECT_EQ(all->f, 0.1f);
    EXPECT_EQ(all->mood, Mood::Angry);
    EXPECT_EQ(all->v3, Vector3(1, 2, 3));
    // Water is layer 4 and UI layer 5, so the two names give 16 | 32 = 48.
    EXPECT_EQ(all->mask.value, (1 << 4) | (1 << 5));
    EXPECT_FLOAT_EQ(all->curve.Evaluate(0.5f), 0.5f);
    EXPECT_EQ(all->gradient.mode(), GradientMode::Fixed);
    EXPECT_EQ(all->target.get(), b);
    EXPECT_EQ(all->peer.get(), b->GetComponent<Everything>());
    EXPECT_EQ(all->node.get(), a->transform()->GetChild(0));
    ASSERT_TRUE(all->config);
    EXPECT_EQ(all->config->level, 3);
    EXPECT_EQ(all->nodes.size(), 2u);
    // The null in the file keeps its place as an empty reference, so the list still has two
    // entries and the indices stay as written.
    EXPECT_FALSE(all->nodes[1]);
    EXPECT_EQ(all->limits.low, -1);
    EXPECT_EQ(all->limits.high, 1) << "a member the file leaves out keeps its default";
    EXPECT_EQ(all->limitList.at(0).high, 9);
    EXPECT_EQ(all->renamed, 42) << "former field names are accepted";
    EXPECT_FALSE(b->GetComponent<Everything>()->enabled());
    EXPECT_FALSE(a->transform()->GetChild(0)->gameObject()->activeSelf());

    GameObject* placed = scene.GetRootGameObjects()[2];
    EXPECT_EQ(placed->name(), "Placed");
    auto* pe = placed->GetComponent<Everything>();
    EXPECT_EQ(pe->i, 7);
    EXPECT_EQ(pe->s, "overridden");
    EXPECT_EQ(pe->target.get(), a) << "overrides refer to the scene's objects";
    EXPECT_EQ(pe->peer.get(), pe) << "the prefab's own references stay inside the instance";
    EXPECT_EQ(placed->transform()->position(), Vector3(5, 0, 0));
}

TEST_F(SceneFiles, PersistentCallsRunThroughTheRegistry) {
    LoadReport report;
    Scene& scene = LoadText(kScene, report);
    auto* all = scene.GetRootGameObjects()[0]->GetComponent<Everything>();
    auto* other = scene.GetRootGameObjects()[1]->GetComponent<Everything>();
    EXPECT_EQ(all->onValue.GetPersistentEventCount(), 2);
    EXPECT_EQ(all->onValue.GetPersistentMethodName(0), "SetValue");
    // The file names only the object b for this call, yet the target is the Everything component
    // on it.
    EXPECT_EQ(all->onValue.GetPersistentTarget(0), other);
    all->onPoke.Invoke();
    // The component on b is disabled in the file, and a persistent call reaches it all the same.
    EXPECT_EQ(other->pokes, 1);
    all->onValue.Invoke(2.0f);
    EXPECT_EQ(other->received, 2.0f) << "a call without an argument takes the event's";
    EXPECT_EQ(all->received, 3.5f) << "a constant argument wins";
}

TEST_F(SceneFiles, DumpsRoundTrip) {
    LoadReport report;
    Scene& scene = LoadText(kScene, report);
    std::string first = Dump(scene);
    auto path = content.Write("scenes/dumped.scene.json", first);
    Scene* again = world.CreateScene("again", "", -1);
    std::string fatal;
    LoadReport second;
    ASSERT_TRUE(SceneFile::Load(path, *again, second, fatal)) << fatal;
    EXPECT_TRUE(second.ok()) << second.problems.front();
    // Comparing whole texts covers each member that Write puts out, without a check per field. It
    // also needs the ids that references use to come out the same for two separate scenes with
    // equal content.
    EXPECT_EQ(Dump(*again), first);
}

TEST_F(SceneFiles, BrokenFilesReportFileObjectAndFieldAndLoadTheRest) {
    struct Case {
        const char* name;
        const char* objects;  // the first object; a good object "Fine" follows it
        const char* expected;
    };
    // Each entry holds one bad object, which is placed in front of a good one in the same array.
    // In the last entry the id clashes with that of the good object after it, and that object must
    // still be created.
    const Case cases[] = {
        {"unknown type", R"({"name": "X", "components": [{"type": "Nope"}]})",
         "scenes/test.scene.json: X: unknown component type 'Nope'"},
        {"unknown field", R"({"name": "X", "components": [{"type": "Everything", "fields": {"zzz": 1}}]})",
         "scenes/test.scene.json: X: Everything.zzz: unknown field"},
        {"wrong value type", R"({"name": "X", "components": [{"type": "Everything", "fields": {"i": "four"}}]})",
         "X: Everything.i: expected an integer, found a string"},
        {"fraction for an int", R"({"name": "X", "components": [{"type": "Everything", "fields": {"i": 1.5}}]})",
         "X: Everything.i: expected an integer"},
        {"bad enum", R"({"name": "X", "components": [{"type": "Everything", "fields": {"mood": "Sad"}}]})",
         "X: Everything.mood: 'Sad' is not a member of scenetest::Mood"},
        {"dangling reference",
         R"({"name": "X", "components": [{"type": "Everything", "fields": {"target": {"ref": "ghost"}}}]})",
         "X: Everything.target: dangling reference 'ghost'"},
        {"missing asset",
         R"({"name": "X", "components": [{"type": "Everything", "fields": {"config": {"asset": "no/such.asset.json"}}}]})",
         "X: Everything.config: missing asset 'no/such.asset.json'"},
        {"reference of the wrong type",
         R"({"id": "x", "name": "X", "components": [{"type": "Everything", "fields": {"config": {"asset": "prefabs/thing.prefab.json"}}}]})",
         "is a GameObject, not a TestConfig"},
        {"short vector", R"({"name": "X", "components": [{"type": "Everything", "fields": {"v3": [1, 2]}}]})",
         "X: Everything.v3: expected 3 numbers, found 2"},
        {"missing prefab", R"({"prefab": "prefabs/none.prefab.json", "name": "X"})", "prefab: "},
        {"prefab that includes itself", R"({"prefab": "prefabs/self.prefab.json", "name": "X"})",
         "prefabs/self.prefab.json: the prefab includes itself (prefabs/self.prefab.json > prefabs/self.prefab.json)"},
        {"prefabs that include each other", R"({"prefab": "prefabs/ping.prefab.json", "name": "X"})",
         "the prefab includes itself (prefabs/ping.prefab.json > prefabs/pong.prefab.json > prefabs/ping.prefab.json)"},
        {"unknown layer", R"({"name": "X", "layer": "Lava"})", "X: layer: unknown layer 'Lava'"},
        {"duplicate id", R"({"id": "fine", "name": "X"})", "duplicate id 'fine'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Static calls such as GameObject::Find work on the newest world. With one world per case,
        // the search for "Fine" cannot meet the object that an earlier case loaded.
        World fresh;
        LoadReport report;
        std::string text = std::string(R"({"format": 1, "objects": [)") + c.objects +
                           R"(, {"id": "fine", "name": "Fine", "components": [{"type": "Everything"}]}]})";
        auto path = content.Write("scenes/test.scene.json", text);
        std::string fatal;
        ASSERT_TRUE(SceneFile::Load(path, fresh.activeScene(), report, fatal)) << fatal;
        ASSERT_FALSE(report.ok());
        // Only the first problem is compared, and only for a part of it, so an entry may leave out
        // the file name or the object.
        EXPECT_NE(report.problems.front().find(c.expected), std::string::npos) << report.problems.front();
        EXPECT_NE(GameObject::Find("Fine"), nullptr) << "the rest of the scene loads";
    }
}

TEST_F(SceneFiles, UnreadableFilesAreFatalWithThePlace) {
    struct Case {
        const char* name;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"malformed", "{\"objects\": [\n  {\"name\": \"A\",,}\n]}", "scenes/test.scene.json: line 2, column 16"},
        {"not an object", "[1, 2]", "must hold a JSON object"},
        {"number beyond a double", R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})",
         "scenes/test.scene.json: line 1, column 41: number overflow parsing '1e400'"},
        {"nested 100,000 deep", nullptr, "scenes/test.scene.json: line 1, column 257: nested more than 256 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null text selects the nested case, whose 100,000 opening brackets are all closed
        // again, so only the depth is wrong with it. The test for null must come first, because a
        // std::string cannot be built from a null pointer.
        auto path = content.Write("scenes/test.scene.json",
                                  c.text ? c.text : std::string(100000, '[') + std::string(100000, ']'));
        LoadReport report;
        std::string fatal;
        EXPECT_FALSE(SceneFile::Load(path, world.activeScene(), report, fatal));
        EXPECT_NE(fatal.find(c.expected), std::string::npos) << fatal;
    }
    LoadReport report;
    std::string fatal;
    // Nothing was written to this path, so the load fails at opening the file, before there is a
    // line or column to report.
    EXPECT_FALSE(SceneFile::Load(content.root() / "scenes/none.scene.json", world.activeScene(), report, fatal));
    EXPECT_NE(fatal.find("cannot open"), std::string::npos) << fatal;
}

TEST_F(SceneFiles, APrefabThatChangesIsReadAgainAtTheNextLoad) {
    const char* scene = R"({"objects": [{"prefab": "prefabs/thing.prefab.json", "name": "Placed"}]})";
    for (const char* name : {"Thing", "Changed thing"}) {
        // Both rounds use the same path, so a prefab remembered by its path alone would bring back
        // the old name in the second round. The changing name sits on a child because the scene
        // gives the root of the instance its own name, "Placed".
        content.Write("prefabs/thing.prefab.json",
                      std::string(R"({"objects": [{"name": "X", "children": [{"name": ")") + name + R"("}]}]})");
        LoadReport report;
        LoadText(scene, report);
        EXPECT_TRUE(report.ok()) << report.problems.front();
        EXPECT_NE(GameObject::Find(name), nullptr) << name;
    }
}

TEST_F(SceneFiles, InstantiateRemapsReferencesInsideTheCopy) {
    LoadReport report;
    Scene& scene = LoadText(kScene, report);
    GameObject* a = scene.GetRootGameObjects()[0];
    auto* original = a->GetComponent<Everything>();
    // The file points peer at b, which lies outside the copied hierarchy. It is turned to the
    // component itself so that there is a reference to remap.
    original->peer = Ref(original);
    GameObject* copy = Instantiate(a, Vector3(9, 9, 9), Quaternion::identity());
    auto* cloned = copy->GetComponent<Everything>();
    EXPECT_EQ(copy->name(), "A(Clone)");
    EXPECT_EQ(cloned->peer.get(), cloned) << "a reference to itself points at the copy";
    EXPECT_EQ(cloned->node.get(), copy->transform()->GetChild(0)) << "a reference into the hierarchy is remapped";
    EXPECT_EQ(cloned->target.get(), original->target.get()) << "a reference outside stays";
    // The asset is not part of the hierarchy, so the original and the copy share one object.
    EXPECT_EQ(cloned->config.get(), original->config.get());
    EXPECT_EQ(cloned->onPoke.GetPersistentEventCount(), 1);
    EXPECT_EQ(cloned->i, -4);
    EXPECT_EQ(copy->transform()->position(), Vector3(9, 9, 9));
    EXPECT_FALSE(copy->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_TRUE(cloned->isActiveAndEnabled());

    auto* prefab = Assets::Load<GameObject>("prefabs/thing.prefab.json");
    ASSERT_NE(prefab, nullptr);
    EXPECT_FALSE(prefab->activeInHierarchy()) << "a prefab asset never runs";
    // Given a component, Instantiate returns the matching component of the copy. The copy is
    // active although the prefab it came from is not.
    auto* fromPrefab = Instantiate(prefab->GetComponent<Everything>());
    EXPECT_EQ(fromPrefab->peer.get(), fromPrefab);
    EXPECT_TRUE(fromPrefab->gameObject()->activeInHierarchy());
}

// Files written before the mark existed hold run-time state; they still load it.
const char* kStepperScene = R"({"format": 1, "objects": [
  {"id": "s", "name": "Stepper", "position": [1, 2, 3],
   "components": [{"type": "Stepper", "fields": {"speed": 2.5, "steps": 7, "stuck": true}}]}
]})";

TEST_F(SceneFiles, RuntimeStateLoadsAndOnlyDumpsWriteIt) {
    LoadReport report;
    Scene& scene = LoadText(kStepperScene, report);
    EXPECT_TRUE(report.ok()) << report.problems.front();
    auto* stepper = scene.GetRootGameObjects()[0]->GetComponent<Stepper>();
    ASSERT_NE(stepper, nullptr);
    EXPECT_EQ(stepper->speed, 2.5f);
    // The field is marked as run-time state, but the value in the file is read like that of any
    // other field.
    EXPECT_EQ(stepper->steps, 7);
    EXPECT_TRUE(stepper->stuck);
    // Differs from the 7 in the file, so a 9 in the dump can only come from the live object.
    stepper->steps = 9;

    struct Case {
        const char* name;
        // Write and Dump have the same signature, so one loop can run the same checks on both. The
        // flag below tells whether the marked fields and worldPosition are expected in the result.
        Value (*write)(const std::vector<const Scene*>&);
        bool runtimeState;
    };
    const Case cases[] = {
        {"a saved scene", &SceneFile::Write, false},
        {"a dump", &SceneFile::Dump, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The references and pointers below lead into this value, so it has to outlive them.
        Value written = c.write({&scene});
        const Value& object = written.Find("objects")->asArray().at(0);
        const Value* fields = object.Find("components")->asArray().at(0).Find("fields");
        ASSERT_NE(fields, nullptr);
        ASSERT_NE(fields->Find("speed"), nullptr) << "authored fields are always written";
        EXPECT_EQ(fields->Find("speed")->asDouble(), 2.5);
        EXPECT_EQ(fields->Find("steps") != nullptr, c.runtimeState);
        EXPECT_EQ(fields->Find("stuck") != nullptr, c.runtimeState);
        if (c.runtimeState) {
            EXPECT_EQ(fields->Find("steps")->asInt(), 9) << "the dump shows the live value";
        }
        // This is a member of the object itself, beside its components, and not a registered
        // field; Dump adds it and Write does not.
        EXPECT_EQ(object.Find("worldPosition") != nullptr, c.runtimeState);
    }
}

TEST_F(SceneFiles, ADumpMarksObjectsMadeAtRunTimeAndLoadsThemAsNone) {
    LoadReport report;
    Scene& scene =
        LoadText(R"({"format": 1, "objects": [{"name": "A", "components": [{"type": "Everything"}]}]})", report);
    auto* all = scene.GetRootGameObjects()[0]->GetComponent<Everything>();
    auto* made = world.Create<TestConfig>();
    made->set_name("made");
    // The object was made in memory and has no asset path that a file could name. Dump therefore
    // writes its type under "runtime" and its name, while Write logs a warning.
    all->config = Ref(made);

    // Clears what loading may have logged, so that the counts below belong to Dump and Write
    // alone. The first count has to be taken before Write runs, because Write adds the warning.
    Debug::ClearLogs();
    const Value dump = SceneFile::Dump({&scene});
    const Value* config =
        dump.Find("objects")->asArray().at(0).Find("components")->asArray().at(0).Find("fields")->Find("config");
    ASSERT_NE(config, nullptr);
    ASSERT_NE(config->Find("runtime"), nullptr);
    EXPECT_EQ(config->Find("runtime")->asString(), "TestConfig");
    EXPECT_EQ(config->Find("name")->asString(), "made");
    EXPECT_EQ(CountLogs(LogType::Warning, "cannot write a reference"), 0);

    SceneFile::Write({&scene});
    EXPECT_EQ(CountLogs(LogType::Warning, "cannot write a reference"), 1) << "a saved scene cannot hold it";

    LoadReport again;
    Scene& loaded = LoadText(WriteJson(dump, true), again);
    EXPECT_TRUE(again.ok()) << again.problems.front();
    auto* reloaded = loaded.GetRootGameObjects()[0]->GetComponent<Everything>();
    ASSERT_NE(reloaded, nullptr);
    // The entry gives a type and a name but no object to bind to, so it loads as an empty
    // reference and is not reported as a problem.
    EXPECT_FALSE(reloaded->config);
}

TEST_F(SceneFiles, InstantiateCopiesRuntimeState) {
    LoadReport report;
    Scene& scene = LoadText(kStepperScene, report);
    auto* original = scene.GetRootGameObjects()[0]->GetComponent<Stepper>();
    // Set after loading, so the copy must take the live 11 and not the 7 from the file. The flag
    // stuck is true from the file, against a default of false.
    original->steps = 11;
    auto* copy = Instantiate(original);
    EXPECT_EQ(copy->steps, 11) << "a copy of a live object goes on from the same state";
    EXPECT_TRUE(copy->stuck);
}

}  // namespace
}  // namespace scenetest
