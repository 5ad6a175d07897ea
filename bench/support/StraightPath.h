// A straight two-node path with its crossing finder, made in one batch: the
// networks the walker and creature benchmarks run on.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/pathnet/SplineIntersector.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineNode.h"

namespace bench_support {

inline game::Spline* MakePath(engine::World& world, const std::string& name, engine::Vector2 from, engine::Vector2 to,
                              float z) {
    world.BeginBatch();
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->set_position({0.0f, 0.0f, z});
    auto* spline = go->AddComponent<game::Spline>();
    spline->interpolationMode = game::Spline::InterpolationMode::Linear;
    for (engine::Vector2 p : {from, to}) {
        engine::GameObject* node = engine::GameObject::CreateIn(*go->scene(), "Node", go->transform());
        node->transform()->set_localPosition({p.x, p.y, 0.0f});
        spline->nodes.emplace_back(node->AddComponent<game::SplineNode>());
    }
    go->AddComponent<game::SplineIntersector>();
    world.EndBatch();
    return spline;
}

}  // namespace bench_support
