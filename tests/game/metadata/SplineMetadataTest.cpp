// Inspector metadata of the spline, hill-mesh, shaping and path-network
// components: the whole table, the counts per type that catch a stray or a
// missing mark, and the run-time effects (former names, requirements,
// buttons).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneFile.h"
#include "game/metadata/MetadataRegistry.h"
#include "game/pathnet/EndRayIntersector.h"
#include "game/pathnet/IntersectionRefresher.h"
#include "game/pathnet/Intersector.h"
#include "game/pathnet/RouteBlocker.h"
#include "game/pathnet/RouteFinder.h"
#include "game/pathnet/SplineIntersector.h"
#include "game/splines/HillPartBinder.h"
#include "game/splines/HoverValueSwitch.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineAttachedObject.h"
#include "game/splines/SplineGizmoMarkers.h"
#include "game/splines/SplineMesh.h"
#include "game/splines/SplineMeshHill.h"
#include "game/splines/SplineMeshHillSettings.h"
#include "game/splines/SplineMeshModifier.h"
#include "game/splines/SplineNodeGroundProjector.h"
#include "game/walkers/MoveOnSpline.h"
#include "support/MetadataTable.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

namespace testing_support {

// Each row gives the type, the field, the kind of mark, its text, two bounds and a label. Marks of
// a whole type leave the field empty, and a button row has its method as text and its caption as
// label. The registry walk compares tooltips and headers character for character, so the wording
// and spelling here must equal the registered strings.
const std::vector<MetadataRow>& SplineMetadataRows() {
    // Built on the first call and returned by reference afterwards, so other tests can share the
    // table. A field may have several rows: autoOutlineHeight has one as a serialized field and
    // another for its tooltip.
    static const std::vector<MetadataRow> rows = {
        // Splines and spline meshes.
        {"Spline", "", Meta::MenuPath, "SuperSplines/Spline"},
        {"SplineNode", "", Meta::MenuPath, "SuperSplines/Spline Node"},
        {"SplineNode", "spline", Meta::Hidden},
        {"BranchingSpline", "", Meta::MenuPath, "SuperSplines/Other/Branching Spline"},
        {"SplineMesh", "", Meta::MenuPath, "SuperSplines/Spline Mesh"},
        {"SplineMesh", "", Meta::Requires, "MeshFilter"},
        {"SplineMesh", "", Meta::ExecuteInEditMode},
        {"SplineMesh", "segmentLength", Meta::Tooltip, "length of each segment in world units"},
        {"SplineMeshHill", "", Meta::MenuPath, "SuperSplines/Spline Mesh Hill"},
        {"SplineMeshHill", "", Meta::Requires, "MeshFilter"},
        {"SplineMeshHill", "", Meta::ExecuteInEditMode},
        {"SplineMeshHill", "segmentLength", Meta::Tooltip, "length of each segment in world units"},
        {"SplineMeshHill", "uvInset", Meta::Serialized},
        {"SplineMeshHill", "positions", Meta::Hidden},
        {"SplineMeshHill", "ribbonNormals", Meta::Hidden},
        {"SplineMeshHill", "builder", Meta::Serialized},
        {"SplineMeshHill", "materials", Meta::Serialized},
        {"SplineMeshHill", "autoOutlineHeight", Meta::Serialized},
        {"SplineMeshHill", "autoOutlineHeight", Meta::Tooltip,
         "if true automacally calculates submesh heights for outline on start"},
        {"SplineMeshHill", "outlineLayerIndex", Meta::Serialized},
        {"SplineMeshHill", "layers", Meta::Serialized},
        {"SplineMeshHill", "topBand", Meta::Serialized},
        {"SplineMeshHill", "topBandDepth", Meta::Serialized},
        {"SplineMeshHill", "updateMeshAndMaterialsButton", Meta::Button, "UpdateMeshAndMaterials", 0, 0,
         "Update Mesh and Material"},
        {"SplineMeshHill", "syncSplineMeshDataButton", Meta::Button, "SyncSplineMeshData", 0, 0,
         "Sync SplineMesh Data"},
        {"SplineMeshHillLayer", "relativeHeight", Meta::Range, "", 0, 1},
        {"SplineMeshHillLayer", "relativeHeight", Meta::FormerName, "HeightFromTop"},
        {"SplineMeshHillSettings", "outlineHeight", Meta::Tooltip, "height of outline in world space"},
        {"SplineMeshHillSettings", "outlineHeight", Meta::Range, "", 0, 3},
        {"SplineMeshHillSettings", "lockedOverlayHeight", Meta::Tooltip, "height of ocked overlay in world space"},
        {"SplineMeshHillSettings", "xTiling", Meta::FormerName, "lockedOverlayXTilingFactor"},
        {"SplinePositionGizmo", "", Meta::Requires, "Spline"},
        {"SplinePositionGizmo", "parameter", Meta::Range, "", 0, 1},
        {"SplineNodeGroundProjector", "", Meta::MenuPath, ""},
        {"SplineNodeGroundProjector", "", Meta::Requires, "Spline"},
        {"HoverValueSwitch", "", Meta::Requires, "Spline"},
        {"HoverValueSwitch", "", Meta::Requires, "SplineMesh"},
        {"HillPartBinder", "", Meta::Requires, "SplineMeshHill"},
        {"HillPartBinder", "syncParametersButton", Meta::Button, "SyncParameters", 0, 0,
         "Sync parameters to parent.SplineMeshHill"},
        {"MappedScaleModifier", "", Meta::MenuPath, "Scripts/Scale Modifier (using Map Float)"},
        {"MappedScaleModifier", "scaleMapping", Meta::FormerName, "range"},
        {"SplineAttachedObject", "alignToSplineButton", Meta::Button, "AlignToSpline"},
        {"SplineAttachedObject", "updateTransformButton", Meta::Button, "UpdateTransform", 0, 0,
         "Update position from parameters"},
        {"SplineEvents", "shapingStarted", Meta::Serialized},
        {"SplineEvents", "splineChanged", Meta::Serialized},
        {"SplineEvents", "touchReleased", Meta::Serialized},
        {"SplineEvents", "extra", Meta::Serialized},
        {"SplineEvents", "shapingFinished", Meta::Serialized},
        {"SplineEvents", "hardSnapped", Meta::Serialized},
        {"SplineEvents", "intersectionsUpdated", Meta::Serialized},
        {"SplineRegistry", "searchChildren", Meta::Tooltip,
         "When a Spline is found in a parent, search in its children too"},
        // Shaping.
        {"SplineSelector", "searchRadius", Meta::Tooltip,
         "Splines found around touch with this maximum distance can potentially be dragged [% of screen height]"},
        {"SplineSelector", "maxDistanceAbove", Meta::Tooltip,
         "Maximum distance a spline can be dragged from when the touch is above it [% of screen height]"},
        {"SplineSelector", "maxEndDistance", Meta::Tooltip,
         "Maximum horizontal distance from the spline's min/max point [% of screen height]"},
        {"SnappingHill", "hardSnapping", Meta::Tooltip,
         "hard snapping means the spline will be taken away from player as soon as it hits the threshold and "
         "moved to its snap position"},
        // Path network.
        {"Intersector", "", Meta::Requires, "Spline"},
        {"Intersector", "allowedTag", Meta::Serialized},
        {"Intersector", "allowedTag", Meta::Tooltip,
         "If this is not empty, the spline can only be used by objects that have this tag"},
        {"Intersector", "peers", Meta::Hidden},
        {"Intersector", "spline", Meta::Hidden},
        {"Intersector", "overrideDragFactor", Meta::Tooltip,
         "If this value is positive, it will override the factor from SplineSelector for this Intersector"},
        {"EndRayIntersector", "", Meta::Requires, "Spline"},
        {"EndRayIntersector", "rayOffset", Meta::Tooltip,
         "How many meters along x-axis from each end of spline the ray should start"},
        {"SplineIntersector", "", Meta::Requires, "Spline"},
        {"SplineIntersector", "lineLength", Meta::Tooltip,
         "Make a new line every x units to approximate the spline for intersecting"},
        {"SplineIntersector", "lineLength", Meta::Range, "", 0.1f, 5},
        {"RouteFinder", "", Meta::Requires, "SplineAttachedObject"},
        {"RouteFinder", "maxTapDistance", Meta::Tooltip,
         "How far the found target is allowed to be from the tap point [In percent of screen height]"},
        {"RouteFinder", "maxTapDistance", Meta::Range, "", 0, 1},
        {"RouteFinder", "raycastVisibility", Meta::Tooltip,
         "Raycast to intersections to check if the intersection is currently visible and only then use it"},
        {"RouteFinder", "keepSearching", Meta::Tooltip,
         "If the target on the closest spline it's reachable, continue searching further away targets, ordered by "
         "distance"},
        {"RouteFinder", "keepOnScreen", Meta::Tooltip,
         "Make sure every waypoint is inside the current screen constraints"},
        {"RouteBlocker", "", Meta::Requires, "SplineAttachedObject"},
        {"RouteBlocker", "tag", Meta::Tooltip, "Only block RouteFinders with this tag, all if not set"},
        {"PathSectionSettings", "accelerationFactor", Meta::Tooltip,
         "Ac/Deceleration factor for how fast objects can move on this"},
        {"PathSectionSettings", "costFactor", Meta::Tooltip,
         "Factor for route finding on how 'expensive' this section is"},
        {"IntersectionRefresher", "", Meta::Requires, "Intersector"},
        {"IntersectionRefresher", "updateFrequency", Meta::Tooltip, "Update every updateFrequency seconds"},
    };
    return rows;
}

}  // namespace testing_support

namespace {

using namespace engine;
using testing_support::CountFieldsWith;
using testing_support::Meta;

TEST(SplineMetadata, EveryRowIsRegistered) { testing_support::ExpectMetadata(testing_support::SplineMetadataRows()); }

// The counts include inherited fields, so a subclass's count also catches a
// stray text on its base.
TEST(SplineMetadata, EachTypeCarriesExactlyItsMarks) {
    struct Case {
        const char* type;
        Meta kind;
        int count;
    };
    // SplineMeshHill has eight serialized fields in the table, so its count is 8.
    // EndRayIntersector has one tooltip of its own and inherits two from Intersector, for
    // allowedTag and overrideDragFactor, which makes 3. A new mark on a base type therefore
    // changes the counts of its subclasses as well as its own.
    const Case cases[] = {
        {"Spline", Meta::Tooltip, 0},
        {"Spline", Meta::Range, 0},
        {"Spline", Meta::Hidden, 0},
        {"SplineNode", Meta::Tooltip, 0},
        {"SplineNode", Meta::Hidden, 1},
        {"BranchingSpline", Meta::Tooltip, 0},
        {"SplineMesh", Meta::Tooltip, 1},
        {"SplineMesh", Meta::Hidden, 0},
        {"SplineMeshHill", Meta::Tooltip, 2},
        {"SplineMeshHill", Meta::Serialized, 8},
        {"SplineMeshHill", Meta::Hidden, 2},
        {"SplineMeshHill", Meta::Button, 2},
        {"SplineMeshHillLayer", Meta::Tooltip, 0},
        {"SplineMeshHillLayer", Meta::Range, 1},
        {"SplineMeshHillLayer", Meta::FormerName, 1},
        {"SplineMeshHillSettings", Meta::Tooltip, 2},
        {"SplineMeshHillSettings", Meta::Range, 1},
        {"SplineMeshHillSettings", Meta::FormerName, 1},
        {"SplinePositionGizmo", Meta::Tooltip, 0},
        {"SplinePositionGizmo", Meta::Range, 1},
        {"SplineNodeGroundProjector", Meta::Tooltip, 0},
        {"SplineNodeGroundProjector", Meta::Button, 0},
        {"HoverValueSwitch", Meta::Tooltip, 0},
        {"HoverValueSwitch", Meta::Hidden, 0},
        {"HillPartBinder", Meta::Tooltip, 0},
        {"HillPartBinder", Meta::Button, 1},
        {"MappedScaleModifier", Meta::Tooltip, 0},
        {"MappedScaleModifier", Meta::FormerName, 1},
        {"SplineAttachedObject", Meta::Tooltip, 0},
        {"SplineAttachedObject", Meta::Button, 2},
        {"SplineEvents", Meta::Tooltip, 0},
        {"SplineEvents", Meta::Serialized, 7},
        {"SplineRegistry", Meta::Tooltip, 1},
        {"SplineSelector", Meta::Tooltip, 3},
        {"SnappingHill", Meta::Tooltip, 1},
        {"Intersector", Meta::Tooltip, 2},
        {"Intersector", Meta::Serialized, 1},
        {"Intersector", Meta::Hidden, 2},
        {"EndRayIntersector", Meta::Tooltip, 3},
        {"SplineIntersector", Meta::Tooltip, 3},
        {"SplineIntersector", Meta::Range, 1},
        {"RouteFinder", Meta::Tooltip, 4},
        {"RouteFinder", Meta::Range, 1},
        {"RouteBlocker", Meta::Tooltip, 1},
        {"PathSectionSettings", Meta::Tooltip, 2},
        {"IntersectionRefresher", Meta::Tooltip, 1},
    };
    for (const Case& c : cases) {
        // The kind is shown as its number in the enum, which together with the type name
        // identifies the failing row.
        SCOPED_TRACE(std::string(c.type) + " kind " + std::to_string(int(c.kind)));
        EXPECT_EQ(CountFieldsWith(c.type, c.kind), c.count);
    }
}

// The authors' texts are the table's alone: the helpers, tools and bases the
// table does not list carry none of their own.
TEST(SplineMetadata, TypesOutsideTheTableCarryNoTexts) {
    // A type that gains a tooltip, header or range has to leave this list and get rows in the
    // table instead. Inherited fields count here too, so a text on a shared base would fail its
    // subclasses.
    const char* const types[] = {"DraggableSpline",
                                 "ShapeableHill",
                                 "BoundsLimits",
                                 "BoundsLimitsFromTransforms",
                                 "HillHighlightSettings",
                                 "ScreenAnchoredObject",
                                 "ShapingHint",
                                 "GroundedRigidbody",
                                 "MovingSplineCarrier",
                                 "SplineAttachedScreenAnchor",
                                 "SplinePushTrigger",
                                 "BranchingSplineTestMover",
                                 "CircleMesh",
                                 "DebugMover",
                                 "HillMeshTimedRefresh",
                                 "HillMeshEventRefresh",
                                 "HillMeshDebugRefresh",
                                 "HillMeshControllerRefresh",
                                 "LineSegment",
                                 "PointPathDemo",
                                 "SplineAttachedFollower",
                                 "SplineCustomValueAnimator",
                                 "GizmoIconMarker",
                                 "SplineUpOffsetModifier",
                                 "SplineMeshUvModifier",
                                 "SplineWalkOffset"};
    for (const char* type : types) {
        SCOPED_TRACE(type);
        for (Meta kind : {Meta::Tooltip, Meta::Header, Meta::Range, Meta::IntRange})
            EXPECT_EQ(CountFieldsWith(type, kind), 0) << "kind " << int(kind);
    }
}

TEST(SplineMetadata, TheParameterTableCarriesTheIndexerMark) {
    EXPECT_EQ(game::MetadataRegistry::GetComponentMetadata("SplineParameterTable").indexerName, "Item");
}

// The table's rows say that SplineMesh and SplineMeshHill have the mark, and this is the other
// half. HillPartBinder is a useful example: it requires SplineMeshHill, yet the mark must not pass
// from a required component to the one that requires it.
TEST(SplineMetadata, OnlyTheMeshesRunInEditMode) {
    for (const char* name : {"Spline", "SplineNode", "HillPartBinder", "SplineIntersector", "RouteFinder"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(game::MetadataRegistry::GetComponentMetadata(name).executeInEditMode);
    }
}

class SplineMetadataWorld : public testing_support::WorldTest {
protected:
    // Creates the object in the active scene of the fixture's world. Without a parent it becomes a
    // root object.
    GameObject* Object(const char* name, Transform* parent = nullptr) {
        return GameObject::CreateIn(world.activeScene(), name, parent);
    }
    // Components of a derived type count as well. The path walker case depends on this, as its
    // MoveOnSpline is what gets counted as the one SplineAttachedObject.
    static int Count(const GameObject& go, const TypeInfo& type) { return int(go.GetComponents(type).size()); }
};

// An empty object plus one component: what is then present, by type.
TEST_F(SplineMetadataWorld, AddingAComponentAddsWhatItRequiresOnce) {
    struct Expected {
        const TypeInfo& type;
        int count;
    };
    struct Case {
        const char* name;
        std::vector<const TypeInfo*> added;
        std::vector<Expected> present;
        // The total catches components that the list of expected types does not name, such as an
        // unwanted second helper.
        int components;  // the transform included
    };
    const TypeInfo& spline = game::Spline::StaticType();
    const TypeInfo& filter = MeshFilter::StaticType();
    // In the hover switch case the switch needs a Spline and a SplineMesh, and the mesh needs a
    // MeshFilter. With the transform and the switch itself that makes 5. The same intersector
    // added twice gives 4: the transform, two intersectors and the one spline they share.
    const Case cases[] = {
        {"spline intersector", {&game::SplineIntersector::StaticType()}, {{spline, 1}}, 3},
        {"end-ray intersector", {&game::EndRayIntersector::StaticType()}, {{spline, 1}}, 3},
        {"the same intersector twice",
         {&game::SplineIntersector::StaticType(), &game::SplineIntersector::StaticType()},
         {{spline, 1}, {game::SplineIntersector::StaticType(), 2}},
         4},
        {"spline mesh", {&game::SplineMesh::StaticType()}, {{filter, 1}}, 3},
        {"hill mesh", {&game::SplineMeshHill::StaticType()}, {{filter, 1}}, 3},
        {"hill part binder, recursively",
         {&game::HillPartBinder::StaticType()},
         {{game::SplineMeshHill::StaticType(), 1}, {filter, 1}},
         4},
        {"hover switch",
         {&game::HoverValueSwitch::StaticType()},
         {{spline, 1}, {game::SplineMesh::StaticType(), 1}, {filter, 1}},
         5},
        {"position gizmo", {&game::SplinePositionGizmo::StaticType()}, {{spline, 1}}, 3},
        {"ground projector", {&game::SplineNodeGroundProjector::StaticType()}, {{spline, 1}}, 3},
        {"intersection refresher: the default intersector and its spline",
         {&game::IntersectionRefresher::StaticType()},
         {{game::SplineIntersector::StaticType(), 1}, {spline, 1}},
         4},
        {"route finder alone", {&game::RouteFinder::StaticType()}, {{game::SplineAttachedObject::StaticType(), 1}}, 3},
        {"route finder on a path walker",
         {&game::MoveOnSpline::StaticType(), &game::RouteFinder::StaticType()},
         {{game::SplineAttachedObject::StaticType(), 1}},
         3},
        {"route blocker on a plain attached object",
         {&game::SplineAttachedObject::StaticType(), &game::RouteBlocker::StaticType()},
         {{game::SplineAttachedObject::StaticType(), 1}},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = Object(c.name);
        // The types are added in the order listed. MoveOnSpline has to be there before RouteFinder
        // is added, because the case is about a requirement that a subclass already meets.
        for (const TypeInfo* t : c.added) go->AddComponent(*t);
        for (const Expected& e : c.present) EXPECT_EQ(Count(*go, e.type), e.count) << e.type.name();
        EXPECT_EQ(int(go->components().size()), c.components);
    }
}

// A scene saved before a rename: the old name alone loads into the field,
// the current name wins when both are there, and neither keeps the default.
TEST(SplineMetadataFormerNames, OldScenesLoadIntoTheCurrentFields) {
    // The three JSON texts are the field objects of three components placed on the same scene
    // object, and the three numbers are what their renamed fields should then hold. One load thus
    // checks a plain number, a number inside a list of records and a nested mapping.
    struct Case {
        const char* name;
        const char* settings;
        const char* layer;
        const char* modifier;
        float tiling;
        float layerHeight;
        float mappingTo;
    };
    // With only the former names the fields take 7, 0.25 and 3. With both present the current
    // names win with 9, 0.5 and 5. With neither they keep their defaults of 0, 1 and 1. The last
    // number is the first entry of To, so [3, 4] gives 3.
    const Case cases[] = {
        {"only the former names", R"({"lockedOverlayXTilingFactor": 7})", R"({"HeightFromTop": 0.25})",
         R"({"range": {"From": [0, 1], "To": [3, 4]}})", 7, 0.25f, 3},
        {"both names", R"({"lockedOverlayXTilingFactor": 7, "xTiling": 9})",
         R"({"HeightFromTop": 0.25, "relativeHeight": 0.5})",
         R"({"range": {"From": [0, 1], "To": [3, 4]}, "scaleMapping": {"From": [0, 1], "To": [5, 6]}})", 9, 0.5f, 5},
        {"neither name", "{}", "{}", "{}", 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Content and world are made anew for each case, so nothing loaded for one carries over to
        // the next. The world is declared later and so is destroyed first, while the content
        // object still exists.
        testing_support::TempContent content;
        const auto path =
            content.Write("scenes/old.scene.json",
                          std::string(R"({"format": 1, "objects": [{"name": "Hill", "components": [)") +
                              R"({"type": "SplineMeshHillSettings", "fields": )" + c.settings + "}," +
                              R"({"type": "MeshFilter"}, {"type": "SplineMeshHill", "fields": {"layers": [)" + c.layer +
                              "]}}," + R"({"type": "MappedScaleModifier", "fields": )" + c.modifier + "}]}]}");
        World world;
        LoadReport report;
        std::string fatal;
        ASSERT_TRUE(SceneFile::Load(path, world.activeScene(), report, fatal)) << fatal;
        // Loading by a former name must be silent: a scene that still uses the old names is not to
        // be reported as having unknown fields.
        EXPECT_TRUE(report.ok()) << (report.problems.empty() ? "" : report.problems.front());
        GameObject* hill = GameObject::Find("Hill");
        ASSERT_NE(hill, nullptr);
        EXPECT_FLOAT_EQ(hill->GetComponent<game::SplineMeshHillSettings>()->xTiling, c.tiling);
        const auto& layers = hill->GetComponent<game::SplineMeshHill>()->layers;
        // An empty layer object still makes one layer, with its defaults. That is how the "neither
        // name" case can expect one layer with a relative height of 1.
        ASSERT_EQ(layers.size(), 1u);
        EXPECT_FLOAT_EQ(layers[0].relativeHeight, c.layerHeight);
        EXPECT_FLOAT_EQ(hill->GetComponent<game::MappedScaleModifier>()->scaleMapping.To[0], c.mappingTo);
    }
}

// The hill on the parent object is the source and the hill on the part is the target. The part's
// hill is never added by hand: it comes with the binder as its required component.
TEST_F(SplineMetadataWorld, TheBinderButtonCopiesTheParentHill) {
    GameObject* parent = Object("Hill");
    auto* from = parent->AddComponent<game::SplineMeshHill>();
    from->rangeStart = 0.25f;
    from->rangeEnd = 0.75f;
    from->size = Vector2(3, 4);
    GameObject* part = Object("Part", parent->transform());
    auto* binder = part->AddComponent<game::HillPartBinder>();
    // Materials are left out so that the test concerns the numbers alone, and copySize is turned
    // on because the size is among the values expected to arrive.
    binder->copyMaterials = false;
    binder->copySize = true;
    auto* own = part->GetComponent<game::SplineMeshHill>();
    ASSERT_NE(own, nullptr);
    // The button is pressed by its label rather than by the method name SyncParameters, so the
    // test also covers the way from the caption to the method.
    EXPECT_TRUE(testing_support::PressButtonLabelled(*binder, "Sync parameters to parent.SplineMeshHill"));
    EXPECT_FLOAT_EQ(own->rangeStart, 0.25f);
    EXPECT_FLOAT_EQ(own->rangeEnd, 0.75f);
    EXPECT_EQ(own->size, Vector2(3, 4));
}

TEST_F(SplineMetadataWorld, TheAttachedObjectButtonPlacesItOnItsSpline) {
    GameObject* path = Object("Path");
    auto* spline = path->AddComponent<game::Spline>();
    // Two nodes at x 0 and x 4, both at height 1, make a straight path. Parameter 0.5 is its
    // middle, so the walker is expected at x 2 and y 1.
    for (float x : {0.0f, 4.0f}) spline->AddSplineNode()->transform()->set_position(Vector3(x, 1, 0));
    // Called after both nodes have been moved, so that the spline is worked out from their final
    // positions.
    spline->UpdateSpline();
    GameObject* walker = Object("Walker");
    auto* attached = walker->AddComponent<game::SplineAttachedObject>();
    // With both switches off, the expected position is simply the point on the spline, and setting
    // the parameter is not meant to move the walker by itself. The move can then be credited to
    // the button.
    attached->halfHeightOffset = false;
    attached->updateOnParameterChange = false;
    attached->set_Spline(spline);
    attached->parameter = 0.5f;
    // Puts the walker well away from the path after everything else is set up. If pressing the
    // button did nothing, it would still be at -5, -5 and both checks would fail.
    walker->transform()->set_position(Vector3(-5, -5, 0));
    EXPECT_TRUE(testing_support::PressButtonLabelled(*attached, "Update position from parameters"));
    EXPECT_NEAR(walker->transform()->position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(walker->transform()->position().y, 1.0f, 1e-3f);
}

// A button field holds no game data: nothing of it is written, and whatever
// a file holds under its name is ignored without a report.
TEST_F(SplineMetadataWorld, AButtonFieldHoldsNoData) {
    const FieldInfo* field = game::HillPartBinder::StaticType().FindField("syncParametersButton");
    ASSERT_NE(field, nullptr);
    GameObject* go = Object("Part");
    auto* binder = go->AddComponent<game::HillPartBinder>();
    SerializeContext context;
    // Reading gives null before and after a number is set, so the field neither starts with a
    // value nor stores one. This is why a button can be registered like a field without adding
    // anything to saved scenes.
    EXPECT_TRUE(field->get(binder, context).isNull());
    field->set(binder, Value(int64_t(5)), context);
    EXPECT_TRUE(field->get(binder, context).isNull());
}

// The table gives maxTapDistance a range of 0 to 1. Setting 2 through the field's setter must
// leave 2, since the range guides the inspector and does not limit the data.
TEST_F(SplineMetadataWorld, ASliderFieldKeepsAValueOutsideItsRange) {
    GameObject* go = Object("Finder");
    auto* finder = go->AddComponent<game::RouteFinder>();
    const FieldInfo* field = game::RouteFinder::StaticType().FindField("maxTapDistance");
    ASSERT_NE(field, nullptr);
    SerializeContext context;
    field->set(finder, Value(2.0f), context);
    EXPECT_FLOAT_EQ(finder->maxTapDistance, 2.0f);
}

// Scene loading adds required components too: a shipped scene that also lists
// them must not end up with two.
TEST(SplineMetadataScenes, ShippedScenesGetNoSecondRequiredComponent) {
    // The component types whose requirements are checked in the shipped scenes. A new type with
    // requirements has to be added here by hand to be covered.
    const std::vector<const TypeInfo*> requiring = {
        &game::SplineIntersector::StaticType(),
        &game::EndRayIntersector::StaticType(),
        &game::SplineMesh::StaticType(),
        &game::SplineMeshHill::StaticType(),
        &game::HillPartBinder::StaticType(),
        &game::HoverValueSwitch::StaticType(),
        &game::RouteFinder::StaticType(),
        &game::RouteBlocker::StaticType(),
        &game::IntersectionRefresher::StaticType(),
    };
    // Counts the components that were really examined. Without it the test would pass if the
    // folder held no scenes, or none that use these types.
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Assets::contentRoot() / "scenes")) {
        // Skips directory entries whose path does not contain the scene file ending, so other
        // files can lie in the same folder.
        if (entry.path().string().find(".scene.json") == std::string::npos) continue;
        SCOPED_TRACE(entry.path().filename().string());
        // Each scene gets its own world and is loaded into that world's active scene, so the roots
        // gathered below belong to this file alone.
        World world;
        LoadReport report;
        std::string fatal;
        ASSERT_TRUE(SceneFile::Load(entry.path(), world.activeScene(), report, fatal)) << fatal;
        // The layer names come with the build settings, which this test leaves
        // unset for the tests after it.
        for (const std::string& problem : report.problems)
            EXPECT_NE(problem.find("unknown layer"), std::string::npos) << problem;
        // A stack of transforms still to visit, started with the root objects. Each one taken off
        // pushes its children, so the walk reaches the whole hierarchy without recursion. The
        // order of the visits does not matter to the checks.
        std::vector<Transform*> open;
        for (GameObject* root : world.activeScene().GetRootGameObjects()) open.push_back(root->transform());
        while (!open.empty()) {
            Transform* t = open.back();
            open.pop_back();
            for (int i = 0; i < t->childCount(); ++i) open.push_back(t->GetChild(i));
            const GameObject& go = *t->gameObject();
            for (const TypeInfo* type : requiring) {
                // Objects without the type are passed over. For the others, finding exactly one of
                // each required type rules out both a requirement that was not added and one added
                // beside a listed component.
                if (!go.GetComponent(*type)) continue;
                ++checked;
                for (const TypeInfo* required : type->requiredComponents())
                    EXPECT_EQ(go.GetComponents(*required).size(), 1u)
                        << go.name() << ": " << type->name() << " needs one " << required->name();
            }
        }
    }
    EXPECT_GT(checked, 0) << "the shipped scenes use these components";
}

}  // namespace
