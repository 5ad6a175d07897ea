// Builds splines the way a scene file does: the spline object and one child
// node object per point are made in one batch, so the spline awakes with its
// nodes in place and builds itself.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineNode.h"

namespace splines_test {

using engine::GameObject;
using engine::Vector3;
using game::Spline;
using game::SplineNode;

struct SplineSpec {
    std::vector<Vector3> points;
    Spline::InterpolationMode mode = Spline::InterpolationMode::Hermite;
    bool closed = false;
    std::string name = "Spline";
};

inline Spline* MakeSpline(const SplineSpec& spec) {
    engine::World& world = engine::World::current();
    world.BeginBatch();
    GameObject* go = GameObject::Create(spec.name);
    auto* spline = go->AddComponent<Spline>();
    spline->interpolationMode = spec.mode;
    spline->closed = spec.closed;
    for (size_t i = 0; i < spec.points.size(); ++i) {
        GameObject* node = GameObject::CreateIn(*go->scene(), "Node " + std::to_string(i), go->transform());
        node->transform()->set_localPosition(spec.points[i]);
        spline->nodes.emplace_back(node->AddComponent<SplineNode>());
    }
    world.EndBatch();
    return spline;
}

inline Spline* MakeSpline(std::vector<Vector3> points,
                          Spline::InterpolationMode mode = Spline::InterpolationMode::Hermite, bool closed = false) {
    return MakeSpline(SplineSpec{std::move(points), mode, closed});
}

// Points evenly along x, from 0 in steps of `spacing`.
inline std::vector<Vector3> PointsAlongX(int count, float spacing = 1.0f) {
    std::vector<Vector3> out;
    for (int i = 0; i < count; ++i) out.push_back({float(i) * spacing, 0.0f, 0.0f});
    return out;
}

inline SplineNode* Node(const Spline* spline, int index) { return spline->nodes.at(size_t(index)).get(); }

inline void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace splines_test
