/*
 * Drives animators through short, fixed frame steps and checks which events fire, which state is
 * current and what ends up on the Transform. Most tests write JSON clips or controllers to the
 * scratch folder, build an animated object from them, set parameters, step frames and then query
 * layer 0. Event receivers and frame probes append to a shared journal, so the order of its
 * entries is the order in which callbacks ran. Parameters and triggers have to be set before the
 * frame that is meant to see them, and step sizes are mostly binary fractions such as 0.25 so that
 * sums land exactly on event and exit times.
 */
#include <gtest/gtest.h>

#include "AnimationFixture.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/SceneFile.h"

using namespace engine;
using anim_testing::AnimationTest;
using testing_support::Journal;
using testing_support::Note;

namespace {

// Receives animation events and notes them as "<frame>:<method>(<arg>)".
class AnimEventProbe : public MonoBehaviour {
    ENGINE_OBJECT(AnimEventProbe, MonoBehaviour)
public:
    void Step() { Note(std::to_string(Time::frameCount()) + ":Step"); }
    void Count(int n) { Note(std::to_string(Time::frameCount()) + ":Count(" + std::to_string(n) + ")"); }
    // std::to_string prints six decimals, so the first four characters of 2.500000 give 2.50. This
    // holds the expected text to two decimals for values from 0 up to 10.
    void Scale(float f) { Note(std::to_string(Time::frameCount()) + ":Scale(" + std::to_string(f).substr(0, 4) + ")"); }
    void Say(const std::string& s) { Note(std::to_string(Time::frameCount()) + ":Say(" + s + ")"); }
    // The clip may be null, so the name is read only after a check and null is noted as a word.
    void Take(AnimationClip* c) {
        Note(std::to_string(Time::frameCount()) + ":Take(" + (c ? c->name() : "null") + ")");
    }
    // Destroys the object while its own animator is still in the middle of sending events. It
    // writes no note, so an entry in the journal afterwards means that a later event still got
    // through.
    void Vanish() { Object::DestroyImmediate(gameObject()); }
    // Notes float, int, string, object name, clip name, clip weight and state, separated by
    // spaces. An empty string parameter therefore shows up as two spaces in a row. The state is
    // compared by its full path, layer name included, and turns into a question mark if it does
    // not match.
    void Whole(const AnimationEvent& e) {
        Note(std::to_string(Time::frameCount()) + ":Whole(" + std::to_string(e.floatParameter).substr(0, 4) + " " +
             std::to_string(e.intParameter) + " " + e.stringParameter + " " +
             (e.objectReferenceParameter ? e.objectReferenceParameter->name() : "null") + " " +
             (e.animatorClipInfo.clip ? e.animatorClipInfo.clip->name() : "null") + " " +
             std::to_string(e.animatorClipInfo.weight).substr(0, 4) + " " +
             (e.animatorStateInfo.IsName("Base Layer.Only") ? "Only" : "?") + ")");
    }
};

// Notes the object's x in Update and in LateUpdate.
class AnimFrameProbe : public MonoBehaviour {
    ENGINE_OBJECT(AnimFrameProbe, MonoBehaviour)
public:
    // The cast cuts off the fraction, so the test using this probe picks positions that are whole
    // numbers at its frame times.
    void Update() override { Note("Update " + std::to_string(int(transform()->localPosition().x))); }
    void LateUpdate() override { Note("LateUpdate " + std::to_string(int(transform()->localPosition().x))); }
};

// The body is empty because Update and LateUpdate are virtual overrides and no clip event refers
// to this probe by method name.
ENGINE_REGISTER(AnimFrameProbe) {}

// Clip events name their receiver as a string, so a method has to be registered here under the
// name used in the JSON. A missing entry would make the event end up like 'Nobody' in the argument
// test, with a no-receiver error.
ENGINE_REGISTER(AnimEventProbe) {
    type.Method("Step", &AnimEventProbe::Step)
        .Method("Count", &AnimEventProbe::Count)
        .Method("Scale", &AnimEventProbe::Scale)
        .Method("Say", &AnimEventProbe::Say)
        .Method("Take", &AnimEventProbe::Take)
        .Method("Vanish", &AnimEventProbe::Vanish)
        .Method("Whole", &AnimEventProbe::Whole);
}

// A clip of the given length with events, each {"time": t, "method": m[, "arg": a]}.
std::string ClipJson(float length, bool loop, const std::string& events, const std::string& curves = "") {
    // The events and curves are pasted in as ready JSON, so a caller with several has to put the
    // commas between them. Numbers go through std::to_string and carry six decimals, which is
    // enough for 0.0625 to survive exactly.
    return R"({"length": )" + std::to_string(length) + R"(, "loop": )" + (loop ? "true" : "false") +
           R"(, "events": [)" + events + R"(], "curves": [)" + curves + "]}";
}

std::string Event(float time, const std::string& method) {
    return R"({"time": )" + std::to_string(time) + R"(, "method": ")" + method + R"("})";
}

// A curve on AnimEventProbe's... none: level curves go on the Transform.
std::string ConstantX(float value) {
    // Both keys hold the same value, so x is the same wherever the first second is sampled. A
    // blend of two such clips then depends on the weights alone and not on the clip times.
    return R"({"component": "Transform", "member": "localPosition.x", "keys": [[0, )" + std::to_string(value) +
           R"(], [1, )" + std::to_string(value) + "]]}";
}

class AnimatorTest : public AnimationTest {
protected:
    // Steps one frame per entry of dts.
    void Steps(std::initializer_list<float> dts) {
        for (float dt : dts) world.Step(dt);
    }
};

// --- hashes ----------------------------------------------------------------------

TEST_F(AnimatorTest, StringToHashIsTheCrc32OfTheName) {
    // Values computed independently with zlib.crc32.
    struct Case {
        const char* name;
        int hash;
    };
    // The CRC is unsigned but the hash is a signed int, so values with the top bit set come out
    // negative, as for 'Base Layer.Run'. 0xCBF43926 is the well-known check value of CRC-32 for
    // the digits 1 to 9.
    const Case cases[] = {
        {"", 0},
        {"123456789", int(0xCBF43926u)},
        {"Base Layer.Idle", 1432961145},
        {"Idle", 2081823275},
        {"Base Layer.Run", -827840423},
        {"Jump", 125937960},
    };
    for (const Case& c : cases) EXPECT_EQ(Animator::StringToHash(c.name), c.hash) << c.name;
}

// --- events ----------------------------------------------------------------------

TEST_F(AnimatorTest, EventsFireOnceWhenTheirTimeIsReached) {
    struct Case {
        const char* name;
        float length;
        bool loop;
        // Pairs of a time in seconds and the name of an AnimEventProbe method; the events carry no
        // argument.
        std::vector<std::pair<float, const char*>> events;
        std::vector<float> steps;
        // Journal entries with the frame counted from the start of the case, so 1 is the first
        // step.
        std::vector<std::string> expected;
    };
    // In the wrap case the clip time goes 0.1875, 0.375, 0.5625. The third step passes 0.45, wraps
    // at 0.5 and passes 0.05 again, so Step comes before Say in frame 3. In the next case a 0.25 s
    // frame covers a 0.125 s clip twice, yet its event fires once in that frame. With zero-length
    // frames, Step fires in the first frame even though no time passes, and Count waits for frame
    // 4, when the time first reaches 0.5.
    const Case cases[] = {
        {"at 0, on entry", 1, false, {{0, "Step"}}, {0.25f, 0.25f, 0.25f}, {"1:Step"}},
        {"at the end of a clip that does not loop", 1, false, {{1, "Step"}}, std::vector<float>(6, 0.25f), {"4:Step"}},
        {"on every loop", 1, true, {{0.5f, "Step"}}, std::vector<float>(12, 0.25f), {"2:Step", "6:Step", "10:Step"}},
        {"in time order across a wrap",
         0.5f,
         true,
         {{0.05f, "Say"}, {0.45f, "Step"}},
         {0.1875f, 0.1875f, 0.1875f},
         {"1:Say()", "3:Step", "3:Say()"}},
        {"once a frame when a frame spans loops",
         0.125f,
         true,
         {{0.0625f, "Step"}},
         {0.25f, 0.25f},
         {"1:Step", "2:Step"}},
        {"never twice in zero-length frames",
         1,
         false,
         {{0, "Step"}, {0.5f, "Count"}},
         {0, 0.25f, 0, 0.25f, 0},
         {"1:Step", "4:Count(0)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string events;
        for (const auto& [t, m] : c.events) events += (events.empty() ? "" : ",") + Event(t, m);
        // The distance from the start of the array is the case's index and gives every case its
        // own file names. Loading one path twice yields the same asset, as the shared controller
        // test shows, so a reused name could bring back an earlier case's clip.
        std::string clip = std::string("events-") + std::to_string(&c - cases) + ".anim.json";
        Write(clip, ClipJson(c.length, c.loop, events));
        Animator* animator = Animated(OneState(clip, clip + ".controller.json"));
        // The probe joins before the first step, since an event at time 0 fires in that step and
        // needs a receiver by then.
        animator->gameObject()->AddComponent<AnimEventProbe>();
        Journal().clear();
        // The frame count runs on from case to case because they share one world, so the entries
        // have to be rebased. If a case begins at frame 3, an entry '5:Step' becomes '2:Step'.
        int first = Time::frameCount();
        for (float dt : c.steps) world.Step(dt);
        std::vector<std::string> got;
        for (const std::string& entry : Journal()) {
            size_t colon = entry.find(':');
            got.push_back(std::to_string(std::stoi(entry.substr(0, colon)) - first) + entry.substr(colon));
        }
        EXPECT_EQ(got, c.expected);
        // Removes the animator so that it does not go on adding entries to the journal during the
        // next case.
        Object::DestroyImmediate(animator->gameObject());
    }
}

TEST_F(AnimatorTest, EventsPassTheirArgumentToTheMethodsOfThatName) {
    Write("other.anim.json", R"({"length": 1})");
    // All eight events sit at time 0, so they fire in the first frame in the order they are
    // listed. Count without an argument receives 0, and Step, which takes none, is still called
    // when the event has one.
    Write("args.anim.json", R"({"length": 1, "events": [
        {"time": 0, "method": "Step"},
        {"time": 0, "method": "Count", "arg": 3},
        {"time": 0, "method": "Scale", "arg": 2.5},
        {"time": 0, "method": "Say", "arg": "hi"},
        {"time": 0, "method": "Take", "arg": {"asset": "./other.anim.json"}},
        {"time": 0, "method": "Count"},
        {"time": 0, "method": "Step", "arg": 7},
        {"time": 0, "method": "Nobody"}]})");
    Animator* animator = Animated(OneState("args.anim.json"));
    animator->gameObject()->AddComponent<AnimEventProbe>();
    Frames(1, 0.1f);
    const std::vector<std::string> expected = {"1:Step",        "1:Count(3)", "1:Scale(2.50)", "1:Say(hi)",
                                               "1:Take(other)", "1:Count(0)", "1:Step"};
    EXPECT_EQ(Journal(), expected);
    // The message names the clip 'args', which is the file name without its .anim.json ending.
    EXPECT_EQ(CountLogs(LogType::Error, "AnimationEvent 'Nobody' on animation 'args' has no receiver!"), 1);
}

TEST_F(AnimatorTest, AMethodTakingTheEventGetsEveryArgumentAndItsStateAndClip) {
    Write("other.anim.json", R"({"length": 1})");
    // A numeric arg fills both the float and the int parameter, giving 3.00 and 3, while a text
    // arg fills just the string. The middle event sets the four parameters separately, which lets
    // float and int differ.
    Write("whole.anim.json", R"({"length": 1, "events": [
        {"time": 0, "method": "Whole", "arg": 3},
        {"time": 0, "method": "Whole", "floatParameter": 1.5, "intParameter": 4, "stringParameter": "hi",
         "objectReferenceParameter": {"asset": "./other.anim.json"}},
        {"time": 0, "method": "Whole", "arg": "text"}]})");
    Animator* animator = Animated(OneState("whole.anim.json"));
    animator->gameObject()->AddComponent<AnimEventProbe>();
    Frames(1, 0.1f);
    // The weight is 1.00 because no transition is running and the single state has the layer to
    // itself.
    const std::vector<std::string> expected = {"1:Whole(3.00 3  null whole 1.00 Only)",
                                               "1:Whole(1.50 4 hi other whole 1.00 Only)",
                                               "1:Whole(0.00 0 text null whole 1.00 Only)"};
    EXPECT_EQ(Journal(), expected);
}

TEST_F(AnimatorTest, AReceiverMayDestroyTheAnimatedObject) {
    // Both events are due in the same frame, with Vanish first. Sending has to stop once the
    // object is gone, so Step must not be noted.
    Write("vanish.anim.json", ClipJson(1, true, Event(0, "Vanish") + "," + Event(0, "Step")));
    Animator* animator = Animated(OneState("vanish.anim.json"));
    animator->gameObject()->AddComponent<AnimEventProbe>();
    // The frames after the first check that the world carries on without the destroyed animator.
    Frames(3, 0.25f);
    EXPECT_EQ(GameObject::Find("Hero"), nullptr);
    EXPECT_TRUE(Journal().empty());
}

// --- transitions -----------------------------------------------------------------

constexpr const char* kParameters = R"("parameters": [
    {"name": "f", "type": "Float", "default": 0.5}, {"name": "i", "type": "Int", "default": 2},
    {"name": "b", "type": "Bool"}, {"name": "t", "type": "Trigger"}, {"name": "u", "type": "Trigger"}])";

// A controller whose layer has states A, B and C (clips of 1 s) and the given transitions.
std::string Controller(const std::string& transitions, bool loop = true) {
    // The states have no clip, so looping is set on the state itself. Their time still runs as if
    // they were one second long, which makes normalized time equal to seconds in the tests below.
    std::string state = loop ? R"(, "loop": true)" : "";
    // A is listed first and no default state is given, so animators start in A.
    return std::string("{") + kParameters + R"(, "layers": [{"name": "Base Layer", "states": [
        {"name": "A")" +
           state + R"(}, {"name": "B")" + state + R"(}, {"name": "C")" + state + R"(}],
        "transitions": [)" +
           transitions + "]}]}";
}

// While a transition is running this still reports the state being left, because the current state
// changes when the blend ends. A question mark means that none of the three names matched, as with
// empty state info.
std::string CurrentState(Animator* a) {
    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    for (const char* n : {"A", "B", "C"})
        if (info.IsName(n)) return n;
    return "?";
}

TEST_F(AnimatorTest, ConditionsDecideWhetherATransitionStarts) {
    struct Case {
        const char* name;
        const char* conditions;
        // Runs after the animator is created and before its first frame; an empty function leaves
        // the parameters at their defaults.
        std::function<void(Animator*)> set;
        const char* expected;
    };
    // The thresholds equal the defaults, 0.5 for f and 2 for i. Cases that set nothing thus test
    // the boundary itself, where Greater and Less must both fail and Equals must hold. The last
    // two cases show that several conditions have to hold together.
    const Case cases[] = {
        {"float greater", R"({"parameter": "f", "mode": "Greater", "value": 0.5})",
         [](Animator* a) { a->SetFloat("f", 0.6f); }, "B"},
        {"float not greater", R"({"parameter": "f", "mode": "Greater", "value": 0.5})", [](Animator*) {}, "A"},
        {"float less", R"({"parameter": "f", "mode": "Less", "value": 0.5})",
         [](Animator* a) { a->SetFloat("f", 0.4f); }, "B"},
        {"float not less", R"({"parameter": "f", "mode": "Less", "value": 0.5})", [](Animator*) {}, "A"},
        {"int greater", R"({"parameter": "i", "mode": "Greater", "value": 2})",
         [](Animator* a) { a->SetInteger("i", 3); }, "B"},
        {"int not greater", R"({"parameter": "i", "mode": "Greater", "value": 2})", [](Animator*) {}, "A"},
        {"int equals", R"({"parameter": "i", "mode": "Equals", "value": 2})", [](Animator*) {}, "B"},
        {"int not equal to", R"({"parameter": "i", "mode": "Equals", "value": 2})",
         [](Animator* a) { a->SetInteger("i", 3); }, "A"},
        {"int differs", R"({"parameter": "i", "mode": "NotEqual", "value": 2})",
         [](Animator* a) { a->SetInteger("i", 3); }, "B"},
        {"int does not differ", R"({"parameter": "i", "mode": "NotEqual", "value": 2})", [](Animator*) {}, "A"},
        {"bool if", R"({"parameter": "b", "mode": "If"})", [](Animator* a) { a->SetBool("b", true); }, "B"},
        {"bool if, false", R"({"parameter": "b", "mode": "If"})", [](Animator*) {}, "A"},
        {"bool if not", R"({"parameter": "b", "mode": "IfNot"})", [](Animator*) {}, "B"},
        {"bool if not, true", R"({"parameter": "b", "mode": "IfNot"})", [](Animator* a) { a->SetBool("b", true); },
         "A"},
        {"trigger", R"({"parameter": "t", "mode": "If"})", [](Animator* a) { a->SetTrigger("t"); }, "B"},
        {"trigger by hash", R"({"parameter": "t", "mode": "If"})",
         [](Animator* a) { a->SetTrigger(Animator::StringToHash("t")); }, "B"},
        {"trigger not set", R"({"parameter": "t", "mode": "If"})", [](Animator*) {}, "A"},
        {"all conditions hold", R"({"parameter": "b", "mode": "If"}, {"parameter": "i", "mode": "Equals", "value": 2})",
         [](Animator* a) { a->SetBool("b", true); }, "B"},
        {"one condition fails", R"({"parameter": "b", "mode": "If"}, {"parameter": "i", "mode": "Equals", "value": 2})",
         [](Animator* a) {
             a->SetBool("b", true);
             a->SetInteger("i", 1);
         },
         "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = "conditions-" + std::to_string(&c - cases) + ".controller.json";
        Write(file, Controller(std::string(R"({"from": "A", "to": "B", "conditions": [)") + c.conditions + "]}"));
        Animator* animator = Animated(file);
        c.set(animator);
        // One frame is enough because the transition has no duration: B is already current at the
        // end of the frame in which the conditions hold.
        Frames(1, 0.1f);
        EXPECT_EQ(CurrentState(animator), c.expected);
        Object::DestroyImmediate(animator->gameObject());
    }
}

TEST_F(AnimatorTest, ExitTimeStartsTheTransitionWhenTheTimeIsReachedAndCarriesTheRest) {
    Write("exit.controller.json", Controller(R"({"from": "A", "to": "B", "hasExitTime": true, "exitTime": 0.5})"));
    Animator* animator = Animated("exit.controller.json");
    // The step is 9/32, exact in binary, so two of them make exactly 0.5625. The first ends short
    // of the exit time and the second passes it.
    Frames(1, 0.28125f);
    EXPECT_EQ(CurrentState(animator), "A");
    Frames(1, 0.28125f);  // reaches 0.5625: 0.0625 s past the exit time
    EXPECT_EQ(CurrentState(animator), "B");
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0625f);
}

TEST_F(AnimatorTest, AnExitTimeBelowOneIsTriedOnEachLoopAndAboveOneOnce) {
    // The first transition needs both the crossing of 0.5 and b, while the second has an exit time
    // that lies beyond B's first loop.
    Write("loops.controller.json", Controller(R"(
        {"from": "A", "to": "B", "hasExitTime": true, "exitTime": 0.5, "conditions": [{"parameter": "b", "mode": "If"}]},
        {"from": "B", "to": "C", "hasExitTime": true, "exitTime": 1.5})"));
    Animator* animator = Animated("loops.controller.json");
    Frames(3, 0.25f);  // passes 0.5 with b false
    // The time is now 0.75, so b turns true too late for the first crossing. The condition alone
    // does not start the transition; the next chance is 0.5 into the second loop, at 1.5.
    animator->SetBool("b", true);
    Frames(2, 0.25f);  // 1.25: no crossing yet
    EXPECT_EQ(CurrentState(animator), "A");
    Frames(1, 0.25f);  // 1.5
    EXPECT_EQ(CurrentState(animator), "B");
    // B was entered exactly on the exit time and starts at 0, so five frames bring it to 1.25. It
    // has passed 0.5 of its first loop by then without leaving, because 1.5 counts from entry and
    // not within a loop.
    Frames(5, 0.25f);
    EXPECT_EQ(CurrentState(animator), "B");
    Frames(1, 0.25f);  // 1.5 of B
    EXPECT_EQ(CurrentState(animator), "C");
}

TEST_F(AnimatorTest, ATransitionConsumesTheTriggersItTests) {
    // B's way back to A is listed before its way to C and tests the same trigger as the first
    // transition. If t outlived its first use, the second frame would return to A instead of
    // reaching C.
    Write("triggers.controller.json", Controller(R"(
        {"from": "A", "to": "B", "conditions": [{"parameter": "t", "mode": "If"}]},
        {"from": "B", "to": "A", "conditions": [{"parameter": "t", "mode": "If"}]},
        {"from": "B", "to": "C", "conditions": [{"parameter": "u", "mode": "If"}]})"));
    Animator* animator = Animated("triggers.controller.json");
    animator->SetTrigger("t");
    animator->SetTrigger("u");
    Frames(1, 0.1f);
    EXPECT_EQ(CurrentState(animator), "B");
    EXPECT_FALSE(animator->GetBool("t"));
    // The transition taken did not test u, so that trigger stays set.
    EXPECT_TRUE(animator->GetBool("u"));
    Frames(1, 0.1f);  // one transition a frame: u waited for this one
    EXPECT_EQ(CurrentState(animator), "C");
    EXPECT_FALSE(animator->GetBool("u"));

    // Play is pending until the next frame, which also sees t already reset, so A has no reason to
    // leave again.
    animator->Play("A");
    animator->SetTrigger("t");
    animator->ResetTrigger("t");
    Frames(2, 0.1f);
    EXPECT_EQ(CurrentState(animator), "A");
}

TEST_F(AnimatorTest, AnyStateTransitionsComeFirstAndMayOrMayNotRestartTheirState) {
    // The transitions from any state are listed after A's own and still win: with b true, both A
    // to B and any to C could start, and C is chosen.
    Write("any.controller.json", Controller(R"(
        {"from": "A", "to": "B", "conditions": [{"parameter": "b", "mode": "If"}]},
        {"from": "any", "to": "C", "conditions": [{"parameter": "b", "mode": "If"}], "canTransitionToSelf": false},
        {"from": "any", "to": "B", "conditions": [{"parameter": "t", "mode": "If"}]})"));
    Animator* animator = Animated("any.controller.json");
    animator->SetBool("b", true);
    Frames(1, 0.1f);
    EXPECT_EQ(CurrentState(animator), "C");
    // b is still true here. Without canTransitionToSelf set to false, C could be entered again in
    // these frames and its time would not add up to 0.3. The frame that entered C left it at time
    // 0, so three frames of 0.1 count.
    Frames(3, 0.1f);
    EXPECT_EQ(CurrentState(animator), "C");
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3f, 1e-5f);

    // b has to be cleared first, or the transition to C would be open again as soon as B is
    // current.
    animator->SetBool("b", false);
    animator->SetTrigger("t");
    Frames(3, 0.1f);
    EXPECT_EQ(CurrentState(animator), "B");
    animator->SetTrigger("t");
    // This transition leaves canTransitionToSelf at its default, so it may start from B into B.
    // Had B merely gone on, its time would be about 0.3 by now instead of 0.
    Frames(1, 0.1f);
    EXPECT_EQ(CurrentState(animator), "B");
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f, 1e-6f) << "restarted";
}

TEST_F(AnimatorTest, ATransitionWithADurationBlendsTheTwoStates) {
    Write("zero.anim.json", ClipJson(1, true, "", ConstantX(0)));
    Write("ten.anim.json", ClipJson(2, true, "", ConstantX(10)));
    // The text stops just before the duration value, so the two controllers below differ only in
    // how that 0.5 is measured.
    std::string p = R"({"parameters": [{"name": "t", "type": "Trigger"}], "layers": [{"states": [
        {"name": "A", "clip": "./zero.anim.json"}, {"name": "B", "clip": "./ten.anim.json"}],
        "transitions": [{"from": "A", "to": "B", "duration": )";
    Write("fixed.controller.json", p + R"(0.5, "conditions": [{"parameter": "t", "mode": "If"}]}]}]})");
    Write("normalised.controller.json",
          p + R"(0.5, "fixedDuration": false, "conditions": [{"parameter": "t", "mode": "If"}]}]}]})");

    Animator* animator = Animated("fixed.controller.json");
    Transform* t = animator->transform();
    animator->SetTrigger("t");
    // The trigger is tested once this frame's time has passed, so the blend starts here with
    // nothing of its 0.5 s used up. The next frame brings it to half and the third one completes
    // it.
    Frames(1, 0.25f);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("A"));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("B"));
    Frames(1, 0.25f);
    // Halfway through, x is 0.5 * 0 + 0.5 * 10 = 5.
    EXPECT_FLOAT_EQ(t->localPosition().x, 5.0f);
    std::vector<AnimatorClipInfo> current = animator->GetCurrentAnimatorClipInfo(0);
    ASSERT_EQ(current.size(), 1u);
    EXPECT_EQ(current[0].clip->name(), "zero");
    EXPECT_FLOAT_EQ(current[0].weight, 0.5f);
    EXPECT_FLOAT_EQ(animator->GetNextAnimatorClipInfo(0).at(0).weight, 0.5f);
    Frames(1, 0.25f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("B"));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);  // 0.5 s of a 2 s clip
    EXPECT_FLOAT_EQ(t->localPosition().x, 10.0f);
    // With no transition running there is no next state, and the returned info has a hash of 0.
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).shortNameHash, 0);

    // A fraction of A's one second: 0.5 s again.
    Animator* other = Animated("normalised.controller.json", "Other");
    other->SetTrigger("t");
    Frames(2, 0.25f);
    EXPECT_TRUE(other->IsInTransition(0));
    // The third frame ends the blend because the fraction is taken of the state being left.
    // Measured against B's 2 s clip it would last 1 s and still be running.
    Frames(1, 0.25f);
    EXPECT_FALSE(other->IsInTransition(0));
}

// --- speed -----------------------------------------------------------------------

TEST_F(AnimatorTest, SpeedScalesTimeAndZeroFreezesIt) {
    Write("two.anim.json", ClipJson(2, true, Event(1, "Step")));
    // The state's own speed of 0.5 is multiplied by the parameter 'mult', and both are multiplied
    // by the animator's speed.
    Write("speed.controller.json", R"({"parameters": [{"name": "mult", "type": "Float", "default": 1}],
        "layers": [{"states": [{"name": "S", "clip": "./two.anim.json", "speed": 0.5, "speedParameter": "mult"}]}]})");
    Animator* animator = Animated("speed.controller.json");
    animator->gameObject()->AddComponent<AnimEventProbe>();
    Frames(2, 0.25f);
    AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.125f);  // 0.5 s at half speed of a 2 s clip
    // The length is what playback takes at the state's speed, 2 s / 0.5 = 4 s, while speed reports
    // the state's own factor.
    EXPECT_FLOAT_EQ(info.length, 4.0f);
    EXPECT_FLOAT_EQ(info.speed, 0.5f);
    EXPECT_TRUE(info.loop);

    animator->speed = 0.0f;
    // Five seconds of frames would carry the clip past its event at 1 s if time were not frozen.
    Frames(20, 0.25f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.125f);
    EXPECT_TRUE(Journal().empty());

    animator->speed = 2.0f;
    animator->SetFloat("mult", 3.0f);
    Frames(1, 0.25f);  // 0.25 * 2 * 0.5 * 3 s
    info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.125f + 0.375f);
    EXPECT_FLOAT_EQ(info.speedMultiplier, 3.0f);
    // The frame adds 0.75 s to the 0.25 s already played, which lands exactly on the event at 1 s.
    EXPECT_EQ(Journal().size(), 1u);
}

TEST_F(AnimatorTest, UnscaledAnimatorsRunWhileTimeIsStopped) {
    Write("plain.controller.json", Controller(""));
    Animator* scaled = Animated("plain.controller.json", "Scaled");
    Animator* unscaled = Animated("plain.controller.json", "Unscaled");
    unscaled->updateMode = AnimatorUpdateMode::UnscaledTime;
    // A time scale of 0 turns scaled frame times into zero, while the unscaled animator still gets
    // 0.25 s from both frames.
    Time::set_timeScale(0.0f);
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(scaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    EXPECT_FLOAT_EQ(unscaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
}

TEST_F(AnimatorTest, AWorldMadeInsideAnotherRunsOnlyItsOwnAnimators) {
    Write("plain.controller.json", Controller(""));
    Animator* outer = Animated("plain.controller.json", "Outer");
    Frames(1, 0.25f);
    {
        // GameObject::Create takes no world, so objects made while this one is alive belong to it.
        // That is why the inner animator is created after it and inside the block.
        World inner;
        Animator* own = Animated("plain.controller.json", "Inner");
        // The inner world is run directly, since Frames steps the fixture's world. The outer
        // animator has to stay at the 0.25 it had before.
        inner.Run(2, 0.25f);
        EXPECT_FLOAT_EQ(own->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
        EXPECT_FLOAT_EQ(outer->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f)
            << "the inner world's frames leave the outer animator";
    }
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(outer->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f)
        << "the outer animator runs on after the inner world is gone";
}

// --- Play and CrossFade ----------------------------------------------------------

TEST_F(AnimatorTest, PlayTakesEffectAtTheNextUpdate) {
    Write("play.controller.json", Controller(""));
    Animator* animator = Animated("play.controller.json");
    Frames(1, 0.25f);
    animator->Play("B");
    EXPECT_EQ(CurrentState(animator), "A");
    // The request is applied before the frame's time is added, so B is already at 0.25 afterwards.
    // A transition started by a condition, in contrast, leaves its target at 0 in its first frame.
    Frames(1, 0.25f);
    EXPECT_EQ(CurrentState(animator), "B");
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);

    animator->Play("B");  // already playing: goes on
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    // Giving a start time, even 0, is what makes Play restart a state that is already playing.
    animator->Play("B", 0, 0.0f);  // restarts
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);

    // A layer of -1 leaves it to the animator to find the layer, here from the hash of the full
    // path. The start at 0.5 plus one frame of 0.25 gives 0.75.
    animator->Play(Animator::StringToHash("Base Layer.C"), -1, 0.5f);
    Frames(1, 0.25f);
    AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Base Layer.C"));
    EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Base Layer.C"));
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("C"));
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.75f);

    animator->Play("Nowhere");
    // An unknown state is reported as soon as Play is called; no frame runs in between.
    EXPECT_EQ(CountLogs(LogType::Warning, "State 'Nowhere' could not be found"), 1);
    EXPECT_TRUE(animator->HasState(0, Animator::StringToHash("A")));
    EXPECT_FALSE(animator->HasState(0, Animator::StringToHash("Nowhere")));
}

TEST_F(AnimatorTest, CrossFadeStartsATransitionOfTheGivenLength) {
    Write("fade.controller.json", Controller(""));
    Animator* animator = Animated("fade.controller.json");
    // The fade begins with the next frame and uses that frame's time, so two frames of 0.25 s
    // complete it. The length is a fraction of A's duration, which is one second, so 0.5 means 0.5
    // s.
    animator->CrossFade("B", 0.5f);
    Frames(1, 0.25f);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("B"));
    Frames(1, 0.25f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_EQ(CurrentState(animator), "B");

    // Both the length and the start offset are in seconds here. C starts at 0.5 and plays during
    // the 0.75 s fade, ending at 1.25; normalized time keeps counting past 1 in a looping state.
    animator->CrossFadeInFixedTime("C", 0.75f, 0, 0.5f);
    Frames(3, 0.25f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f + 0.75f);
}

// --- life --------------------------------------------------------------------------

TEST_F(AnimatorTest, DisablingForgetsTheStateUnlessToldToKeepIt) {
    Write("reset.controller.json",
          Controller(R"({"from": "A", "to": "B", "conditions": [{"parameter": "b", "mode": "If"}]})"));
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept" : "forgotten");
        Animator* animator = Animated("reset.controller.json");
        animator->keepAnimatorStateOnDisable = keep;
        animator->SetBool("b", true);
        Frames(1, 0.1f);
        // Being in B first is what gives the later check its meaning, since an animator that had
        // never left A would look as if it had been reset.
        ASSERT_EQ(CurrentState(animator), "B");
        animator->gameObject()->SetActive(false);
        animator->gameObject()->SetActive(true);
        // No frame runs after the object is switched on again, so this shows what the animator
        // holds at once. The parameters go the same way as the state: b falls back to false unless
        // they are kept.
        EXPECT_EQ(CurrentState(animator), keep ? "B" : "A");
        EXPECT_EQ(animator->GetBool("b"), keep);
        Object::DestroyImmediate(animator->gameObject());
    }
}

TEST_F(AnimatorTest, SharedControllersKeepEachAnimatorsOwnState) {
    Write("shared.controller.json",
          Controller(R"({"from": "A", "to": "B", "conditions": [{"parameter": "b", "mode": "If"}]})"));
    Animator* first = Animated("shared.controller.json", "First");
    Animator* second = Animated("shared.controller.json", "Second");
    // Loading the same path twice gives the same controller object, so what differs below has to
    // be stored in the animators.
    EXPECT_EQ(first->runtimeAnimatorController, second->runtimeAnimatorController);
    first->SetBool("b", true);
    Frames(2, 0.25f);
    EXPECT_EQ(CurrentState(first), "B");
    EXPECT_EQ(CurrentState(second), "A");
    EXPECT_FALSE(second->GetBool("b"));
    // Two frames of 0.25 s add up to 0.5, so sharing the controller does not advance the second
    // animator twice.
    EXPECT_FLOAT_EQ(second->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
}

TEST_F(AnimatorTest, QueriesWithoutAControllerWarnAndAnswerNothing) {
    auto* animator = GameObject::Create("Bare")->AddComponent<Animator>();
    // Setting a parameter without a controller is allowed and logs a warning instead of failing.
    animator->SetFloat("x", 1.0f);
    EXPECT_FALSE(animator->isInitialized());
    EXPECT_EQ(animator->layerCount(), 0);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).fullPathHash, 0);
    EXPECT_GE(CountLogs(LogType::Warning, "Animator is not playing an AnimatorController"), 2);
    // Runs a frame to show that an update without a controller passes too.
    Frames(1, 0.1f);
}

TEST_F(AnimatorTest, ParametersAreFoundByNameAndTypeAndDefaultsApply) {
    Write("params.controller.json", Controller(""));
    Animator* animator = Animated("params.controller.json");
    ASSERT_EQ(animator->parameterCount(), 5);
    // Indices follow the order of declaration in the file, so f is 0 and i is 1.
    EXPECT_EQ(animator->GetParameter(1).name, "i");
    EXPECT_EQ(animator->GetParameter(1).type, AnimatorControllerParameterType::Int);
    EXPECT_EQ(animator->GetParameter(1).nameHash(), Animator::StringToHash("i"));
    EXPECT_FLOAT_EQ(animator->GetFloat("f"), 0.5f);
    EXPECT_EQ(animator->GetInteger(Animator::StringToHash("i")), 2);
    // A setter of the wrong type warns and leaves the value alone; i still reads 2 further down.
    animator->SetFloat("i", 1.0f);
    EXPECT_EQ(CountLogs(LogType::Warning, "Parameter 'i' is of type Int, not Float"), 1);
    animator->SetBool("missing", true);
    EXPECT_EQ(CountLogs(LogType::Warning, "Parameter 'missing' does not exist."), 1);
    EXPECT_EQ(animator->GetInteger("i"), 2);
    EXPECT_EQ(animator->layerCount(), 1);
    EXPECT_EQ(animator->GetLayerName(0), "Base Layer");
    EXPECT_EQ(animator->GetLayerIndex("Base Layer"), 0);
    EXPECT_EQ(animator->GetLayerIndex("Nope"), -1);
    // The controller has a single layer, so index 3 gives empty info with a zero hash and logs an
    // error, whereas an unknown layer name above just answers -1.
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(3).fullPathHash, 0);
    EXPECT_EQ(CountLogs(LogType::Error, "Invalid Layer Index '3'"), 1);
}

TEST_F(AnimatorTest, ScenesAuthorAnimators) {
    Write("scene.controller.json", Controller(""));
    // The controller path is relative and resolves because Write puts both files into the same
    // folder. The update mode is given by the name of its enum value.
    std::filesystem::path scene = Write("test.scene.json", R"({"objects": [{"name": "Walker", "components": [
        {"type": "Animator", "fields": {"runtimeAnimatorController": {"asset": "./scene.controller.json"},
                                        "speed": 2, "updateMode": "UnscaledTime"}}]}]})");
    LoadReport report;
    std::string fatal;
    ASSERT_TRUE(SceneFile::Load(scene, world.activeScene(), report, fatal)) << fatal;
    EXPECT_TRUE(report.problems.empty());
    auto* animator = GameObject::Find("Walker")->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_FLOAT_EQ(animator->speed, 2.0f);
    EXPECT_EQ(animator->updateMode, AnimatorUpdateMode::UnscaledTime);
    Frames(1, 0.25f);
    // One frame of 0.25 s at speed 2 gives 0.5, so the speed read from the scene is in effect as
    // well as stored.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
}

TEST_F(AnimatorTest, AnimatorsWriteAfterUpdateAndBeforeLateUpdate) {
    // The curve climbs steadily from 0 to 40 within one second, so frames of 0.25 s land on 10 and
    // then 20.
    Write("ramp.anim.json", R"({"curves": [{"component": "Transform", "member": "localPosition.x",
                                            "keys": [[0, 0, 40, 40], [1, 40, 40, 40]]}]})");
    Animator* animator = Animated(OneState("ramp.anim.json"));
    animator->gameObject()->AddComponent<AnimFrameProbe>();
    Frames(2, 0.25f);
    // In a frame, Update still sees what the frame before left behind and LateUpdate sees the new
    // pose. A script that adjusts an animated transform thus has to do so in LateUpdate, or the
    // animator writes over it.
    const std::vector<std::string> expected = {"Update 0", "LateUpdate 10", "Update 10", "LateUpdate 20"};
    EXPECT_EQ(Journal(), expected);
}

TEST_F(AnimatorTest, UpdateAdvancesAtOnceAtTheAnimatorsSpeed) {
    Write("manual.controller.json", Controller(""));
    Animator* animator = Animated("manual.controller.json");
    animator->speed = 2.0f;
    // No world frame has run, so this call has to set the animator up by itself before advancing
    // it. The time given is scaled by the animator's speed: 0.125 * 2 = 0.25.
    animator->Update(0.125f);
    EXPECT_TRUE(animator->isInitialized());
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
}

}  // namespace
