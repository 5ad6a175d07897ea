/*
 * Pins what the metadata registry says about the game's framework types, then checks behaviour
 * that rests on such metadata. A table of expected rows is handed to a shared checker, and exact
 * counts, tooltip texts and build symbols are compared with what the registry reports by type and
 * member name. Later tests act on live objects: adding a component must bring what it requires,
 * and a scene saved under an event's former name must still wire its listener. The last test shows
 * that a call guarded by a build constant evaluates its arguments only where that constant is
 * true.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeMarks.h"
#include "engine/input/EventSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneFile.h"
#include "game/animation/SleepEvents.h"
#include "game/framework/ArgumentCheck.h"
#include "game/framework/BuildSymbols.h"
#include "game/framework/GameController.h"
#include "game/framework/GameUtil.h"
#include "game/framework/PointerInputManager.h"
#include "game/framework/TagFilteredTrigger.h"
#include "game/tween/TweenManager.h"
#include "support/MetadataTable.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

namespace testing_support {

// One row states one fact: type, member, kind of mark and, where the kind has one, its text. An
// empty member makes the row about the type itself, as with the Requires rows. A field with two
// marks takes two rows, so each AnimatorParameterSetter field appears once as Deprecated and once
// as Hidden.
const std::vector<MetadataRow>& FrameworkMetadataRows() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for the caller.
    static const std::vector<MetadataRow> rows = {
        // The controller's events between projectedIntersections and
        // highlightSuppressed; walkingLockCount, among them, is run-time state.
        {"GameController", "onWalkingDisabled", Meta::Serialized},
        {"GameController", "onWalkingEnabled", Meta::Serialized},
        {"GameController", "onHillHighlighted", Meta::Serialized},
        {"GameController", "onHillHighlightCleared", Meta::FormerName, "shapingFinished"},
        {"GameController", "onSplineSnappedAway", Meta::Serialized},

        {"PointerInputManager", "", Meta::Requires, "EventSystem"},
        {"PointerInputManager", "dragThresholdDpiFactor", Meta::Serialized},
        {"PointerInputManager", "minDragThresholdPixels", Meta::Serialized},

        {"OffsetFollower", "followFactor", Meta::Tooltip,
         "Node will be moved like the master, but adapted by the factor. If factor == 1 -> transformation exactly as "
         "the master. If factor == 0 the settings below will be used"},
        {"AnimatorThresholdDriver", "threshold", Meta::Tooltip, "If walking up a hill this steep, get exhausted"},
        {"SleepEvents", "", Meta::Requires, "Rigidbody"},
        {"TagFilteredTrigger", "", Meta::Requires, "Collider"},

        {"Mapping", "From", Meta::Tooltip, "Input range in which parameter will be normalized"},
        {"Mapping", "To", Meta::Tooltip, "Output range to which parameter will be mapped"},
        {"Mapping", "Clamp", Meta::Tooltip, "Clamp parameter to input range?"},
        {"Mapping", "UseCurve", Meta::Tooltip, "Use a range mapping curve?"},
        {"Mapping", "Curve", Meta::Tooltip, "The mapping curve for the parameter"},
        {"MappingInt", "From", Meta::Tooltip, "Input range in which parameter will be normalized"},
        {"MappingInt", "To", Meta::Tooltip, "Output range to which parameter will be mapped"},
        {"MappingInt", "Clamp", Meta::Tooltip, "Clamp parameter to input range?"},
        {"MappingInt", "UseCurve", Meta::Tooltip, "Use a range mapping curve?"},
        {"MappingInt", "Curve", Meta::Tooltip, "The mapping curve for the parameter"},

        {"RandomFloatRange", "min", Meta::Tooltip, "Minimum value (inclusive)"},
        {"RandomFloatRange", "max", Meta::Tooltip, "Maximum value (inclusive)"},
        {"RandomIntRange", "min", Meta::Tooltip, "Minimum value (inclusive)"},
        {"RandomIntRange", "max", Meta::Tooltip, "Maximum value (inclusive)"},

        {"AnimatorParameter", "setParameterButton", Meta::Button, "SetParameter", 0, 0, "SetParameter"},
        {"AnimatorParameterSetter", "animator", Meta::Deprecated, "Use 'AnimatorParameter' instead"},
        {"AnimatorParameterSetter", "animator", Meta::Hidden},
        {"AnimatorParameterSetter", "parameterName", Meta::Deprecated, "Use 'AnimatorParameter' instead"},
        {"AnimatorParameterSetter", "parameterName", Meta::Hidden},
        {"AnimatorParameterSetter", "parameterType", Meta::Deprecated, "Use 'AnimatorParameter' instead"},
        {"AnimatorParameterSetter", "parameterType", Meta::Hidden},
        {"AnimatorParameterSetter", "value", Meta::Deprecated, "Use 'AnimatorParameter' instead"},
        {"AnimatorParameterSetter", "value", Meta::Hidden},
        {"AnimatorParameterSetter", "eventReference", Meta::Deprecated, "Use 'OnEvent' instead"},
        {"AnimatorParameterSetter", "eventReference", Meta::Hidden},
    };
    return rows;
}

}  // namespace testing_support

namespace {

using namespace engine;
using game::MetadataRegistry;
using testing_support::CountFieldsWith;
using testing_support::Meta;

TEST(FrameworkMetadataTest, TheRegistryHoldsEveryRow) {
    testing_support::ExpectMetadata(testing_support::FrameworkMetadataRows());
}

// Exact counts fail both when a field loses a mark and when another field of the type gains one.
// GameController's four Serialized fields are the two walking events, onHillHighlighted and
// onSplineSnappedAway; onHillHighlightCleared is counted under FormerName instead. A new marked
// field on one of these types needs its count raised here as well as a row in the table above.
TEST(FrameworkMetadataTest, CountsPerType) {
    struct Case {
        const char* type;
        Meta kind;
        int count;
    } cases[] = {
        {"GameController", Meta::Serialized, 4},
        {"GameController", Meta::FormerName, 1},
        {"GameController", Meta::Tooltip, 0},
        {"PointerInputManager", Meta::Serialized, 2},
        {"Mapping", Meta::Tooltip, 5},
        {"MappingInt", Meta::Tooltip, 5},
        {"RandomFloatRange", Meta::Tooltip, 2},
        {"RandomIntRange", Meta::Tooltip, 2},
        {"OffsetFollower", Meta::Tooltip, 1},
        {"AnimatorThresholdDriver", Meta::Tooltip, 1},
        {"AnimatorThresholdDriver", Meta::Range, 0},
        {"AnimatorParameter", Meta::Button, 1},
        {"AnimatorParameterSetter", Meta::Deprecated, 5},
        {"AnimatorParameterSetter", Meta::Hidden, 5},
        {"AnimatorParameterSetter", Meta::Button, 0},
    };
    // The expectations don't stop the loop, so one run reports each type and kind that is off.
    for (const Case& c : cases)
        EXPECT_EQ(CountFieldsWith(c.type, c.kind), c.count) << c.type << " kind " << int(c.kind);
}

// The framework, tweening and animation types that carry no inspector text:
// none may gain a tooltip, header, range, gap or button.
TEST(FrameworkMetadataTest, TypesWithoutMetadataCarryNone) {
    // SleepEvents and TagFilteredTrigger belong here although the table gives them a Requires row:
    // a requirement is not one of the five kinds tested below. A type that gains inspector text
    // has to leave this list and get rows in the table.
    const char* types[] = {"AnimationFrameStateBehaviour",
                           "AnimatorBoolSetter",
                           "AnimatorBoolStateBehaviour",
                           "AnimatorParameterStateBehaviour",
                           "AnimatorRandomFloatStateBehaviour",
                           "AnimatorRandomIntStateBehaviour",
                           "AnimatorStateBehaviourBase",
                           "AnimatorTriggerStateBehaviour",
                           "ArrivalCameraZone",
                           "BehaviourToggle",
                           "ChildColliderToggle",
                           "ColorFaderBase",
                           "ColorTweenDemo",
                           "ComponentStateBehaviour",
                           "ConstantRotator",
                           "CoroutineHost",
                           "CreatureAnimator",
                           "CurveFader",
                           "EventRelay",
                           "EventRelayOnEnable",
                           "FloatEventForwarder",
                           "HierarchyBuilder",
                           "Hoverable",
                           "ItemRegistryHost",
                           "LevelSequence",
                           "MappedZRotation",
                           "MemberValueEvent",
                           "MouseHoldGesture",
                           "MouseTapGesture",
                           "ObjectList",
                           "PositionOffsetReceiver",
                           "PointerEventBroadcaster",
                           "PositionMarker",
                           "PositionSetter",
                           "RendererToggle",
                           "RotationOffsetReceiver",
                           "ScaleInAnimator",
                           "ScaleOffsetReceiver",
                           "ShakeTweenDemo",
                           "SleepEvents",
                           "SpriteColorBlend",
                           "SpriteRendererColorFader",
                           "StateEventBehaviour",
                           "TagCheckStateBehaviour",
                           "TagFilteredTrigger",
                           "TagSwitcher",
                           "Tappable",
                           "TweenDemoGUI",
                           "TweenPathGizmo",
                           "TweenSequenceDemo",
                           "TweenTimelineDemo",
                           "TwoColorBlend",
                           "UvScroller",
                           "ValueLink",
                           "IntValue",
                           "PointerPoint"};
    for (const char* type : types)
        for (Meta kind : {Meta::Tooltip, Meta::Header, Meta::Range, Meta::Space, Meta::Button})
            EXPECT_EQ(CountFieldsWith(type, kind), 0) << type << " kind " << int(kind);
}

// Members are looked up by type and name as strings, so renaming one in the code means renaming it
// here too.
TEST(FrameworkMetadataTest, TypeMarksAndBuildSymbolsOfStaticMembers) {
    struct Member {
        const char* type;
        const char* member;
        // Compared as a whole vector, so order counts: UpdateMouse must report STANDALONE before
        // EDITOR. An empty list, as for RequireNotEmpty, demands that the member reports no build
        // symbol at all, unlike its two DEBUG neighbours.
        std::vector<std::string> symbols;
    } members[] = {
        {"PointerInputManager", "UpdateTouches", {"TOUCH"}},
        {"PointerInputManager", "UpdateMouse", {"STANDALONE", "EDITOR"}},
        {"TweenManager", "Log", {"EDITOR"}},
        {"TweenManager", "LogWarning", {"EDITOR"}},
        {"TweenManager", "LogError", {"EDITOR"}},
        {"GameUtil", "MarkChangedInEditor", {"EDITOR"}},
        {"ArgumentCheck", "Require", {"DEBUG"}},
        {"ArgumentCheck", "RequireNotNull", {"DEBUG"}},
        {"ArgumentCheck", "RequireNotEmpty", {}},
        {"AnimatorParameter", "AssertType", {"DEBUG"}},
        {"RegisteredBehaviour", "LogInstances", {"DEVELOPMENT_BUILD", "EDITOR"}},
    };
    for (const Member& m : members)
        EXPECT_EQ(MetadataRegistry::GetMemberMetadata(m.type, m.member).buildSymbols, m.symbols)
            << m.type << "." << m.member;

    // Type-level marks follow the member ones. ArgumentCheck is the counterexample: it has static
    // members in the list above, yet it must not be marked as an extension class.
    EXPECT_TRUE(MetadataRegistry::GetComponentMetadata("PointerFlags").flagsEnum);
    EXPECT_TRUE(MetadataRegistry::GetComponentMetadata("PointerEventKind").flagsEnum);
    EXPECT_TRUE(MetadataRegistry::GetComponentMetadata("GameUtil").extensionClass);
    EXPECT_TRUE(MetadataRegistry::GetComponentMetadata("TweenExtensions").extensionClass);
    EXPECT_FALSE(MetadataRegistry::GetComponentMetadata("ArgumentCheck").extensionClass);
}

// Every component field that holds a mapping draws the mapping's own fields
// with their tooltips.
TEST(FrameworkMetadataTest, EveryMappingFieldShowsTheFiveMappingTooltips) {
    // The order is that of the record's fields: From, To, Clamp, UseCurve, Curve. Because whole
    // vectors are compared, a reordered, missing or additional field in Mapping or MappingInt
    // fails the test for each component field that holds one.
    const std::vector<std::string> expected = {
        "Input range in which parameter will be normalized", "Output range to which parameter will be mapped",
        "Clamp parameter to input range?", "Use a range mapping curve?", "The mapping curve for the parameter"};
    int mappingFields = 0;
    for (const TypeInfo* type : TypeRegistry::All()) {
        // Records are passed over as owners, since only component fields are of interest. The
        // mapping records themselves are still read, through recordType below.
        if (type->isRecord()) continue;
        for (const game::FieldMetadata& field : MetadataRegistry::GetFieldMetadata(*type)) {
            // A field without a record type has a null recordType, so this test has to come before
            // the name is read.
            if (!field.recordType ||
                (field.recordType->name() != "Mapping" && field.recordType->name() != "MappingInt"))
                continue;
            ++mappingFields;
            std::vector<std::string> tooltips;
            // Each nested field adds an entry whether or not it has a tooltip, so an undocumented
            // field lengthens the list and shows up as a mismatch.
            for (const game::FieldMetadata& nested : MetadataRegistry::GetFieldMetadata(*field.recordType))
                tooltips.push_back(nested.tooltip);
            EXPECT_EQ(tooltips, expected) << type->name() << "." << field.name;
        }
    }
    // Guards against an empty pass: if no component field were recognised as a mapping, the
    // comparison in the loop would never run and the test would prove nothing.
    EXPECT_GT(mappingFields, 3) << "components hold mappings";
}

class FrameworkRequirementTest : public testing_support::WorldTest {};

// Each case adds its component twice to one object and counts the required parts afterwards. For
// SleepEvents that must give 1 Rigidbody, 0 BoxColliders and 0 EventSystems.
TEST_F(FrameworkRequirementTest, AddingAComponentAddsWhatItRequiresOnce) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table can't capture anything. They spell
        // out Component* as their return type because a lambda returning the derived pointer would
        // not convert to this type.
        Component* (*add)(GameObject*);
        int rigidbodies, boxColliders, eventSystems;
    } cases[] = {
        {"sleep events", [](GameObject* go) -> Component* { return go->AddComponent<game::SleepEvents>(); }, 1, 0, 0},
        {"tag trigger takes the default collider",
         [](GameObject* go) -> Component* { return go->AddComponent<game::TagFilteredTrigger>(); }, 0, 1, 0},
        {"pointer input", [](GameObject* go) -> Component* { return go->AddComponent<game::PointerInputManager>(); }, 0,
         0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create(c.name);
        ASSERT_NE(c.add(go), nullptr);
        ASSERT_NE(c.add(go), nullptr) << "the same component added again";
        // Counted only after the second add: a requirement added anew on each call would give 2
        // here where 1 is expected.
        EXPECT_EQ(go->GetComponents<Rigidbody>().size(), size_t(c.rigidbodies));
        EXPECT_EQ(go->GetComponents<BoxCollider>().size(), size_t(c.boxColliders));
        EXPECT_EQ(go->GetComponents<EventSystem>().size(), size_t(c.eventSystems));
    }
    // The reverse of the tag trigger case above. There the object had no collider and received a
    // box; here the sphere is added first, so the requirement is already met and no box may
    // appear. Swapping the two adds would turn this into the earlier case.
    GameObject* sphere = GameObject::Create("sphere");
    sphere->AddComponent<SphereCollider>();
    sphere->AddComponent<game::TagFilteredTrigger>();
    EXPECT_EQ(sphere->GetComponent<BoxCollider>(), nullptr) << "any collider meets the requirement";
}

class ControllerFormerNameTest : public testing_support::WorldTest {};

// An old scene saved the highlight-cleared event as "shapingFinished".
TEST_F(ControllerFormerNameTest, TheHighlightClearedEventLoadsFromItsFormerName) {
    struct Case {
        const char* name;
        // A piece of JSON spliced between the braces of the controller's "fields" below, so it
        // holds bare members without braces of its own.
        const char* fields;
        // Each listener calls SetActive(false) on its target, so a listener that ran is recognised
        // by an inactive target. In the last case the call hangs on onHillHighlighted, another
        // event, so raising the cleared event must leave both targets active.
        bool oldListenerRuns, newListenerRuns;
    } cases[] = {
        {"only the former name",
         R"("shapingFinished": {"calls": [{"target": {"ref": "old"}, "method": "SetActive", "arg": false}]})", true,
         false},
        {"both names: the current one wins",
         R"("shapingFinished": {"calls": [{"target": {"ref": "old"}, "method": "SetActive", "arg": false}]},
            "onHillHighlightCleared": {"calls": [{"target": {"ref": "new"}, "method": "SetActive", "arg": false}]})",
         false, true},
        {"neither",
         R"("onHillHighlighted": {"calls": [{"target": {"ref": "old"}, "method": "SetActive", "arg": false}]})", false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case loads into a world of its own, since all three scenes use the same object
        // names and the lookups below go by name.
        World fresh;
        testing_support::TempContent content;
        // The text after the spliced fields closes, in order, the fields, the component, the
        // component list, the controller object, the object list and the root. The "id" values are
        // what the "ref" entries in the listeners point to.
        const auto path = content.Write("scenes/old.scene.json", std::string(R"({"format": 1, "objects": [
            {"id": "old", "name": "Old"}, {"id": "new", "name": "New"},
            {"name": "Game Controller", "tag": "GameController", "components": [{"type": "GameController", "fields": {)") +
                                                                     c.fields + "}}]}]}");
        LoadReport report;
        std::string fatal;
        ASSERT_TRUE(SceneFile::Load(path, fresh.activeScene(), report, fatal)) << fatal;
        // The message is built only when the check fails, which is when there is a problem to
        // read; front() on an empty list would be undefined.
        EXPECT_TRUE(report.ok()) << report.problems.front();
        auto* controller = GameObject::Find("Game Controller")->GetComponent<game::GameController>();
        ASSERT_NE(controller, nullptr);
        GameObject* oldTarget = GameObject::Find("Old");
        GameObject* newTarget = GameObject::Find("New");
        // The event is raised directly, so the result depends on the loaded listeners alone and
        // not on any highlighting in the scene.
        controller->InvokeOnHillHighlightCleared();
        EXPECT_EQ(!oldTarget->activeSelf(), c.oldListenerRuns);
        EXPECT_EQ(!newTarget->activeSelf(), c.newListenerRuns);
    }
}

// This tree is an authoring build (EDITOR): guarded calls for it run, with
// their arguments; device-build programs show the other side.
TEST(BuildSymbolGuardTest, GuardedCallsRunWhereTheirSymbolIsDefined) {
    World world;
    GameObject* edited = GameObject::Create("Edited");
    // Counts how often the argument expression is evaluated. A guard that dropped the call but
    // still evaluated its argument would leave the object unmarked and yet raise this to 1.
    int evaluated = 0;
    auto counted = [&evaluated](GameObject* go) {
        ++evaluated;
        return go;
    };
    GAME_IF_BUILD(kEditor, game::GameUtil::MarkChangedInEditor(counted(edited)));
    EXPECT_EQ(game::GameUtil::IsMarkedChangedInEditor(edited), game::build::kEditor);
    EXPECT_EQ(evaluated, game::build::kEditor ? 1 : 0);
    // The condition is false in every build, so the count must stay where the previous call left
    // it: 1 with kEditor, otherwise 0.
    GAME_IF_BUILD(kTouch && kStandalone, game::GameUtil::MarkChangedInEditor(counted(edited)));
    EXPECT_EQ(evaluated, game::build::kEditor ? 1 : 0) << "no build defines both platforms";

    // Earlier messages are cleared and the level is set to Warning before the guarded call, so the
    // count below concerns this one message.
    Debug::ClearLogs();
    game::TweenManager::set_logLevel(game::TweenLogLevel::Warning);
    GAME_IF_BUILD(kEditor, game::TweenManager::LogWarning("{0} has no tween", counted(edited)->name()));
    int warnings = 0;
    // The placeholder {0} takes the object's name, giving "Edited has no tween". The comparison
    // adds 1 for each matching entry and 0 for the others.
    for (const auto& entry : Debug::RecentLogs()) warnings += entry.message == "Edited has no tween";
    EXPECT_EQ(warnings, game::build::kEditor ? 1 : 0);

    bool checked = false;
    auto failing = [&checked] {
        checked = true;
        return false;
    };
    // With kDebug true the guarded check calls the lambda, gets false and throws. With kDebug
    // false neither the check nor the lambda runs, so nothing is thrown and checked stays false.
    // Both branches must compile in either build, because this function is not a template.
    if constexpr (game::build::kDebug)
        EXPECT_THROW(GAME_IF_BUILD(kDebug, game::ArgumentCheck::Require(failing, "broken")), std::invalid_argument);
    else
        EXPECT_NO_THROW(GAME_IF_BUILD(kDebug, game::ArgumentCheck::Require(failing, "broken")));
    EXPECT_EQ(checked, game::build::kDebug);
}

}  // namespace
