/*
 * Checks how scenes from the build list are named, opened and closed. The fixture writes three
 * scenes, each with one object that carries a SceneProbe, and lists their paths, which can then be
 * looked up by index, short name or full path. LoadNow acts at once, LoadScene waits for the end
 * of the frame, and LoadSceneAsync returns an operation that a coroutine can await. The probes
 * write to a shared journal, so a test can compare the order of events.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/SceneManager.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::Journal;
using testing_support::Note;

namespace {

class SceneProbe : public MonoBehaviour {
    ENGINE_OBJECT(SceneProbe, MonoBehaviour)
public:
    void Awake() override { Note(name() + ".Awake"); }
    void OnDisable() override { Note(name() + ".OnDisable"); }
    void OnDestroy() override { Note(name() + ".OnDestroy"); }
};

// Loads the next level behind an awaited operation, as a loading screen does.
class Loader : public MonoBehaviour {
    ENGINE_OBJECT(Loader, MonoBehaviour)
public:
    // The name is taken by value because the coroutine goes on after the call that started it has
    // returned. The operation is stored before the await, so a test can use it as soon as
    // StartCoroutine returns.
    IEnumerator LoadLevel(std::string name) {
        auto op = SceneManager::LoadSceneAsync(name);
        operation = op;
        co_await op;
        Note("loaded " + SceneManager::GetActiveScene().name());
    }
    std::shared_ptr<AsyncOperation> operation;
};

ENGINE_REGISTER(SceneProbe) {}
ENGINE_REGISTER(Loader) {}

// The name is pasted into the JSON as it is, so it must not hold quotes or backslashes.
std::string ProbeScene(const std::string& name) {
    return R"({"objects": [{"name": ")" + name + R"(", "components": [{"type": "SceneProbe"}]}]})";
}

class SceneManagement : public testing_support::WorldTest {
protected:
    SceneManagement() {
        content.Write("scenes/00-boot.scene.json", ProbeScene("Boot"));
        content.Write("scenes/02-first.scene.json", ProbeScene("First"));
        content.Write("scenes/03-second.scene.json", ProbeScene("Second"));
        BuildList::set_scenes(
            {"scenes/00-boot.scene.json", "scenes/02-first.scene.json", "scenes/03-second.scene.json"});
    }
    // The build list belongs to the program and not to a world, so it would otherwise stay set for
    // the next test.
    ~SceneManagement() override { BuildList::set_scenes({}); }

    testing_support::TempContent content;
};

TEST_F(SceneManagement, BuildListNamesAndIndices) {
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 3);
    EXPECT_EQ(BuildList::IndexOf("03-second"), 2);
    EXPECT_EQ(BuildList::IndexOf("scenes/02-first.scene.json"), 1);
    EXPECT_EQ(BuildList::IndexOf("nope"), -1);
    EXPECT_EQ(SceneManager::GetScenePathByBuildIndex(0), "scenes/00-boot.scene.json");
    EXPECT_EQ(SceneManager::GetScenePathByBuildIndex(7), "");
}

TEST_F(SceneManagement, TheBuildListNamesTheProjectsLayersAndReportsBadEntries) {
    // Layers 8 and 31 are the ends of the accepted range, with 7 and 32 just outside it. The
    // fraction and the text fail for their type, which makes four bad entries and four errors.
    content.Write("build.json", R"({"scenes": ["scenes/02-first.scene.json"],
        "layers": {"BuildPath": 8, "BuildOccluder": 31, "TooLow": 7, "TooHigh": 32, "Fraction": 9.5, "Text": "9"}})");
    BuildList::Reload();
    EXPECT_EQ(BuildList::scenes(), std::vector<std::string>{"scenes/02-first.scene.json"});
    struct Case {
        const char* name;
        int layer;
    } cases[] = {{"BuildPath", 8}, {"BuildOccluder", 31}, {"TooLow", -1}, {"TooHigh", -1},
                 {"Fraction", -1}, {"Text", -1},          {"Default", 0}};
    for (const Case& c : cases) EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer) << c.name;
    EXPECT_EQ(CountLogs(LogType::Error, "needs a layer number from 8 to 31"), 4);
}

TEST_F(SceneManagement, TheProjectsLayersAreNamedOnlyInTheWorldsThatReadTheBuildList) {
    content.Write("build.json", R"({"scenes": ["scenes/02-first.scene.json"], "layers": {"BuildPath": 8}})");
    BuildList::Reload();
    EXPECT_EQ(LayerMask::NameToLayer("BuildPath"), 8);
    {
        World inner;
        EXPECT_EQ(LayerMask::NameToLayer("BuildPath"), -1) << "not until this world asks for the build list";
        // This is more than a check: asking for the build list is what gives layer 8 its name in
        // the inner world, as the next line shows.
        EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 1) << "the build list is the program's";
        EXPECT_EQ(LayerMask::NameToLayer("BuildPath"), 8);
        LayerMask::SetLayerName(8, "InnerPath");
    }
    EXPECT_EQ(LayerMask::NameToLayer("BuildPath"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("InnerPath"), -1);
    BuildList::set_scenes({"scenes/02-first.scene.json"});
    World afterwards;
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 1);
    EXPECT_EQ(LayerMask::NameToLayer("BuildPath"), -1) << "a build list set by hand names no layers";
}

TEST_F(SceneManagement, LoadSceneWaitsForTheFrameEndAndTearsTheOldSceneDownFirst) {
    std::string error;
    ASSERT_NE(SceneManager::LoadNow("02-first", LoadSceneMode::Single, error), nullptr) << error;
    GameObject* kept = GameObject::Create("Kept");
    kept->AddComponent<SceneProbe>();
    Object::DontDestroyOnLoad(kept);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "02-first");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);

    std::vector<std::string> loaded;
    SceneManager::sceneLoaded +=
        Action<Scene*, LoadSceneMode>([&](Scene* s, LoadSceneMode) { loaded.push_back(s->name()); });
    // Drops the notes from setting up First and Kept, so the journal holds only the change of
    // scene.
    Journal().clear();
    SceneManager::LoadScene(2);
    EXPECT_TRUE(Journal().empty()) << "nothing happens before the end of the frame";
    Frames(1);
    // Kept carries a probe too, so the lack of notes from it shows that it was neither disabled
    // nor destroyed.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"First.OnDisable", "First.OnDestroy", "Second.Awake"}));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "03-second");
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(loaded, (std::vector<std::string>{"03-second"}));
    EXPECT_TRUE(kept->activeInHierarchy()) << "the resident object survives";
    // The listener holds a reference to the local vector, so it must be removed before the test
    // returns.
    SceneManager::sceneLoaded.RemoveAllListeners();
}

TEST_F(SceneManagement, AsyncLoadIsAwaitedByACoroutine) {
    std::string error;
    ASSERT_NE(SceneManager::LoadNow("00-boot", LoadSceneMode::Single, error), nullptr) << error;
    GameObject* screen = GameObject::Create("Loading");
    Object::DontDestroyOnLoad(screen);
    auto* loader = screen->AddComponent<Loader>();
    loader->StartCoroutine(loader->LoadLevel("02-first"));
    // Set before a frame runs, so the load stops short of opening the scene: after three frames it
    // stands at 0.9 and 00-boot is still active.
    loader->operation->allowSceneActivation = false;
    Frames(3);
    EXPECT_FALSE(loader->operation->isDone());
    EXPECT_FLOAT_EQ(loader->operation->progress(), 0.9f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "00-boot");
    loader->operation->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(loader->operation->isDone());
    // The operation is already done; this further frame gives the waiting coroutine time to resume
    // and write its note.
    Frames(1);
    EXPECT_EQ(Journal().back(), "loaded 02-first");
}

TEST_F(SceneManagement, AdditiveLoadKeepsTheOpenScenes) {
    std::string error;
    ASSERT_NE(SceneManager::LoadNow("02-first", LoadSceneMode::Single, error), nullptr);
    ASSERT_NE(SceneManager::LoadNow("03-second", LoadSceneMode::Additive, error), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "02-first");
    EXPECT_NE(GameObject::Find("Second"), nullptr);
}

TEST_F(SceneManagement, UnknownScenesAreReported) {
    std::string error;
    EXPECT_EQ(SceneManager::LoadNow("99-none", LoadSceneMode::Single, error), nullptr);
    EXPECT_NE(error.find("not in the build list"), std::string::npos) << error;
    SceneManager::LoadScene("99-none");
    // The failed LoadNow above does not add to this count, as it reports through its error string.
    // LoadScene returns no result to check, so it logs, and does so without waiting for the frame
    // to end.
    EXPECT_EQ(CountLogs(LogType::Error, "not in the build list"), 1);
    EXPECT_EQ(SceneManager::LoadSceneAsync(42), nullptr);
}

}  // namespace
