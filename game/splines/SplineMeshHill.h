// The visible body of a hill: the spline is the ridge line, and the body
// hangs down from it as a stack of layers, one sub-mesh and one material each.
// The mesh is rebuilt whenever the ridge changes (every drag frame while the
// player shapes the hill), so a rebuild with unchanged sizes reuses every
// buffer and allocates nothing.
//
// Besides positions and uv the mesh carries, in its normal channel, what the
// hill shader draws the outline and the locked overlay from:
// - x: a length coordinate along the ridge, one unit per `xTiling` world units
//   of the scene's settings;
// - y: a depth coordinate, 1 on the ridge and 0 at the settings'
//   `outlineHeight` below it, falling further below;
// - z: a fade towards both ends (`edgeFadeWidth`; 1 everywhere at 0).
// The top band's vertices carry the values of their layer's upper edge.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/math/Color32.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "game/framework/Common.h"
#include "game/framework/InspectorButtonSlot.h"
#include "game/splines/Color32Serializer.h"
#include "game/splines/MeshBuilder.h"
#include "game/splines/SplineMeshUpdate.h"

namespace game {

class Spline;
class SplineMeshHillSettings;

// A last remapping of u and v over the whole hill.
struct HillUvRemap {
    bool enabled = false;
    float uMin = 0.0f;
    float uMax = 1.0f;
    float vMin = 0.0f;
    float vMax = 1.0f;
};

// Colours and a value a layer may give its material.
struct HillLayerColors {
    bool enabled = false;
    Color32 colorA;
    Color32 colorB;
    Color32 colorC;
    float value = 0.0f;
};

// Six floats a layer may give its material.
struct HillLayerFloats {
    bool enabled = false;
    float value1 = 0.1f;
    float value2 = 0.1f;
    float value3 = 0.1f;
    float value4 = 0.1f;
    float value5 = 0.1f;
    float value6 = 0.1f;
};

struct HillLayerRenderQueue {
    bool enabled = false;
    int queue = -1;
};

// One band of the hill's body, from the ridge downwards.
struct SplineMeshHillLayer {
    // Without one, the layer draws with the material's shader, else with
    // the hill shader.
    Ref<Shader> shader;
    // What the layer's material starts as: the hill draws with a copy of it,
    // the layer's values written over, so that the asset stays as it is.
    Ref<Material> material;
    // Thickness as a share of the hill's height (size.y).
    float relativeHeight = 1.0f;
    Color color{0.0f, 0.0f, 0.0f, 0.0f};
    // Takes what the layers above leave of 1, at every rebuild.
    bool fillRemaining = false;
    // A constant v: fixedV at the bottom edge, 1 - fixedV at the top.
    bool useFixedV = false;
    float fixedV = 0.0f;
    HillLayerColors extraColors;
    HillLayerFloats extraFloats;
    HillLayerRenderQueue renderQueueOverride;
};

class SplineMeshHill : public MonoBehaviour, public SplineMeshUpdateModes {
    ENGINE_OBJECT(SplineMeshHill, MonoBehaviour)
public:
    // The tag of the object that carries the scene's SplineMeshHillSettings.
    static constexpr std::string_view kSettingsTag = "HillSettings";

    SplineMeshHill() = default;

    Ref<Spline> spline;
    int updateMode = kNever;
    int deltaFrames = 1;
    float deltaTime = 0.1f;
    // The spline's lastUpdateFrame at the last rebuild of update mode 4.
    int lastSplineUpdateFrame = 0;
    float lastUpdateTime = 0.0f;
    int segmentCount = 50;
    bool useSegmentLength = false;
    float segmentLength = 1.0f;
    int currentSegmentCount = 0;
    int cachedSegmentCount = -1;
    int uMode = 0;
    Vector2 uvScale{1.0f, 1.0f};
    // y: the world height of relative height 1; x is not used.
    Vector2 size{1.0f, 1.0f};
    Vector2 uvOffset{0.0f, 0.0f};
    bool overrideU = false;
    Vector2 overrideURange{0.0f, 1.0f};
    bool noUInset = false;
    bool noVInset = false;
    bool flipU = false;
    int rangeMode = 0;
    float rangeStart = 0.0f;
    float rangeEnd = 1.0f;
    int segmentIndex = 0;
    Ref<engine::Mesh> mesh;
    Ref<Texture> texture;
    Ref<Texture> secondTexture;
    Color32 tint{0, 0, 0, 0};
    HillUvRemap uvRemap;
    Ref<SplineMeshHillSettings> settings;
    Vector2 uvInset{0.004f, 0.004f};
    float edgeFadeWidth = 0.0f;
    // Ridge points of the last rebuild in the spline's local space.
    std::vector<Vector3> positions;
    // 2D normals of the ridge points, in ribbon mode only.
    std::vector<Vector2> ribbonNormals;
    MeshBuilder builder;
    std::vector<Ref<Material>> materials;
    bool autoOutlineHeight = true;
    int outlineLayerIndex = 1;
    std::vector<SplineMeshHillLayer> layers;
    bool topBand = false;
    float topBandDepth = 0.5f;
    bool ribbon = false;
    bool ribbonOneSided = false;
    InspectorButtonSlot updateMeshAndMaterialsButton;
    InspectorButtonSlot syncSplineMeshDataButton;

    // The generated mesh; null before the first rebuild.
    engine::Mesh* Mesh() const { return mesh.get(); }
    int SegmentCount() const { return currentSegmentCount; }
    void set_SegmentCount(int value) { currentSegmentCount = value; }
    bool HasSegmentIndex() const { return segmentIndex != -1; }

    // Rebuilds the mesh now. Nothing happens while the component is not
    // active and enabled, or without settings or spline.
    void UpdateMesh();
    // Creates the mesh when missing and hands it to the MeshFilter and the
    // MeshCollider (when the object has one) that do not hold it yet. Every
    // rebuild gives the collider the mesh again once it is filled.
    void EnsureMesh();
    // Rebuilds the spline, the materials and the mesh.
    void UpdateMeshAndMaterials();
    void RecreateMaterials() { UpdateMaterials(true); }
    // Takes the renderer's materials when they fit the layers (unless
    // `force`), else makes one per layer; then writes every layer's values.
    void UpdateMaterials(bool force);
    // Derives the outline layer's thickness from the settings' outline height.
    void AutoOutlineHeight();
    // Has no behaviour in the game: scenes may still name the button.
    void SyncSplineMeshData() {}

    // Material values, on every material (a missing one throws
    // NullReferenceError).
    float GetHighlightFloat() const;
    void SetHighlightFloat(float value);
    void SetMaterialsColor(const Color& color);
    void ResetStateFloats();
    void SetStateFloatA();
    void SetStateFloatB();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    friend struct SplineMeshHillRegistration;

    void FindSettings();
    // Layer l's vertices and triangles, with s the share of the layers above.
    void AppendLayer(int l, float s, float H, float Lt, float c, int N);
    void AssignCollider();
    void ForEachMaterial(const std::function<void(Material&)>& apply) const;
    Material* MakeMaterial(const SplineMeshHillLayer& layer);
    static Shader* LayerShader(const SplineMeshHillLayer& layer);

    // The spline's revision at the last rebuild of update mode 4, so that two
    // rebuilds of the spline in one frame both reach the mesh.
    uint64_t lastSplineRevision_ = 0;
    // Column boundaries of the last rebuild.
    std::vector<float> columns_;
    // Materials this hill made, destroyed with it.
    std::vector<Ref<Material>> ownMaterials_;
    // A level without hill settings draws no hills: said once per hill.
    bool reportedMissingSettings_ = false;
};

}  // namespace game

ENGINE_DECLARE_RECORD(game::HillUvRemap)
ENGINE_DECLARE_RECORD(game::HillLayerColors)
ENGINE_DECLARE_RECORD(game::HillLayerFloats)
ENGINE_DECLARE_RECORD(game::HillLayerRenderQueue)
ENGINE_DECLARE_RECORD(game::SplineMeshHillLayer)
