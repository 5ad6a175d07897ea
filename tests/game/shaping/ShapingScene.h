// A small level for the hill-shaping tests, written as a scene file and
// loaded through the scene loader: a game controller (with the highlight
// settings and the level analytics), the pointer input and its event system,
// the spline selector, an orthographic game camera at (0, 0, -10) showing 10
// world units of height on the 1024x768 screen (76.8 pixels per unit, world
// (0, 0) at the screen's centre), the player, the hill settings, and the
// hills and paths given. Touches are driven through the real frame loop.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputDriver.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneFile.h"
#include "game/app/analytics/AnalyticsService.h"
#include "game/framework/GameController.h"
#include "game/pathnet/SplineIntersector.h"
#include "game/shaping/BoundsLimits.h"
#include "game/shaping/DraggableSpline.h"
#include "game/shaping/ShapeableHill.h"
#include "game/shaping/SnappingHill.h"
#include "game/shaping/SplineSelector.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineEvents.h"
#include "game/splines/SplineMeshHill.h"
#include "game/tween/TweenManager.h"
#include "support/TempContent.h"
#include "support/TempDataFolder.h"
#include "support/TestWorld.h"

namespace shaping_test {

using namespace engine;
using game::BoundsLimits;
using game::DraggableSpline;
using game::GameController;
using game::ShapeableHill;
using game::SnappingHill;
using game::Spline;
using game::SplineSelector;

inline constexpr float kDt = 1.0f / 60.0f;
inline constexpr float kPixelsPerUnit = 76.8f;
inline constexpr int kSettleFrames = 32;

// One spline of the level. With a hill type it is a hill with a mesh and
// one handle; without, a plain path.
struct HillSpec {
    std::string name;
    // "ShapeableHill", "SnappingHill", or empty for a path.
    std::string type = "ShapeableHill";
    std::vector<Vector2> nodes;
    // Index of the handle node; -1 for none.
    int handle = 1;
    // x, y, width, height of the handle's limits.
    Rect limits{-1.0f, -3.0f, 2.0f, 5.0f};
    float z = 0.0f;
    // Extra fields of the hill component, as JSON members ("a": 1, ...).
    std::string fields;
};

inline std::string Vec(Vector2 v, float z) {
    std::ostringstream s;
    s << "[" << v.x << ", " << v.y << ", " << z << "]";
    return s.str();
}

inline std::string SceneText(const std::vector<HillSpec>& hills) {
    std::ostringstream s;
    s << R"({"format": 1, "objects": [
      {"id": "controller", "name": "Game Controller", "components": [
        {"type": "GameController"}, {"type": "HapticFeedback"}, {"type": "HillHighlightSettings"}, {"type": "LevelAnalytics"}, {"type": "PlayTimeTracker"},
        {"type": "SplineSelector"}]},
      {"name": "Event System", "components": [{"type": "PointerInputManager"}]},
      {"name": "Game Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [
        {"type": "Camera", "fields": {"orthographic": true, "orthographicSize": 5, "clearFlags": "SolidColor",
                                      "backgroundColor": [0, 0, 1, 1]}},
        {"type": "GameCamera"}]},
      {"name": "Player", "tag": "Player", "position": [0, -20, 0], "components": [{"type": "SplineAttachedObject"}]},
      {"id": "marker", "name": "Marker"},
      {"name": "Hill Settings", "tag": "HillSettings", "components": [
        {"type": "SplineMeshHillSettings", "fields": {"outlineHeight": 0.3, "xTiling": 1}}]})";
    for (const HillSpec& h : hills) {
        s << ",\n      {\"id\": \"" << h.name << "\", \"name\": \"" << h.name << "\", \"position\": [0, 0, " << h.z
          << "], \"components\": [\n        {\"type\": \"Spline\", \"fields\": {\"interpolationMode\": \"Linear\", "
             "\"updateMode\": \"WhenNodesChanged\", \"nodes\": [";
        for (size_t i = 0; i < h.nodes.size(); ++i)
            s << (i ? ", " : "") << "{\"ref\": \"" << h.name << ".n" << i << "\", \"component\": \"SplineNode\"}";
        s << "]}},\n        {\"type\": \"SplineIntersector\"}, {\"type\": \"SplineEvents\"}";
        if (!h.type.empty()) {
            s << ",\n        {\"type\": \"MeshFilter\"}, {\"type\": \"MeshRenderer\"},"
                 "\n        {\"type\": \"SplineMeshHill\", \"fields\": {\"spline\": {\"ref\": \""
              << h.name
              << "\", \"component\": \"Spline\"}, \"segmentCount\": 24, \"size\": [1, 4], \"autoOutlineHeight\": "
                 "false, "
                 "\"layers\": [{\"shader\": \"Ridgeway/Hill\", \"relativeHeight\": 1, \"fillRemaining\": true, "
                 "\"color\": [0.1, 0.8, 0.2, 1]}]}},"
                 "\n        {\"type\": \""
              << h.type << "\", \"fields\": {" << h.fields << "}}";
        }
        s << "],\n       \"children\": [";
        for (size_t i = 0; i < h.nodes.size(); ++i) {
            const bool handle = int(i) == h.handle;
            s << (i ? ",\n         " : "\n         ") << "{\"id\": \"" << h.name << ".n" << i << "\", \"name\": \"Node "
              << i << "\", " << (handle ? "\"tag\": \"SplineHandle\", " : "")
              << "\"position\": " << Vec(h.nodes[i], 0.0f) << ", \"components\": [{\"type\": \"SplineNode\"}";
            if (handle)
                s << ", {\"type\": \"BoundsLimits\", \"fields\": {\"limits\": [" << h.limits.x << ", " << h.limits.y
                  << ", " << h.limits.width << ", " << h.limits.height << "]}}";
            s << "]}";
        }
        s << "]}";
    }
    s << "\n    ]}";
    return s.str();
}

inline Vector2 ScreenOf(Vector3 world) {
    Vector3 p = Camera::main()->WorldToScreenPoint(world);
    return Vector2(p.x, p.y);
}

// The straight hill: ends at y = -2, its handle at (x, -1).
inline HillSpec Hill(std::string name, float x = 0.0f, float z = 0.0f, std::string type = "ShapeableHill",
                     std::string fields = {}) {
    HillSpec h;
    h.name = std::move(name);
    h.type = std::move(type);
    h.nodes = {{x - 4.0f, -2.0f}, {x, -1.0f}, {x + 4.0f, -2.0f}};
    h.limits = Rect(x - 1.0f, -3.0f, 2.0f, 5.0f);
    h.z = z;
    h.fields = std::move(fields);
    return h;
}
// A flat path at y = -0.5 behind the hills.
inline HillSpec Road() {
    HillSpec h;
    h.name = "Road";
    h.type.clear();
    h.nodes = {{-6.5f, -0.5f}, {6.5f, -0.5f}};
    h.handle = -1;
    h.z = 2.0f;
    return h;
}

// Writes the level into `content`, loads it into the current world and runs
// its first frames.
inline void LoadLevel(InputDriver& input, const testing_support::TempContent& content,
                      const std::vector<HillSpec>& hills) {
    const auto path = content.Write("scenes/level.scene.json", SceneText(hills));
    // The player makes the analytics service at boot; a level loaded without
    // one reports to the log.
    if (!game::AnalyticsService::Instance())
        GameObject::Create("Analytics")->AddComponent<game::LoggingAnalyticsService>();
    LoadReport report;
    std::string fatal;
    ASSERT_TRUE(SceneFile::Load(path, World::current().activeScene(), report, fatal)) << fatal;
    ASSERT_TRUE(report.ok()) << report.problems.front();
    // A hill's release time starts at 0, so nothing can be grabbed in a
    // level's first grab cool-down.
    input.Frames(kSettleFrames);
}

class ShapingTest : public testing_support::WorldTest {
protected:
    ShapingTest() {
        Input::set_touchBuild(true);
        Screen::set_dpi(96.0f);
        game::TweenManager::Reset();
        Time::set_maximumDeltaTime(1.0f);
    }
    ~ShapingTest() override {
        GameController::set_SceneActive(false);
        game::TweenManager::Reset();
    }

    // Loads the level and runs its first frame, in which everything starts.
    void Load(const std::vector<HillSpec>& hills) {
        LoadLevel(input, content, hills);
        controller = GameController::Instance();
        selector = SplineSelector::Instance();
    }

    static GameObject* Find(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        EXPECT_NE(go, nullptr) << name;
        return go;
    }
    template <class T>
    static T* Get(const std::string& name) {
        return Find(name)->GetComponent<T>();
    }
    static BoundsLimits* Handle(const std::string& hill) {
        return Find(hill)->transform()->Find("Node 1")->GetComponent<BoundsLimits>();
    }
    static bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

    // The controller reads the saved settings: never the user's.
    testing_support::TempDataFolder data;
    testing_support::TempContent content;
    InputDriver input{world, kDt};
    GameController* controller = nullptr;
    SplineSelector* selector = nullptr;
};

}  // namespace shaping_test
