// The settings shared by the curve-built decoration meshes: eight shading
// values for their shaders, and the shape, look and shader values of each
// band. Plain records, set in the scene.
#pragma once

#include "engine/core/TypeBuilder.h"
#include "engine/core/math/Color32.h"
#include "engine/core/math/Vector2.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "game/framework/Common.h"

namespace game {

struct CurveMeshShading {
    float param1 = 0.6f;
    float param2 = 0.8f;
    float param3 = 0.85f;
    float param4 = -5.0f;
    float param5 = 0.27f;
    float param6 = 1.0f;
    float param7 = 1.6f;
    float param8 = 0.4f;
};

struct CurveMeshCenterBand {
    Ref<Texture> texture;
    Color32 color;
    float param1 = 0.1f;
    float param2 = 0.5f;
    float param3 = 1.0f;
    // Columns of quads across the width; at least 1.
    int segments = 60;
    float height = 2.0f;
};

struct CurveMeshUpperBand {
    Ref<Texture> texture;
    Color32 color;
    // Columns of quads across the width; 0 leaves the band out.
    int segments = 30;
    float height = 3.0f;
};

struct CurveMeshSheet {
    Ref<Texture> texture;
    Color32 color;
    // At least 1 column and 2 rows.
    int columns = 20;
    int rows = 8;
    float extraLength = 4.0f;
    float width = 10.0f;
    // x: horizontal shift, y: base length.
    Vector2 offset{0.0f, 0.0f};
    // Radians.
    float angle = 0.0f;
    float lean = 0.0f;
    float vStart = 0.1f;
    bool flip = false;
    float param1 = 4.0f;
    float param2 = 2.0f;
    float param3 = 0.01f;
};

struct CurveMeshLowerBand {
    // Columns of quads across the width; at least 1.
    int segments = 60;
    float height = 5.0f;
};

// One shader per sub-mesh: centre band, lower band, sheet, upper band.
struct CurveMeshShaders {
    Ref<Shader> shader0;
    Ref<Shader> shader1;
    Ref<Shader> shader2;
    Ref<Shader> shader3;
};

}  // namespace game

ENGINE_DECLARE_RECORD(game::CurveMeshShading)
ENGINE_DECLARE_RECORD(game::CurveMeshCenterBand)
ENGINE_DECLARE_RECORD(game::CurveMeshUpperBand)
ENGINE_DECLARE_RECORD(game::CurveMeshSheet)
ENGINE_DECLARE_RECORD(game::CurveMeshLowerBand)
ENGINE_DECLARE_RECORD(game::CurveMeshShaders)
