/*
 * Checks how a mover turns a request to move into a tween, and what it reports on the way.
 * Recording subclasses and event listeners write to one shared journal, so a test can compare the
 * exact order of state changes and events. Frames are stepped by hand in quarter seconds, which
 * turns durations into exact numbers. The cases cover replaced, stopped and failing moves,
 * durations that serve one move, timelines, mouse clicks, triggers, and a mover that moves another
 * object. Where a test runs several cases in a loop, each one starts with a cleared journal or a
 * reset tween manager, since both are shared.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "game/tween/EaseKind.h"
#include "game/tween/Tween.h"
#include "game/tween/TweenGroup.h"
#include "game/tween/TweenManager.h"
#include "game/tween/TweenSettings.h"
#include "game/walkers/TweenMover.h"
#include "tests/game/tween/TweenFixture.h"

namespace game {
namespace {

using testing_support::Journal;
using testing_support::Note;

// Writes every step of a move to the journal.
class RecordingMover : public TweenMover {
    ENGINE_OBJECT(RecordingMover, TweenMover)
public:
    // The note is written before the base class acts, so it stands in the journal ahead of
    // anything that call may cause. The base call has to stay, as the override only adds the note.
    void SetMoving(bool value) override {
        Note(value ? "moving on" : "moving off");
        TweenMover::SetMoving(value);
    }
};

ENGINE_REGISTER(RecordingMover) {}

// A tween factory that fails after the move was announced.
class FailingMover : public RecordingMover {
    ENGINE_OBJECT(FailingMover, RecordingMover)
public:
    // Throws at the point where a move has been marked as moving but its started event has not
    // been raised, so a test can see what the mover takes back.
    std::shared_ptr<TweenBase> CreateTween(const Vector3&) override { throw std::runtime_error("no tween"); }
};

ENGINE_REGISTER(FailingMover) {}

// Builds each move as a timeline, the way a subclass adds a second part: the
// base position tween at 0 and a turn that ends with it.
class TimelineMover : public RecordingMover {
    ENGINE_OBJECT(TimelineMover, RecordingMover)
public:
    // Relies on nextMoveDuration still holding this move's own duration while the tween is being
    // built. It must be at least 0.5, or the turn would have to start before the timeline does.
    std::shared_ptr<TweenBase> CreateTween(const Vector3& point) override {
        auto timeline = TweenTimeline::Create();
        timeline->Insert(TweenMover::CreateTween(point), 0.0f);
        TweenSettings turn;
        turn.AddRotation(false, Quaternion::Euler(0, 90, 0));
        // With a duration of 2 the turn runs from 1.5 to 2 seconds; with the default of 1 it runs
        // from 0.5 to 1.
        timeline->Insert(std::make_shared<Tween>(transform(), 0.5f, turn), nextMoveDuration - 0.5f);
        return timeline;
    }
};

ENGINE_REGISTER(TimelineMover) {}

// Offers an event that is registered under the name "fired", the same name the trigger test puts
// into memberName to find it.
class MoveTriggerSource : public MonoBehaviour {
    ENGINE_OBJECT(MoveTriggerSource, MonoBehaviour)
public:
    Event<> fired;
};

ENGINE_REGISTER(MoveTriggerSource) { type.Field("fired", &MoveTriggerSource::fired); }

// A quarter has an exact binary form, so sums of steps carry no rounding error and the tests can
// compare seconds with plain equality.
constexpr float kStep = 0.25f;

class TweenMoverTest : public TweenWorldTest {
public:
    using TweenWorldTest::Frames;

    template <class M = RecordingMover>
    M* MakeMover(const char* name = "Mover") {
        // Does not call Init. Tests do that themselves after changing settings, and one of them
        // leaves it out on purpose.
        auto* mover = GameObject::Create(name)->AddComponent<M>();
        Listen(mover);
        return mover;
    }

    // The events go to the same journal as the notes from SetMoving, which is what makes their
    // order comparable.
    static void Listen(TweenMover* mover) {
        mover->started.AddListener(Action<>([] { Note("started"); }));
        mover->arrived.AddListener(Action<>([] { Note("arrived"); }));
    }

    static int Count(const std::string& entry) {
        int n = 0;
        for (const auto& e : Journal()) n += e == entry;
        return n;
    }

    // Steps until the mover's next arrival; the seconds that took, or -1.
    float SecondsToArrival(int limit = 40) {
        // Counts from the arrivals already in the journal, so earlier moves do not matter. The
        // result is a multiple of kStep: a move of 1 second returns after four steps. The default
        // limit of 40 steps gives up after 10 seconds.
        const int before = Count("arrived");
        for (int i = 1; i <= limit; ++i) {
            Frames(1, kStep);
            if (Count("arrived") > before) return float(i) * kStep;
        }
        return -1.0f;
    }

    // Starts a move from where the mover stands and runs it to its end.
    float TimedMove(TweenMover* mover, const Vector3& point) {
        // Returns 0 for a move that did not start, so it can be told from the -1 of a move that
        // started and never arrived.
        if (!mover->MoveTo(point)) return 0.0f;
        return SecondsToArrival();
    }
};

TEST_F(TweenMoverTest, MovesRaiseStartedAndArrivedByTheReplacedMoveRule) {
    // An end of (-1, -1, -1) is not a place but a marker: the mover must then stand somewhere
    // between x = 0 and x = 4.
    struct Case {
        const char* name;
        std::function<void(TweenMoverTest&, RecordingMover&)> steps;
        std::vector<std::string> journal;
        Vector3 end;
    } cases[] = {
        {"a move starts and arrives",
         [](TweenMoverTest& t, RecordingMover& m) {
             EXPECT_TRUE(m.MoveTo(Vector3(4, 0, 0)));
             t.SecondsToArrival();
         },
         {"moving on", "started", "moving off", "arrived"},
         Vector3(4, 0, 0)},
        {"a second move replaces the first, which never arrives",
         [](TweenMoverTest& t, RecordingMover& m) {
             m.MoveTo(Vector3(4, 0, 0));
             // One step into a move of 1 second, so the first move is replaced while it is
             // running. The journal shows no "moving off" between the two starts.
             t.Frames(1, kStep);
             EXPECT_TRUE(m.MoveTo(Vector3(0, 3, 0)));
             t.SecondsToArrival();
             // Two more seconds, longer than the first move would have needed, to show that it
             // does not arrive late.
             t.Frames(8, kStep);
         },
         {"moving on", "started", "moving on", "started", "moving off", "arrived"},
         Vector3(0, 3, 0)},
        {"a point closer than 0.1 starts nothing",
         [](TweenMoverTest& t, RecordingMover& m) {
             // A distance of 0.05 is under the limit, so neither the state nor the events change
             // and the journal stays empty.
             EXPECT_FALSE(m.MoveTo(Vector3(0.05f, 0, 0)));
             t.Frames(8, kStep);
         },
         {},
         Vector3(0, 0, 0)},
        {"a missing or destroyed transform starts nothing",
         [](TweenMoverTest&, RecordingMover& m) {
             EXPECT_FALSE(m.MoveTo(static_cast<Transform*>(nullptr)));
             // Callers hold targets by handle; a destroyed one reads as null.
             Ref<Transform> gone(TweenWorldTest::MakeTransform("Gone", Vector3(5, 5, 5)));
             Object::DestroyImmediate(gone->gameObject());
             EXPECT_FALSE(m.MoveTo(gone.get()));
             EXPECT_FALSE(m.MoveToTarget()) << "no target";
         },
         {},
         Vector3(0, 0, 0)},
        {"the target and a transform are moved to by their position",
         [](TweenMoverTest& t, RecordingMover& m) {
             m.target = Ref(TweenWorldTest::MakeTransform("Target", Vector3(2, 2, 0)));
             EXPECT_TRUE(m.MoveToTarget());
             t.SecondsToArrival();
             EXPECT_TRUE(m.MoveTo(TweenWorldTest::MakeTransform("Other", Vector3(-1, 0, 0))));
             t.SecondsToArrival();
         },
         {"moving on", "started", "moving off", "arrived", "moving on", "started", "moving off", "arrived"},
         Vector3(-1, 0, 0)},
        {"stop ends the move silently where it is",
         [](TweenMoverTest& t, RecordingMover& m) {
             m.MoveTo(Vector3(4, 0, 0));
             t.Frames(1, kStep);
             m.Stop();
             t.Frames(8, kStep);
             // Stop must also take the tween out of the manager; a tween left there would go on
             // moving the object.
             EXPECT_TRUE(TweenManager::tweens().empty());
         },
         {"moving on", "started", "moving off"},
         Vector3(-1, -1, -1)},
        {"stop when idle does nothing",
         [](TweenMoverTest& t, RecordingMover& m) {
             m.MoveTo(Vector3(4, 0, 0));
             t.SecondsToArrival();
             // The move has already arrived, so a second "moving off" in the journal would mean
             // that Stop acted on an idle mover.
             m.Stop();
         },
         {"moving on", "started", "moving off", "arrived"},
         Vector3(4, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal().clear();
        // The manager's list outlives a case, so it is emptied before the next mover is made.
        TweenManager::Reset();
        auto* mover = MakeMover();
        mover->Init();
        c.steps(*this, *mover);
        EXPECT_EQ(Journal(), c.journal);
        EXPECT_FALSE(mover->IsMoving());
        if (c.end != Vector3(-1, -1, -1)) {
            // Compared exactly: a finished move ends on the point itself and not merely close to
            // it.
            EXPECT_EQ(mover->transform()->position(), c.end);
        } else {
            Vector3 p = mover->transform()->position();
            EXPECT_GT(p.x, 0.0f);
            EXPECT_LT(p.x, 4.0f);
        }
        Object::DestroyImmediate(mover->gameObject());
    }
}

// A duration set for the next move is spent when a move starts, not when it is asked for or when
// it ends. Each case returns the measured seconds of its moves; without a set duration a move
// takes 1 second.
TEST_F(TweenMoverTest, TheNextMoveDurationServesOneStartedMove) {
    struct Case {
        const char* name;
        std::function<std::vector<float>(TweenMoverTest&, TweenMover&)> run;
        std::vector<float> seconds;
    } cases[] = {
        {"a set duration lasts one move",
         [](TweenMoverTest& t, TweenMover& m) {
             m.SetNextMoveDuration(3);
             return std::vector<float>{t.TimedMove(&m, {4, 0, 0}), t.TimedMove(&m, {0, 0, 0})};
         },
         {3, 1}},
        {"a move that starts nothing keeps it",
         [](TweenMoverTest& t, TweenMover& m) {
             // Both calls are refused, so the 3 seconds are still waiting for the first move that
             // really starts.
             m.SetNextMoveDuration(3);
             EXPECT_FALSE(m.MoveTo(Vector3(0.05f, 0, 0)));
             EXPECT_FALSE(m.MoveTo(static_cast<Transform*>(nullptr)));
             EXPECT_EQ(m.GetNextMoveDuration(), 3.0f);
             return std::vector<float>{t.TimedMove(&m, {4, 0, 0})};
         },
         {3}},
        {"a replaced move has used it",
         [](TweenMoverTest& t, TweenMover& m) {
             m.SetNextMoveDuration(3);
             m.MoveTo(Vector3(4, 0, 0));
             t.Frames(1, kStep);
             // The 3 seconds went to the move that was cut off, so its replacement runs for the
             // default second.
             return std::vector<float>{t.TimedMove(&m, {0, 4, 0})};
         },
         {1}},
        {"a started listener may set the duration of the move after",
         [](TweenMoverTest& t, TweenMover& m) {
             bool first = true;
             m.started.AddListener(Action<>([&m, &first] {
                 // The listener runs while the first move starts, yet that move keeps its 1 second
                 // and the next one takes 2. The mover must therefore have spent the old duration
                 // before it raises the event, or it would wipe out the new value. The flag limits
                 // this to the first start, which gives 1, 2, 1.
                 if (first) m.SetNextMoveDuration(2);
                 first = false;
             }));
             return std::vector<float>{t.TimedMove(&m, {4, 0, 0}), t.TimedMove(&m, {0, 0, 0}),
                                       t.TimedMove(&m, {4, 0, 0})};
         },
         {1, 2, 1}},
        {"stop keeps a duration set after the move started",
         [](TweenMoverTest& t, TweenMover& m) {
             m.MoveTo(Vector3(4, 0, 0));
             // Set after the running move took its own duration, so it belongs to the move after.
             // If Stop reset it, the result would be 1 and not 0.5.
             m.SetNextMoveDuration(0.5f);
             m.Stop();
             return std::vector<float>{t.TimedMove(&m, {0, 4, 0})};
         },
         {0.5f}},
        {"the default duration, read at Init",
         [](TweenMoverTest& t, TweenMover& m) {
             m.defaultDuration = 2;
             m.SetNextMoveDuration(3);
             // Init replaces the waiting 3 with the default of 2. The reset further down does the
             // same to 0.5, so both moves take 2 seconds.
             m.Init();
             EXPECT_EQ(m.GetNextMoveDuration(), 2.0f);
             m.SetNextMoveDuration(0.5f);
             m.ResetNextMoveDuration();
             return std::vector<float>{t.TimedMove(&m, {4, 0, 0}), t.TimedMove(&m, {0, 0, 0})};
         },
         {2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal().clear();
        TweenManager::Reset();
        auto* mover = MakeMover();
        mover->Init();
        EXPECT_EQ(c.run(*this, *mover), c.seconds);
        Object::DestroyImmediate(mover->gameObject());
    }
}

// Looks at the tween through its effect in one frame and through its own properties, then lets it
// run to its end.
TEST_F(TweenMoverTest, TheTweenFollowsTheMoversSettings) {
    struct Case {
        const char* name;
        bool rigidbody;
        int easeKind;
        TweenUpdateMode mode;
    } cases[] = {
        {"a plain object moves in the frame update with the default ease", false, 7, TweenUpdateMode::Update},
        {"a body moves on the physics step", true, 7, TweenUpdateMode::FixedUpdate},
        {"the ease kind is the mover's", false, 27, TweenUpdateMode::Update},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TweenManager::Reset();
        auto* mover = MakeMover();
        if (c.rigidbody) {
            auto* body = mover->gameObject()->AddComponent<Rigidbody>();
            // A kinematic body without gravity is not moved by the physics itself, so a change of
            // position can only come from the tween.
            body->set_isKinematic(true);
            body->set_useGravity(false);
        }
        mover->Init();
        // For the default kind the field is not written at all, so those cases check the mover's
        // own default and not a value set by the test.
        if (c.easeKind != 7) mover->easeKind = c.easeKind;
        ASSERT_TRUE(mover->MoveTo(Vector3(0, 0, 4)));
        // With physics steps of half a second, a quarter-second frame runs
        // none: only a tween of the frame update moves in it.
        const float fixedStep = Time::fixedDeltaTime();
        Time::set_fixedDeltaTime(0.5f);
        Frames(1, kStep);
        // The step length is global. It is put back before the assertions, which may leave the
        // test early.
        Time::set_fixedDeltaTime(fixedStep);
        // After this one frame the plain object has moved and the body has not, which shows which
        // of the two updates drives the tween.
        EXPECT_EQ(mover->transform()->position().z > 0.0f, !c.rigidbody);
        // The mover keeps a pointer to the base type, and the cast gives null if the move was
        // built as something other than a single tween.
        auto tween = std::dynamic_pointer_cast<Tween>(mover->currentTween);
        ASSERT_TRUE(tween);
        EXPECT_EQ(tween->updateMode(), c.mode);
        EXPECT_EQ(tween->easeKind(), EaseKind(c.easeKind));
        EXPECT_EQ(tween->duration(), 1.0f);
        EXPECT_EQ(tween->target(), mover->transform());
        EXPECT_GT(SecondsToArrival(), 0.0f);
        EXPECT_EQ(mover->transform()->position(), Vector3(0, 0, 4));
        Object::DestroyImmediate(mover->gameObject());
    }
}

// Starts three moves in a row without a frame between them. The first two are replaced, and only
// the third runs to its end.
TEST_F(TweenMoverTest, AMoveMayBeATimelineOfTweens) {
    auto* mover = MakeMover<TimelineMover>();
    mover->Init();
    mover->SetNextMoveDuration(2);
    ASSERT_TRUE(mover->MoveTo(Vector3(4, 0, 0)));
    ASSERT_TRUE(mover->MoveTo(Vector3(0, 4, 0)));
    EXPECT_EQ(TweenManager::tweens().size(), 1u) << "the replaced timeline is taken off the list";
    // The earlier 2 seconds were spent by the first move and the second ran with the default, so
    // the duration has to be set again.
    mover->SetNextMoveDuration(2);
    ASSERT_TRUE(mover->MoveTo(Vector3(4, 0, 0)));
    EXPECT_EQ(TweenManager::tweens().size(), 1u);
    EXPECT_EQ(SecondsToArrival(), 2.0f);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"moving on", "started", "moving on", "started", "moving on",
                                                   "started", "moving off", "arrived"}));
    EXPECT_EQ(mover->transform()->position(), Vector3(4, 0, 0));
    // The turn ends together with the position tween, so it is complete when the move arrives.
    EXPECT_LT(Quaternion::Angle(mover->transform()->rotation(), Quaternion::Euler(0, 90, 0)), 1e-3f);
    // One more second, to show that the parts of the timeline do not each raise an arrival of
    // their own.
    Frames(4, kStep);
    EXPECT_EQ(Count("arrived"), 1);
}

// Only buttons 0 and 1 take part in the moving cases. The values 3 and 9 switch clicking off, even
// when button 3 itself is the one released.
TEST_F(TweenMoverTest, AReleasedClickMoveButtonMovesToTheClickedPointAtTheCameraDepth) {
    // The setting is global, so the old value is kept and put back at the end. The test needs the
    // build that reads the mouse.
    const bool touchBuild = Input::touchBuild();
    Input::set_touchBuild(false);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->set_tag("MainCamera");
    cam->transform()->set_position({1, 2, -10});
    cam->AddComponent<Camera>();
    // The centre of the screen lies on the camera's axis. Taken at the camera's own depth, it
    // gives the camera's position, so a click there must end at (1, 2, -10).
    const Vector2 centre(float(Screen::width()) / 2, float(Screen::height()) / 2);

    struct Case {
        const char* name;
        int clickMoveButton;
        int releasedButton;
        bool moves;
    } cases[] = {
        {"button 0 reacts to its release", 0, 0, true}, {"button 1 reacts to its release", 1, 1, true},
        {"another button is ignored", 1, 0, false},     {"3 is off", 3, 3, false},
        {"any other number is off", 9, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal().clear();
        auto* mover = MakeMover();
        mover->Init();
        mover->clickMoveButton = c.clickMoveButton;
        InputInjector::MouseMove(centre);
        InputInjector::MouseButton(c.releasedButton, true);
        // Press and release need a frame each, so that the check in between sees the press on its
        // own.
        Frames(1, kStep);
        EXPECT_EQ(Count("started"), 0) << "a press alone does nothing";
        InputInjector::MouseButton(c.releasedButton, false);
        Frames(1, kStep);
        EXPECT_EQ(Count("started"), c.moves ? 1 : 0);
        // Two seconds, enough for a move of the default 1 second to finish, and for an unwanted
        // move to show in the cases that expect none.
        Frames(8, kStep);
        Vector3 end = mover->transform()->position();
        if (c.moves) {
            // x and y come out of the conversion from screen to world and may carry a small
            // rounding error; the depth is compared exactly.
            EXPECT_NEAR(end.x, 1.0f, 1e-3f);
            EXPECT_NEAR(end.y, 2.0f, 1e-3f);
            EXPECT_EQ(end.z, -10.0f);
        } else {
            EXPECT_EQ(end, Vector3::zero());
        }
        Object::DestroyImmediate(mover->gameObject());
    }
    Input::set_touchBuild(touchBuild);
}

// The trigger is described by an object and the name of its event. Init connects the two, after
// which firing the event does the same as MoveToTarget.
TEST_F(TweenMoverTest, TheMoveTriggerStartsTheMoveToTheTarget) {
    auto* source = GameObject::Create("Source")->AddComponent<MoveTriggerSource>();
    auto* mover = MakeMover();
    mover->target = Ref(MakeTransform("Target", Vector3(3, 0, 0)));
    mover->moveTrigger.target = Ref(source);
    mover->moveTrigger.memberName = "fired";
    mover->Init();
    // The second call is deliberate: if it added another listener, one firing would start the move
    // twice.
    mover->Init();
    EXPECT_EQ(source->fired.listenerCount(), 1u) << "Init replaces its listener";
    source->fired.Invoke();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"moving on", "started"}));
    SecondsToArrival();
    EXPECT_EQ(mover->transform()->position(), Vector3(3, 0, 0));
}

// Without Init no transform has been chosen, and MoveTo then falls back to the mover's own.
TEST_F(TweenMoverTest, AMoverThatWasNeverInitialisedMovesItself) {
    auto* mover = MakeMover();
    mover->transform()->set_position({1, 1, 1});
    ASSERT_TRUE(mover->MoveTo(Vector3(1, 4, 1)));
    EXPECT_EQ(mover->movedTransform.get(), mover->transform());
    Frames(1, kStep);
    // A late Init (the subclass's Start) must not orphan the running move.
    mover->Init();
    EXPECT_GT(SecondsToArrival(), 0.0f);
    EXPECT_EQ(mover->transform()->position(), Vector3(1, 4, 1));
    EXPECT_FALSE(mover->IsMoving());
}

// The exception reaches the caller, but the mover is left as it was before the call: not moving,
// no started event raised, and the 3 seconds still unspent.
TEST_F(TweenMoverTest, AFailingTweenFactoryGivesBackTheMovingState) {
    auto* mover = MakeMover<FailingMover>();
    mover->Init();
    mover->SetNextMoveDuration(3);
    EXPECT_THROW(mover->MoveTo(Vector3(4, 0, 0)), std::runtime_error);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"moving on", "moving off"}));
    EXPECT_FALSE(mover->IsMoving());
    EXPECT_EQ(mover->GetNextMoveDuration(), 3.0f);
}

// The mover sits on one object and moves another. It needs both an object to move and a target,
// and moves by itself only with moveOnStart.
TEST_F(TweenMoverTest, ObjectTweenMoverMovesTheOtherObject) {
    struct Case {
        const char* name;
        bool objectToMove, target, moveOnStart;
        bool moves;
    } cases[] = {
        {"moves on start", true, true, true, true},
        {"waits without moveOnStart", true, true, false, false},
        {"nothing without an object to move", false, true, true, false},
        {"nothing without a target", true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal().clear();
        TweenManager::Reset();
        // This type does not record SetMoving, so only "started" and "arrived" can appear in the
        // journal. Init is not called here; the first frame sets the mover up.
        auto* mover = MakeMover<ObjectTweenMover>();
        Transform* moved = MakeTransform("Moved", Vector3(0, 0, 0));
        Transform* target = MakeTransform("Target", Vector3(0, 5, 0));
        if (c.objectToMove) mover->set_objectToMove(moved);
        if (c.target) mover->target = Ref(target);
        mover->moveOnStart = c.moveOnStart;
        Frames(1, kStep);
        EXPECT_EQ(Count("started"), c.moves ? 1 : 0);
        Frames(8, kStep);
        EXPECT_EQ(moved->position(), c.moves ? Vector3(0, 5, 0) : Vector3::zero());
        EXPECT_EQ(mover->transform()->position(), Vector3::zero()) << "the mover itself stays";
        EXPECT_EQ(mover->movedTransform.get(), c.objectToMove ? moved : nullptr);
        if (!c.moveOnStart && c.objectToMove && c.target) {
            // A mover that waited is fully set up and needs only the call to move.
            EXPECT_TRUE(mover->MoveToTarget());
            Frames(8, kStep);
            EXPECT_EQ(moved->position(), Vector3(0, 5, 0));
        }
        Object::DestroyImmediate(mover->gameObject());
    }
}

// After the first frame a new object to move is taken over at once. Null clears the object but not
// the moved transform, so the two can differ, and MoveToTarget then starts nothing.
TEST_F(TweenMoverTest, ObjectTweenMoverTakesALaterObjectToMove) {
    auto* mover = MakeMover<ObjectTweenMover>();
    Transform* first = MakeTransform("First");
    Transform* second = MakeTransform("Second");
    mover->set_objectToMove(first);
    Frames(1, kStep);
    mover->set_objectToMove(second);
    EXPECT_EQ(mover->movedTransform.get(), second);
    mover->set_objectToMove(nullptr);
    EXPECT_EQ(mover->movedTransform.get(), second) << "clearing keeps the moved transform";
    EXPECT_EQ(mover->objectToMove(), nullptr);
    EXPECT_FALSE(mover->MoveToTarget());
}

// Destroys one side in the middle of a move to x = 8 and watches what is left. In both cases the
// tween must be gone from the manager's list at the end.
TEST_F(TweenMoverTest, TheEndOfTheMovedObjectOrOfTheMover) {
    struct Case {
        const char* name;
        bool destroyMoved;
        std::vector<std::string> journal;
    } cases[] = {
        // The tween ends itself on a destroyed target, so the move still ends.
        {"a destroyed moved object ends the move with its arrival", true, {"started", "arrived"}},
        {"a destroyed mover leaves the object where it is", false, {"started"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal().clear();
        TweenManager::Reset();
        auto* mover = MakeMover<ObjectTweenMover>();
        Transform* moved = MakeTransform("Moved");
        mover->set_objectToMove(moved);
        mover->target = Ref(MakeTransform("Target", Vector3(8, 0, 0)));
        mover->moveOnStart = true;
        // The first frame starts the move and the second is still well inside its 1 second, so the
        // object is on its way when something is destroyed.
        Frames(2, kStep);
        if (c.destroyMoved) {
            Object::Destroy(moved->gameObject());
        } else {
            // Destroys only the component, not the object it sits on.
            Object::Destroy(mover);
        }
        Frames(1, kStep);
        // Read one frame after the destruction, as the place the object has to keep. The moved
        // transform must not be read in the other case, where its object has been destroyed.
        Vector3 left = c.destroyMoved ? Vector3::zero() : moved->position();
        Frames(8, kStep);
        EXPECT_EQ(Journal(), c.journal);
        if (c.destroyMoved) {
            EXPECT_FALSE(mover->IsMoving());
            EXPECT_EQ(CountLogs(LogType::Warning, "Tween target was destroyed"), 1);
        } else {
            EXPECT_EQ(moved->position(), left);
            EXPECT_LT(left.x, 8.0f);
        }
        EXPECT_TRUE(TweenManager::tweens().empty());
        // The warning is counted over the whole log, so it is cleared to keep one case out of the
        // count of the next.
        Debug::ClearLogs();
    }
}

}  // namespace
}  // namespace game
