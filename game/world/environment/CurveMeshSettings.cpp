/*
 * Registers the fields of the curve mesh records by name, so that the type system can reach their
 * values. It holds no logic: defaults sit in the structs, and the meshes that use a record check
 * its values themselves.
 */
#include "game/world/environment/CurveMeshSettings.h"

#include "engine/core/MathSerializers.h"
#include "game/splines/Color32Serializer.h"

using game::CurveMeshCenterBand;
using game::CurveMeshLowerBand;
using game::CurveMeshShaders;
using game::CurveMeshShading;
using game::CurveMeshSheet;
using game::CurveMeshUpperBand;

// CurveProfileMesh copies these values in the order param1 to param8 into consecutive shader
// entries, so the number in a name decides which shader value it feeds.
ENGINE_REGISTER_RECORD(game::CurveMeshShading, CurveMeshShading) {
    type.Field("param1", &CurveMeshShading::param1)
        .Field("param2", &CurveMeshShading::param2)
        .Field("param3", &CurveMeshShading::param3)
        .Field("param4", &CurveMeshShading::param4)
        .Field("param5", &CurveMeshShading::param5)
        .Field("param6", &CurveMeshShading::param6)
        .Field("param7", &CurveMeshShading::param7)
        .Field("param8", &CurveMeshShading::param8);
}

// No range is registered for segments, so a user must check it before dividing by it, as
// CurveProfileMesh::Build does.
ENGINE_REGISTER_RECORD(game::CurveMeshCenterBand, CurveMeshCenterBand) {
    type.Field("texture", &CurveMeshCenterBand::texture)
        .Field("color", &CurveMeshCenterBand::color)
        .Field("param1", &CurveMeshCenterBand::param1)
        .Field("param2", &CurveMeshCenterBand::param2)
        .Field("param3", &CurveMeshCenterBand::param3)
        .Field("segments", &CurveMeshCenterBand::segments)
        .Field("height", &CurveMeshCenterBand::height);
}

ENGINE_REGISTER_RECORD(game::CurveMeshUpperBand, CurveMeshUpperBand) {
    type.Field("texture", &CurveMeshUpperBand::texture)
        .Field("color", &CurveMeshUpperBand::color)
        .Field("segments", &CurveMeshUpperBand::segments)
        .Field("height", &CurveMeshUpperBand::height);
}

// The param fields here are separate from those of the same name in the other records; each name
// is bound to its own struct's member.
ENGINE_REGISTER_RECORD(game::CurveMeshSheet, CurveMeshSheet) {
    type.Field("texture", &CurveMeshSheet::texture)
        .Field("color", &CurveMeshSheet::color)
        .Field("columns", &CurveMeshSheet::columns)
        .Field("rows", &CurveMeshSheet::rows)
        .Field("extraLength", &CurveMeshSheet::extraLength)
        .Field("width", &CurveMeshSheet::width)
        .Field("offset", &CurveMeshSheet::offset)
        .Field("angle", &CurveMeshSheet::angle)
        .Field("lean", &CurveMeshSheet::lean)
        .Field("vStart", &CurveMeshSheet::vStart)
        .Field("flip", &CurveMeshSheet::flip)
        .Field("param1", &CurveMeshSheet::param1)
        .Field("param2", &CurveMeshSheet::param2)
        .Field("param3", &CurveMeshSheet::param3);
}

// Unlike the center and upper bands, this one carries no texture or color of its own.
ENGINE_REGISTER_RECORD(game::CurveMeshLowerBand, CurveMeshLowerBand) {
    type.Field("segments", &CurveMeshLowerBand::segments).Field("height", &CurveMeshLowerBand::height);
}

ENGINE_REGISTER_RECORD(game::CurveMeshShaders, CurveMeshShaders) {
    type.Field("shader0", &CurveMeshShaders::shader0)
        .Field("shader1", &CurveMeshShaders::shader1)
        .Field("shader2", &CurveMeshShaders::shader2)
        .Field("shader3", &CurveMeshShaders::shader3);
}
