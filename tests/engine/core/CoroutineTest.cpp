/*
 * Exercises coroutines and delayed calls on one behaviour by stepping a test world a frame at a
 * time and reading back what happened. Runner's coroutines and its LateUpdate append to a shared
 * journal, so a comparison of the whole journal proves the order of steps as well as their number.
 * The fixture builds a fresh Runner for each test, and Frames(n) then advances n frames of 1/60 s.
 * Tests that care about exact journal contents must account for the LateUpdate entry an enabled
 * Runner adds per frame.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::Journal;
using testing_support::Note;

namespace {

class Runner : public MonoBehaviour {
    ENGINE_OBJECT(Runner, MonoBehaviour)
public:
    IEnumerator Steps() {
        Note("step 1");
        co_yield nullptr;
        Note("step 2 frame " + std::to_string(Time::frameCount()));
        co_yield nullptr;
        Note("step 3");
    }

    // The argument is taken by value so that the coroutine frame holds its own copy. A reference
    // could dangle once the caller's expression ends while the coroutine is still suspended.
    IEnumerator Seconds(float s) {
        co_await WaitForSeconds(s);
        Note("waited at " + std::to_string(Time::frameCount()));
    }

    IEnumerator Child() {
        Note("child start");
        co_yield nullptr;
        Note("child end");
    }

    IEnumerator Parent() {
        Note("parent start");
        co_await Child();
        Note("parent end");
    }

    // Never finishes by itself, so it ends only from outside. The count rises before the yield:
    // StartCoroutine alone gives 1, and each resumed frame adds one.
    IEnumerator Forever() {
        for (;;) {
            ++ticks;
            co_yield nullptr;
        }
    }

    IEnumerator Throws() {
        co_yield nullptr;
        throw std::runtime_error("coroutine failure");
    }

    IEnumerator Until() {
        // The lambda captures this and reads flag anew at each check, so a test can release the
        // wait by setting the field between frames.
        co_await WaitUntil([this] { return flag; });
        Note("flag seen");
    }

    IEnumerator Fixed() {
        co_await WaitForFixedUpdate();
        Note(std::string("after fixed in step ") + (Time::inFixedTimeStep() ? "yes" : "no"));
    }

    IEnumerator EndOfFrame() {
        co_await WaitForEndOfFrame();
        Note("end of frame");
    }

    // SetActive returns into the step that is still running, so the coroutine goes on to its
    // co_yield before it can be torn down. The second Note is reached only if it is wrongly
    // resumed.
    IEnumerator DeactivatesOwnObject() {
        Note("before");
        gameObject()->SetActive(false);
        co_yield nullptr;
        Note("after deactivation");
    }

    void Ping() {
        ++pings;
        Note("ping at " + std::to_string(Time::frameCount()));
    }

    void LateUpdate() override { Note("LateUpdate"); }

    int ticks = 0;
    int pings = 0;
    bool flag = false;
};

// Invoke finds its target by string, so Ping has to be registered under its name. A name that is
// not registered takes the error path tested with "Nope".
ENGINE_REGISTER(Runner) { type.Method("Ping", &Runner::Ping); }

class Coroutines : public testing_support::WorldTest {
protected:
    // Base classes are constructed before members, so the inherited world already exists when this
    // initializer creates the object.
    Runner* runner = GameObject::Create("R")->AddComponent<Runner>();
};

TEST_F(Coroutines, StartRunsSynchronouslyToTheFirstYield) {
    runner->StartCoroutine(runner->Steps());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"step 1"}));
}

TEST_F(Coroutines, NextFrameResumesAfterUpdateOfTheFollowingFrame) {
    Frames(1);
    // Drops the LateUpdate entry of the first frame, so that the comparison below starts with the
    // coroutine's own first step.
    Journal().clear();
    Coroutine c = runner->StartCoroutine(runner->Steps());
    Frames(1);
    Frames(1);
    // The start happens after frame 1, so the second step runs in frame 2 and the third in frame
    // 3, both ahead of that frame's LateUpdate.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"step 1", "step 2 frame 2", "LateUpdate", "step 3", "LateUpdate"}));
    EXPECT_TRUE(c.isDone());
    EXPECT_EQ(world.coroutineCount(), 0u);
}

TEST_F(Coroutines, WaitForSecondsUsesScaledTime) {
    runner->StartCoroutine(runner->Seconds(0.1f));
    Frames(5);  // 0.083 s
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "waited at 6"), 0);
    // The sixth frame brings the time to 6/60 = 0.1 s, which is when the wait is over.
    Frames(1);
    EXPECT_NE(std::find(Journal().begin(), Journal().end(), "waited at 6"), Journal().end());
}

TEST_F(Coroutines, NestedCoroutineIsAwaited) {
    runner->StartCoroutine(runner->Parent());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"parent start", "child start"}));
    Frames(1);
    // The parent continues in the same frame in which its child ends; awaiting a child costs no
    // extra frame.
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"parent start", "child start", "child end", "parent end", "LateUpdate"}));
}

TEST_F(Coroutines, KeepRunningWhileTheBehaviourIsDisabled) {
    runner->StartCoroutine(runner->Forever());
    runner->set_enabled(false);
    Frames(3);
    // One tick from the synchronous start plus three frames makes 4. Disabling stops LateUpdate
    // but not coroutines.
    EXPECT_EQ(runner->ticks, 4);
}

TEST_F(Coroutines, EndWhenTheObjectIsDeactivated) {
    runner->StartCoroutine(runner->Forever());
    runner->gameObject()->SetActive(false);
    Frames(2);
    runner->gameObject()->SetActive(true);
    Frames(2);
    // Only the tick from the start remains: reactivating the object does not bring back a
    // coroutine that deactivation ended.
    EXPECT_EQ(runner->ticks, 1);
    EXPECT_EQ(world.coroutineCount(), 0u);
}

TEST_F(Coroutines, EndWhenTheBehaviourIsDestroyed) {
    Coroutine c = runner->StartCoroutine(runner->Forever());
    Object::DestroyImmediate(runner);
    EXPECT_TRUE(c.isDone());
    Frames(2);
}

TEST_F(Coroutines, DeactivatingItsOwnObjectMidStepEndsIt) {
    runner->StartCoroutine(runner->DeactivatesOwnObject());
    Frames(2);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"before"}));
    EXPECT_EQ(world.coroutineCount(), 0u);
}

TEST_F(Coroutines, RefusedOnAnInactiveObject) {
    runner->gameObject()->SetActive(false);
    Coroutine c = runner->StartCoroutine(runner->Forever());
    EXPECT_FALSE(c);
    EXPECT_EQ(CountLogs(LogType::Error, "inactive"), 1);
}

TEST_F(Coroutines, StopCoroutineEndsOnlyThatOne) {
    Coroutine a = runner->StartCoroutine(runner->Forever());
    Coroutine b = runner->StartCoroutine(runner->Steps());
    runner->StopCoroutine(a);
    Frames(2);
    // The stopped coroutine keeps its single tick from the start, while the other uses the two
    // frames for its second and third steps and finishes.
    EXPECT_EQ(runner->ticks, 1);
    EXPECT_TRUE(b.isDone());
}

TEST_F(Coroutines, ThrowingStepIsLoggedAndEndsThatCoroutine) {
    runner->StartCoroutine(runner->Throws());
    runner->StartCoroutine(runner->Forever());
    Frames(3);
    EXPECT_EQ(CountLogs(LogType::Exception, "coroutine failure (in coroutine) (at R [Runner])"), 1);
    // The failure comes in the first frame, after the initial yield. The other coroutine still
    // gets its 1 + 3 ticks.
    EXPECT_EQ(runner->ticks, 4);
}

TEST_F(Coroutines, WaitUntilChecksEveryFrame) {
    runner->StartCoroutine(runner->Until());
    Frames(3);
    EXPECT_TRUE(Journal().empty() || Journal().back() != "flag seen");
    runner->flag = true;
    Frames(1);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "flag seen"), 1);
}

TEST_F(Coroutines, WaitForFixedUpdateResumesInsideTheFixedStep) {
    runner->StartCoroutine(runner->Fixed());
    // Two frames are needed: 1/60 s is shorter than a fixed step of 0.02 s, so the first frame
    // contains none.
    Frames(2);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "after fixed in step yes"), 1);
}

TEST_F(Coroutines, WaitForEndOfFrameResumesAfterLateUpdate) {
    runner->StartCoroutine(runner->EndOfFrame());
    Frames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"LateUpdate", "end of frame"}));
}

TEST_F(Coroutines, InvokeCallsByNameAfterTheDelay) {
    runner->Invoke("Ping", 0.05f);
    EXPECT_TRUE(runner->IsInvoking("Ping"));
    // Two frames are 0.033 s, short of the 0.05 s delay; the third reaches it.
    Frames(2);
    EXPECT_EQ(runner->pings, 0);
    Frames(1);
    EXPECT_EQ(runner->pings, 1);
    EXPECT_FALSE(runner->IsInvoking());
}

TEST_F(Coroutines, InvokeRepeatingUntilCancelled) {
    runner->InvokeRepeating("Ping", 0.0f, 0.1f);
    Frames(30);  // 0.5 s: calls at 0, 0.1, ..., 0.5
    EXPECT_EQ(runner->pings, 6);
    runner->CancelInvoke("Ping");
    Frames(30);
    EXPECT_EQ(runner->pings, 6);
}

TEST_F(Coroutines, InvokeOfAnUnknownMethodIsAnError) {
    runner->Invoke("Nope", 0.0f);
    EXPECT_FALSE(runner->IsInvoking());
    EXPECT_EQ(CountLogs(LogType::Error, "Runner.Nope couldn't be called"), 1);
}

TEST_F(Coroutines, InvokesEndWithTheirBehaviour) {
    runner->InvokeRepeating("Ping", 0.0f, 0.01f);
    Frames(1);
    EXPECT_NE(std::find(Journal().begin(), Journal().end(), "ping at 1"), Journal().end());
    Object::DestroyImmediate(runner->gameObject());
    Journal().clear();
    Frames(5);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty journal.
    EXPECT_TRUE(Journal().empty()) << "a destroyed behaviour's repeating call still ran: " << Journal().front();
}

}  // namespace
