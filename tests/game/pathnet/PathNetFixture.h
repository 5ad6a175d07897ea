// A small level for path network tests: a game controller, a game camera at
// (0, 0, -10) looking along +z on a 1024x768 screen, and paths made the way a
// scene file makes them (spline, nodes and intersector in one batch). Paths
// can carry a box collider on the path-collider layer round their nodes, so
// that end rays and line-of-sight tests meet them. Intersectors start on the
// first frame: call Settle() after building.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/camera/GameCamera.h"
#include "game/framework/GameController.h"
#include "game/pathnet/EndRayIntersector.h"
#include "game/pathnet/Intersector.h"
#include "game/pathnet/PathSectionSettings.h"
#include "game/pathnet/SplineIntersector.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineNode.h"
#include "game/splines/SplineRegistry.h"
#include "support/TestWorld.h"

namespace pathnet_test {

using namespace engine;
using game::EndRayIntersector;
using game::Intersection;
using game::Intersector;
using game::Spline;
using game::SplineIntersector;

inline constexpr int kPathLayer = 20;
inline constexpr int kOccluderLayer = 21;

struct PathSpec {
    std::string name;
    // x, y of each node; the path lies at depth z.
    std::vector<Vector2> points;
    float z = 0.0f;
    Spline::InterpolationMode mode = Spline::InterpolationMode::Linear;
    bool collider = false;
    // Adds more to the path's object inside the same batch, so that the
    // intersector awakes with it in place.
    std::function<void(GameObject*)> decorate = nullptr;
};

class PathNetTest : public testing_support::WorldTest {
protected:
    PathNetTest() {
        LayerMask::SetLayerName(kPathLayer, "Path");
        LayerMask::SetLayerName(kOccluderLayer, "Occluder");
        Physics::set_autoSyncTransforms(true);
        controller = GameObject::Create("Game Controller")->AddComponent<game::GameController>();
        camera = MakeGameCamera();
    }
    // Leaving the level is a scene unload: nothing cleans up crossings.
    ~PathNetTest() override {
        game::GameController::set_SceneActive(false);
        LayerMask::SetLayerName(kPathLayer, "");
        LayerMask::SetLayerName(kOccluderLayer, "");
    }

    // The game camera of the level; again after a test took it away.
    static Camera* MakeGameCamera() {
        GameObject* cameraObject = GameObject::Create("Game Camera");
        cameraObject->set_tag("MainCamera");
        cameraObject->transform()->set_position({0.0f, 0.0f, -10.0f});
        cameraObject->AddComponent<game::GameCamera>();
        return cameraObject->GetComponent<Camera>();
    }

    template <class I = SplineIntersector>
    I* MakePath(const PathSpec& spec) {
        World& w = World::current();
        w.BeginBatch();
        GameObject* go = GameObject::Create(spec.name);
        go->transform()->set_position({0.0f, 0.0f, spec.z});
        auto* spline = go->AddComponent<Spline>();
        spline->interpolationMode = spec.mode;
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (size_t i = 0; i < spec.points.size(); ++i) {
            GameObject* node = GameObject::CreateIn(*go->scene(), "Node " + std::to_string(i), go->transform());
            node->transform()->set_localPosition({spec.points[i].x, spec.points[i].y, 0.0f});
            spline->nodes.emplace_back(node->AddComponent<game::SplineNode>());
            minX = std::min(minX, spec.points[i].x);
            maxX = std::max(maxX, spec.points[i].x);
            minY = std::min(minY, spec.points[i].y);
            maxY = std::max(maxY, spec.points[i].y);
        }
        I* intersector = go->AddComponent<I>();
        if (spec.collider) {
            GameObject* box = GameObject::CreateIn(*go->scene(), "Collider", go->transform());
            box->set_layer(kPathLayer);
            auto* collider = box->AddComponent<BoxCollider>();
            collider->set_center({(minX + maxX) * 0.5f, (minY + maxY) * 0.5f, 0.0f});
            collider->set_size({maxX - minX + 0.5f, maxY - minY + 0.5f, 0.2f});
            box->AddComponent<game::SplineRegistry>();
        }
        if (spec.decorate) spec.decorate(go);
        w.EndBatch();
        return intersector;
    }

    // A box on the occluder layer, which hides what lies behind it.
    GameObject* MakeOccluder(Vector3 center, Vector3 size) {
        GameObject* go = GameObject::Create("Occluder");
        go->set_layer(kOccluderLayer);
        go->transform()->set_position(center);
        go->AddComponent<BoxCollider>()->set_size(size);
        return go;
    }

    game::PathSectionSettings* AddSection(Intersector* intersector, float acceleration, float cost) {
        auto* settings = intersector->gameObject()->AddComponent<game::PathSectionSettings>();
        settings->accelerationFactor = acceleration;
        settings->costFactor = cost;
        intersector->sectionSettings = Ref(settings);
        return settings;
    }

    // Runs the first frame, in which every intersector starts.
    void Settle() { Frames(1); }

    Vector2 ScreenOf(Vector3 world) const { return Vector2(camera->WorldToScreenPoint(world)); }

    static std::vector<float> Parameters(const Intersector* intersector) {
        std::vector<float> out;
        for (const auto& [key, node] : intersector->intersections) out.push_back(node->Parameter());
        return out;
    }

    // The parameters on `on` of the crossings whose partner lies on `with`.
    static std::vector<float> CrossingsWith(const Intersector* on, const Intersector* with) {
        std::vector<float> out;
        for (const auto& [key, node] : on->intersections)
            if (auto other = node->GetOther(); other && other->GetIntersector() == with)
                out.push_back(node->Parameter());
        return out;
    }

    game::GameController* controller = nullptr;
    Camera* camera = nullptr;
};

}  // namespace pathnet_test
