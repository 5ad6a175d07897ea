// The loaders of *.anim.json and *.controller.json files.
#include <gtest/gtest.h>

#include <cmath>

#include "AnimationFixture.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

using namespace engine;
using anim_testing::AnimationTest;

namespace {

// Gives the controller loader a behaviour with a plain number and an asset reference, the two
// kinds of field value that the files below fill in.
class AnimFileBehaviour : public StateMachineBehaviour {
    ENGINE_OBJECT(AnimFileBehaviour, StateMachineBehaviour)
public:
    float volume = 1.0f;
    Ref<AnimationClip> clip;
};

ENGINE_REGISTER(AnimFileBehaviour) {
    type.Field("volume", &AnimFileBehaviour::volume).Field("clip", &AnimFileBehaviour::clip);
}

using AnimationFilesTest = AnimationTest;

TEST_F(AnimationFilesTest, AClipFileLoadsItsCurvesAndEvents) {
    // The keys use both forms, [time, value] and the one with tangents. The infinite tangents are
    // written as strings because JSON has no literal for infinity. The events are deliberately
    // listed out of time order.
    Write("step.anim.json", R"({"frameRate": 30, "loop": true,
        "curves": [
            {"path": "Body", "component": "Transform", "member": "localPosition.y",
             "keys": [[0, 0, 0, 2], [0.5, 1], [1.5, 0, "-Infinity", "Infinity"]]},
            {"component": "GameObject", "member": "active", "keys": [[0, 1]]}],
        "events": [{"time": 0.75, "method": "Land"}, {"time": 0.25, "method": "Jump", "arg": 2}]})");
    auto* clip = Load<AnimationClip>("step.anim.json");
    ASSERT_NE(clip, nullptr);
    // The name is the file name without the whole ".anim.json" ending, not just without ".json".
    EXPECT_EQ(clip->name(), "step");
    EXPECT_FLOAT_EQ(clip->frameRate(), 30.0f);
    EXPECT_TRUE(clip->isLooping());
    EXPECT_FLOAT_EQ(clip->length(), 1.5f);  // its last key
    ASSERT_EQ(clip->curves().size(), 2u);
    const AnimationCurveBinding& body = clip->curves()[0];
    EXPECT_EQ(body.path, "Body");
    EXPECT_EQ(body.type, &Transform::StaticType());
    EXPECT_EQ(body.propertyName, "localPosition.y");
    ASSERT_EQ(body.curve.length(), 3);
    EXPECT_EQ(body.curve[0], Keyframe(0, 0, 0, 2));
    // A key given as [time, value] gets flat tangents, 0 on both sides.
    EXPECT_EQ(body.curve[1], Keyframe(0.5f, 1, 0, 0));
    EXPECT_TRUE(std::isinf(body.curve[2].outTangent));
    // "GameObject" is accepted in the component field although it names the object itself, which
    // is how a file animates "active".
    EXPECT_EQ(clip->curves()[1].type, &GameObject::StaticType());
    ASSERT_EQ(clip->events().size(), 2u);
    EXPECT_EQ(clip->events()[0].functionName, "Jump");  // in time order
    EXPECT_EQ(clip->events()[0].parameter, Value(2));
    // Land is listed first in the file but comes second by time; it has no "arg", which leaves its
    // parameter null.
    EXPECT_TRUE(clip->events()[1].parameter.isNull());
}

TEST_F(AnimationFilesTest, AControllerFileLoadsItsParametersLayersStatesAndTransitions) {
    // Both states and the behaviour below refer to this one clip, which lets the test check that
    // it is shared.
    Write("idle.anim.json", R"({"length": 2})");
    // A clip may be given as a plain path or as an object with "asset", and the two states use one
    // form each. Run is the default state although Idle is listed first, so a loader that simply
    // takes the first state would be noticed.
    Write("hero.controller.json", R"({
        "parameters": [{"name": "Speed", "type": "Float", "default": 0.5}, {"name": "Jumps", "type": "Int", "default": 3},
                       {"name": "Grounded", "type": "Bool", "default": true}, {"name": "Jump", "type": "Trigger"}],
        "layers": [
            {"name": "Base Layer", "defaultState": "Run", "states": [
                {"name": "Idle", "clip": "./idle.anim.json", "tag": "Ground",
                 "behaviours": [{"type": "AnimFileBehaviour", "fields": {"volume": 0.25, "clip": {"asset": "./idle.anim.json"}}}]},
                {"name": "Run", "clip": {"asset": "./idle.anim.json"}, "speed": 2, "speedParameter": "Speed", "loop": false}],
             "transitions": [
                {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Speed", "mode": "Greater", "value": 0.1}],
                 "hasExitTime": true, "exitTime": 0.5, "duration": 0.25, "fixedDuration": false, "offset": 0.1},
                {"from": "any", "to": "Idle", "conditions": [{"parameter": "Jump", "mode": "If"}], "canTransitionToSelf": false}]},
            {"name": "Upper", "weight": 0.5, "iKPass": true, "states": [{"name": "Wave"}]}]})");
    auto* c = Load<AnimatorController>("hero.controller.json");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name(), "hero");
    ASSERT_EQ(c->parameters.size(), 4u);
    EXPECT_FLOAT_EQ(c->parameters[0].defaultFloat, 0.5f);
    EXPECT_EQ(c->parameters[1].defaultInt, 3);
    EXPECT_TRUE(c->parameters[2].defaultBool);
    // A trigger has no default in the file; only its type is checked.
    EXPECT_EQ(c->parameters[3].type, AnimatorControllerParameterType::Trigger);
    ASSERT_EQ(c->layers.size(), 2u);
    const AnimatorControllerLayer& base = c->layers[0];
    EXPECT_EQ(base.defaultState, "Run");
    ASSERT_EQ(base.states.size(), 2u);
    EXPECT_EQ(base.states[0].motion->name(), "idle");
    EXPECT_EQ(base.states[0].tag, "Ground");
    ASSERT_EQ(base.states[0].behaviours.size(), 1u);
    // The file names the behaviour by its registered type name; the cast shows that an object of
    // that very class was created, not just some base.
    auto* b = dynamic_cast<AnimFileBehaviour*>(base.states[0].behaviours[0].get());
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->volume, 0.25f);
    // Compares addresses: the field and the state's motion must be the same loaded clip and not
    // two copies.
    EXPECT_EQ(b->clip.get(), base.states[0].motion.get());
    EXPECT_FLOAT_EQ(base.states[1].speed, 2.0f);
    EXPECT_EQ(base.states[1].speedParameter, "Speed");
    // The loop setting is optional in the state, so an explicit false has to stay distinct from a
    // setting that was not given.
    EXPECT_EQ(base.states[1].loop, std::optional<bool>(false));
    ASSERT_EQ(base.transitions.size(), 2u);
    const AnimatorStateTransition& t = base.transitions[0];
    EXPECT_EQ(t.from, "Idle");
    ASSERT_EQ(t.conditions.size(), 1u);
    // The file's "value" arrives as the condition's threshold.
    EXPECT_EQ(t.conditions[0].mode, AnimatorConditionMode::Greater);
    EXPECT_FLOAT_EQ(t.conditions[0].threshold, 0.1f);
    EXPECT_TRUE(t.hasExitTime);
    EXPECT_FLOAT_EQ(t.exitTime, 0.5f);
    EXPECT_FLOAT_EQ(t.duration, 0.25f);
    EXPECT_FALSE(t.hasFixedDuration);
    EXPECT_FLOAT_EQ(t.offset, 0.1f);
    // The word "any" in the file becomes the special source kAnyState and is not looked up as a
    // state's name.
    EXPECT_EQ(base.transitions[1].from, AnimatorStateTransition::kAnyState);
    EXPECT_FALSE(base.transitions[1].canTransitionToSelf);
    EXPECT_FLOAT_EQ(c->layers[1].defaultWeight, 0.5f);
    EXPECT_TRUE(c->layers[1].iKPass);
    // Two states use the clip, yet it is listed once.
    EXPECT_EQ(c->animationClips().size(), 1u);
    // Nothing may have been logged up to here: a correct file loads without a single complaint.
    EXPECT_TRUE(Debug::RecentLogs().empty());

    // Playing the controller shows that the loaded values take effect: it starts in the default
    // state Run, which has no tag, and the Bool parameter starts at its default of true.
    Animator* animator = Animated("hero.controller.json");
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Run"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsTag(""));
    EXPECT_TRUE(animator->GetBool("Grounded"));
}

// These failures concern the file as a whole, so nothing can be salvaged and the load itself
// fails. This contrasts with the next test, where a problem inside a readable file still gives an
// asset.
TEST_F(AnimationFilesTest, FilesThatAreNotJsonObjectsDoNotLoad) {
    struct Case {
        const char* file;
        const char* text;
        const char* error;
    };
    // Each loader gets one text that does not parse, such as a trailing comma, and one that parses
    // but is not an object. The first kind must name the line, the second must say what was
    // expected.
    const Case cases[] = {
        {"broken.anim.json", R"({"length": 1,})", "line 1"},
        {"list.anim.json", "[1, 2]", "the file must hold a JSON object"},
        {"broken.controller.json", R"({"layers": [})", "line 1"},
        {"number.controller.json", "3", "the file must hold a JSON object"},
    };
    for (const Case& c : cases) {
        Write(c.file, c.text);
        std::string error = LoadError(c.file);
        // The message has to name the file as well as the cause, or it would be of little help
        // when many assets load together.
        EXPECT_NE(error.find(c.file), std::string::npos) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // No test step writes this file, so the error must come from the lookup and not from a parser.
    EXPECT_NE(LoadError("absent.anim.json").find("missing asset"), std::string::npos);
}

// Each text holds one mistake, and each must produce exactly one message with the place where it
// was found, while the asset still loads.
TEST_F(AnimationFilesTest, ProblemsAreReportedWithFileAndPlaceAndTheRestLoads) {
    struct Case {
        std::string text;
        const char* problem;  // after "<file>: "
    };
    // Shared fragments keep the cases short. The curve is valid on its own and becomes a mistake
    // only when it is listed twice.
    const std::string curve = R"({"component": "Transform", "member": "localPosition.x", "keys": [[0, 0]]})";
    const std::string states = R"("states": [{"name": "A"}, {"name": "B"}])";
    // One Bool and one Float parameter let the cases pair a condition or a speed with a parameter
    // of the wrong type.
    const std::string bParam = R"("parameters": [{"name": "b", "type": "Bool"}, {"name": "f", "type": "Float"}])";
    // The misspelt keys and names are the subject of their cases and must stay as they are. Places
    // count from zero: in the case with keys [[0, 0], [1]] the second key is the faulty one and is
    // reported as keys[1].
    const Case clips[] = {
        {R"({"lenght": 1})", "lenght: unknown key"},
        {R"({"length": -1})", "length: must not be negative"},
        {R"({"loop": "yes"})", "loop: expected true or false, found a string"},
        {R"({"curves": {}})", "curves: expected a list, found an object"},
        {R"({"curves": [{"component": "Transfrom", "member": "localPosition.x", "keys": [[0, 0]]}]})",
         "curves[0].component: unknown component type 'Transfrom'"},
        {R"({"curves": [{"component": "Transform", "member": "localPos.x", "keys": [[0, 0]]}]})",
         "curves[0].member: Transform has no field or property 'localPos'"},
        {R"({"curves": [{"component": "Transform", "keys": [[0, 0]]}]})", "curves[0]: needs \"member\""},
        {R"({"curves": [{"component": "Transform", "member": "localPosition.x", "keys": [[0, 0], [1]]}]})",
         "curves[0].keys[1]: a key is [time, value] or [time, value, inTangent, outTangent]"},
        {R"({"curves": [{"component": "Transform", "member": "localPosition.x", "keys": []}]})",
         "curves[0]: needs \"keys\", at least one"},
        {(R"({"curves": [)" + curve + "," + curve + "]}"), "curves[1]: a second curve on Transform.localPosition.x"},
        {R"({"events": [{"time": 1}]})", "events[0]: needs \"method\""},
        {R"({"events": [{"method": "Go"}]})", "events[0]: needs \"time\""},
        {R"({"events": [{"time": 1, "method": "Go", "arg": true}]})",
         "events[0].arg: an argument is a number, a string or {\"asset\": path}"},
        {R"({"events": [{"time": 1, "method": "Go", "arg": {"asset": "./none.anim.json"}}]})",
         "events[0].arg: missing asset './none.anim.json'"},
    };
    // Two styles of place appear. Mistakes in a single value are reported by their path in the
    // JSON, such as layers[0].states[0].clip, while those that depend on other entries, such as a
    // transition to an absent state, name the layer and the state or transition. The layers here
    // have no name of their own, and the first one is reported as 'Base Layer'.
    const Case controllers[] = {
        {R"({"parameters": []})", "needs \"layers\""},
        {R"({"parameters": [{"name": "x", "type": "Double"}], "layers": []})",
         "parameters[0].type: 'Double' is none of Float, Int, Bool, Trigger"},
        {R"({"parameters": [{"name": "x", "type": "Int", "default": 0.5}], "layers": []})",
         "parameters[0].default: expected an integer, found a number"},
        {R"({"layers": [{"states": [{"name": "A", "clip": "./nope.anim.json"}]}]})",
         "layers[0].states[0].clip: missing asset './nope.anim.json'"},
        {R"({"layers": [{"states": [{"clip": null}]}]})", "layers[0].states[0]: needs \"name\""},
        {R"({"layers": [{"defaultState": "C", "states": [{"name": "A"}]}]})",
         "layer 'Base Layer': default state 'C' does not exist"},
        {R"({"layers": [{"states": [{"name": "A"}, {"name": "A"}]}]})",
         "layer 'Base Layer': state 'A' is declared twice"},
        {(R"({"layers": [{)" + states + R"(, "transitions": [{"from": "A", "to": "Z", "hasExitTime": true}]}]})"),
         "layer 'Base Layer': transition 'A' -> 'Z': no state 'Z'"},
        {(R"({"layers": [{)" + states + R"(, "transitions": [{"from": "Y", "to": "A", "hasExitTime": true}]}]})"),
         "layer 'Base Layer': transition 'Y' -> 'A': no state 'Y'"},
        {(R"({"layers": [{)" + states + R"(, "transitions": [{"from": "A", "to": "B"}]}]})"),
         "layer 'Base Layer': transition 'A' -> 'B': has neither conditions nor an exit time"},
        {("{" + bParam + R"(, "layers": [{)" + states +
          R"(, "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "speed", "mode": "If"}]}]}]})"),
         "layer 'Base Layer': transition 'A' -> 'B': no parameter 'speed'"},
        {("{" + bParam + R"(, "layers": [{)" + states +
          R"(, "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "b", "mode": "Greater", "value": 1}]}]}]})"),
         "layer 'Base Layer': transition 'A' -> 'B': Greater cannot test Bool parameter 'b'"},
        {("{" + bParam + R"(, "layers": [{)" + states +
          R"(, "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "f", "mode": "Bigger", "value": 1}]}]}]})"),
         "layers[0].transitions[0].conditions[0].mode: 'Bigger' is none of If, IfNot, Greater, Less, Equals, NotEqual"},
        {("{" + bParam + R"(, "layers": [{)" + states +
          R"(, "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "f", "mode": "Less"}]}]}]})"),
         "layers[0].transitions[0].conditions[0]: needs \"value\""},
        {("{" + bParam + R"(, "layers": [{"states": [{"name": "A", "speedParameter": "b"}]}]})"),
         "layer 'Base Layer': state 'A': speed parameter 'b' is not a Float"},
        {R"({"layers": [{"states": [{"name": "A", "behaviours": [{"type": "Transform"}]}]}]})",
         "layers[0].states[0].behaviours[0].type: 'Transform' is not a state machine behaviour"},
        {R"({"layers": [{"states": [{"name": "A", "behaviours": [{"type": "AnimFileBehaviour", "fields": {"volum": 1}}]}]}]})",
         "layers[0].states[0].behaviours[0].fields.volum: unknown field of AnimFileBehaviour"},
        {R"({"layers": [{"states": [{"name": "A", "behaviours": [{"type": "AnimFileBehaviour", "fields": {"volume": "loud"}}]}]}]})",
         "layers[0].states[0].behaviours[0].fields.volume: expected a number, found a string"},
        {R"({"layers": [{"states": [{"name": "A"}]}, {"weight": 2, "states": []}]})",
         "layers[1].weight: must be between 0 and 1"},
    };
    // Counts on across both lists, so each case gets a file name of its own: the 14 clips use bad1
    // to bad14, and the controllers go on from bad15.
    int n = 0;
    auto check = [&](const Case& c, const std::string& suffix) {
        std::string file = "bad" + std::to_string(++n) + suffix;
        SCOPED_TRACE(file + " " + c.text);
        Write(file, c.text);
        std::string error;
        // Asks for the base type Object, so one helper can load clips as well as controllers.
        Object* asset = Assets::Load(Path(file), Object::StaticType(), {}, error);
        // A problem inside the file must not cost the whole asset; if the load does fail, the
        // error text is shown.
        EXPECT_NE(asset, nullptr) << error;
        // Logs of earlier cases are still present, so the search text includes the file name. The
        // count of 1 also rules out a problem that is reported twice, once on reading and once on
        // checking.
        EXPECT_EQ(CountLogs(LogType::Error, file + ": " + c.problem), 1);
    };
    for (const Case& c : clips) check(c, ".anim.json");
    for (const Case& c : controllers) check(c, ".controller.json");
}

// Goes one step further than the previous test: the parts left over after a mistake must also work
// when an animator plays them.
TEST_F(AnimationFilesTest, WhatAProblemDoesNotConcernStillPlays) {
    // The first curve names a whole vector instead of one of its parts and is rejected. The second
    // holds x at 3 throughout, so its effect can be seen at any time.
    Write("half.anim.json", R"({"curves": [
        {"component": "Transform", "member": "localScale", "keys": [[0, 2]]},
        {"component": "Transform", "member": "localPosition.x", "keys": [[0, 3], [1, 3]]}]})");
    // Both transitions lead from A to B. The first tests the undeclared parameter "went" and is
    // reported; the second depends on "go" and must still be usable.
    Write("half.controller.json", R"({"parameters": [{"name": "go", "type": "Bool"}], "layers": [{"states": [
        {"name": "A", "clip": "./half.anim.json"}, {"name": "B"}],
        "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "went", "mode": "If"}]},
                        {"from": "A", "to": "B", "conditions": [{"parameter": "go", "mode": "If"}]}]}]})");
    Animator* animator = Animated("half.controller.json");
    Frames(1, 0.25f);
    // The position comes from the curve that follows the rejected one, which shows that the loader
    // went on reading the list.
    EXPECT_FLOAT_EQ(animator->transform()->localPosition().x, 3.0f);
    // Setting the declared parameter is enough to reach B within one frame, by way of the second
    // transition.
    animator->SetBool("go", true);
    Frames(1, 0.25f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("B"));
    // Loading the controller also loads the clip it refers to, so the problems of both files are
    // in the log, each reported once even after several frames of play.
    EXPECT_EQ(CountLogs(LogType::Error, "curves[0].member"), 1);
    EXPECT_EQ(CountLogs(LogType::Error, "no parameter 'went'"), 1);
}

}  // namespace
