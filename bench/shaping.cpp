// One frame of dragging a hill in a level of N shapeable hills: the pointer
// input, the selector's routing, the hill's drag step (handle, limits,
// moved event), the spline's and the hill mesh's rebuilds and, with the
// crossing markers on, the crossings of the dragged hill with every other
// hill, every frame. The hills overlap in rows of five, at growing depths.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/app/HapticFeedback.h"
#include "game/app/LevelAnalytics.h"
#include "game/camera/GameCamera.h"
#include "game/framework/GameController.h"
#include "game/framework/PointerInputManager.h"
#include "game/pathnet/SplineIntersector.h"
#include "game/shaping/BoundsLimits.h"
#include "game/shaping/HillHighlightSettings.h"
#include "game/shaping/ShapeableHill.h"
#include "game/shaping/SplineSelector.h"
#include "game/splines/HillShader.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineAttachedObject.h"
#include "game/splines/SplineEvents.h"
#include "game/splines/SplineMeshHill.h"
#include "game/splines/SplineMeshHillSettings.h"
#include "game/splines/SplineNode.h"

using namespace engine;

namespace {

// Times single frames of a drag that is already under way. MakeLevel builds the controller, input,
// camera, player and settings objects and then the hills through MakeHill, and runs the world for
// a while. BM_DragFrame finds the handle of hill 0, turns its position into a screen point, and
// starts a touch there. From then on each iteration injects one touch move and steps the world
// once, so input has to be injected before the step that consumes it.
constexpr float kDt = 1.0f / 60.0f;

GameObject* MakeHill(int index, GameObject* marker, bool markers) {
    // Five columns at x = -10, -5, 0, 5 and 10. A hill reaches 4 units to either side, so
    // neighbours in a row overlap by 3. Index 7 lands in column 2 of row 1, at x = 0 and y = -4.5.
    const float x = float(index % 5) * 5.0f - 10.0f;
    const float y = float(index / 5) * 1.5f - 6.0f;
    GameObject* go = GameObject::Create("Hill " + std::to_string(index));
    // The object stays at x = y = 0 and moves just in depth, so the local x and y given to its
    // nodes are also their world x and y.
    go->transform()->set_position({0.0f, 0.0f, 0.1f * float(index)});
    auto* spline = go->AddComponent<game::Spline>();
    spline->interpolationMode = game::Spline::InterpolationMode::Linear;
    spline->updateMode = game::Spline::UpdateMode::WhenNodesChanged;
    const Vector2 points[] = {{x - 4.0f, y - 1.0f}, {x, y}, {x + 4.0f, y - 1.0f}};
    for (int i = 0; i < 3; ++i) {
        GameObject* node = GameObject::CreateIn(*go->scene(), "Node " + std::to_string(i), go->transform());
        node->transform()->set_localPosition({points[i].x, points[i].y, 0.0f});
        spline->nodes.emplace_back(node->AddComponent<game::SplineNode>());
        // The middle node, the peak, is the one that can be dragged: the tag marks it as the
        // handle, and BM_DragFrame looks it up by the name "Node 1".
        if (i == 1) {
            node->set_tag(game::DraggableSpline::kHandleTag);
            // Centred on the peak's starting point, this leaves it 1 unit of room sideways and 3
            // units up or down.
            node->AddComponent<game::BoundsLimits>()->limits = Rect(x - 1.0f, y - 3.0f, 2.0f, 6.0f);
        }
    }
    go->AddComponent<game::SplineIntersector>();
    go->AddComponent<game::SplineEvents>();
    go->AddComponent<MeshFilter>();
    go->AddComponent<MeshRenderer>();
    auto* mesh = go->AddComponent<game::SplineMeshHill>();
    mesh->spline = Ref(spline);
    mesh->segmentCount = 24;
    mesh->size = {1.0f, 4.0f};
    mesh->autoOutlineHeight = false;
    game::SplineMeshHillLayer layer;
    layer.shader = Ref(game::HillShader::Get());
    layer.fillRemaining = true;
    mesh->layers = {layer};
    auto* hill = go->AddComponent<game::ShapeableHill>();
    hill->showCrossingMarkers = markers;
    hill->crossingMarkerPrefab = Ref(marker);
    return go;
}

void MakeLevel(int hills, bool markers) {
    World& world = World::current();
    Input::set_touchBuild(true);
    // Components are added first and their fields set afterwards, so the batch stays open until
    // the whole level is in place. A spline then awakes with its nodes already listed.
    world.BeginBatch();
    GameObject* controller = GameObject::Create("Game Controller");
    controller->AddComponent<game::GameController>();
    controller->AddComponent<game::HapticFeedback>();
    controller->AddComponent<game::HillHighlightSettings>();
    controller->AddComponent<game::LevelAnalytics>();
    controller->AddComponent<game::SplineSelector>();
    GameObject::Create("Event System")->AddComponent<game::PointerInputManager>();
    GameObject* cameraObject = GameObject::Create("Game Camera");
    cameraObject->set_tag("MainCamera");
    cameraObject->transform()->set_position({0.0f, 0.0f, -10.0f});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 10.0f;
    cameraObject->AddComponent<game::GameCamera>();
    GameObject* player = GameObject::Create("Player");
    player->set_tag(game::DraggableSpline::kPlayerTag);
    // Far below the hills, whose lowest nodes are at y = -7, so the player is well away from the
    // dragged one.
    player->transform()->set_position({0.0f, -50.0f, 0.0f});
    player->AddComponent<game::SplineAttachedObject>();
    GameObject* settings = GameObject::Create("Hill Settings");
    settings->set_tag(std::string(game::SplineMeshHill::kSettingsTag));
    settings->AddComponent<game::SplineMeshHillSettings>()->outlineHeight = 0.3f;
    // One object serves as the marker prefab of all the hills.
    GameObject* marker = GameObject::Create("Marker");
    for (int i = 0; i < hills; ++i) MakeHill(i, marker, markers);
    world.EndBatch();
    // Past the level's first grab cool-down.
    world.Run(32, kDt);
}

void BM_DragFrame(benchmark::State& state, bool markers) {
    // The controller reads the saved settings: never the user's.
    const auto data = std::filesystem::temp_directory_path() / "ridgeway-bench-shaping";
    std::filesystem::create_directories(data);
    // Has to come before MakeLevel, which creates the controller.
    Application::set_persistentDataPath(data.string());
    World world;
    // The touch position is computed in pixels from the camera, so the size is fixed before
    // anything is projected.
    Screen::SetResolution(1024, 768, false);
    const int hills = int(state.range(0));
    MakeLevel(hills, markers);
    const Vector3 handle = GameObject::Find("Hill 0")->transform()->Find("Node 1")->position();
    const Vector3 p = Camera::main()->WorldToScreenPoint(handle);
    const Vector2 start(p.x, p.y);
    // The press and the first move get a step of their own, as two separate frames. The move of 8
    // pixels turns the press into a drag before timing starts.
    InputInjector::Touch(0, TouchPhase::Began, start);
    world.Step(kDt);
    InputInjector::Touch(0, TouchPhase::Moved, start + Vector2(0, 8));
    world.Step(kDt);
    // Without a grab the loop would time frames in which no hill is rebuilt, so the run is
    // reported as an error instead.
    if (!game::SplineSelector::Instance()->IsTouchDragging(0)) state.SkipWithError("the hill was not grabbed");
    // Up and down by a few pixels a frame: the handle keeps moving within its limits.
    float offset = 8.0f;
    float direction = 3.0f;
    for (auto _ : state) {
        offset += direction;
        // The turn takes effect on the next frame, so the offset overshoots by one step: from 8 it
        // climbs 11, 14, 17, 20, 23, then falls to -13 and climbs again. At 3 pixels a frame no
        // two successive frames have the same touch position.
        if (offset > 20.0f || offset < -10.0f) direction = -direction;
        InputInjector::Touch(0, TouchPhase::Moved, start + Vector2(0, offset));
        world.Step(kDt);
    }
    // Lifts the finger at its last position and gives the game one untimed step to handle the
    // release.
    InputInjector::Touch(0, TouchPhase::Ended, start + Vector2(0, offset));
    world.Step(kDt);
    game::GameController::set_SceneActive(false);
}

// The captured bool reaches MakeHill as showCrossingMarkers. The two sets use the same hill
// counts, so their difference is the cost of the markers.
BENCHMARK_CAPTURE(BM_DragFrame, markers_off, false)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DragFrame, markers_on, true)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
