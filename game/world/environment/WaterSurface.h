// A rectangle of interactive water. Its look comes from a small disturbance
// field kept in two one-channel render textures: each frame the simulation
// material reads the newer one and draws the next state into the other, and
// the water's materials and the renderers around it (the background behind
// it, the splashes) sample the newest. Disturbances enter through six touch
// slots handed to the simulation shader as a vector array: the first ones
// (up to four) are fixed by the WaterMarkers under the marker container, the
// rest follow the fingers on the water, each with its own splash.
//
// The scene gives the water a parent and these children: "Markers" (the
// markers' container), "Splashes" (where the splash instances go, with any
// other renderers that show the field), "Background/Surface" (the renderer
// behind the water) and optionally "Collider" (a BoxCollider sized to the
// water). The water object itself carries a MeshFilter, MeshRenderer and
// MeshCollider; its top edge is at local y = 0 and it hangs down by its
// height, centred on local x = 0.
#pragma once

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/MathSerializers.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/EventInterfaces.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "game/framework/Common.h"
#include "game/framework/InspectorButtonSlot.h"
#include "game/framework/PointerRecord.h"
#include "game/splines/MeshBuilder.h"

namespace engine {
class MeshCollider;
}

namespace game {

class WaterColorSettings {
public:
    Ref<Texture> textureA;
    Ref<Texture> textureB;
    Color colorA{0.173f, 0.137f, 0.212f, 1};
    Color colorB{0.318f, 0.294f, 0.286f, 1};
    Color colorC{0.816f, 0.914f, 0.906f, 1};
    Color colorD{0.376f, 0.514f, 0.506f, 1};
    float valueA = 3.0f;
    float valueB = 1.0f;
    float valueC = 0.35f;
    float valueD = 2.0f;
};

class WaterSurface : public MonoBehaviour,
                     public IPointerDownHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerUpHandler {
    ENGINE_OBJECT(WaterSurface, MonoBehaviour)
public:
    static constexpr int kSlotCount = 6;
    static constexpr const char* kMarkerContainer = "Markers";
    static constexpr const char* kSplashContainer = "Splashes";
    static constexpr const char* kBackgroundPath = "Background/Surface";
    static constexpr const char* kColliderChild = "Collider";
    static constexpr const char* kSplashLeft = "Left";
    static constexpr const char* kSplashRight = "Right";
    static constexpr const char* kSplashEmitter = "Emitter";
    static constexpr const char* kSplashSeparator = " #";
    static constexpr const char* kShowAlphaKeyword = "WATER_SHOW_ALPHA";
    static constexpr const char* kShowBackgroundKeyword = "WATER_SHOW_BACKGROUND";

    Vector2 size{7, 10};
    int resolutionOffsetX = 0;
    int resolutionOffsetY = 0;
    int resolutionX = 25;
    int resolutionY = 50;
    float texelScaleX = 1.0f;
    float texelScaleY = 1.0f;
    float topBandFraction = 0.1f;
    WaterColorSettings colors;
    Ref<Shader> surfaceShader;
    Ref<Shader> backShader;
    Ref<Shader> simulationShader;
    Ref<Shader> clearShader;
    Vector2 simulationFactors{0, 1};
    float splashSpread = 20.0f;
    Ref<GameObject> splashPrefab;
    // Each carries one inspector button; they hold no game data.
    InspectorButtonSlot forceMaterialUpdateButton;
    InspectorButtonSlot debugShowBackgroundButton;
    InspectorButtonSlot debugShowAlphaButton;
    InspectorButtonSlot hideDebugButton;
    float touchRadius = 0.8f;
    float touchJitter = 0;

    // --- run-time state ----------------------------------------------------
    Ref<MeshFilter> meshFilter;
    Ref<engine::MeshCollider> meshCollider;
    MeshBuilder builder;
    std::vector<Ref<Material>> materials;
    Ref<Mesh> surfaceMesh;
    Ref<Mesh> colliderMesh;
    std::array<Ref<RenderTexture>, 2> stateTextures;
    int currentState = 0;
    Ref<Material> simulationMaterial;
    Ref<Material> clearMaterial;
    float scrollPhase = 0;
    Ref<Renderer> backgroundRenderer;
    std::vector<Ref<Renderer>> extraRenderers;
    MaterialPropertyBlock backgroundBlock;
    MaterialPropertyBlock extraBlock;
    float touchScale = 1.0f;
    std::vector<Vector4> touchSlots{{-1, -1, 0, 0}, {-1, -1, 0, 0}, {-1, -1, 0, 0},
                                    {-1, -1, 0, 0}, {-2, -2, 0, 0}, {-2, -2, 0, 0}};
    int maxMarkers = 4;
    int markerCount = 0;
    Vector2 touchRadiusUV;
    // Pointer id to the slot its finger holds.
    std::map<int, int> activeTouches;
    // Fingers that slid onto the water while pressed: their lift may happen
    // off the water's collider, so the pointer manager's up event ends them.
    std::set<int> slidOnPointers;

    std::array<Ref<GameObject>, kSlotCount> splashes;
    std::array<Ref<Transform>, kSlotCount> splashRoots;
    std::array<Ref<Transform>, kSlotCount> splashLeft;
    std::array<Ref<Transform>, kSlotCount> splashRight;
    std::array<Ref<ParticleSystem>, kSlotCount> splashEmitters;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    void ResetSimulation();
    void Refresh();
    void CreateSeperateMaterials();
    void EnableShowBackground();
    void EnableShowAlpha();
    void DisableShowBackground();

    int FreeSlotCount() const { return kSlotCount - markerCount; }
    int ActiveTouchCount() const { return int(activeTouches.size()); }
    bool CanStartTouch() const { return ActiveTouchCount() < FreeSlotCount(); }
    static float RemapHeight(float v);
    // The grid size the water's size and offsets give, clamped to 2..256.
    void ComputeResolution();

    bool StartTouch(int pointerId, Vector2 screenPosition);
    void UpdateTouch(int slot, Vector2 screenPosition);
    void EndTouch(int pointerId);
    void OnHeld(PointerRecord record);
    void OnReleased(PointerRecord record);

    void CreateSplashes();
    void PlaySplash(int slot);
    void StopSplash(int slot);
    bool IsSplashPlaying(int slot) const;
    void DestroySplashes();

    // The newest state of the field.
    RenderTexture* currentTexture() const { return stateTextures[size_t(currentState)].get(); }

private:
    void Setup();
    void SetupMarkers();
    void BuildSurfaceMesh();
    void BuildColliderQuad();
    void CreateStateTextures();
    void UpdateSimulationParameters();
    void Simulate();
    void ApplyColors();
    void ReleaseStateTextures();
    void CollectExtraRenderers();
    void WriteBounds();
    void SetOnWaterMaterials(int entry, float value);
    float ViewDistance() const;
    bool IsInputBlocked() const;
    void ListenToHeld(bool listen);
    void ListenToReleased(bool listen);
};

}  // namespace game

ENGINE_DECLARE_RECORD(game::WaterColorSettings)
