// The inspector metadata of the world objects and the environment: every
// tooltip, slider, gap, button, former name, serialised and hidden mark and
// required component, with the texts as authors have always read them
// (their typos included), and what of it reaches play: requirements added
// with a component, old field names loading, buttons calling their methods.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneFile.h"
#include "game/splines/SplineAttachedObject.h"
#include "game/world/CollisionEvents.h"
#include "game/world/DragFlick.h"
#include "game/world/Draggable.h"
#include "game/world/ForceApplier.h"
#include "game/world/GravityScale.h"
#include "game/world/HingeAdjuster.h"
#include "game/world/JointAttachment.h"
#include "game/world/LineCloner.h"
#include "game/world/MotionSampler.h"
#include "game/world/PointerFlickForce.h"
#include "game/world/RigidbodyPauseFreezer.h"
#include "game/world/TimedForce.h"
#include "game/world/TorqueApplier.h"
#include "game/world/environment/ObjectSpawnPool.h"
#include "game/world/environment/ThunderstormController.h"
#include "game/world/environment/WaterSurface.h"
#include "game/world/environment/WindController.h"
#include "support/MetadataTable.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

namespace testing_support {

// Feeds one table of expected marks to the metadata tests, then builds live objects to see the
// marks act. A row holds the type, the field (empty when the mark sits on the type itself), the
// kind, its text, up to two numbers and, for some buttons, a label. One test looks for the rows in
// the registry, a second compares counts per kind so that nothing extra slips in, and a third
// resolves the button methods. The remaining tests add components, press a button or load small
// scenes written to a temporary folder. The table is built on the first call and shared by
// reference afterwards, so a new mark needs both a row here and a higher count in the second test.
const std::vector<MetadataRow>& WorldMetadataRows() {
    static const std::vector<MetadataRow> rows = {
        // Dragging and turning.
        {"Draggable", "startOnBeginDrag", Meta::Tooltip, "Start draggin OnBeginDrag and end it OnEndDrag events"},
        {"Draggable", "startOnPointerDown", Meta::Tooltip,
         "Start draggin OnPointerDown and end it OnPointerUp events using a Tappable component"},
        {"Draggable", "startOnPointerEnter", Meta::Tooltip,
         "Start draggin OnPointerEnter and end it OnPointerExit events using a Hoverable component"},
        {"Draggable", "followMapping", Meta::Tooltip,
         "Only for non-physical. [0,1] 0: no movement; 1: set object directly to mouse position "},
        {"Draggable", "moveCenterWithObject", Meta::Tooltip,
         "Wheter or not to keep the center for the endDragDistance calculation at the position of OnBeginDrag or to "
         "move it along with the dragged object"},
        {"Draggable", "maxDragDuration", Meta::Hidden},
        {"Draggable", "requireWalkingEnabled", Meta::Tooltip,
         "if true dragging wont work if walking is disabled in gameController"},
        {"Crank", "followPointer", Meta::Tooltip,
         "if this is true the object will try to rotate so that the point at which it has been dragged is as close as "
         "possible to the pointer. Set this to false when using slow rotation forces and encountering hiccups"},
        {"Crank", "workWhileCameraMoves", Meta::Tooltip, "turn this on if this crank should work while camera moves"},
        {"PointerForceDragger", "speedMapping", Meta::Tooltip,
         "Maps the horizontal aspect of the vector from hook to finger to the move speed in parameters"},
        {"LineCloner", "offset", Meta::Tooltip, "postion offset to line"},
        {"LineCloner", "offset", Meta::Button, "Clone"},
        // Ropes, joints and collisions.
        {"Rope", "adaptAnchors", Meta::Tooltip,
         "should this rope adapt its anchors to limit overlength and maximum stretch"},
        {"JointLimitEvents", "hysteresis", Meta::Tooltip,
         "how far the object must be away from limit to not be at limit anymore"},
        {"JointLimitEvents", "limitCorrection", Meta::Tooltip,
         "I couldn't really figure out why but somehow the object stops at a sligthly different position than my "
         "calculations using anchors and limit set in joint. maybe ask Tobrin"},
        {"JointLimitEvents", "skipFirstEvent", Meta::Tooltip, "First event after start will not be send out."},
        {"CollisionEvents", "", Meta::Requires, "Collider"},
        {"CollisionEvents", "collisionThreshold", Meta::Tooltip,
         "Send 'collision' event when colliding with at least this magnitude"},
        {"CollisionEvents", "collisionTimeout", Meta::Tooltip,
         "The 'collision' event can only be sent at this maximal interval"},
        {"CollisionEvents", "exitDelay", Meta::Tooltip,
         "only call OnExit if we keep without collision for specified duration. If collision happens during that time "
         "we won' call OnEnter or OnExit"},
        {"CollisionEvents", "useRelativeVelocity", Meta::Tooltip,
         "Whether or not to use the relavtive velocitied of the colliding objects, instead of the momentary impulse"},
        {"CollisionEvents", "collision", Meta::Tooltip,
         "Sent when over 'collisionThreshold' and 'collisionTimeout' elapsed, sending magnitude"},
        {"CollisionEvents", "OnEnter", Meta::Tooltip,
         "when this collider/rigidbody has begun touching another rigidbody/collider"},
        {"CollisionEvents", "OnStay", Meta::Tooltip,
         "when this collider/rigidbody is still touching another rigidbody/collider"},
        {"CollisionEvents", "OnExit", Meta::Tooltip,
         "when this collider/rigidbody has stopped touching another rigidbody/collider"},
        // Forces, joints, triggers and sampled motion.
        {"ForceApplier", "", Meta::Requires, "Rigidbody"},
        {"TimedForce", "", Meta::Requires, "Rigidbody"},
        {"TimedForce", "duration", Meta::Tooltip, "for how long the force should be applied"},
        {"TimedForce", "startApplyingButton", Meta::Button, "StartApplying"},
        {"DragFlick", "", Meta::Requires, "Draggable"},
        {"TorqueApplier", "", Meta::Requires, "Rigidbody"},
        {"GravityScale", "", Meta::Requires, "Rigidbody"},
        {"RigidbodyPauseFreezer", "", Meta::Requires, "Rigidbody"},
        {"JointAttachment", "", Meta::Requires, "Rigidbody"},
        {"HingeAdjuster", "", Meta::Requires, "SplineAttachedObject"},
        {"PointerFlickForce", "", Meta::Requires, "Rigidbody"},
        {"MotionSampler", "", Meta::Requires, "Rigidbody"},
        {"MotionSampler", "assistFactor", Meta::FormerName, "factor"},
        {"MotionSampler", "accelerationSamples", Meta::FormerName, "bufferSize"},
        // Pool and screen zones.
        {"PooledObject", "calculateFromBoundsButton", Meta::Button, "CalculateFromBounds"},
        {"ScreenRectZone", "normalizedRect", Meta::Tooltip,
         "the valid rectangles in percent of screen space from bottom left corner"},
        // Wind.
        {"WindController", "", Meta::Requires, "Camera"},
        {"WindController", "pauseTime", Meta::Range, "", 1, 60},
        {"WindController", "pauseTime", Meta::Tooltip, "time of the wind pause after/before wind interval"},
        {"WindController", "pauseVariance", Meta::Range, "", 1, 60},
        {"WindController", "pauseVariance", Meta::Tooltip, "time variance for the wind pause"},
        {"WindController", "windDuration", Meta::Range, "", 1, 60},
        {"WindController", "windDuration", Meta::Tooltip, "time of the wind duration"},
        {"WindController", "durationVariance", Meta::Range, "", 1, 60},
        {"WindController", "durationVariance", Meta::Tooltip, "time variance for the wind duration"},
        {"WindController", "windEnabled", Meta::Space, "", 10, 0},
        {"WindController", "strengthRange", Meta::Space, "", 10, 0},
        {"WindController", "strengthRange", Meta::Tooltip, "strength variance of the wind force"},
        {"WindController", "strengthPremultiplied", Meta::Tooltip,
         "wheter or not you are suppliying a strength range that is already multiplied with 60"},
        {"WindController", "directionMax", Meta::Space, "", 10, 0},
        {"WindController", "directionMax", Meta::Tooltip,
         "direction variance of the wind force - if randomized max/min are not used"},
        {"WindController", "randomDirection", Meta::FormerName, "randomizeDirection"},
        {"WindController", "delayScale", Meta::Space, "", 10, 0},
        {"WindController", "delayScale", Meta::Range, "", 0, 1},
        {"WindController", "delayScale", Meta::Tooltip, "scales the delay for each wind listener"},
        // Thunderstorm.
        {"ThunderstormController", "boltScript", Meta::Tooltip,
         "Lightning bolt script - optional, leave null if you don't want lightning bolts"},
        {"ThunderstormController", "fullscreenFlash", Meta::Tooltip,
         "Fullscreen Flash - optional, leave null if you don't want it"},
        {"ThunderstormController", "intenseProbability", Meta::Range, "", 0, 1},
        {"ThunderstormController", "intenseProbability", Meta::Tooltip,
         "Probability (0-1) of an intense lightning bolt that hits really close. Intense lightning has increased "
         "brightness and louder thunder compared to normal lightning, and the thunder sounds plays a lot sooner."},
        {"ThunderstormController", "anywhereProbability", Meta::Range, "", 0, 1},
        {"ThunderstormController", "anywhereProbability", Meta::Tooltip,
         "Probability that a lightning, that is not intense, will appear anywhere on screen (horizontaly) and not at "
         "the start point."},
        {"ThunderstormController", "strikeInterval", Meta::Tooltip, "Random interval between strikes."},
        {"ThunderstormController", "startPoint", Meta::Tooltip,
         "start point. z value of this is the closest a ligthning can be to the camera, e.g. when it is intense"},
        {"ThunderstormController", "farDistance", Meta::Tooltip,
         "How far less intense lightnings will be from the start point"},
        {"ThunderstormController", "shortenFactor", Meta::Tooltip,
         "less intense lightnings are shorter. in percentage of (end-start).magnitude."},
        {"ThunderstormController", "forkednessRange", Meta::Tooltip,
         "Forkedness of lightning determined by intensity. Will overwrite value in LightningBoltScript"},
        {"ThunderstormController", "trunkWidthFactorRange", Meta::Tooltip,
         "Forkedness of lightning determined by intensity. Will be multiplied with values of LightningBoltScript"},
        {"ThunderstormController", "thunderDelayRange", Meta::Tooltip,
         "How late after a lightning a thunder is played. Determined by intensity. Intense lighnings will play thunder "
         "sooner (that is at Minimum of range)"},
        {"ThunderstormController", "thunderVolumeRange", Meta::Tooltip, "Volume of thunder determined by intensity"},
        {"ThunderstormController", "normalThunder", Meta::Tooltip,
         "Sounds to play for normal thunder. One will be chosen at random for each lightning strike. Depending on "
         "intensity, some normal lightning may not play a thunder sound."},
        {"ThunderstormController", "intenseThunder", Meta::Tooltip,
         "Sounds to play for intense thunder. One will be chosen at random for each lightning strike."},
        // Water.
        {"WaterSurface", "", Meta::ExecuteInEditMode},
        {"WaterSurface", "texelScaleX", Meta::Serialized},
        {"WaterSurface", "texelScaleX", Meta::Range, "", 0, 10},
        {"WaterSurface", "texelScaleY", Meta::Serialized},
        {"WaterSurface", "texelScaleY", Meta::Range, "", 0, 10},
        {"WaterSurface", "topBandFraction", Meta::Serialized},
        {"WaterSurface", "topBandFraction", Meta::Range, "", 0, 1},
        {"WaterSurface", "surfaceShader", Meta::Serialized},
        {"WaterSurface", "backShader", Meta::Serialized},
        {"WaterSurface", "simulationShader", Meta::Serialized},
        {"WaterSurface", "clearShader", Meta::Serialized},
        {"WaterSurface", "simulationFactors", Meta::Serialized},
        {"WaterSurface", "simulationFactors", Meta::FloatLimits, "", 0, 1},
        {"WaterSurface", "splashSpread", Meta::Serialized},
        {"WaterSurface", "splashPrefab", Meta::Serialized},
        {"WaterSurface", "forceMaterialUpdateButton", Meta::Space, "", 20, 0},
        {"WaterSurface", "forceMaterialUpdateButton", Meta::Button, "CreateSeperateMaterials", 0, 0,
         "Force Material Update"},
        {"WaterSurface", "debugShowBackgroundButton", Meta::Space, "", 10, 0},
        {"WaterSurface", "debugShowBackgroundButton", Meta::Button, "EnableShowBackground", 0, 0,
         "Debug Show Background"},
        {"WaterSurface", "debugShowAlphaButton", Meta::Button, "EnableShowAlpha", 0, 0, "Debug Show Alpha"},
        {"WaterSurface", "hideDebugButton", Meta::Button, "DisableShowBackground", 0, 0, "Hide Debug"},
        {"WaterSurface", "touchJitter", Meta::Hidden},
    };
    return rows;
}

}  // namespace testing_support

namespace {

using namespace engine;
using testing_support::Meta;

// Checks one direction only: what the table lists must be registered. A mark that is registered
// but not listed passes here and is caught by the counts in the next test.
TEST(WorldMetadataTest, EveryRowIsRegisteredAsWritten) {
    testing_support::ExpectMetadata(testing_support::WorldMetadataRows());
}

// The table is the whole metadata of each type: a tooltip, slider or mark
// left on a field it does not list shows up here as a count off by one.
TEST(WorldMetadataTest, EachTypeCarriesNoMoreMetadataThanItsRows) {
    // Expected totals for one type. A kind absent from the map means zero, so a type without marks
    // is written with empty braces and is still checked for every kind in the list below.
    struct Counts {
        const char* type;
        // Counts fields per kind, not rows per type: WindController's pauseTime has a slider and a
        // tooltip, so it adds one to each of those two kinds.
        std::map<Meta, int> fields;
        // Requirements belong to the type and not to a field, so they are counted apart from the
        // map.
        int required;
    };
    // These numbers are kept by hand and must follow the table. WindController, for instance, has
    // eight tooltip rows, five sliders, four gaps and one former name, plus one required
    // component. The mesh types at the end have no rows at all, so this is the only place where
    // they are checked.
    const Counts counts[] = {
        {"Draggable", {{Meta::Tooltip, 6}, {Meta::Hidden, 1}}, 0},
        {"Crank", {{Meta::Tooltip, 2}}, 0},
        {"PointerForceDragger", {{Meta::Tooltip, 1}}, 0},
        {"LineCloner", {{Meta::Tooltip, 1}, {Meta::Button, 1}}, 0},
        {"Rope", {{Meta::Tooltip, 1}}, 0},
        {"JointLimitEvents", {{Meta::Tooltip, 3}}, 0},
        {"CollisionEvents", {{Meta::Tooltip, 8}}, 1},
        {"ForceApplier", {}, 1},
        {"TimedForce", {{Meta::Tooltip, 1}, {Meta::Button, 1}}, 1},
        {"DragFlick", {}, 1},
        {"TorqueApplier", {}, 1},
        {"GravityScale", {}, 1},
        {"RigidbodyPauseFreezer", {}, 1},
        {"JointAttachment", {}, 1},
        {"HingeAdjuster", {}, 1},
        {"PointerFlickForce", {}, 1},
        {"MotionSampler", {{Meta::FormerName, 2}}, 1},
        {"PooledObject", {{Meta::Button, 1}}, 0},
        {"ScreenRectZone", {{Meta::Tooltip, 1}}, 0},
        {"WindController", {{Meta::Tooltip, 8}, {Meta::Range, 5}, {Meta::Space, 4}, {Meta::FormerName, 1}}, 1},
        {"ThunderstormController", {{Meta::Tooltip, 14}, {Meta::Range, 2}}, 0},
        {"WaterSurface",
         {{Meta::Range, 3},
          {Meta::Serialized, 10},
          {Meta::FloatLimits, 1},
          {Meta::Space, 2},
          {Meta::Button, 4},
          {Meta::Hidden, 1}},
         0},
        // The decoration meshes and their settings carry none.
        {"ProceduralCurveMesh", {}, 0},
        {"CurveProfileMesh", {}, 0},
        {"CurveMeshCenterBand", {}, 0},
        {"CurveMeshUpperBand", {}, 0},
        {"CurveMeshSheet", {}, 0},
        {"CurveMeshLowerBand", {}, 0},
    };
    // The field kinds to count, including ones that no type here uses, such as Header or Marker,
    // so that a stray one is noticed. Requires is compared separately below, and
    // ExecuteInEditMode, a mark on the type, is covered only by its table row. A new field kind
    // has to be added here or it goes uncounted.
    const Meta kinds[] = {Meta::Tooltip,    Meta::Header,      Meta::Space,      Meta::Range,
                          Meta::IntRange,   Meta::FloatLimits, Meta::Marker,     Meta::Button,
                          Meta::FormerName, Meta::Hidden,      Meta::Serialized, Meta::Deprecated};
    for (const Counts& c : counts) {
        SCOPED_TRACE(c.type);
        for (Meta kind : kinds) {
            // The lookup uses find because the map is const, and because a missing entry has to
            // read as zero. For Rope, Tooltip gives 1 and the other eleven kinds give 0.
            const auto it = c.fields.find(kind);
            EXPECT_EQ(testing_support::CountFieldsWith(c.type, kind), it == c.fields.end() ? 0 : it->second)
                << "kind " << int(kind);
        }
        // The size is unsigned while the expected count is an int, hence the cast. Only the number
        // is compared here; which component is required is the table's concern.
        EXPECT_EQ(game::MetadataRegistry::GetComponentMetadata(c.type).requiredComponents.size(), size_t(c.required));
    }
}

// Adds nothing to WorldTest. It exists because googletest does not allow TEST and TEST_F in one
// suite, and these tests create live objects while the pure table checks do not.
class WorldRequirementsTest : public testing_support::WorldTest {};

// An empty object and one component: what the object then holds besides it.
TEST_F(WorldRequirementsTest, AddingAComponentAddsWhatItNeedsOnce) {
    // Plain function pointers let one loop handle unrelated component types.
    struct Case {
        const char* name;
        // The lambdas capture nothing, so they convert to this pointer type. Each spells out its
        // return type as Component*, since the deduced type would be the derived pointer and the
        // conversion would fail.
        Component* (*add)(GameObject*);
        // Holds the address of StaticType, which is called only inside the loop, not while the
        // table is being built.
        const TypeInfo& (*required)();
    };
    // The required type is the one expected on an object that has nothing suitable yet.
    // CollisionEvents is the special case: its table row asks for a Collider, and on an empty
    // object that need is met with a BoxCollider. The others name the very type that gets added.
    const Case cases[] = {
        {"CollisionEvents", [](GameObject* g) -> Component* { return g->AddComponent<game::CollisionEvents>(); },
         &BoxCollider::StaticType},
        {"ForceApplier", [](GameObject* g) -> Component* { return g->AddComponent<game::ForceApplier>(); },
         &Rigidbody::StaticType},
        {"TimedForce", [](GameObject* g) -> Component* { return g->AddComponent<game::TimedForce>(); },
         &Rigidbody::StaticType},
        {"TorqueApplier", [](GameObject* g) -> Component* { return g->AddComponent<game::TorqueApplier>(); },
         &Rigidbody::StaticType},
        {"GravityScale", [](GameObject* g) -> Component* { return g->AddComponent<game::GravityScale>(); },
         &Rigidbody::StaticType},
        {"RigidbodyPauseFreezer",
         [](GameObject* g) -> Component* { return g->AddComponent<game::RigidbodyPauseFreezer>(); },
         &Rigidbody::StaticType},
        {"MotionSampler", [](GameObject* g) -> Component* { return g->AddComponent<game::MotionSampler>(); },
         &Rigidbody::StaticType},
        {"JointAttachment", [](GameObject* g) -> Component* { return g->AddComponent<game::JointAttachment>(); },
         &Rigidbody::StaticType},
        {"PointerFlickForce", [](GameObject* g) -> Component* { return g->AddComponent<game::PointerFlickForce>(); },
         &Rigidbody::StaticType},
        {"DragFlick", [](GameObject* g) -> Component* { return g->AddComponent<game::DragFlick>(); },
         &game::Draggable::StaticType},
        {"HingeAdjuster", [](GameObject* g) -> Component* { return g->AddComponent<game::HingeAdjuster>(); },
         &game::SplineAttachedObject::StaticType},
        {"WindController", [](GameObject* g) -> Component* { return g->AddComponent<game::WindController>(); },
         &Camera::StaticType},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets an object of its own, so a Rigidbody added for one case cannot satisfy
        // the next.
        GameObject* go = GameObject::Create(c.name);
        c.add(go);
        // An ASSERT here ends the whole test, not just this case, so later entries are not tried
        // once one requirement fails to appear.
        ASSERT_EQ(go->GetComponents(c.required()).size(), 1u) << "added first";
        // Index 0 is taken by what a new object already holds, so the first component added lands
        // at index 1. Finding the required type there shows it went in ahead of the component that
        // needs it; in the opposite order this slot would hold the component itself.
        EXPECT_EQ(go->components()[1]->GetType().name(), c.required().name()) << "before the component";
        // Skips only the second add; the two checks above have already run for WindController. The
        // name is wrapped in a string so that the text is compared and not two pointers.
        if (std::string(c.name) == "WindController") continue;  // one per level
        // A second component of the same type has the same need, which the first one's partner
        // already meets. The count must therefore stay at 1 and not grow to 2.
        c.add(go);
        EXPECT_EQ(go->GetComponents(c.required()).size(), 1u) << "not added again";
    }
}

// The requirement is on the base type, so a collider of another shape satisfies it. The sphere has
// to be added first: CollisionEvents on a bare object would bring in a box, as the test above
// shows.
TEST_F(WorldRequirementsTest, AnyColliderAlreadyThereStandsForTheBoxCollisionEventsNeed) {
    GameObject* ball = GameObject::Create("Ball");
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<game::CollisionEvents>();
    // Asking for the base type also finds derived colliders, so this counts the sphere and would
    // read 2 if a box had been added beside it.
    EXPECT_EQ(ball->GetComponents<Collider>().size(), 1u);
    EXPECT_EQ(ball->GetComponent<BoxCollider>(), nullptr);
}

// Every button of these types names a method the registry can call by name
// with no argument: a misspelt method would leave its button dead.
TEST(WorldMetadataTest, EveryButtonNamesAMethodTheRegistryCalls) {
    int buttons = 0;
    for (const auto& row : testing_support::WorldMetadataRows()) {
        // In a button row the text is the method name; a caption that differs from it sits in the
        // last column.
        if (row.kind != Meta::Button) continue;
        ++buttons;
        const TypeInfo* type = TypeRegistry::Find(row.type);
        // Stops the test before the next line would dereference a null type.
        ASSERT_NE(type, nullptr);
        // The 0 is the number of arguments, so a method that exists only with parameters does not
        // count as a match.
        EXPECT_NE(type->FindMethod(row.text, 0), nullptr) << row.type << "." << row.text;
    }
    // Guards against a loop that passes because it met no buttons. The seven are one each on
    // LineCloner, TimedForce and PooledObject and four on WaterSurface; adding a button row means
    // raising this number.
    EXPECT_EQ(buttons, 7);
}

// Presses the button as the inspector would, by its label. The table gives this button no caption
// of its own, so it is found under its method name. No frame runs between the press and the last
// check, so the push has to begin within the call itself.
TEST_F(WorldRequirementsTest, PressingTheTimedForceButtonStartsThePush) {
    GameObject* go = GameObject::Create("Pusher");
    auto* force = go->AddComponent<game::TimedForce>();
    force->duration = 1;
    // Shows that adding the component does not start the push, so the later true can only come
    // from the button.
    ASSERT_FALSE(force->IsApplying());
    EXPECT_TRUE(testing_support::PressButtonLabelled(*force, "StartApplying"));
    EXPECT_TRUE(force->IsApplying());
}

// The gap above a button is what separates the groups. 20 sets the material button off from the
// settings, 10 starts the debug group, and 0 keeps its other two buttons directly beneath.
TEST(WorldMetadataTest, TheWaterButtonsFormTwoGroupsBelowTheSettings) {
    struct Expected {
        const char* label;
        const char* method;
        float space;
    };
    // Listed in display order, since the loop below compares by position.
    const Expected expected[] = {{"Force Material Update", "CreateSeperateMaterials", 20},
                                 {"Debug Show Background", "EnableShowBackground", 10},
                                 {"Debug Show Alpha", "EnableShowAlpha", 0},
                                 {"Hide Debug", "DisableShowBackground", 0}};
    const auto fields = game::MetadataRegistry::GetFieldMetadata(game::WaterSurface::StaticType());
    // These point into the local list of fields, which therefore must stay alive and unchanged
    // until the end of the test.
    std::vector<const game::FieldMetadata*> buttons;
    // Starts one past the last index, so the first button found replaces it and later ones, having
    // higher indices, leave it alone.
    size_t firstButton = fields.size();
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].button) {
            buttons.push_back(&fields[i]);
            firstButton = std::min(firstButton, i);
        }
    // Has to come before the loop, which uses one index for both lists and would run past the
    // expected entries if there were a fifth button.
    ASSERT_EQ(buttons.size(), std::size(expected));
    for (size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(expected[i].label);
        EXPECT_EQ(buttons[i]->button->label, expected[i].label);
        EXPECT_EQ(buttons[i]->button->method, expected[i].method);
        EXPECT_EQ(buttons[i]->button->height, 20);
        EXPECT_EQ(buttons[i]->space, expected[i].space);
        // Compares addresses, not contents. If the first button is field 12, the four must be
        // fields 12 to 15, so an ordinary field declared between them breaks the match.
        EXPECT_EQ(buttons[i], &fields[firstButton + i]) << "the buttons follow one another";
    }
    // Looks only at the fields before the first button. As the buttons are contiguous,
    // touchJitter, which the table marks hidden, has to be declared after them.
    for (size_t i = 0; i < firstButton; ++i) EXPECT_FALSE(fields[i].hidden) << fields[i].name << " above the buttons";
}

// Keeps the loaded world as a member so that the component returned by Load can still be read,
// changed and run by the test. A pointer from an earlier Load is dead once the next one begins.
class WorldSceneLoadTest : public testing_support::WorldTest {
protected:
    // Loads one object holding `type` with `fields` (a JSON object) into a
    // fresh world and returns the component; the world lives until the next
    // load.
    Component* Load(const std::string& type, const std::string& fields) {
        // Destroys the old world before the new one is built. Assigning alone would construct the
        // second world while the first still existed, and the object lookup below names no world
        // to search in.
        fresh_.reset();
        fresh_ = std::make_unique<World>();
        // The type is placed inside quotes, while the fields text is pasted in as it stands and so
        // has to be a complete JSON object, "{}" at the least. The closing text ends, in order,
        // the component, the component list, the object, the object list and the file. Every load
        // writes to the same path.
        const auto path = content_.Write("scenes/old.scene.json", R"({"format": 1, "objects": [{"name": "Holder",
            "components": [{"type": ")" + type + R"(", "fields": )" + fields +
                                                                      "}]}]}");
        LoadReport report;
        std::string fatal;
        EXPECT_TRUE(SceneFile::Load(path, fresh_->activeScene(), report, fatal)) << fatal;
        // The message after the check is evaluated only on failure, so front() is not called on a
        // report that is ok. This check also means that loading a former field name must not be
        // reported as a problem.
        EXPECT_TRUE(report.ok()) << report.problems.front();
        GameObject* holder = GameObject::Find("Holder");
        // Returns null when the object or the component is absent, which callers test with an
        // ASSERT. The type name must be a registered one, because the result of the lookup is
        // dereferenced.
        return holder ? holder->GetComponent(*TypeRegistry::Find(type)) : nullptr;
    }

    // Declared before the world and so destroyed after it: the folder with the scene file outlasts
    // the world loaded from it.
    testing_support::TempContent content_;
    std::unique_ptr<World> fresh_;
};

// A scene saved before a field got its name: the old name alone loads into
// the field, the current name wins when both are there, neither keeps the
// default.
TEST_F(WorldSceneLoadTest, FormerFieldNamesLoadIntoTheCurrentFields) {
    // The two value strings are JSON text to paste into the scene; the three doubles are what the
    // field should then read as.
    struct Case {
        const char* type;
        const char* field;
        const char* former;
        const char* oldValue;
        const char* currentValue;
        // One numeric type serves a float, a count and a flag alike, with false as 0 and true as
        // 1. The values used are exact in binary, so plain equality is enough.
        double old, current, initial;
        double (*read)(Component*);
    };
    // The two MotionSampler cases use three different numbers each, such as 2.5, 4 and a default
    // of 1, so a wrong source shows in the result. A flag has only two values, so for
    // randomDirection the old name carries false, the opposite of the default.
    const Case cases[] = {
        {"MotionSampler", "assistFactor", "factor", "2.5", "4", 2.5, 4, 1,
         [](Component* c) { return double(static_cast<game::MotionSampler*>(c)->assistFactor); }},
        {"MotionSampler", "accelerationSamples", "bufferSize", "9", "3", 9, 3, 5,
         [](Component* c) { return double(static_cast<game::MotionSampler*>(c)->accelerationSamples); }},
        {"WindController", "randomDirection", "randomizeDirection", "false", "true", 0, 1, 1,
         [](Component* c) { return double(static_cast<game::WindController*>(c)->randomDirection); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "." + c.field);
        // For the first case this gives "factor": 2.5 and the next line gives "assistFactor": 4,
        // quotes included, ready to be joined inside braces.
        const std::string former = std::string("\"") + c.former + "\": " + c.oldValue;
        const std::string current = std::string("\"") + c.field + "\": " + c.currentValue;
        Component* onlyOld = Load(c.type, "{" + former + "}");
        ASSERT_NE(onlyOld, nullptr);
        // Read before the next Load, which destroys the world this component belongs to.
        EXPECT_EQ(c.read(onlyOld), c.old) << "only the old name";
        // Both orders are tried because a loader that simply let the last entry win would pass
        // this line and fail the next one, where the former name comes second.
        EXPECT_EQ(c.read(Load(c.type, "{" + former + ", " + current + "}")), c.current) << "both names";
        EXPECT_EQ(c.read(Load(c.type, "{" + current + ", " + former + "}")), c.current) << "both, current first";
        EXPECT_EQ(c.read(Load(c.type, "{}")), c.initial) << "neither";
    }
}

// The slider limits bind the inspector, not the data. The table gives pauseTime 1 to 60 and
// delayScale 0 to 1, yet 100 and 2 come through a load unchanged.
TEST_F(WorldSceneLoadTest, ASliderValueOutsideItsRangeIsKeptOnLoadAndSet) {
    // The cast is sound because Load looks the component up by the same type name, and a null
    // passes through it to the ASSERT below.
    auto* wind = static_cast<game::WindController*>(Load("WindController", R"({"pauseTime": 100, "delayScale": 2})"));
    ASSERT_NE(wind, nullptr);
    EXPECT_EQ(wind->pauseTime, 100);
    EXPECT_EQ(wind->delayScale, 2);
    // Below the slider's minimum of 1, and set from code this time. The run that follows gives the
    // component a chance to alter the value, which it must not do.
    wind->windDuration = 0.5f;
    fresh_->Run(2, 1.0f / 60.0f);
    EXPECT_EQ(wind->windDuration, 0.5f);
}

// Equal ends leave a random draw only one possible result, 3, so the test needs no fixed seed and
// still shows that the interval comes from this range.
TEST_F(WorldSceneLoadTest, TheStrikeIntervalIsAMinMaxRangeTheStormDrawsFrom) {
    auto* storm = static_cast<game::ThunderstormController*>(
        Load("ThunderstormController", R"({"strikeInterval": {"min": 3, "max": 3}, "manualOnly": true})"));
    ASSERT_NE(storm, nullptr);
    EXPECT_EQ(storm->strikeInterval.min, 3);
    EXPECT_EQ(storm->strikeInterval.max, 3);
    // Moves the clock on before the timer is armed, so that the strike time is measured from the
    // current time and not from the start.
    fresh_->Run(1, 1.0f / 60.0f);
    storm->RearmTimer();
    // The strike time is a point on the clock, so the current time is subtracted to recover the
    // interval. Adding and then subtracting the clock can round in the last digits, hence the
    // float comparison. Nothing runs between arming and reading, so both use the same time.
    EXPECT_FLOAT_EQ(storm->nextStrikeTime - Time::time(), 3);
}

}  // namespace
