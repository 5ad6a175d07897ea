// The inspector metadata of the walkers, creatures and camera components:
// the whole expected table, what each type carries beyond it, and the rules
// that reach play: former names, required components, buttons and ranges.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneFile.h"
#include "game/camera/AnimatorTriggerSwap.h"
#include "game/camera/AudioListenerPositioner.h"
#include "game/camera/CameraAspectFit.h"
#include "game/camera/CameraCharacterTargets.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraSetting.h"
#include "game/camera/CameraSettingGroup.h"
#include "game/camera/GameCamera.h"
#include "game/camera/MaterialDrivers.h"
#include "game/camera/ReachableReveal.h"
#include "game/camera/ReplacementShaderPass.h"
#include "game/camera/TapFocusCamera.h"
#include "game/framework/FovSync.h"
#include "game/metadata/MetadataRegistry.h"
#include "game/pathnet/RouteFinder.h"
#include "game/splines/SplineAttachedObject.h"
#include "game/walkers/Bird.h"
#include "game/walkers/CharacterMover.h"
#include "game/walkers/CompanionFollower.h"
#include "game/walkers/MoveCharacterToTarget.h"
#include "game/walkers/MoveOnSpline.h"
#include "game/walkers/PlayerCharacter.h"
#include "game/walkers/RandomTargetWobble.h"
#include "game/walkers/ScreenBoundWalker.h"
#include "game/walkers/SheepHerd.h"
#include "game/walkers/SplineTrain.h"
#include "game/walkers/StopCharacter.h"
#include "game/walkers/WalkerLeapTrigger.h"
#include "game/walkers/WaypointSequence.h"
#include "support/MetadataTable.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

namespace testing_support {

// This table is the one expectation most tests below share. A row gives type, field, kind and
// text, then the two range limits, then a button's label where it has one. For a button the text
// is the method name, for a former name it is the old field name, and a range leaves it empty.
// Rows about the type as a whole, its requirements and menu path, have an empty field. Within a
// type, field rows must stay in declaration order, because one test walks them in that order.
const std::vector<MetadataRow>& WalkerCameraMetadataRows() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and callers may loop over it repeatedly without copying the strings.
    static const std::vector<MetadataRow> rows = {
        {"MoveOnSpline", "speedFactor", Meta::Serialized},
        {"MoveOnSpline", "speedFactor", Meta::Tooltip,
         "This is only for animation purposes: animate the movement speed"},
        {"MoveOnSpline", "animationRateFactor", Meta::Serialized},
        {"MoveOnSpline", "animationRateFactor", Meta::Tooltip, "This is only for animation purposes"},
        {"MoveOnSpline", "shapingReaction", Meta::Serialized},
        {"MoveOnSpline", "cameraReaction", Meta::Serialized},
        {"MoveOnSpline", "smoothSwitchThresholds", Meta::Tooltip,
         "Thresholds for switch depth: quick switch < [0] <= small leap < [1] interpolated leap [2] < leap "},
        {"MoveOnSpline", "switchSpeedRange", Meta::Tooltip, "meters per second - for smoothSwitchThresholds[1..2]"},
        {"MoveOnSpline", "switchJumpHeightRange", Meta::Tooltip,
         "switch jump height - for smoothSwitchThresholds[1..2]"},
        {"MoveOnSpline", "switchJumpDistanceRange", Meta::Tooltip,
         "switch jump distance in meters - for smoothSwitchThresholds[1..2]"},
        {"MoveOnSpline", "smoothSwitchEaseUp", Meta::FormerName, "smoothSwitchEase"},
        {"MoveOnSpline", "animationRate", Meta::Serialized},
        // Fields of ours beyond the walker's authored set.
        {"MoveOnSpline", "landingStateName", Meta::Tooltip,
         "The animator state a landing plays; the walker waits until it ends"},
        {"MoveOnSpline", "poseStepTrigger", Meta::Tooltip,
         "The animator trigger of a step between two pose-keeping sections"},

        {"PlayerCharacter", "accelerationTime", Meta::Tooltip,
         "How long this object will need to reach full speed (speed property)"},
        {"PlayerCharacter", "slowDownDistance", Meta::Tooltip,
         "How long this object will decelerate when at full speed until stopping [m]"},
        {"PlayerCharacter", "minSlowFactor", Meta::Range, {}, 0.0f, 0.5f},
        // Fields of ours: the names the player role hands over.
        {"PlayerCharacter", "playerOnlyChildName", Meta::Tooltip,
         "Name of the child hidden when this character becomes the player"},
        {"PlayerCharacter", "playerTag", Meta::Tooltip,
         "Tag of the player's characters; the player layer has the same name"},
        {"PlayerCharacter", "formerPlayerTrigger", Meta::Tooltip,
         "Animator trigger set on a character that gives up the player role"},
        {"PlayerCharacter", "formerPlayerLayer", Meta::Tooltip,
         "Layer given to a character that gives up the player role"},
        {"PlayerCharacter", "formerPlayerTag", Meta::Tooltip, "Tag given to a character that gives up the player role"},
        {"PlayerCharacter", "formerPlayerParentName", Meta::Tooltip,
         "The child of the new player that former players are put under"},

        {"WaypointSequence", "targets", Meta::Tooltip, "A list of targets that are moved to, one after another"},
        {"WaypointSequence", "mover", Meta::Tooltip, "What to move"},
        {"WaypointSequence", "ignoreWhileMoving", Meta::Tooltip,
         "Ignore commands while already moving (won't remember it either)"},
        {"WaypointSequence", "restartIfStopped", Meta::Tooltip,
         "If character is stopped and first target has not beenr eached we will start walking to target again until "
         "we're there"},
        {"WaypointSequence", "loop", Meta::Tooltip, "Start at first target again when all targets are traversed"},
        {"WaypointSequence", "sameSplineOnly", Meta::Tooltip,
         "Stay on the same spline only move to specified parameter"},
        {"WaypointSequence", "sendCantReach", Meta::Tooltip,
         "wheter or not MOveOnSpline should send out cantReach event if no route was found"},
        {"WaypointSequence", "reachedTarget", Meta::Tooltip, "Sent when 'mover' reached the target it's moving to"},
        {"MoveCharacterToTarget", "allowOffScreenPoints", Meta::Tooltip,
         "Allow start or target points that are slightly out of screen"},
        {"MoveCharacterToTarget", "unlimitedTapDistance", Meta::Tooltip,
         "If the start or target point is far away from current camera view, set this to true as well"},
        {"MoveCharacterToTarget", "keepGoing", Meta::Tooltip, "never stop until target reached"},
        {"StopCharacterOnDrag", "", Meta::MenuPath, "Deprecated/StopCharacterOnDrag"},
        {"StopCharacterOnPointerDown", "", Meta::MenuPath, "Deprecated/StopCharacterOnPointerDown"},

        {"SheepHerd", "", Meta::Requires, "SplineAttachedObject"},
        {"SheepHerd", "", Meta::Requires, "RouteFinder"},
        {"SheepHerd", "walkDistance", Meta::Range, {}, 0.0f, 1.0f},
        {"SheepHerd", "walkDistance", Meta::Tooltip,
         "if !useRestingSpots: the distance the sheep walk hosizontaly (in percent of 4:3 width)"},
        {"SplineTrain", "waitDistance", Meta::Tooltip,
         "Train will drive to (and stop at) waitDistance units before end of spline"},
        {"SplineTrain", "accelerationTime", Meta::Tooltip,
         "How long the train will need to reach full speed (speed property)"},
        {"SplineTrain", "decelerationDistance", Meta::Tooltip,
         "How long the train will decelerate when at full speed until stopping [m]"},
        {"SplineTrain", "lockDistance", Meta::Tooltip,
         "Lock the next hill if we have an interseciton and the train is this close to it [m]"},
        {"SplineTrain", "checkIntersectionsButton", Meta::Button, "CheckIntersections"},
        {"CompanionFollower", "", Meta::Requires, "MoveOnSpline"},
        {"Bird", "splineRefreshInterval", Meta::Range, {}, 0.01f, 0.5f},
        {"BirdSpawner", "ropeIndexRange", Meta::Tooltip, "which ropes birds shoudl sit on at startup"},
        {"BirdSpawner", "birdPrefab", Meta::Serialized},
        {"BirdSpawner", "disturbTolerance", Meta::Range, {}, 0.0f, 5.0f},
        {"BirdSpawner", "perchDelay", Meta::Range, {}, 0.0f, 5.0f},
        {"BirdSpawner", "flightSpeed", Meta::Range, {}, 0.0f, 50.0f},
        {"BirdSpawner", "arcHeight", Meta::Range, {}, 0.0f, 5.0f},
        {"BirdSpawner", "followDistance", Meta::Range, {}, 0.0f, 20.0f},
        {"RandomTargetWobble", "", Meta::Requires, "Rigidbody"},
        {"RandomTargetWobble", "heightOffsetRange", Meta::Tooltip,
         "how far we want random targets to be from set target. Only use positive values. Will be toggled between "
         "addition and subtraction every time target changes"},
        {"RandomTargetWobble", "intervalRange", Meta::Tooltip, "how much time passes between target changes"},
        {"RandomTargetWobble", "useCurrentPositionButton", Meta::Button, "UseCurrentPositionAsTarget"},

        {"CameraSetting", "characterParameter", Meta::Range, {}, 0.0f, 1.0f},
        {"CameraSetting", "setCameraPositionButton", Meta::Button, "SetCameraPosition"},
        {"CameraSetting", "setTargetPositionButton", Meta::Button, "SetTargetPosition"},
        {"TargetedCameraSetting", "alignWithOtherButton", Meta::Button, "AlignWithOther"},
        {"TargetedCameraSetting", "toggleCameraButton", Meta::Button, "ToggleCamera"},
        {"CameraController", "", Meta::Requires, "Camera"},
        {"GameCamera", "", Meta::Requires, "Camera"},
        {"CameraSettingGroup", "setToFirstButton", Meta::Button, "SetToFirst"},
        {"CameraCharacterTargets", "rightCameraTarget", Meta::FormerName, "rightTarget"},
        {"CameraCharacterTargets", "leftCameraTarget", Meta::FormerName, "leftTarget"},
        {"CameraCharacterTargets", "defaultCharacterTargetsButton", Meta::Button, "DefaultCharacterTargets", 0, 0,
         "Set default character targets"},
        {"CameraCharacterTargets", "rightCharacterGoal", Meta::FormerName, "rightCharacterTarget"},
        {"CameraCharacterTargets", "leftCharacterGoal", Meta::FormerName, "leftCharacterTarget"},
        {"TapFocusCamera", "tapAgainZoomsOut", Meta::Tooltip,
         "Wheter or not another tap will cause camera to zoom out earlier while it is at full zoom in"},
        {"AudioListenerPositioner", "", Meta::Requires, "AudioListener"},
        {"AudioListenerPositioner", "factor", Meta::Range, {}, 0.0f, 1.0f},
        {"AudioListenerPositioner", "factor", Meta::Tooltip,
         "Calculate listener position between charater (0) and camera position (1)"},
        {"FovSync", "", Meta::Requires, "Camera"},
        {"ReplacementShaderPass", "", Meta::Requires, "Camera"},
        {"MaterialParameterDriver", "", Meta::Requires, "Renderer"},
        {"MaterialParameterDriver", "materials", Meta::Hidden},
        {"MaterialParameterDriver", "getStrengthRangeButton", Meta::Button, "GetStrengthRange", 0, 0,
         "Get Strength Range"},
        {"AnimatorTriggerSwap", "", Meta::Requires, "Animator"},

        // Fields of ours on components the authoring lists leave bare.
        {"CharacterMover", "screenEdgeMargin", Meta::Tooltip,
         "Taps nearer the screen's edge walk to this far from it [1/1024 of the screen width]"},
        {"CharacterMover", "targetMarkerTag", Meta::Tooltip, "Tag of the target marker's object"},
        {"CharacterMover", "obstacleTag", Meta::Tooltip,
         "Tag of the characters that stop a walk standing right in front of its start"},
        {"CharacterMover", "obstacleRayLayers", Meta::Tooltip,
         "The layers the ray in front of a new route's start tests"},
        {"CharacterMover", "leapProxyName", Meta::Tooltip,
         "Name of the object that stands in for the collider where a leap lands"},
        {"CharacterMover", "leapProxyTag", Meta::Tooltip, "Tag of the leap stand-in"},
        {"CharacterMover", "leapProxyLayer", Meta::Tooltip, "Layer of the leap stand-in"},
        {"ScreenBoundWalker", "greetChildName", Meta::Tooltip,
         "The child that pulses while the walker greets the player"},
        {"WalkerLeapTrigger", "triggerName", Meta::Tooltip, "The trigger parameter that starts the walker's take-off"},
        {"CameraAspectFit", "subjectExtents", Meta::Tooltip,
         "Half the width and height around each shot's centre that must be seen"},
        {"CameraAspectFit", "sceneryRect", Meta::Tooltip,
         "The area the scenery fills: the view keeps within its sides and above its bottom"},
        {"RevealLink", "linked", Meta::Tooltip, "Switched on when the object beside it is revealed"},
    };
    return rows;
}

}  // namespace testing_support

namespace {

using engine::Component;
using engine::GameObject;
using engine::TypeInfo;
using testing_support::Meta;
using testing_support::MetadataRow;
using testing_support::WalkerCameraMetadataRows;

// Every type the table speaks of, named through the code so that the
// linker keeps their registrations.
const std::vector<const TypeInfo*>& TableTypes() {
    // The two per-type tests loop over this list and not over the table, so a type that gets rows
    // must be added here too, or its counts and order go untested. A type may also have no field
    // rows: GameCamera has just a requirement, which makes its expected count zero for each field
    // kind.
    static const std::vector<const TypeInfo*> types = {
        &game::MoveOnSpline::StaticType(),
        &game::PlayerCharacter::StaticType(),
        &game::WaypointSequence::StaticType(),
        &game::MoveCharacterToTarget::StaticType(),
        &game::StopCharacterOnDrag::StaticType(),
        &game::StopCharacterOnPointerDown::StaticType(),
        &game::SheepHerd::StaticType(),
        &game::SplineTrain::StaticType(),
        &game::CompanionFollower::StaticType(),
        &game::Bird::StaticType(),
        &game::BirdSpawner::StaticType(),
        &game::RandomTargetWobble::StaticType(),
        &game::CameraSetting::StaticType(),
        &game::TargetedCameraSetting::StaticType(),
        &game::CameraController::StaticType(),
        &game::GameCamera::StaticType(),
        &game::CameraSettingGroup::StaticType(),
        &game::CameraCharacterTargets::StaticType(),
        &game::TapFocusCamera::StaticType(),
        &game::AudioListenerPositioner::StaticType(),
        &game::FovSync::StaticType(),
        &game::ReplacementShaderPass::StaticType(),
        &game::MaterialParameterDriver::StaticType(),
        &game::AnimatorTriggerSwap::StaticType(),
        &game::CharacterMover::StaticType(),
        &game::ScreenBoundWalker::StaticType(),
        &game::WalkerLeapTrigger::StaticType(),
        &game::CameraAspectFit::StaticType(),
        &game::RevealLink::StaticType(),
    };
    return types;
}

// This is the test that compares content: the wording, limits and names in the rows. The count and
// order tests after it look only at how many marks there are and where they stand, so they rely on
// this one for the rest.
TEST(WalkerCameraMetadataTest, EveryRowOfTheTableIsRegistered) {
    // The list is a fixed literal and can't be empty. The assertion is here to call every
    // StaticType() before the rows, which hold type names as text, are handed over.
    ASSERT_FALSE(TableTypes().empty());
    testing_support::ExpectMetadata(WalkerCameraMetadataRows());
}

// The table is the whole metadata of these types' own fields: a reworded or
// leftover tooltip, range or mark shows up as one too many.
TEST(WalkerCameraMetadataTest, NoOwnFieldCarriesMoreThanTheTableSays) {
    // The kinds that belong to a field. Requirements and menu paths belong to the whole type and
    // have tests of their own. A new field kind must be added here and counted below, or extra
    // marks of that kind would pass unnoticed.
    const Meta kinds[] = {Meta::Tooltip,    Meta::Header, Meta::Space,      Meta::Range,     Meta::Button,
                          Meta::FormerName, Meta::Hidden, Meta::Serialized, Meta::Deprecated};
    for (const TypeInfo* type : TableTypes()) {
        // Counts the table's rows per kind for this type. PlayerCharacter, for example, comes to
        // eight tooltips and one range. Kinds without a row are absent from the map and read as
        // zero in the comparison.
        std::map<Meta, int> expected;
        for (const MetadataRow& row : WalkerCameraMetadataRows())
            if (row.type == type->name() && row.kind < Meta::MenuPath) ++expected[row.kind];
        std::map<Meta, int> registered;
        for (const game::FieldMetadata& f : game::MetadataRegistry::GetFieldMetadata(*type)) {
            // The registry also returns inherited fields. PlayerCharacter is a MoveOnSpline, and
            // without this check the base class's tooltips would be added to its own and exceed
            // its eight rows.
            if (f.declaringType != type) continue;
            // Each comparison adds 0 or 1, so a field counts once for a kind whatever the mark
            // contains.
            registered[Meta::Tooltip] += !f.tooltip.empty();
            registered[Meta::Header] += !f.header.empty();
            registered[Meta::Space] += f.space != 0;
            registered[Meta::Range] += f.range.has_value();
            registered[Meta::Button] += f.button.has_value();
            // A field can have several former names and the table gives each its own row, so this
            // adds the number of names instead of a yes or no.
            registered[Meta::FormerName] += int(f.formerNames.size());
            registered[Meta::Hidden] += f.hidden;
            registered[Meta::Serialized] += f.serialized;
            registered[Meta::Deprecated] += f.deprecated;
        }
        // Equal counts are enough to prove that nothing is left over, because the first test has
        // already matched every row to a registered mark. Counts alone would miss a tooltip moved
        // from one field to another. Indexing a missing kind creates a zero, so a kind absent on
        // both sides compares equal.
        for (Meta kind : kinds) EXPECT_EQ(registered[kind], expected[kind]) << type->name() << ", kind " << int(kind);
    }
}

// The inspector draws fields in declaration order, so the table's order is
// the drawn order: the character-targets button between the delay and the
// first goal, for one.
TEST(WalkerCameraMetadataTest, TheTableFollowsTheDrawnOrderOfEachType) {
    for (const TypeInfo* type : TableTypes()) {
        // Own fields only, in the order the registry returns them. Fields without any mark are in
        // this list too, and the search below passes over them.
        std::vector<std::string> drawn;
        for (const game::FieldMetadata& f : game::MetadataRegistry::GetFieldMetadata(*type))
            if (f.declaringType == type) drawn.push_back(f.name);
        // The search position moves forward through the drawn fields and never goes back. That is
        // what turns a plain lookup into an order check: a row whose field was drawn before the
        // previous row's field is no longer found.
        auto at = drawn.begin();
        for (const MetadataRow& row : WalkerCameraMetadataRows()) {
            // Rows about the whole type have an empty field name, which no drawn field would
            // match, so they must be left out before the search.
            if (row.type != type->name() || row.kind >= Meta::MenuPath) continue;
            // The search starts at the current match, not one past it, because neighbouring rows
            // may describe the same field. The two rows of speedFactor, serialized and tooltip,
            // both stop at the same element.
            at = std::find(at, drawn.end(), std::string(row.field));
            EXPECT_NE(at, drawn.end()) << type->name() << "." << row.field << " is out of order";
            // Once the end is reached every later row of this type would fail as well, so the loop
            // stops after one message per type.
            if (at == drawn.end()) break;
        }
    }
    // The delay has no row in the table, so the walk above can't tell where it stands. This second
    // check names it directly, together with the button and the first goal.
    const std::vector<std::string> expected = {"characterDelay", "defaultCharacterTargetsButton", "rightCharacterGoal"};
    std::vector<std::string> around;
    // Filtering keeps the registry's order, so the comparison fails if one of the three names is
    // missing, appears twice or has changed places. Other fields between them would not matter.
    for (const game::FieldMetadata& f :
         game::MetadataRegistry::GetFieldMetadata(game::CameraCharacterTargets::StaticType()))
        if (std::find(expected.begin(), expected.end(), f.name) != expected.end()) around.push_back(f.name);
    EXPECT_EQ(around, expected);
}

// What each type names as its object's other components, in order; the
// counts are fixed, and so are the types wherever they are not open.
TEST(WalkerCameraMetadataTest, RequirementsPerType) {
    // Types that need nothing are listed with an empty list on purpose: a requirement added to
    // Bird or SplineTrain by mistake fails here, while the table test would only look for the rows
    // it has.
    const struct {
        const char* type;
        std::vector<std::string> required;
    } cases[] = {
        {"SheepHerd", {"SplineAttachedObject", "RouteFinder"}},
        {"SplineTrain", {}},
        {"CompanionFollower", {"MoveOnSpline"}},
        {"Bird", {}},
        {"BirdSpawner", {}},
        {"RandomTargetWobble", {"Rigidbody"}},
        {"CameraSetting", {}},
        {"TargetedCameraSetting", {}},
        {"CameraController", {"Camera"}},
        {"GameCamera", {"Camera"}},
        {"CameraSettingGroup", {}},
        {"CameraCharacterTargets", {}},
        {"TapFocusCamera", {}},
        {"AudioListenerPositioner", {"AudioListener"}},
        {"FovSync", {"Camera"}},
        {"ReplacementShaderPass", {"Camera"}},
        {"MaterialParameterDriver", {"Renderer"}},
        {"AnimatorTriggerSwap", {"Animator"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> names;
        // The lookup goes by type name, and the names are collected in registration order.
        // Comparing whole lists then checks number, names and order at once: SheepHerd must give
        // SplineAttachedObject before RouteFinder, and the reverse fails.
        for (const TypeInfo* t : game::MetadataRegistry::GetComponentMetadata(c.type).requiredComponents)
            names.push_back(t->name());
        EXPECT_EQ(names, c.required) << c.type;
    }
}

// These marks sit on members that have no row in the table, so their flag and message are fixed
// here alone.
TEST(WalkerCameraMetadataTest, TheOlderCommandAndTheStopHandlersCarryTheirDeprecations) {
    const struct {
        const char* type;
        const char* member;
        std::string message;
    } cases[] = {
        {"WaypointSequence", "GoToCurrentTarget", "use Move() instead"},
        {"StopCharacterOnDrag", "StopPlayer",
         "Should not be neccesary, as MoveOnSplines listen to shaping and camera events instead"},
        {"StopCharacterOnPointerDown", "StopPlayer",
         "Should not be neccesary, as MoveOnSplines listen to shaping and camera events instead"},
    };
    for (const auto& c : cases) {
        const game::MemberMetadata m = game::MetadataRegistry::GetMemberMetadata(c.type, c.member);
        // The flag and the message are checked apart, so a failure shows whether the mark is gone
        // or only its wording has changed. The message must match letter for letter, spelling
        // included.
        EXPECT_TRUE(m.deprecated) << c.type << "." << c.member;
        EXPECT_EQ(m.deprecationMessage, c.message) << c.type << "." << c.member;
    }
}

// Each button names a parameterless method of its own component.
TEST(WalkerCameraMetadataTest, EveryButtonNamesAParameterlessMethod) {
    for (const MetadataRow& row : WalkerCameraMetadataRows()) {
        // The table supplies the cases, so a new button row is covered without any change here.
        if (row.kind != Meta::Button) continue;
        const TypeInfo* type = engine::TypeRegistry::Find(row.type);
        // Must stop the test and not just record a failure, since the next line goes through the
        // pointer.
        ASSERT_NE(type, nullptr) << row.type;
        // The zero asks for a method without parameters: the inspector has no arguments to pass.
        // For the row of SplineTrain this looks for CheckIntersections on SplineTrain itself, so a
        // method of that name elsewhere would not do.
        EXPECT_NE(type->FindMethod(row.text, 0), nullptr) << row.type << " has no method " << row.text;
    }
}

// The fixture for tests that need real objects in a world. They build objects either from scene
// text or from code, and keep them inactive in both cases so that the components can be read
// without running their start-up.
class WalkerCameraMetadataWorldTest : public testing_support::WorldTest {
protected:
    // Loads one scene written from `objects` (the text of its objects array).
    void LoadObjects(const std::string& objects) {
        // Callers pass only the contents of the objects array, comma separated and without the
        // brackets. Each call writes to the same path, so the text of one load isn't kept for the
        // next.
        const auto path = content.Write("scenes/metadata.scene.json", R"({"format": 1, "objects": [)" + objects + "]}");
        engine::LoadReport report;
        std::string fatal;
        // A fatal assertion in a helper leaves only the helper, and the calling test runs on. That
        // is why callers check the object they look up before they use it.
        ASSERT_TRUE(engine::SceneFile::Load(path, world.activeScene(), report, fatal)) << fatal;
        // A load can succeed and still list problems. Each one is turned into a failure, so a test
        // can't pass on a scene that was read only in part.
        for (const std::string& p : report.problems) ADD_FAILURE() << p;
    }

    // A component of `type` on a fresh inactive object, so that its own
    // start-up (which needs a whole level) stays out of the way.
    static Component* OnInactiveObject(const TypeInfo& type) {
        GameObject* go = GameObject::Create(type.name());
        // Has to come before AddComponent: on an active object the component's start-up could run
        // as soon as it is added.
        go->SetActive(false);
        return go->AddComponent(type);
    }

    // Inactive objects too, which GameObject::Find leaves out.
    GameObject* Root(const std::string& name) const {
        // Searches root objects only and returns the first match, or null if there is none. Names
        // must therefore be unique among everything a test has loaded or created so far.
        for (GameObject* go : world.activeScene().GetRootGameObjects())
            if (go->name() == name) return go;
        return nullptr;
    }

    // Holds the scene files of one test. Google Test builds a new fixture for each test, so no
    // file is handed on to the next.
    testing_support::TempContent content;
};

// Gives an unset reference a printable name, so references and numbers can be compared as strings
// in the same case table.
std::string NameOf(const engine::Transform* t) { return t ? t->name() : std::string("none"); }

// A scene saved before a rename loads into the current field; where both
// names are saved the current one wins; with neither the default stays.
TEST_F(WalkerCameraMetadataWorldTest, FormerNamesLoadIntoTheCurrentFields) {
    // The values are JSON text pasted into the scene as they stand, which lets one loop handle a
    // number and an object reference alike. What comes back is always a string.
    const struct {
        const char* type;
        const char* formerName;
        const char* currentName;
        std::string formerValue;
        std::string currentValue;
        // Each reader casts to the type its own case names, so the two must agree. The number is
        // read with std::to_string, which prints 7 for an integer field but would print 7.000000
        // for a floating-point one.
        std::function<std::string(Component&)> read;
        std::string defaultValue;
    } cases[] = {
        {"MoveOnSpline", "smoothSwitchEase", "smoothSwitchEaseUp", "7", "3",
         [](Component& c) { return std::to_string(static_cast<game::MoveOnSpline&>(c).smoothSwitchEaseUp); }, "0"},
        {"CameraCharacterTargets", "rightTarget", "rightCameraTarget", R"({"ref": "old"})", R"({"ref": "new"})",
         [](Component& c) { return NameOf(static_cast<game::CameraCharacterTargets&>(c).rightCameraTarget.get()); },
         "none"},
        {"CameraCharacterTargets", "leftTarget", "leftCameraTarget", R"({"ref": "old"})", R"({"ref": "new"})",
         [](Component& c) { return NameOf(static_cast<game::CameraCharacterTargets&>(c).leftCameraTarget.get()); },
         "none"},
        {"CameraCharacterTargets", "rightCharacterTarget", "rightCharacterGoal", R"({"ref": "old"})",
         R"({"ref": "new"})",
         [](Component& c) { return NameOf(static_cast<game::CameraCharacterTargets&>(c).rightCharacterGoal.get()); },
         "none"},
        {"CameraCharacterTargets", "leftCharacterTarget", "leftCharacterGoal", R"({"ref": "old"})", R"({"ref": "new"})",
         [](Component& c) { return NameOf(static_cast<game::CameraCharacterTargets&>(c).leftCharacterGoal.get()); },
         "none"},
    };
    // Each case runs with all three columns, so five renames make fifteen loads.
    const struct {
        const char* column;
        bool former;
        bool current;
    } columns[] = {{"former only", true, false}, {"both", true, true}, {"neither", false, false}};
    // Numbers the saved objects across all cases and columns. With a repeated name, the lookup
    // could return an object left from an earlier load and the check would read the wrong one.
    int n = 0;
    for (const auto& c : cases) {
        for (const auto& column : columns) {
            SCOPED_TRACE(std::string(c.formerName) + ", " + column.column);
            const std::string name = "Saved " + std::to_string(n++);
            std::string fields;
            if (column.former) fields += "\"" + std::string(c.formerName) + "\": " + c.formerValue;
            // The leading comma relies on the former name having been written just before, which
            // holds because no column saves the current name alone. With both set the first case
            // saves smoothSwitchEase as 7 and then smoothSwitchEaseUp as 3, and must read 3.
            if (column.current) fields += ", \"" + std::string(c.currentName) + "\": " + c.currentValue;
            // The objects called old and new come along in every load so that the references have
            // something to point to. The third object holds the component under test, and with
            // neither name saved its fields are empty.
            LoadObjects(R"({"id": "old", "name": "old"}, {"id": "new", "name": "new"}, {"name": ")" + name +
                        R"(", "active": false, "components": [{"type": ")" + c.type + R"(", "fields": {)" + fields +
                        "}}]}");
            GameObject* go = Root(name);
            ASSERT_NE(go, nullptr);
            Component* component = go->GetComponent(*engine::TypeRegistry::Find(c.type));
            ASSERT_NE(component, nullptr);
            // Translates the saved JSON text into what the reader returns: the numbers stand for
            // themselves, and any other value is a reference whose object is called new or old. A
            // case with a different number would need its own entry here, because it would be
            // taken for a reference.
            const std::string expected = column.current  ? (c.currentValue == "3" ? "3" : "new")
                                         : column.former ? (c.formerValue == "7" ? "7" : "old")
                                                         : c.defaultValue;
            EXPECT_EQ(c.read(*component), expected);
        }
    }
}

// Adding a component to an empty object adds what it requires first, once,
// and an object that already has it (or a subclass of it) gets nothing.
TEST_F(WalkerCameraMetadataWorldTest, AddingAComponentAddsItsRequirementsOnce) {
    // One row per pair, so SheepHerd appears twice, once for each component it needs. The members
    // are references to the static type objects, which outlive the loop.
    const struct {
        const TypeInfo& added;
        const TypeInfo& required;
    } cases[] = {
        {game::SheepHerd::StaticType(), game::SplineAttachedObject::StaticType()},
        {game::SheepHerd::StaticType(), game::RouteFinder::StaticType()},
        {game::CompanionFollower::StaticType(), game::MoveOnSpline::StaticType()},
        {game::RandomTargetWobble::StaticType(), engine::Rigidbody::StaticType()},
        {game::CameraController::StaticType(), engine::Camera::StaticType()},
        {game::GameCamera::StaticType(), engine::Camera::StaticType()},
        {game::FovSync::StaticType(), engine::Camera::StaticType()},
        {game::ReplacementShaderPass::StaticType(), engine::Camera::StaticType()},
        {game::AudioListenerPositioner::StaticType(), engine::AudioListener::StaticType()},
        {game::MaterialParameterDriver::StaticType(), engine::Renderer::StaticType()},
        {game::AnimatorTriggerSwap::StaticType(), engine::Animator::StaticType()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.added.name() + " needs " + c.required.name());
        // Every case starts from a new object that holds nothing the test added earlier, so
        // whatever required component is found must have come with this one.
        Component* first = OnInactiveObject(c.added);
        ASSERT_NE(first, nullptr);
        GameObject* go = first->gameObject();
        // Exactly one, not at least one: this catches a missing requirement as well as one added
        // twice.
        EXPECT_EQ(go->GetComponents(c.required).size(), 1u);
        // The requirement is already met now, so the second add must not bring another. Its result
        // is ignored, because only the number of required components matters here.
        go->AddComponent(c.added);
        EXPECT_EQ(go->GetComponents(c.required).size(), 1u) << "a second one came with the second component";
    }
}

TEST_F(WalkerCameraMetadataWorldTest, AWalkerSubclassAlreadyCountsAsTheCompanionsWalker) {
    GameObject* go = GameObject::Create("Companion");
    go->SetActive(false);
    // The order matters. The player character has to be there before the companion asks for a
    // MoveOnSpline; added first, the companion would bring a plain one of its own.
    go->AddComponent<game::PlayerCharacter>();
    go->AddComponent<game::CompanionFollower>();
    // The count includes subclasses, so one means that PlayerCharacter was accepted as the walker.
    // A plain MoveOnSpline added beside it would make two.
    EXPECT_EQ(go->GetComponents(game::MoveOnSpline::StaticType()).size(), 1u);
}

// Off the menu's main list, the two stop components still load from old
// scenes and are still added by code.
TEST_F(WalkerCameraMetadataWorldTest, TheDeprecatedStopComponentsStayUsable) {
    // The components are written with a type and no fields, the shortest form a scene can hold.
    LoadObjects(R"({"name": "Old Stops", "active": false, "components": [
        {"type": "StopCharacterOnDrag"}, {"type": "StopCharacterOnPointerDown"}]})");
    GameObject* old = Root("Old Stops");
    ASSERT_NE(old, nullptr);
    EXPECT_NE(old->GetComponent<game::StopCharacterOnDrag>(), nullptr);
    EXPECT_NE(old->GetComponent<game::StopCharacterOnPointerDown>(), nullptr);
    for (const TypeInfo* type :
         {&game::StopCharacterOnDrag::StaticType(), &game::StopCharacterOnPointerDown::StaticType()}) {
        const auto path = game::MetadataRegistry::GetComponentMetadata(*type).menuPath;
        ASSERT_TRUE(path.has_value()) << type->name();
        // Searching backwards from position 0 can only match at the very start, so the result is 0
        // for a path with this prefix and npos for any other.
        EXPECT_EQ(path->rfind("Deprecated/", 0), 0u) << *path;
        // The second way in: adding by type from code must still give a component, whatever the
        // menu path says.
        EXPECT_NE(OnInactiveObject(*type), nullptr) << type->name();
    }
}

// A slider limits only what the inspector offers: values from code or from
// a scene stay as they are.
TEST_F(WalkerCameraMetadataWorldTest, ASliderFieldKeepsAValueOutsideItsRange) {
    // Created before the scene is loaded and read again after it, so the check also depends on the
    // load leaving existing objects in place.
    auto* set = static_cast<game::PlayerCharacter*>(OnInactiveObject(game::PlayerCharacter::StaticType()));
    // The range of this field is 0 to 0.5, so 2 is well above its upper limit. The scene below
    // saves the same value, and for factor, whose range is 0 to 1, a value below the lower limit.
    set->minSlowFactor = 2.0f;
    LoadObjects(R"({"name": "Loaded", "active": false, "components": [
        {"type": "PlayerCharacter", "fields": {"minSlowFactor": 2}},
        {"type": "AudioListenerPositioner", "fields": {"factor": -1.5}}]})");
    GameObject* loaded = Root("Loaded");
    ASSERT_NE(loaded, nullptr);
    // Exact comparison is fine here: 2 and -1.5 have exact floating-point forms, so any difference
    // means that the value was changed on the way.
    EXPECT_EQ(set->minSlowFactor, 2.0f);
    EXPECT_EQ(loaded->GetComponent<game::PlayerCharacter>()->minSlowFactor, 2.0f);
    EXPECT_EQ(loaded->GetComponent<game::AudioListenerPositioner>()->factor, -1.5f);
}

// The inspector finds a button's method by the name the button carries.
TEST_F(WalkerCameraMetadataWorldTest, AButtonCallsItsMethodThroughTheRegistry) {
    GameObject* go = GameObject::Create("Balloon");
    go->SetActive(false);
    // The height of 3.5 is the value the button should pick up. It differs from the other two
    // coordinates, so taking the wrong axis would show.
    go->transform()->set_position({1.0f, 3.5f, 0.0f});
    auto* wobble = go->AddComponent<game::RandomTargetWobble>();
    // Cleared after the component is added, so that the 3.5 found at the end can only come from
    // the button's method.
    wobble->baseHeight = 0.0f;
    // Follows the inspector's path from field to button to method name to method, and never calls
    // UseCurrentPositionAsTarget directly. A break at any step fails the test.
    const auto f = testing_support::FieldMetadataOf(game::RandomTargetWobble::StaticType(), "useCurrentPositionButton");
    ASSERT_TRUE(f && f->button);
    const engine::MethodInfo* method = game::RandomTargetWobble::StaticType().FindMethod(f->button->method, 0);
    ASSERT_NE(method, nullptr);
    // The component is passed as the object to call on. It sits on an inactive object, so the
    // method has to work without the component's start-up having run.
    method->Invoke(*wobble);
    EXPECT_FLOAT_EQ(wobble->baseHeight, 3.5f);
}

}  // namespace
