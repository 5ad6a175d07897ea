// Builds hills the way a scene does: the tagged settings object, a ridge
// spline, and a hill object with a mesh filter, a renderer and the hill mesh.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/splines/HillShader.h"
#include "game/splines/SplineMeshHill.h"
#include "game/splines/SplineMeshHillSettings.h"
#include "game/splines/SplineTestSupport.h"

namespace hills_test {

using engine::Color;
using engine::GameObject;
using game::SplineMeshHill;
using game::SplineMeshHillLayer;
using game::SplineMeshHillSettings;

inline SplineMeshHillSettings* MakeSettings(float outlineHeight = 0.5f, float xTiling = 1.0f) {
    GameObject* go = GameObject::Create("Hill settings");
    go->set_tag(std::string(SplineMeshHill::kSettingsTag));
    auto* settings = go->AddComponent<SplineMeshHillSettings>();
    settings->outlineHeight = outlineHeight;
    settings->xTiling = xTiling;
    return settings;
}

inline SplineMeshHillLayer Layer(float relativeHeight, bool fillRemaining = false,
                                 Color color = Color(0.5f, 0.5f, 0.5f, 1.0f)) {
    SplineMeshHillLayer layer;
    layer.shader = engine::Ref(game::HillShader::Get());
    layer.relativeHeight = relativeHeight;
    layer.fillRemaining = fillRemaining;
    layer.color = color;
    return layer;
}

struct HillSpec {
    std::vector<SplineMeshHillLayer> layers;
    int columns = 2;
    float height = 2.0f;
    std::string name = "Hill";
};

// A hill over `spline`, not yet started; the outline thickness is left as
// given. `settings` is handed over so that the hill can be rebuilt at once.
inline SplineMeshHill* MakeHill(game::Spline* spline, const HillSpec& spec,
                                SplineMeshHillSettings* settings = nullptr) {
    GameObject* go = GameObject::Create(spec.name);
    go->AddComponent<engine::MeshFilter>();
    go->AddComponent<engine::MeshRenderer>();
    auto* hill = go->AddComponent<SplineMeshHill>();
    hill->spline = engine::Ref(spline);
    hill->layers = spec.layers;
    hill->segmentCount = spec.columns;
    hill->size = {1.0f, spec.height};
    hill->autoOutlineHeight = false;
    hill->settings = engine::Ref(settings);
    return hill;
}

// Two layers, 0.3 and the rest, over a straight ridge from x = 0 to x = 2 at y = 0.
inline std::vector<SplineMeshHillLayer> TwoLayers() { return {Layer(0.3f), Layer(0.7f, true)}; }

}  // namespace hills_test
