// Scatters copies of a curve-profiled strip over a rectangle, in one mesh of
// two layers (a front strip and a hanging back strip behind it), seeded so
// that the scatter is repeatable. The vertices are made in world space, so
// the build moves the object to the origin; each strip's placement reaches
// the shader through its texture coordinates.
#pragma once

#include <vector>

#include "engine/core/TypeBuilder.h"
#include "engine/core/math/AnimationCurve.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/framework/Common.h"
#include "game/world/environment/CurveMeshSettings.h"

namespace game {

class CurveProfileMesh : public MonoBehaviour {
    ENGINE_OBJECT(CurveProfileMesh, MonoBehaviour)
public:
    // The most vertices one mesh may have, so that 16-bit indices name them all.
    static constexpr int kMaxVertices = 65535;

    // Of each strip.
    float width = 5.0f;
    CurveMeshShading shading;
    // Texture, colour, three values, segments and height of the strips.
    CurveMeshCenterBand band;
    // Thickness profile of the front layer.
    AnimationCurve profileCurve;
    // Depth of the back layer per curve unit, its profile, and its distance
    // in z behind the front layer.
    float hangScale = 1.5f;
    AnimationCurve hangCurve;
    float layerGap = 0.001f;
    Color tintA{0, 0, 0, 0};
    Color tintB{0, 0, 0, 0};
    // A strip's placement value to the number in its texture coordinates.
    AnimationCurve sizeCurve;
    // A uniform random number to a strip's vertical placement value.
    AnimationCurve distributionCurve;
    // Of the front and the back layer.
    Ref<Shader> shaderA;
    Ref<Shader> shaderB;
    // Local x, y, centred: where the strips are scattered.
    Vector2 area{40.0f, 40.0f};
    int count = 5;
    int seed = 1337;
    Color gizmoColor{0.1f, 0.1f, 0.9f, 0.5f};

    void Start() override;
    void OnDestroy() override;
    void OnDrawGizmos() override;

    // Caps `count` so that the strips stay near 64000 vertices, and always
    // within 16-bit indices; 0 when the band has no segments.
    void LimitCount();
    // Builds the scatter; a band without segments is logged and builds nothing.
    void Build();

private:
    void MakeMaterials();
    void AddInstance(const Vector3& p, float s);

    float seedValue_ = 0.0f;
    std::vector<float> t_, a_, b_, e_;
    Ref<engine::Mesh> mesh_;
    std::vector<Ref<Material>> ownMaterials_;
};

}  // namespace game
