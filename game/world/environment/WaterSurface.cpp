/*
 * Draws and steps a patch of water that reacts to fingers. OnEnable builds the materials,
 * textures, splashes and meshes, then puts the markers into the first touch slots; Update advances
 * the field by one step. Pointer events run through StartTouch, UpdateTouch and EndTouch, which
 * write touchSlots, and Simulate uploads those slots before it draws the next state. activeTouches
 * ties a finger to its slot, and the slot number also indexes the splash arrays. Setup has to come
 * first, and does its main work once, on a water that has a parent.
 */
#include "game/world/environment/WaterSurface.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/math/Mathf.h"
#include "engine/core/math/Random.h"
#include "engine/input/PointerEventData.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Instantiate.h"
#include "game/camera/GameCamera.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameController.h"
#include "game/framework/GameUtil.h"
#include "game/framework/InspectorAttributes.h"
#include "game/framework/PointerInputManager.h"
#include "game/framework/ShaderIds.h"
#include "game/world/environment/SplashSound.h"
#include "game/world/environment/WaterMarker.h"

namespace game {

namespace {

// Turns an entry number of the ShaderIds table into the property id that materials and property
// blocks take, so the numbers passed below are table entries and not ids themselves.
int Id(int entry) { return ShaderIds::Get(entry); }

// A child the scene must give the water; a missing one is reported by name.
Transform* RequireChild(const Transform* transform, const char* path, const char* role) {
    Transform* child = transform->Find(path);
    if (!child)
        throw NullReferenceError("water \"" + transform->gameObject()->name() + "\" has no " + role + " child \"" +
                                 path + "\"");
    return child;
}

}  // namespace

// Mixes 70% of the plain height with 30% of an exponential curve that stays near zero until close
// to the top. 1 stays 1, 0.5 becomes 0.35 + 0.3 * 2^-5, about 0.359, and 0 becomes about 0.0003.
// Markers and fingers both go through it, so equal heights land on the same row of the field.
float WaterSurface::RemapHeight(float v) { return Mathf::Lerp(v, std::pow(2.0f, -10.0f * (1.0f - v)), 0.3f); }

// The default size of 7 by 10 gives 25 columns and 50 rows before the offsets; a height of 60
// would give 300 rows and is cut to 256. The lower limit of 2 also keeps the divisions by the
// resolution elsewhere away from zero.
void WaterSurface::ComputeResolution() {
    resolutionX = Mathf::RoundToInt(size.x * 3.5714285f) + resolutionOffsetX;
    resolutionY = Mathf::RoundToInt(size.y * 5.0f) + resolutionOffsetY;
    resolutionX = std::clamp(resolutionX, 2, 256);
    resolutionY = std::clamp(resolutionY, 2, 256);
}

// --- life cycle ----------------------------------------------------------

void WaterSurface::OnEnable() {
    backgroundBlock = MaterialPropertyBlock();
    extraBlock = MaterialPropertyBlock();
    // Does its full work on the first enable; later it just recomputes the resolution, which
    // BuildSurfaceMesh below reads.
    Setup();
    // A water enabled again after a disable lost its splashes with it.
    if (meshFilter && simulationMaterial && Application::isPlaying() &&
        std::none_of(splashes.begin(), splashes.end(), [](const Ref<GameObject>& s) { return bool(s); })) {
        // The order matters: the new splashes must exist before their renderers are collected, and
        // the bounds are written to the collected renderers. On a first enable in play Setup has
        // already done all this, so with a splash prefab set the test above fails and no second
        // set is made.
        CreateSplashes();
        CollectExtraRenderers();
        WriteBounds();
    }
    SetupMarkers();
    BuildSurfaceMesh();
}

void WaterSurface::OnDisable() {
    // Held fingers let go first, so that no handler outlives the splashes.
    while (!activeTouches.empty()) EndTouch(activeTouches.begin()->first);
    // Comes after the touches have ended, because EndTouch still stops the splash of its slot.
    DestroySplashes();
}

// The null tests cover a water without a parent: Setup left early there, so it has a surface mesh
// but no simulation materials, collider mesh or textures.
void WaterSurface::OnDestroy() {
    ReleaseStateTextures();
    for (const Ref<Material>& m : {simulationMaterial, clearMaterial})
        if (m) Object::Destroy(m.get());
    for (const Ref<Mesh>& m : {surfaceMesh, colliderMesh})
        if (m) Object::Destroy(m.get());
}

void WaterSurface::Update() {
    // Farther water gets a larger touch: at a view distance of 10 the scale is 0.45. StartTouch
    // reads the value once per touch, so a finger already down keeps the size it began with.
    touchScale = ViewDistance() * 0.03f * 1.5f;
    Simulate();
}

// Gives the depth of the water's origin as seen by the main camera, or 0 without one, in which
// case touches and splash spread shrink to nothing.
float WaterSurface::ViewDistance() const {
    const Camera* camera = Camera::main();
    return camera ? camera->WorldToViewportPoint(transform()->position()).z : 0.0f;
}

// --- set-up --------------------------------------------------------------

void WaterSurface::Setup() {
    // A water without a parent stays inert: with no simulation material, Simulate and UpdateTouch
    // return at once.
    if (!transform()->parent()) return;
    ComputeResolution();
    // The filter doubles as the mark that set-up has run, which keeps a second call from creating
    // the textures and materials again. The resolution is computed before this test so that
    // Refresh picks up an edited size.
    if (meshFilter) return;
    meshFilter = Ref(GetComponent<MeshFilter>());
    meshCollider = Ref(GetComponent<engine::MeshCollider>());
    if (!meshFilter) throw NullReferenceError("water \"" + gameObject()->name() + "\" has no MeshFilter");
    // Comes before CollectExtraRenderers, which finds the splashes by searching the container they
    // are placed in.
    if (Application::isPlaying()) CreateSplashes();
    CollectExtraRenderers();
    Renderer* renderer = GetComponent<Renderer>();
    if (!renderer) throw NullReferenceError("water \"" + gameObject()->name() + "\" has no renderer");
    materials.clear();
    for (Material* m : renderer->materials()) materials.emplace_back(m);
    WriteBounds();

    builder.SetVertexCapacity(6);
    builder.SetUvCapacity(6);
    builder.SetUv2Capacity(6);
    builder.EnsureTriangleCapacity(6);

    // BuildColliderQuad returns at once while this mesh is null, so it has to be created first.
    colliderMesh = Ref(World::current().Create<Mesh>("Water Collider"));
    // Without an editor no saved collider mesh exists: the quad is built here
    // so that a touch can hit the water at all.
    BuildColliderQuad();
    simulationMaterial = Ref(World::current().Create<Material>(simulationShader.get()));
    clearMaterial = Ref(World::current().Create<Material>(clearShader.get()));

    // Needs both the clear material, used to wipe the new textures, and the material list, which
    // receives the texel sizes. The parameters must then be set before Simulate, whose first step
    // gives the materials a field to sample before the first Update. The markers are not in the
    // slots yet at that point.
    CreateStateTextures();
    UpdateSimulationParameters();
    ApplyColors();
    Simulate();

    if (Transform* child = transform()->Find(kColliderChild))
        if (auto* box = child->GetComponent<engine::BoxCollider>()) {
            // The origin is at the top edge, so the box is centred half a height down: with a
            // height of 10 the centre is at y = -5 and the box spans 0 to -10.
            box->set_center(Vector3(0, -size.y / 2, 0));
            box->set_size(Vector3(size.x, size.y, 0.05f));
        }
}

// Rebuilds the list from nothing, so renderers of destroyed splashes do not stay in it. The splash
// container and the background are required here, and a missing one throws.
void WaterSurface::CollectExtraRenderers() {
    Transform* container = RequireChild(transform(), kSplashContainer, "splash container");
    extraRenderers.clear();
    Transform* background = RequireChild(transform(), kBackgroundPath, "background");
    backgroundRenderer = Ref(background->GetComponent<Renderer>());
    if (!backgroundRenderer)
        throw NullReferenceError("water \"" + gameObject()->name() + "\": \"" + kBackgroundPath + "\" has no renderer");
    for (Renderer* r : container->GetComponentsInChildren<Renderer>(true)) extraRenderers.emplace_back(r);
}

// Packs the world rectangle as left, right, top, bottom: a 7 by 10 water at the origin gives
// (-3.5, 3.5, 0, -10). Size is taken as world units, without the transform's scale or rotation.
void WaterSurface::WriteBounds() {
    const Vector3 p = transform()->position();
    const Vector4 bounds(p.x - size.x / 2, p.x + size.x / 2, p.y, p.y - size.y);
    if (backgroundRenderer) {
        // The block is read back before it is written, so that other values on the renderer, such
        // as the field texture set by Simulate, survive the change.
        backgroundRenderer->GetPropertyBlock(backgroundBlock);
        backgroundBlock.SetVector(Id(44), bounds);
        backgroundRenderer->SetPropertyBlock(backgroundBlock);
    }
    for (const Ref<Renderer>& r : extraRenderers) {
        if (!r) continue;
        // Starts from an empty block for each renderer, so nothing read from the previous one can
        // carry over.
        extraBlock = MaterialPropertyBlock();
        r->GetPropertyBlock(extraBlock);
        extraBlock.SetVector(Id(44), bounds);
        r->SetPropertyBlock(extraBlock);
    }
}

void WaterSurface::CreateStateTextures() {
    for (Ref<RenderTexture>& texture : stateTextures) {
        texture = Ref(RenderTexture::New(resolutionX, resolutionY, 0, engine::RenderTextureFormat::R8));
        texture->set_useMipMap(false);
        texture->set_autoGenerateMips(false);
        // Clamping makes a sample past the border repeat the edge instead of wrapping round to the
        // opposite side of the water.
        texture->set_wrapMode(engine::TextureWrapMode::Clamp);
        texture->Create();
    }
    for (const Ref<Material>& m : materials) {
        if (!m) continue;
        // The size of one cell in texture coordinates, times the scale: 1 / 25 = 0.04 across and 1
        // / 50 = 0.02 down at the default size.
        m->SetFloat(Id(45), texelScaleX / float(resolutionX));
        m->SetFloat(Id(46), texelScaleY / float(resolutionY));
    }
    // New textures have no defined contents, so they are cleared before the first step reads one.
    ResetSimulation();
}

// Clears both textures, so it does not matter which one currentState points at. The touch slots
// are left alone: markers and fingers still down disturb the field again from the next step.
void WaterSurface::ResetSimulation() {
    for (const Ref<RenderTexture>& texture : stateTextures) {
        if (!texture) continue;
        texture->DiscardContents();
        Graphics::Blit(nullptr, texture.get(), clearMaterial.get(), 0);
    }
}

// Depends on a computed resolution. With 25 by 50 cells the first three values are 0.98, 0.04 and
// 0.02: the height one cell below the top, then the width and height of a cell.
void WaterSurface::UpdateSimulationParameters() {
    if (!simulationMaterial) return;
    simulationMaterial->SetFloat(Id(57), 1.0f - 1.0f / float(resolutionY));
    simulationMaterial->SetFloat(Id(58), 1.0f / float(resolutionX));
    simulationMaterial->SetFloat(Id(59), 1.0f / float(resolutionY));
    simulationMaterial->SetFloat(Id(60), simulationFactors.x);
    simulationMaterial->SetFloat(Id(61), simulationFactors.y);
    simulationMaterial->SetFloat(Id(62), 1.0f);
    simulationMaterial->SetVectorArray(Id(43), touchSlots);
}

void WaterSurface::Simulate() {
    // Setup creates the state textures soon after this material, so its presence also stands for
    // theirs; they are used below without a test.
    if (!simulationMaterial) return;
    // Sent again at each step because fingers move, start and end between steps.
    simulationMaterial->SetVectorArray(Id(43), touchSlots);
    simulationMaterial->SetTexture(Id(0), stateTextures[size_t(currentState)].get());
    // The index flips between reading and drawing, so a texture is never source and target of the
    // same pass. From 0, the step reads texture 0, draws into texture 1 and leaves currentState at
    // 1, the newest.
    currentState = 1 - currentState;
    RenderTexture* next = stateTextures[size_t(currentState)].get();
    next->DiscardContents();
    Graphics::Blit(nullptr, next, simulationMaterial.get(), 0);
    // The old state has been consumed and the next step overwrites it in full, so its contents
    // need not be kept.
    stateTextures[size_t(1 - currentState)]->DiscardContents();

    for (const Ref<Material>& m : materials)
        if (m) m->SetTexture(Id(0), next);
    if (backgroundRenderer) {
        backgroundRenderer->GetPropertyBlock(backgroundBlock);
        backgroundBlock.SetTexture(Id(42), next);
        backgroundRenderer->SetPropertyBlock(backgroundBlock);
    }
    for (const Ref<Renderer>& r : extraRenderers) {
        if (!r) continue;
        r->GetPropertyBlock(extraBlock);
        extraBlock.SetTexture(Id(42), next);
        r->SetPropertyBlock(extraBlock);
    }
    // Moves a fixed amount per step, not per second, and wraps to stay below 1: with 50 rows it
    // grows by 0.04 and comes round after 25 steps.
    scrollPhase = std::fmod(scrollPhase + 2.0f / float(resolutionY), 1.0f);
    SetOnWaterMaterials(6, scrollPhase);
}

void WaterSurface::SetOnWaterMaterials(int entry, float value) {
    for (const Ref<Material>& m : materials)
        if (m) m->SetFloat(Id(entry), value);
}

// Marker positions are read here and nowhere else, so a marker moved later takes effect at the
// next enable.
void WaterSurface::SetupMarkers() {
    Transform* container = RequireChild(transform(), kMarkerContainer, "marker container");
    const std::vector<WaterMarker*> markers = container->GetComponentsInChildren<WaterMarker>();
    // With the default limit of 4, at least two of the six slots remain for fingers. Markers
    // beyond the limit are ignored.
    markerCount = std::min(int(markers.size()), maxMarkers);
    const Vector3 p = transform()->position();
    const float w = size.x, h = size.y;
    for (int i = 0; i < markerCount; ++i) {
        const WaterMarker& marker = *markers[size_t(i)];
        const Vector3 at = marker.transform()->position();
        // Stores position and extent as fractions of the water. For a 7 by 10 water at the origin,
        // a marker at (0, -5) with no offset and scale (1, 1) gives x = 0.5, y = 0.359 after the
        // remap, and 0.1 for both extents, since (1 / 7) / (10 / 7) is 1 / 10.
        touchSlots[size_t(i)] = Vector4(Mathf::InverseLerp(p.x - w / 2, p.x + w / 2, at.x + marker.offset.x),
                                        RemapHeight(Mathf::InverseLerp(p.y - h, p.y, at.y + marker.offset.y)),
                                        (marker.scale.x / w) / (h / w), marker.scale.y / h);
    }
    touchRadiusUV = Vector2(touchRadius / w, touchRadius / h);
    // This drops the entries without removing any input handlers. It relies on OnDisable having
    // ended the touches through EndTouch, which does remove them.
    activeTouches.clear();
    slidOnPointers.clear();
}

// --- meshes and materials ------------------------------------------------

void WaterSurface::BuildSurfaceMesh() {
    // The builder is shared with BuildColliderQuad, so each of the two clears it before use.
    builder.Clear();
    builder.SetSubMeshCount(2);
    const float x0 = -size.x / 2, width = size.x;
    // A constant horizontal coordinate inside the first column: 0.5 / 26 is about 0.019, while a
    // column is 0.04 wide. The second UV set therefore varies with height alone.
    const float u2 = 0.5f / float(resolutionX + 1);
    const float split = -size.y * topBandFraction;
    struct Band {
        float top, bottom, vTop, vBottom;
    };
    // With a height of 10 and a fraction of 0.1 the upper band runs from y = 0 to -1 with v from
    // 0.995 to 0.895, and the lower one from -1 to -10 with v down to 0. Both use the same v at
    // the seam, so the picture continues across it.
    const Band bands[2] = {{0, split, 0.995f, 0.995f - topBandFraction},
                           {split, -size.y, 0.995f - topBandFraction, 0.0f}};
    for (int b = 0; b < 2; ++b) {
        const Band& band = bands[b];
        // Each band has four vertices of its own. The second starts at 4, so its triangles are 4,
        // 5, 7 and 7, 5, 6, in a sub-mesh that can have its own material.
        const int first = int(builder.vertices.size());
        const Vector3 corners[4] = {
            {x0, band.top, 0}, {x0 + width, band.top, 0}, {x0 + width, band.bottom, 0}, {x0, band.bottom, 0}};
        const float us[4] = {0, 1, 1, 0};
        const float vs[4] = {band.vTop, band.vTop, band.vBottom, band.vBottom};
        for (int i = 0; i < 4; ++i) {
            builder.vertices.push_back(corners[i]);
            builder.uv.emplace_back(us[i], vs[i]);
            builder.uv2.emplace_back(u2, vs[i]);
        }
        builder.AddSubMeshTriangle(first, first + 1, first + 3, b);
        builder.AddSubMeshTriangle(first + 3, first + 1, first + 2, b);
    }
    // A rebuild replaces the whole mesh, so the previous one is destroyed here or it would be left
    // without an owner.
    if (surfaceMesh) Object::Destroy(surfaceMesh.get());
    surfaceMesh = Ref(builder.CreateMesh("Water Surface"));
    surfaceMesh->RecalculateBounds();
    surfaceMesh->UploadMeshData(true);
    // A water without a parent is never set up and has no filter to show it.
    if (meshFilter) meshFilter->sharedMesh = surfaceMesh;
}

void WaterSurface::BuildColliderQuad() {
    if (!colliderMesh) return;
    builder.Clear();
    builder.SetVertexCapacity(4);
    builder.EnsureTriangleCapacity(6);
    const float w = size.x, h = size.y;
    builder.vertices = {{-w / 2, 0, 0}, {w / 2, 0, 0}, {w / 2, -h, 0}, {-w / 2, -h, 0}};
    // The coordinates run evenly from (0, 0) at the bottom left to (1, 1) at the top right, so the
    // UV of a ray hit is directly the touched fraction of the water. UpdateTouch depends on this:
    // a hit in the middle reads (0.5, 0.5).
    builder.uv = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    builder.AddTriangle(0, 1, 3);
    builder.AddTriangle(3, 1, 2);
    // Unlike the surface mesh, this one is emptied and filled again in place, then handed to the
    // collider once its new corners are in.
    colliderMesh->Clear();
    builder.ApplyToMesh(colliderMesh.get());
    if (meshCollider) meshCollider->set_sharedMesh(colliderMesh.get());
}

void WaterSurface::ApplyColors() {
    for (const Ref<Material>& m : materials) {
        if (!m) continue;
        m->SetTexture(Id(47), colors.textureA.get());
        m->SetTexture(Id(48), colors.textureB.get());
        m->SetColor(Id(49), colors.colorA);
        m->SetColor(Id(50), colors.colorB);
        m->SetColor(Id(51), colors.colorC);
        m->SetColor(Id(52), colors.colorD);
        m->SetFloat(Id(53), colors.valueA);
        m->SetFloat(Id(54), colors.valueB);
        m->SetFloat(Id(55), colors.valueC);
        m->SetFloat(Id(56), colors.valueD);
    }
}

// Brings a changed size, offset or colour to a water that already exists; on one not yet set up,
// the call to Setup builds it first.
void WaterSurface::Refresh() {
    backgroundBlock = MaterialPropertyBlock();
    extraBlock = MaterialPropertyBlock();
    Setup();
    // A water without a parent leaves Setup with no materials, and there is nothing to update.
    if (materials.empty() || !materials[0]) return;
    ComputeResolution();
    UpdateSimulationParameters();
    BuildColliderQuad();
    builder.SetVertexCapacity(6);
    builder.SetUvCapacity(6);
    builder.SetUv2Capacity(6);
    builder.EnsureTriangleCapacity(6);
    BuildSurfaceMesh();
    ApplyColors();
    for (const Ref<Material>& m : materials) {
        if (!m) continue;
        m->SetFloat(Id(45), texelScaleX / float(resolutionX));
        m->SetFloat(Id(46), texelScaleY / float(resolutionY));
    }
}

// Replaces the renderer's materials with two new ones in sub-mesh order: the first shader draws
// the upper band, the second the rest. If creating one throws, the error is logged and the work
// goes on with those made so far, possibly none.
void WaterSurface::CreateSeperateMaterials() {
    BuildSurfaceMesh();
    std::vector<Ref<Material>> made;
    try {
        made.emplace_back(World::current().Create<Material>(surfaceShader.get()));
        made.emplace_back(World::current().Create<Material>(backShader.get()));
    } catch (const std::exception& e) {
        Debug::Log(std::string("water materials: ") + e.what());
    }
    if (Renderer* renderer = GetComponent<Renderer>()) renderer->sharedMaterials = made;
    // The per-step writes go through this list, so it must hold the same materials as the
    // renderer. The new ones start without the colour settings, which are applied next.
    materials = made;
    ApplyColors();
}

// The two debug keywords exclude each other: this method and EnableShowAlpha each switch the
// other's keyword off before setting their own, and DisableShowBackground clears both.
void WaterSurface::EnableShowBackground() {
    for (const Ref<Material>& m : materials) {
        if (!m) continue;
        m->DisableKeyword(kShowAlphaKeyword);
        m->EnableKeyword(kShowBackgroundKeyword);
    }
}

void WaterSurface::EnableShowAlpha() {
    for (const Ref<Material>& m : materials) {
        if (!m) continue;
        m->DisableKeyword(kShowBackgroundKeyword);
        m->EnableKeyword(kShowAlphaKeyword);
    }
}

void WaterSurface::DisableShowBackground() {
    for (const Ref<Material>& m : materials) {
        if (!m) continue;
        m->DisableKeyword(kShowAlphaKeyword);
        m->DisableKeyword(kShowBackgroundKeyword);
    }
}

void WaterSurface::ReleaseStateTextures() {
    for (Ref<RenderTexture>& texture : stateTextures) {
        if (!texture) continue;
        texture->Release();
        Object::DestroyImmediate(texture.get());
        // Emptying the reference makes a second call do nothing and lets currentTexture return
        // null.
        texture = nullptr;
    }
}

// --- touches -------------------------------------------------------------

bool WaterSurface::IsInputBlocked() const {
    // Without a game controller, input counts as free, so the water also reacts in a scene that
    // has none.
    const GameController* controller = GameController::Instance();
    return controller && controller->IsInputBlocked();
}

void WaterSurface::ListenToHeld(bool listen) {
    PointerInputManager* input = PointerInputManager::Instance();
    if (!input) return;
    // A new handler is built on every call, so removal depends on handlers with the same object
    // and method comparing equal. Callers add it just when the first touch starts, since a second
    // copy would run OnHeld twice per event.
    const PointerEventHandler handler(this, &WaterSurface::OnHeld);
    if (listen)
        input->PointerHeld += handler;
    else
        input->PointerHeld -= handler;
}

void WaterSurface::ListenToReleased(bool listen) {
    PointerInputManager* input = PointerInputManager::Instance();
    if (!input) return;
    const PointerEventHandler handler(this, &WaterSurface::OnReleased);
    if (listen)
        input->PointerUp += handler;
    else
        input->PointerUp -= handler;
}

void WaterSurface::OnPointerDown(PointerEventData& eventData) { StartTouch(eventData.pointerId, eventData.position); }

void WaterSurface::OnPointerEnter(PointerEventData& eventData) {
    const PointerInputManager* input = PointerInputManager::Instance();
    // Entering matters just for a pointer already pressed; a hovering one must not disturb the
    // water.
    if (!input || !input->IsPointerHeld(eventData.pointerId)) return;
    // Fails when the finger already has a slot, as after a press on the water itself. It is then
    // not noted as slid on, and OnPointerUp ends it.
    if (!StartTouch(eventData.pointerId, eventData.position)) return;
    // Tested before the insert, so that the first such finger alone attaches the handler.
    if (slidOnPointers.empty()) ListenToReleased(true);
    slidOnPointers.insert(eventData.pointerId);
}

void WaterSurface::OnPointerExit(PointerEventData& eventData) {
    const PointerInputManager* input = PointerInputManager::Instance();
    // A pressed finger that leaves gives its slot back at once. If it is no longer pressed, the up
    // events end the touch.
    if (input && input->IsPointerHeld(eventData.pointerId)) EndTouch(eventData.pointerId);
}

// An id without a touch is ignored by EndTouch, so a finger that was refused, or already ended by
// leaving, does no harm here.
void WaterSurface::OnPointerUp(PointerEventData& eventData) { EndTouch(eventData.pointerId); }

void WaterSurface::OnReleased(PointerRecord record) {
    if (slidOnPointers.contains(record.PointerId)) EndTouch(record.PointerId);
}

// Gives the finger the lowest slot that neither a marker nor another finger holds. With two
// markers, slots 2 to 5 are open: if fingers hold 2 and 3 and the first lifts, the next finger
// gets 2, and a fifth finger at once is refused. The result tells OnPointerEnter whether the
// finger was taken.
bool WaterSurface::StartTouch(int pointerId, Vector2 screenPosition) {
    if (IsInputBlocked()) return false;
    if (ActiveTouchCount() >= FreeSlotCount() || activeTouches.contains(pointerId)) return false;
    int slot = markerCount;
    for (; slot < kSlotCount; ++slot) {
        const bool held =
            std::any_of(activeTouches.begin(), activeTouches.end(), [slot](const auto& t) { return t.second == slot; });
        if (!held) break;
    }
    if (slot >= kSlotCount) return false;
    if (activeTouches.empty()) ListenToHeld(true);
    activeTouches[pointerId] = slot;
    UpdateTouch(slot, screenPosition);
    // UpdateTouch writes the position alone, so the extent set here lasts for the whole touch.
    // With a 7 by 10 water, radius 0.8 and scale 0.45 it is about 0.051 by 0.036.
    touchSlots[size_t(slot)].z = touchRadiusUV.x * touchScale;
    touchSlots[size_t(slot)].w = touchRadiusUV.y * touchScale;
    return true;
}

void WaterSurface::OnHeld(PointerRecord record) {
    // While input is blocked a touch is not ended: it keeps its slot and its last position.
    if (IsInputBlocked()) return;
    auto it = activeTouches.find(record.PointerId);
    // The event also reports fingers that are not on this water; those have no entry.
    if (it == activeTouches.end()) return;
    Vector2 position = record.Position;
    // Shifts the finger sideways by a random amount in screen units; the default jitter of 0
    // leaves it where it is.
    position.x += engine::Random::Range(-touchJitter, touchJitter);
    UpdateTouch(it->second, position);
}

// Casts a ray from the main camera through the finger at the water's own collider. A hit moves the
// slot and its splash; a miss parks the slot off the field, but the finger keeps it and can come
// back.
void WaterSurface::UpdateTouch(int slot, Vector2 screenPosition) {
    if (!simulationMaterial) return;
    Vector4& value = touchSlots[size_t(slot)];
    const Camera* camera = Camera::main();
    engine::RaycastHit hit;
    if (camera && meshCollider &&
        meshCollider->Raycast(camera->ScreenPointToRay(Vector3(screenPosition.x, screenPosition.y, 0)), hit, 1000)) {
        const Vector2 uv = hit.textureCoord();
        value.x = uv.x;
        value.y = RemapHeight(uv.y);
        const Camera* game = GameCamera::GetCamera();
        if (!game)
            throw NullReferenceError("water \"" + gameObject()->name() + "\" needs a game camera for its splash");
        if (Transform* root = splashRoots[size_t(slot)].get())
            root->set_position(GameUtil::ScreenToWorldAtDepth(game, screenPosition, transform()->position().z - 0.1f));
        // The splash has already been moved above, so a playing one follows the finger. Its spread
        // is set just when it starts, which also avoids restarting it on every event.
        if (IsSplashPlaying(slot)) return;
        // At a view distance of 2 and the default setting this is 60: the sides go to local x =
        // -30 and 30, and the emitter's radius becomes 30, so all three cover the same width.
        const float spread = splashSpread * ViewDistance() * 1.5f;
        for (auto [side, sign] :
             {std::pair{splashLeft[size_t(slot)].get(), -1.0f}, std::pair{splashRight[size_t(slot)].get(), 1.0f}}) {
            if (!side) continue;
            Vector3 local = side->localPosition();
            local.x = sign * spread / 2;
            side->set_localPosition(local);
        }
        if (ParticleSystem* emitter = splashEmitters[size_t(slot)].get()) emitter->shape.radius = spread / 2;
        PlaySplash(slot);
        return;
    }
    // Outside the 0 to 1 range of the field, so the slot marks no place on the water.
    value.x = -2;
    value.y = -2;
    StopSplash(slot);
}

void WaterSurface::EndTouch(int pointerId) {
    auto it = activeTouches.find(pointerId);
    if (it == activeTouches.end()) return;
    const int slot = it->second;
    activeTouches.erase(it);
    // Checked after the erase, so the last finger to leave removes the handler.
    if (activeTouches.empty()) ListenToHeld(false);
    // The erase reports whether this finger had slid on, so lifting any other finger cannot remove
    // the release handler a second time.
    if (slidOnPointers.erase(pointerId) && slidOnPointers.empty()) ListenToReleased(false);
    touchSlots[size_t(slot)].x = -2;
    touchSlots[size_t(slot)].y = -2;
    StopSplash(slot);
}

// --- splashes ------------------------------------------------------------

void WaterSurface::CreateSplashes() {
    // Without a prefab the splash slots stay empty, and playing or stopping them does nothing.
    if (!splashPrefab) return;
    Transform* container = transform()->Find(kSplashContainer);
    // One splash per slot, including those the markers take, so that a slot number can index the
    // splash arrays directly.
    for (int i = 0; i < kSlotCount; ++i) {
        GameObject* instance = engine::Instantiate(splashPrefab.get(), transform());
        instance->set_name(splashPrefab->name() + kSplashSeparator + std::to_string(i));
        if (container) instance->transform()->SetParent(container, true);
        splashes[size_t(i)] = Ref(instance);
        // Needs the reference stored just before, and silences an instance that would start
        // playing by itself.
        StopSplash(i);
    }
    for (int i = 0; i < kSlotCount; ++i) {
        Transform* root = splashes[size_t(i)]->transform();
        splashRoots[size_t(i)] = Ref(root);
        // The two sides may be missing, and UpdateTouch skips them then; the emitter with its
        // particle system is required.
        splashLeft[size_t(i)] = Ref(root->Find(kSplashLeft));
        splashRight[size_t(i)] = Ref(root->Find(kSplashRight));
        Transform* emitter = root->Find(kSplashEmitter);
        ParticleSystem* system = emitter ? emitter->GetComponent<ParticleSystem>() : nullptr;
        if (!system)
            throw NullReferenceError("splash \"" + splashPrefab->name() + "\" has no particle system on its \"" +
                                     kSplashEmitter + "\" child");
        splashEmitters[size_t(i)] = Ref(system);
    }
}

void WaterSurface::StopSplash(int slot) {
    GameObject* splash = splashes[size_t(slot)].get();
    if (!splash) return;
    for (ParticleSystem* system : splash->GetComponentsInChildren<ParticleSystem>()) {
        // Particles already in the air finish their flight, except those of the emitter child,
        // which are removed at once.
        system->Stop(true, engine::ParticleSystemStopBehavior::StopEmitting);
        if (system->gameObject()->name() == kSplashEmitter) system->Clear(true);
    }
    SplashSound::Get().Stop(*splash);
}

void WaterSurface::PlaySplash(int slot) {
    GameObject* splash = splashes[size_t(slot)].get();
    if (!splash) return;
    for (ParticleSystem* system : splash->GetComponentsInChildren<ParticleSystem>()) system->Play(true);
    SplashSound::Get().Play(*splash);
}

bool WaterSurface::IsSplashPlaying(int slot) const {
    const GameObject* splash = splashes[size_t(slot)].get();
    if (!splash) return false;
    // One particle system stands for the whole splash, because PlaySplash and StopSplash treat all
    // of them together.
    const ParticleSystem* first = splash->GetComponentInChildren<ParticleSystem>();
    return first && first->isPlaying();
}

void WaterSurface::DestroySplashes() {
    for (Ref<GameObject>& splash : splashes) {
        if (splash) Object::Destroy(splash.get());
        // OnEnable takes the empty references as the sign that a new set has to be made.
        splash = nullptr;
    }
}

}  // namespace game

// WaterSurface registers its colors as a single field of this record type, so the parts of the
// record are described here.
ENGINE_REGISTER_RECORD(game::WaterColorSettings, WaterColorSettings) {
    type.Field("textureA", &game::WaterColorSettings::textureA)
        .Field("textureB", &game::WaterColorSettings::textureB)
        .Field("colorA", &game::WaterColorSettings::colorA)
        .Field("colorB", &game::WaterColorSettings::colorB)
        .Field("colorC", &game::WaterColorSettings::colorC)
        .Field("colorD", &game::WaterColorSettings::colorD)
        .Field("valueA", &game::WaterColorSettings::valueA)
        .Field("valueB", &game::WaterColorSettings::valueB)
        .Field("valueC", &game::WaterColorSettings::valueC)
        .Field("valueD", &game::WaterColorSettings::valueD);
}

namespace game {

// Settings such as Serialized, Range or Button belong to the Field before them, so inserting a
// field between the two would move them to it. The buttons name their methods as strings, which
// must match the names given to Method at the end.
ENGINE_REGISTER(WaterSurface) {
    // The life cycle therefore also runs in the editor, which is why OnEnable and Setup ask
    // whether the game is playing before they create splashes.
    type.ExecuteInEditMode()
        .Field("size", &WaterSurface::size)
        .Field("resolutionOffsetX", &WaterSurface::resolutionOffsetX)
        .Field("resolutionOffsetY", &WaterSurface::resolutionOffsetY)
        .Field("resolutionX", &WaterSurface::resolutionX)
        .Field("resolutionY", &WaterSurface::resolutionY)
        .Field("texelScaleX", &WaterSurface::texelScaleX)
        .Serialized()
        .Range(0, 10)
        .Field("texelScaleY", &WaterSurface::texelScaleY)
        .Serialized()
        .Range(0, 10)
        .Field("topBandFraction", &WaterSurface::topBandFraction)
        .Serialized()
        .Range(0, 1)
        .Field("colors", &WaterSurface::colors)
        .Field("surfaceShader", &WaterSurface::surfaceShader)
        .Serialized()
        .Field("backShader", &WaterSurface::backShader)
        .Serialized()
        .Field("simulationShader", &WaterSurface::simulationShader)
        .Serialized()
        .Field("clearShader", &WaterSurface::clearShader)
        .Serialized()
        .Field("simulationFactors", &WaterSurface::simulationFactors)
        .Serialized()
        .Attribute(FloatLimitsAttribute(0, 1))
        .Field("splashSpread", &WaterSurface::splashSpread)
        .Serialized()
        .Field("splashPrefab", &WaterSurface::splashPrefab)
        .Serialized()
        .Field("forceMaterialUpdateButton", &WaterSurface::forceMaterialUpdateButton)
        .Space(20)
        .Button("CreateSeperateMaterials", "Force Material Update")
        .Field("debugShowBackgroundButton", &WaterSurface::debugShowBackgroundButton)
        .Space(10)
        .Button("EnableShowBackground", "Debug Show Background")
        .Field("debugShowAlphaButton", &WaterSurface::debugShowAlphaButton)
        .Button("EnableShowAlpha", "Debug Show Alpha")
        .Field("hideDebugButton", &WaterSurface::hideDebugButton)
        .Button("DisableShowBackground", "Hide Debug")
        .Field("touchRadius", &WaterSurface::touchRadius)
        .Field("touchJitter", &WaterSurface::touchJitter)
        .Hidden()
        .Method("ResetSimulation", &WaterSurface::ResetSimulation)
        .Method("Refresh", &WaterSurface::Refresh)
        .Method("CreateSeperateMaterials", &WaterSurface::CreateSeperateMaterials)
        .Method("EnableShowBackground", &WaterSurface::EnableShowBackground)
        .Method("EnableShowAlpha", &WaterSurface::EnableShowAlpha)
        .Method("DisableShowBackground", &WaterSurface::DisableShowBackground);
}

}  // namespace game
