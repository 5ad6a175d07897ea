/*
 * Pins down when behaviours receive their lifecycle messages and in what order, from creation
 * through frames to destruction and scene unload. Probe components write their messages to a
 * shared journal, and the tests step whole frames and compare it with an exact list. Since Awake
 * and OnEnable write as soon as a component is added to an active object, many tests clear the
 * journal after setup. The last part checks the hooks that can be attached to a phase of the
 * frame, which must tolerate changes and exceptions while they run.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::Journal;
using testing_support::Note;

namespace {

// Writes every message it gets to the journal as "<object>.<Message>".
class LifeProbe : public MonoBehaviour {
    ENGINE_OBJECT(LifeProbe, MonoBehaviour)
public:
    // The prefix is the name of the owning object, so tests with several probes must name their
    // objects differently to tell the entries apart.
    void Awake() override { Note(name() + ".Awake"); }
    void OnEnable() override { Note(name() + ".OnEnable"); }
    void Start() override { Note(name() + ".Start"); }
    void Update() override { Note(name() + ".Update"); }
    void LateUpdate() override { Note(name() + ".LateUpdate"); }
    void OnDisable() override { Note(name() + ".OnDisable"); }
    void OnDestroy() override { Note(name() + ".OnDestroy"); }
};

// Kept apart from LifeProbe so that tests of several frames do not have to account for fixed steps
// in their journals.
class FixedProbe : public LifeProbe {
    ENGINE_OBJECT(FixedProbe, LifeProbe)
public:
    void FixedUpdate() override { Note(name() + ".FixedUpdate"); }
};

class EarlyProbe : public LifeProbe {
    ENGINE_OBJECT(EarlyProbe, LifeProbe)
};

class LateProbe : public LifeProbe {
    ENGINE_OBJECT(LateProbe, LifeProbe)
};

// Overrides nothing: must never be in a frame list.
class SilentProbe : public MonoBehaviour {
    ENGINE_OBJECT(SilentProbe, MonoBehaviour)
};

class ThrowingProbe : public MonoBehaviour {
    ENGINE_OBJECT(ThrowingProbe, MonoBehaviour)
public:
    void Update() override { throw std::runtime_error("probe failure"); }
};

// Counts instead of writing to the journal, so it can run beside the probes without changing their
// expected entries.
class Counter : public MonoBehaviour {
    ENGINE_OBJECT(Counter, MonoBehaviour)
public:
    void Update() override { ++updates; }
    int updates = 0;
};

class Requirer : public MonoBehaviour {
    ENGINE_OBJECT(Requirer, MonoBehaviour)
};

class DerivedRequirer : public Requirer {
    ENGINE_OBJECT(DerivedRequirer, Requirer)
};

class DisablesSelfInAwake : public MonoBehaviour {
    ENGINE_OBJECT(DisablesSelfInAwake, MonoBehaviour)
public:
    // Awake runs before OnEnable, so disabling here holds back both OnEnable and Start until
    // someone enables the behaviour.
    void Awake() override { set_enabled(false); }
    void Start() override { Note("DisablesSelfInAwake.Start"); }
    void OnEnable() override { Note("DisablesSelfInAwake.OnEnable"); }
};

ENGINE_REGISTER(LifeProbe) {}
ENGINE_REGISTER(FixedProbe) {}
// Lower values run first. A type that sets no order, such as LifeProbe, falls between -100 and
// 100.
ENGINE_REGISTER(EarlyProbe) { type.ExecutionOrder(-100); }
ENGINE_REGISTER(LateProbe) { type.ExecutionOrder(100); }
ENGINE_REGISTER(SilentProbe) {}
ENGINE_REGISTER(ThrowingProbe) {}
ENGINE_REGISTER(Counter) {}
ENGINE_REGISTER(Requirer) { type.Require<Counter>(); }
// Adds to the requirement of the base class rather than replacing it, so this type ends up needing
// both Counter and LifeProbe.
ENGINE_REGISTER(DerivedRequirer) { type.Require<LifeProbe>(); }
ENGINE_REGISTER(DisablesSelfInAwake) {}

using Lifecycle = testing_support::WorldTest;

TEST_F(Lifecycle, AwakeAndEnableRunAtOnceOnActiveObject) {
    GameObject* a = GameObject::Create("A");
    a->AddComponent<LifeProbe>();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
}

TEST_F(Lifecycle, StartRunsOnceBeforeTheFirstUpdate) {
    GameObject::Create("A")->AddComponent<FixedProbe>();
    Journal().clear();
    Frames(2);
    // The first frame of 1/60 s holds no fixed step of 0.02 s; the second does.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A.Start", "A.Update", "A.LateUpdate", "A.FixedUpdate", "A.Update",
                                                   "A.LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectWaitsForActivationToAwake) {
    GameObject* a = GameObject::Create("A");
    a->SetActive(false);
    a->AddComponent<LifeProbe>();
    // Adding a component to an inactive object sends nothing at all, not even Awake.
    EXPECT_TRUE(Journal().empty());
    a->SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
}

TEST_F(Lifecycle, DisabledBehaviourAwakesButDoesNotEnableOrStart) {
    GameObject* a = GameObject::Create("A");
    auto* d = a->AddComponent<DisablesSelfInAwake>();
    Frames(3);
    EXPECT_TRUE(Journal().empty());
    d->set_enabled(true);
    // OnEnable comes from set_enabled itself; Start waits for the next frame.
    Frames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"DisablesSelfInAwake.OnEnable", "DisablesSelfInAwake.Start"}));
}

TEST_F(Lifecycle, BatchOrdersAwakeAndEnableByExecutionOrderAcrossObjects) {
    // Holds back Awake and OnEnable until EndBatch, so the execution order can be applied across
    // all objects made in between. Without it, each AddComponent would send them at once, in
    // creation order.
    world.BeginBatch();
    GameObject::Create("Late")->AddComponent<LateProbe>();
    GameObject::Create("Plain")->AddComponent<LifeProbe>();
    GameObject::Create("Early")->AddComponent<EarlyProbe>();
    EXPECT_TRUE(Journal().empty());
    world.EndBatch();
    // The objects were made in the reverse order. Each behaviour gets Awake and OnEnable as a pair
    // before the next one's turn.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Early.Awake", "Early.OnEnable", "Plain.Awake", "Plain.OnEnable",
                                                   "Late.Awake", "Late.OnEnable"}));
    Journal().clear();
    Frames(1);
    // Within a frame the order applies to each phase separately: all three Starts come before the
    // first Update, and all Updates before the first LateUpdate.
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"Early.Start", "Plain.Start", "Late.Start", "Early.Update", "Plain.Update",
                                        "Late.Update", "Early.LateUpdate", "Plain.LateUpdate", "Late.LateUpdate"}));
}

TEST_F(Lifecycle, BehavioursLeavingTheStartQueueLeaveTheOthersInOrder) {
    // Taken out first, from the middle, last, and disabled then enabled
    // again: the rest still start once each, in creation order.
    std::vector<LifeProbe*> probes;
    for (const char* name : {"A", "B", "C", "D", "E", "F"})
        probes.push_back(GameObject::Create(name)->AddComponent<LifeProbe>());
    Object::DestroyImmediate(probes[0]->gameObject());
    Object::DestroyImmediate(probes[2]->gameObject());
    Object::DestroyImmediate(probes[5]->gameObject());
    // D leaves the queue and enters it again, yet it still starts before E, so it regains its
    // creation place instead of going to the back.
    probes[3]->set_enabled(false);
    probes[3]->set_enabled(true);
    Journal().clear();
    Frames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"B.Start", "D.Start", "E.Start", "B.Update", "D.Update", "E.Update",
                                                   "B.LateUpdate", "D.LateUpdate", "E.LateUpdate"}));
}

TEST_F(Lifecycle, DisableBeforeDestroyAndDestroyIsDeferredToFrameEnd) {
    GameObject* a = GameObject::Create("A");
    a->AddComponent<LifeProbe>();
    Frames(1);
    Journal().clear();
    Ref<GameObject> handle(a);
    Object::Destroy(a);
    EXPECT_TRUE(handle) << "a destroyed object stays until the end of the frame";
    EXPECT_TRUE(Journal().empty());
    Frames(1);
    EXPECT_FALSE(handle);
    // The doomed object still gets the whole frame, and only then OnDisable followed by OnDestroy.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
}

TEST_F(Lifecycle, DestroyTakesChildrenAndNullsEveryHandle) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C");
    child->transform()->SetParent(parent->transform());
    Ref<LifeProbe> probe(child->AddComponent<LifeProbe>());
    Ref<Transform> childTransform(child->transform());
    Journal().clear();
    Object::DestroyImmediate(parent);
    EXPECT_FALSE(probe);
    EXPECT_FALSE(childTransform);
    // The parent has no probe, so these entries come from the child, which is taken down along
    // with it.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"C.OnDisable", "C.OnDestroy"}));
    // Neither object is left as a root: the child was destroyed and not moved up to the scene.
    EXPECT_EQ(world.activeScene().rootCount(), 0);
}

TEST_F(Lifecycle, DestroyedComponentLeavesItsObject) {
    GameObject* a = GameObject::Create("A");
    auto* probe = a->AddComponent<LifeProbe>();
    Object::Destroy(probe);
    Frames(1);
    EXPECT_EQ(a->GetComponent<LifeProbe>(), nullptr);
    // Destroying a component leaves the object alive with its Transform.
    EXPECT_NE(a->GetComponent<Transform>(), nullptr);
}

TEST_F(Lifecycle, DestroyWithDelayWaitsForScaledTime) {
    GameObject* a = GameObject::Create("A");
    Ref<GameObject> handle(a);
    Object::Destroy(a, 0.5f);
    Frames(29);  // 0.483 s
    EXPECT_TRUE(handle);
    // Brings the total to 31 frames, or 0.517 s. That is clearly past 0.5 s, even if rounding
    // leaves the sum of 30 frames slightly short.
    Frames(2);
    EXPECT_FALSE(handle);
}

TEST_F(Lifecycle, DeactivationDisablesAndReactivationEnablesWithoutSecondAwake) {
    GameObject* a = GameObject::Create("A");
    a->AddComponent<LifeProbe>();
    Frames(1);
    Journal().clear();
    a->SetActive(false);
    Frames(1);
    a->SetActive(true);
    Frames(1);
    // Neither Awake nor Start comes a second time, and the frame spent inactive leaves no entry.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A.OnDisable", "A.OnEnable", "A.Update", "A.LateUpdate"}));
}

TEST_F(Lifecycle, ParentDeactivationReachesChildren) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C");
    child->transform()->SetParent(parent->transform());
    auto* counter = child->AddComponent<Counter>();
    Frames(1);
    parent->SetActive(false);
    // The child's own flag stays set when its parent is deactivated; only the combined state
    // changes, and that decides whether it is updated.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_FALSE(counter->isActiveAndEnabled());
    Frames(3);
    // The single update is from the frame before the deactivation.
    EXPECT_EQ(counter->updates, 1);
}

TEST_F(Lifecycle, BehaviourWithoutOverridesIsNotCalled) {
    // No bit is set for a type that overrides nothing, which is how the frame loop can leave it
    // out.
    EXPECT_EQ(SilentProbe::StaticType().messages(), 0u);
    EXPECT_TRUE(LifeProbe::StaticType().Overrides(Message::Update));
    EXPECT_TRUE(EarlyProbe::StaticType().Overrides(Message::Update)) << "inherited overrides count";
    EXPECT_FALSE(Counter::StaticType().Overrides(Message::LateUpdate));
}

TEST_F(Lifecycle, ExceptionInUpdateIsLoggedWithPathAndTypeAndTheFrameGoesOn) {
    GameObject* parent = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(parent->transform());
    child->AddComponent<ThrowingProbe>();
    // Created after the throwing probe, so its updates show that the exception did not cut the
    // phase short.
    auto* counter = GameObject::Create("Other")->AddComponent<Counter>();
    Frames(2);
    EXPECT_EQ(counter->updates, 2);
    // Two frames give two entries: a behaviour that throws stays in the loop and is called again.
    // The log text names the message, the path from the root and the type.
    EXPECT_EQ(CountLogs(LogType::Exception, "probe failure (in Update) (at Root/Child [ThrowingProbe])"), 2);
}

TEST_F(Lifecycle, RequiredComponentsAreAddedFirst) {
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Requirer>();
    // Stops the test here on a wrong size, as the index below would otherwise run out of range.
    // The three are the Transform, the Counter and the Requirer, in that order.
    ASSERT_EQ(a->components().size(), 3u);
    EXPECT_NE(dynamic_cast<Counter*>(a->components()[1].get()), nullptr);
    // The same type may be added twice; only the requirement is shared.
    a->AddComponent<Requirer>();
    EXPECT_EQ(a->GetComponents<Counter>().size(), 1u) << "a present requirement is not added again";
}

TEST_F(Lifecycle, ASubclassNeedsWhatItsBaseRequiresBeforeItsOwn) {
    GameObject* a = GameObject::Create("A");
    a->AddComponent<DerivedRequirer>();
    ASSERT_EQ(a->components().size(), 4u);
    // Slot 1 holds what the base class needs and slot 2 what the subclass needs, with the
    // DerivedRequirer itself last.
    EXPECT_NE(dynamic_cast<Counter*>(a->components()[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<LifeProbe*>(a->components()[2].get()), nullptr);
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    GameObject* a = GameObject::Create("A");
    auto* counter = a->AddComponent<Counter>();
    Frames(1);
    GameObject* b = GameObject::Create("B");
    b->AddComponent<LifeProbe>();
    Journal().clear();
    Frames(1);
    // The new probe starts at the head of the next frame. The counter was started earlier and just
    // gets its second update.
    EXPECT_EQ(Journal().front(), "B.Start");
    EXPECT_EQ(counter->updates, 2);
}

TEST_F(Lifecycle, SceneUnloadDisablesEverythingBeforeDestroyingAnything) {
    Scene* scene = world.CreateScene("Level", "", 2);
    // New objects go to the active scene, so this must come before the Create calls for the unload
    // to reach them.
    world.SetActiveScene(scene);
    GameObject::Create("A")->AddComponent<LifeProbe>();
    GameObject::Create("B")->AddComponent<LifeProbe>();
    GameObject* kept = GameObject::Create("Kept");
    kept->AddComponent<LifeProbe>();
    // Moves the object out of the level before the unload, which is why it has no entry in the
    // journal.
    Object::DontDestroyOnLoad(kept);
    Journal().clear();
    world.UnloadScene(scene);
    // Two passes: during the OnDisable calls, all objects of the scene still exist, so a handler
    // can still reach the others.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A.OnDisable", "B.OnDisable", "A.OnDestroy", "B.OnDestroy"}));
    EXPECT_EQ(kept->scene(), &world.residentScene());
    EXPECT_TRUE(kept->activeInHierarchy());
}

}  // namespace

namespace {

using PhaseHooks = testing_support::WorldTest;

TEST_F(PhaseHooks, HooksRunInOrderAndMayAddOrRemoveHooksWhileRunning) {
    std::vector<std::string> calls;
    int late = 0;
    int self = 0;
    // The lambda captures self by reference because the id is known only after AddPhaseHook has
    // returned, which is before the hook first runs.
    self = world.AddPhaseHook(FramePhase::Animate, 5, [&] {
        calls.push_back("self");
        world.RemovePhaseHook(self);
    });
    world.AddPhaseHook(FramePhase::Animate, 1, [&] {
        calls.push_back("first");
        // A non-zero id marks the hook as added, so the second frame does not add another.
        if (!late) late = world.AddPhaseHook(FramePhase::Animate, 0, [&] { calls.push_back("late"); });
    });
    // Has the highest order and so runs last. It throws in both frames, which shows that a failing
    // hook stays attached.
    world.AddPhaseHook(FramePhase::Animate, 9, [&] { throw std::runtime_error("hook failure"); });
    Frames(2);
    // Frame 1 runs orders 1 and 5; the hook added at order 0 waits. In frame 2 that one comes
    // first, then order 1, and the hook that removed itself is gone.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "self", "late", "first"}));
    EXPECT_EQ(CountLogs(LogType::Exception, "hook failure"), 2);
}

}  // namespace
