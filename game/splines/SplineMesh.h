// Bends copies of a small base mesh along a spline: the covered range is cut
// into segments, each receiving one copy stretched from its start parameter
// to its end parameter (the base spans z = -0.5 .. +0.5 along the segment).
// Optional start and end meshes replace the first and the last copy, and the
// vertex modifiers on the object and its children may move every vertex
// before it is placed. Ropes and decorations use it; hills have their own
// mesh (SplineMeshHill).
//
// A rebuild with unchanged sizes reuses the base copies and the output
// buffer. Normals are neither copied nor computed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math/Bounds.h"
#include "engine/render/Mesh.h"
#include "game/framework/Common.h"
#include "game/splines/SplineMeshUpdate.h"

namespace game {

class Spline;
class SplineMeshModifier;

// A mesh's geometry as plain arrays: a copy of a base mesh, or the output
// buffer of a bend, filled up to its two counters.
class SplineMeshData {
public:
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    Bounds bounds;
    int vertexCount = 0;
    int triangleCount = 0;
    Ref<engine::Mesh> sourceMesh;

    // The mesh's vertices, uv, indices and bounds; empty for null.
    explicit SplineMeshData(engine::Mesh* mesh);
    // A buffer for `copies` copies of `base` plus each of `extras` once.
    SplineMeshData(const SplineMeshData& base, int copies, const std::vector<const SplineMeshData*>& extras);

    bool IsFor(const engine::Mesh* mesh) const { return sourceMesh.get() == mesh; }
    // The arrays are as long as the second constructor would make them.
    bool Fits(const SplineMeshData& base, int copies, const std::vector<const SplineMeshData*>& extras) const;
    void Reset() { vertexCount = triangleCount = 0; }
    // The filled parts of the arrays, as the mesh's vertices, uv 0 and indices.
    void WriteTo(engine::Mesh& mesh) const;

private:
    static void Sizes(const SplineMeshData& base, int copies, const std::vector<const SplineMeshData*>& extras,
                      size_t& vertices, size_t& uv, size_t& triangles);
};

class SplineMesh : public MonoBehaviour, public SplineMeshUpdateModes {
    ENGINE_OBJECT(SplineMesh, MonoBehaviour)
public:
    // uvMode values; any other keeps the base mesh's uv.
    static constexpr int kParameterInV = 0;
    static constexpr int kParameterInU = 1;

    SplineMesh() = default;

    Ref<Spline> spline;
    int updateMode = kNever;
    int deltaFrames = 1;
    float deltaTime = 0.1f;
    // The spline's lastUpdateFrame at the last rebuild of update mode 4.
    int lastSplineUpdateFrame = 0;
    float lastUpdateTime = 0.0f;
    Ref<engine::Mesh> startBaseMesh;
    Ref<engine::Mesh> baseMesh;
    Ref<engine::Mesh> endBaseMesh;
    int segmentCount = 50;
    bool useSegmentLength = false;
    float segmentLength = 1.0f;
    int currentSegmentCount = 0;
    // Derived from segmentLength; kept until set to 0 or below.
    int cachedSegmentCount = -1;
    int uvMode = kParameterInV;
    Vector2 uvScale{1.0f, 1.0f};
    Vector2 xyScale{1.0f, 1.0f};
    bool highAccuracy = false;
    int rangeMode = 0;
    float rangeStart = 0.0f;
    float rangeEnd = 1.0f;
    int segmentIndex = 0;
    std::shared_ptr<SplineMeshData> startMeshData;
    std::shared_ptr<SplineMeshData> baseMeshData;
    std::shared_ptr<SplineMeshData> endMeshData;
    std::shared_ptr<SplineMeshData> outputMeshData;
    Ref<engine::Mesh> bentMesh;
    bool rotateVertices = false;

    engine::Mesh* Mesh() const { return bentMesh.get(); }
    engine::Mesh* GetMesh() const { return bentMesh.get(); }
    // The count of the last rebuild; every rebuild overwrites it. Other
    // components change the result through segmentCount.
    int SegmentCount() const { return currentSegmentCount; }
    void set_SegmentCount(int value) { currentSegmentCount = value; }
    bool HasSegmentIndex() const { return segmentIndex != -1; }

    // Rebuilds the mesh now; nothing while not active and enabled.
    void UpdateMesh();

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ComeIntoPlay();
    void EnsureMesh();
    void PrepareData(int count);
    // Copy `data` over segment k.
    void Bend(const SplineMeshData& data, int k);
    // The spline's position and orientation at p in its transform's frame.
    Vector3 LocalPosition(float p) const;
    Quaternion LocalRotation(float p) const;

    std::vector<float> boundaries_;
    std::vector<Vector3> boundaryPositions_;
    std::vector<Quaternion> boundaryRotations_;
    Quaternion frameInverse_;
    std::vector<SplineMeshModifier*> modifiers_;
    uint64_t lastSplineRevision_ = 0;
};

}  // namespace game
