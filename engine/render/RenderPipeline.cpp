// The render phase: every enabled camera, in increasing depth, clears its
// part of its target (the frame, or its target texture) by its clear flags
// and draws the renderers it sees.
//
// Per camera, in the engine's order: OnPreCull to the camera's behaviours;
// culling by layer and view volume, with OnWillRenderObject to the
// behaviours of each renderer seen; OnPreRender; clear and draw (opaque
// queues, then transparent ones); gizmos; camera hooks; OnPostRender; image
// effects; then OnRenderObject to every behaviour. After all cameras, the
// frame hooks; then renderers that came into or went out of every camera's
// view get OnBecameVisible or OnBecameInvisible.
//
// Image effects: when behaviours on the camera's object have OnRenderImage,
// the camera draws into a temporary texture of its pixel size instead, and
// each enabled effect, in component order, gets the previous picture as its
// source and a fresh temporary as its destination; the last one's
// destination is the camera's target (null for the screen). An effect
// disabled meanwhile is passed over with a plain copy.
//
// Culling and messages run without a device too, so a run with --no-render
// behaves as one that draws.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Gizmos.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderHooks.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/internal/Draw.h"
#include "engine/render/internal/GL.h"
#include "engine/render/internal/GizmoBatch.h"
#include "engine/render/internal/Pipeline.h"
#include "engine/render/internal/Target.h"

namespace engine::detail {

namespace {

struct DrawItem {
    int queue;
    int sortingOrder;
    float distance;
    uint32_t sequence;
    DrawCall call;
};

// What one camera's drawing collects. A camera may draw another from its
// messages (a replacement pass), so there is one per nesting level.
struct Scratch {
    std::vector<DrawItem> items;
    std::vector<DrawItem*> order;
    std::vector<Ref<MonoBehaviour>> effects;
};

struct Hook {
    int id;
    int order;
    std::function<void(Camera&)> camera;
    std::function<void()> frame;
};

// A camera drawing a camera drawing ... this deep is a loop.
constexpr size_t kMaxNesting = 8;

// A world's render state. The scratch lists keep their storage from frame to
// frame, so a frame allocates nothing once the scene has settled.
struct RenderWorld {
    bool hooked = false;
    // Renderers taking part in the frame; each knows its index.
    std::vector<Renderer*> live;
    Ref<Material> spriteMaterial;
    Ref<Material> errorMaterial;
    std::vector<std::function<void()>> frameEndTasks;
    std::vector<Camera*> cameras;
    std::vector<Ref<Camera>> cameraRefs;
    std::vector<std::unique_ptr<Scratch>> scratch;
    size_t nesting = 0;
    std::vector<Hook> hooks;
    int lastHookId = 0;
};

RenderWorld& State() { return World::current().Module<RenderWorld>(); }

struct Frustum {
    Vector4 planes[6];

    explicit Frustum(const Matrix4x4& m) {
        // Each plane is a sum or difference of the clip matrix's last row and
        // another row (Gribb and Hartmann).
        Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
    }

    bool Sees(const Bounds& b) const {
        for (const Vector4& p : planes) {
            // The box's corner furthest along the plane's normal.
            float reach = std::abs(p.x) * b.extents.x + std::abs(p.y) * b.extents.y + std::abs(p.z) * b.extents.z;
            if (p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w + reach < 0.0f) return false;
        }
        return true;
    }
};

bool AnyOverride(const GameObject* go, Message m) {
    for (const auto& c : go->components())
        if (c->GetType().Overrides(m)) return true;
    return false;
}

void SendToObject(GameObject* go, Message m) {
    if (!AnyOverride(go, m)) return;
    // Listed by pointer first: a message may add or remove components.
    std::vector<MonoBehaviour*> targets;
    for (const auto& c : go->components())
        if (c->GetType().Overrides(m))
            if (auto* b = dynamic_cast<MonoBehaviour*>(c.get())) targets.push_back(b);
    for (MonoBehaviour* b : targets)
        if (IsAlive(b) && b->isActiveAndEnabled()) World::current().Send(b, m);
}

Material* ErrorMaterial() { return EnsureWorldMaterial(State().errorMaterial, Shader::errorShader(), "Error"); }

bool Transparent(int queue) { return queue > RenderQueue::GeometryLast; }

float SortDistance(const Camera& camera, const Vector3& cameraPosition, const Vector3& forward, const Vector3& p) {
    bool depthOnly = camera.transparencySortMode == TransparencySortMode::Orthographic ||
                     camera.transparencySortMode == TransparencySortMode::CustomAxis ||
                     (camera.transparencySortMode == TransparencySortMode::Default && camera.orthographic);
    Vector3 d = p - cameraPosition;
    return depthOnly ? Vector3::Dot(d, forward) : d.sqrMagnitude();
}

void Collect(Camera& camera, const Frustum& frustum, Scratch& s, const Shader* replacement, const std::string& tag) {
    s.items.clear();
    s.order.clear();
    // Without a device nothing is drawn, so nothing is listed or sorted; the
    // materials are still resolved, as the shared ones are made on first use.
    const bool draws = gl::Ready();
    const Vector3 position = camera.transform()->position();
    const Vector3 forward = camera.transform()->forward();
    uint32_t sequence = 0;
    // By index: OnWillRenderObject may enable or disable renderers, which
    // changes the list, and a renderer that leaves it is never touched again.
    const auto& live = State().live;
    for (size_t i = 0; i < live.size(); ++i) {
        Renderer* r = live[i];
        if (!r->isActiveAndEnabled()) continue;
        if (!(camera.cullingMask & (1 << r->gameObject()->layer()))) continue;
        Renderer::DrawSource source;
        if (!r->GetDrawSource(camera, source) || !source.mesh) continue;
        Bounds world = r->bounds();
        if (!frustum.Sees(world)) continue;
        RendererAccess::See(r);
        SendToObject(r->gameObject(), Message::OnWillRenderObject);
        if (i >= live.size() || live[i] != r) continue;
        float distance = SortDistance(camera, position, forward, world.center);
        int subMeshes = std::max(source.mesh->subMeshCount(), 1);
        size_t materialCount = std::max<size_t>(r->sharedMaterials.size(), 1);
        for (size_t k = 0; k < materialCount; ++k) {
            const Material* m = k < r->sharedMaterials.size() ? r->sharedMaterials[k].get() : r->defaultMaterial();
            if (!m) m = ErrorMaterial();
            if (!draws) continue;
            DrawItem item{m->renderQueue(), r->sortingOrder, distance, 0, {}};
            item.call.mesh = source.mesh;
            item.call.submesh = std::min(int(k), subMeshes - 1);
            item.call.material = m;
            item.call.localToWorld = source.localToWorld;
            item.call.block = r->propertyBlock();
            item.call.builtin = source.builtin;
            if (!replacement) {
                item.sequence = sequence++;
                s.items.push_back(item);
                continue;
            }
            item.call.shader = replacement;
            if (tag.empty()) {
                item.sequence = sequence++;
                s.items.push_back(item);
                continue;
            }
            const std::string& value = m->shader()->GetTag(tag);
            if (value.empty()) continue;
            for (int pass = 0; pass < replacement->passCount(); ++pass) {
                if (replacement->GetPassTag(pass, tag) != value) continue;
                item.call.pass = pass;
                item.sequence = sequence++;
                s.items.push_back(item);
            }
        }
    }
    if (!draws) return;
    for (DrawItem& item : s.items) s.order.push_back(&item);
    std::sort(s.order.begin(), s.order.end(), [](const DrawItem* a, const DrawItem* b) {
        if (a->queue != b->queue) return a->queue < b->queue;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        if (a->distance != b->distance)
            return Transparent(a->queue) ? a->distance > b->distance : a->distance < b->distance;
        return a->sequence < b->sequence;
    });
}

void SetCameraGlobals(const Camera& camera, const Matrix4x4& view, const Matrix4x4& projection) {
    static const int v = Shader::PropertyToID("_MatrixV");
    static const int p = Shader::PropertyToID("_MatrixP");
    static const int vp = Shader::PropertyToID("_MatrixVP");
    static const int cameraPosition = Shader::PropertyToID("_WorldSpaceCameraPos");
    static const int screenParams = Shader::PropertyToID("_ScreenParams");
    MaterialPropertyBlock& g = Shader::globals();
    g.SetMatrix(v, view);
    g.SetMatrix(p, projection);
    g.SetMatrix(vp, projection * view);
    g.SetVector(cameraPosition, Vector4(camera.transform()->position()));
    float w = float(camera.pixelWidth()), h = float(camera.pixelHeight());
    g.SetVector(screenParams, Vector4(w, h, 1.0f + 1.0f / std::max(w, 1.0f), 1.0f + 1.0f / std::max(h, 1.0f)));
}

// The enabled image effects on the camera's object, in component order.
void CollectEffects(GameObject* go, std::vector<Ref<MonoBehaviour>>& out) {
    out.clear();
    if (!AnyOverride(go, Message::OnRenderImage)) return;
    for (const auto& c : go->components())
        if (c->GetType().Overrides(Message::OnRenderImage))
            if (auto* b = dynamic_cast<MonoBehaviour*>(c.get()); b && b->isActiveAndEnabled()) out.emplace_back(b);
}

void RunEffects(const std::vector<Ref<MonoBehaviour>>& effects, RenderTexture* source, RenderTexture* finalTarget) {
    for (size_t i = 0; i < effects.size(); ++i) {
        bool last = i + 1 == effects.size();
        RenderTexture* destination =
            last ? finalTarget : RenderTexture::GetTemporary(source->width(), source->height());
        MonoBehaviour* effect = effects[i].get();
        if (effect && effect->isActiveAndEnabled())
            World::current().Guard(effect, "OnRenderImage", [&] { effect->OnRenderImage(source, destination); });
        else
            Graphics::Blit(source, destination);
        RenderTexture::ReleaseTemporary(source);
        source = destination;
    }
}

// Camera hooks with the camera, frame hooks without.
void RunHooks(Camera* camera) {
    RenderWorld& s = State();
    if (s.hooks.empty()) return;
    // A copy: a hook may add or remove hooks.
    std::vector<Hook> hooks = s.hooks;
    for (Hook& h : hooks) {
        if (camera && h.camera) World::current().Guard(camera, "camera render hook", [&] { h.camera(*camera); });
        if (!camera && h.frame) World::current().Guard(nullptr, "frame render hook", h.frame);
    }
}

void RenderFrame() {
    RenderWorld& s = State();
    static const int time = Shader::PropertyToID("_Time");
    float t = Time::time();
    Shader::SetGlobalVector(time, Vector4(t / 20.0f, t, t * 2.0f, t * 3.0f));
    if (gl::Ready()) gl::BeginFrame(Screen::width(), Screen::height());
    BindTarget(nullptr);
    // What no camera covers is black, as on the engine's screen.
    Clear(true, true, Color(0, 0, 0, 1));
    GizmoBatch::BeginFrame();
    Camera::GetAllCameras(s.cameras);
    std::stable_sort(s.cameras.begin(), s.cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // Held by handle: a camera's messages may destroy cameras.
    s.cameraRefs.clear();
    for (Camera* camera : s.cameras) s.cameraRefs.emplace_back(camera);
    for (const Ref<Camera>& camera : s.cameraRefs)
        if (camera && camera->isActiveAndEnabled())
            RenderCameraNow(*camera, camera->replacementShader(), camera->replacementTag());
    s.cameraRefs.clear();
    BindTarget(nullptr);
    RunHooks(nullptr);
    const auto& live = s.live;
    for (size_t i = 0; i < live.size(); ++i) {
        Renderer* r = live[i];
        if (!RendererAccess::SettleVisibility(r)) continue;
        SendToObject(r->gameObject(), r->isVisible() ? Message::OnBecameVisible : Message::OnBecameInvisible);
    }
}

void FinishFrame() {
    RenderWorld& s = State();
    std::vector<std::function<void()>> tasks = std::move(s.frameEndTasks);
    s.frameEndTasks.clear();
    for (auto& task : tasks) World::current().Guard(nullptr, "end of frame", task);
    gl::Present();
    GizmoBatch::EndFrame();
}

}  // namespace

void RendererAccess::Add(Renderer* r) {
    if (r->liveIndex_ >= 0) return;
    auto& live = State().live;
    r->liveIndex_ = int(live.size());
    live.push_back(r);
}

void RendererAccess::Remove(Renderer* r) {
    if (r->liveIndex_ < 0) return;
    auto& live = State().live;
    // Only the world it went live in lists it.
    if (size_t(r->liveIndex_) >= live.size() || live[size_t(r->liveIndex_)] != r) return;
    // Order among renderers is the draw sort's business, so the last one
    // can take the leaver's place.
    Renderer* last = live.back();
    live[size_t(r->liveIndex_)] = last;
    last->liveIndex_ = r->liveIndex_;
    live.pop_back();
    r->liveIndex_ = -1;
    r->seen_ = false;
}

void EnsureRenderHooks() {
    if (!World::exists()) return;
    World& world = World::current();
    RenderWorld& s = State();
    if (s.hooked) return;
    s.hooked = true;
    world.AddPhaseHook(FramePhase::Render, 0, RenderFrame);
    // Late among the end-of-frame hooks, so the frame shown is the finished one.
    world.AddPhaseHook(FramePhase::EndOfFrame, 1000, FinishFrame);
}

void RenderCameraNow(Camera& camera, const Shader* replacement, std::string_view tagView) {
    RenderWorld& s = State();
    if (s.nesting >= kMaxNesting) {
        Debug::LogError("Camera '" + camera.name() + "': cameras draw each other in a loop; drawing stops here",
                        &camera);
        return;
    }
    // Copied: the tag may be the camera's own, which its messages may change.
    const std::string tag(tagView);
    if (s.scratch.size() <= s.nesting) s.scratch.push_back(std::make_unique<Scratch>());
    Scratch& scratch = *s.scratch[s.nesting];
    ++s.nesting;
    struct Leave {
        RenderWorld& s;
        ~Leave() { --s.nesting; }
    } leave{s};

    // The camera's messages may destroy it at once.
    Ref<Camera> alive(&camera);
    GameObject* go = camera.gameObject();
    SendToObject(go, Message::OnPreCull);
    if (!alive) return;
    Matrix4x4 view = camera.worldToCameraMatrix();
    Matrix4x4 projection = camera.projectionMatrix();
    Frustum frustum(projection * view);
    Collect(camera, frustum, scratch, replacement, tag);
    SendToObject(go, Message::OnPreRender);
    if (!alive) return;
    SetCameraGlobals(camera, view, projection);

    RenderTexture* finalTarget = camera.targetTexture.get();
    if (finalTarget && !finalTarget->Create()) finalTarget = nullptr;
    const Rect rect = camera.pixelRect();
    CollectEffects(go, scratch.effects);
    RenderTexture* drawTarget = finalTarget;
    Rect drawRect = rect;
    if (!scratch.effects.empty()) {
        int w = std::max(int(rect.width), 1), h = std::max(int(rect.height), 1);
        drawTarget =
            RenderTexture::GetTemporary(w, h, 24, RenderTextureFormat::Default, RenderTextureReadWrite::Default,
                                        std::max(QualitySettings::antiAliasing(), 1));
        drawRect = Rect(0, 0, float(w), float(h));
    }
    {
        CameraTargetScope scope(finalTarget, rect);
        BindTarget(drawTarget, drawRect);
        bool color = camera.clearFlags == CameraClearFlags::Skybox || camera.clearFlags == CameraClearFlags::SolidColor;
        bool depth = camera.clearFlags != CameraClearFlags::Nothing;
        Clear(color, depth, camera.backgroundColor);
        if (gl::Ready()) {
            for (DrawItem* item : scratch.order) Draw(item->call);
            GizmoBatch::Draw(camera);
        }
        RunHooks(&camera);
        if (drawTarget) drawTarget->MarkDrawn();
        if (alive) SendToObject(go, Message::OnPostRender);
        if (!scratch.effects.empty()) RunEffects(scratch.effects, drawTarget, finalTarget);
    }
    World::current().ForEachListening(Message::OnRenderObject, [](MonoBehaviour* b) { b->OnRenderObject(); });
}

Material* DefaultSpriteMaterial() {
    EnsureRenderHooks();
    return EnsureWorldMaterial(State().spriteMaterial, Shader::Find("Sprites/Default"), "Sprites-Default");
}

void AddFrameEndTask(std::function<void()> task) {
    EnsureRenderHooks();
    State().frameEndTasks.push_back(std::move(task));
}

int AddHook(Hook hook) {
    EnsureRenderHooks();
    RenderWorld& s = State();
    const int id = ++s.lastHookId;
    hook.id = id;
    auto& hooks = s.hooks;
    auto at = std::upper_bound(hooks.begin(), hooks.end(), hook.order,
                               [](int order, const Hook& h) { return order < h.order; });
    hooks.insert(at, std::move(hook));
    return id;
}

}  // namespace engine::detail

namespace engine {

int RenderHooks::AddCameraHook(int order, std::function<void(Camera&)> hook) {
    return detail::AddHook({0, order, std::move(hook), {}});
}

int RenderHooks::AddFrameHook(int order, std::function<void()> hook) {
    return detail::AddHook({0, order, {}, std::move(hook)});
}

void RenderHooks::Remove(int id) {
    if (!World::exists()) return;
    std::erase_if(detail::State().hooks, [id](const detail::Hook& h) { return h.id == id; });
}

}  // namespace engine
