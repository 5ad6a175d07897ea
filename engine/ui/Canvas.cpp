/*
 * Places root canvases over the screen or a camera's view, lays out the rects below them and
 * gathers their graphics with the opacity and raycast blocking inherited from canvas groups.
 * Enabled canvases register in a live list. GetRootCanvases filters that list to roots, sorts it
 * into draw order, then numbers and lays out each one. Placing a root comes before laying out its
 * children, whose rects build on its size.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/LiveList.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/internal/UITree.h"

namespace engine {

ENGINE_REGISTER(Canvas) {
    type.Require<RectTransform>()
        .Field("renderMode", &Canvas::renderMode)
        .Tooltip("Over the whole screen, or over a camera's view")
        .Field("worldCamera", &Canvas::worldCamera)
        .Tooltip("ScreenSpaceCamera: the camera the canvas covers")
        .Field("planeDistance", &Canvas::planeDistance)
        .Tooltip("ScreenSpaceCamera: distance of the canvas plane from the camera")
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Tooltip("Higher draws in front");
}

namespace {

using Live = LiveList<Canvas>;

// Parents go before children, since a child's rect is worked out from its parent's. An inactive
// object ends the walk for everything below it.
void LayOut(GameObject* go) {
    if (!go->activeSelf()) return;
    if (auto* r = go->GetComponent<RectTransform>()) r->ApplyLayout();
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) LayOut(t->GetChild(i)->gameObject());
}

// Walks depth first, so an object's graphics come before those of its children, and siblings keep
// their order. Alpha and blocking are passed by value, so a group affects its own object and what
// is below it, not its siblings. Nested groups multiply: 0.5 inside 0.5 gives 0.25, but if the
// inner one ignores its parents, the result is 0.5.
void Collect(GameObject* go, float alpha, bool blocks, bool top, std::vector<detail::UIElement>& out) {
    if (!go->activeInHierarchy()) return;
    // The canvas the walk starts from is the caller's concern; one below it
    // hides its part when disabled.
    if (!top)
        if (auto* c = go->GetComponent<Canvas>(); c && !c->enabled()) return;
    for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
        if (!g->isActiveAndEnabled()) continue;
        if (g->ignoreParentGroups) {
            alpha = 1.0f;
            blocks = true;
        }
        alpha *= g->alpha;
        blocks = blocks && g->blocksRaycasts;
    }
    for (Graphic* graphic : go->GetComponents<Graphic>())
        if (graphic->isActiveAndEnabled()) out.push_back({graphic, alpha, blocks});
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) Collect(t->GetChild(i)->gameObject(), alpha, blocks, false, out);
}

// Puts a root canvas where it covers its screen area; untouched when it is
// there already, so its transform does not report a change every frame.
void Place(Transform* t, const Vector3& position, const Quaternion& rotation, float scale) {
    Vector3 parentScale = t->parent() ? t->parent()->lossyScale() : Vector3::one();
    // Divides out the parent's scale so that the world scale comes to the wanted value: 0.01 under
    // a parent scaled by 2 needs a local 0.005.
    Vector3 local(scale / parentScale.x, scale / parentScale.y, scale / parentScale.z);
    if (t->localScale() != local) t->set_localScale(local);
    if (t->rotation() != rotation) t->set_rotation(rotation);
    if (t->position() != position) t->set_position(position);
}

}  // namespace

namespace detail {

void CollectUIElements(GameObject* root, std::vector<UIElement>& out) {
    out.clear();
    // Groups above the canvas count too.
    float alpha = 1.0f;
    bool blocks = true;
    std::vector<CanvasGroup*> above;
    for (Transform* t = root->transform()->parent(); t; t = t->parent())
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>())
            if (g->isActiveAndEnabled()) above.push_back(g);
    // The groups were gathered from the nearest ancestor upward, so they are applied in reverse,
    // outermost first. A group that ignores its parents then resets only what lies above it.
    for (auto it = above.rbegin(); it != above.rend(); ++it) {
        if ((*it)->ignoreParentGroups) {
            alpha = 1.0f;
            blocks = true;
        }
        alpha *= (*it)->alpha;
        blocks = blocks && (*it)->blocksRaycasts;
    }
    Collect(root, alpha, blocks, true, out);
}

}  // namespace detail

void Canvas::OnEngineEnable() {
    Live::Add(this);
    detail::EnsureUIHooks();
}

void Canvas::OnEngineDisable() { Live::Remove(this); }

void Canvas::OnEngineDestroy() { Live::Remove(this); }

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

// Goes all the way up instead of stopping at the first canvas found, so the topmost wins. A
// disabled canvas counts too, which keeps a canvas nested in it from becoming a root.
Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

// Null means the canvas is treated as an overlay. That includes a camera canvas whose camera is
// unset or not active and enabled.
Camera* Canvas::drawCamera() const {
    if (renderMode != RenderMode::ScreenSpaceCamera) return nullptr;
    Camera* camera = worldCamera.get();
    return camera && camera->isActiveAndEnabled() ? camera : nullptr;
}

void Canvas::UpdateLayout() {
    PlaceRoot();
    LayOut(gameObject());
}

void Canvas::PlaceRoot() {
    // A nested canvas keeps the rect its own layout gives it.
    if (isRootCanvas()) {
        Transform* t = transform();
        auto* r = GetComponent<RectTransform>();
        Vector2 size;
        if (Camera* camera = drawCamera()) {
            Rect px = camera->pixelRect();
            size = Vector2(px.width, px.height);
            Transform* ct = camera->transform();
            // One canvas pixel covers one screen pixel at the plane's distance.
            float worldHeight = camera->orthographic
                                    ? 2.0f * camera->orthographicSize
                                    : 2.0f * planeDistance * std::tan(camera->fieldOfView * 0.5f * Mathf::Deg2Rad);
            // An orthographic size of 5 shows 10 world units; over 1000 pixels the scale is 0.01.
            // With a perspective camera of 90 degrees and a plane distance of 100, the height is
            // 200 and the scale 0.2. The lower bound of 1 avoids dividing by zero for a view
            // without height.
            float scale = worldHeight / std::max(size.y, 1.0f);
            Place(t, ct->position() + ct->forward() * planeDistance, ct->rotation(), scale);
        } else {
            size = Vector2(float(Screen::width()), float(Screen::height()));
            // One unit is one pixel, with the lower left corner at the world origin: a 1920 by
            // 1080 screen puts the centre at (960, 540).
            Place(t, Vector3(size.x * 0.5f, size.y * 0.5f, 0.0f), Quaternion::identity(), 1.0f);
        }
        // With both anchors at one point, sizeDelta is the full size. The position is copied from
        // where Place put the transform, so the layout that follows starts from there.
        r->anchorMin = r->anchorMax = Vector2::zero();
        r->pivot = Vector2(0.5f, 0.5f);
        r->sizeDelta = size;
        Vector3 local = t->localPosition();
        r->anchoredPosition = Vector2(local.x, local.y);
    }
}

// More than a query: it also renews each root's render order and layout. The list is a copy, so
// filtering and sorting leave the live list alone.
void Canvas::GetRootCanvases(std::vector<Canvas*>& out) {
    Live::CopyTo(out);
    std::erase_if(out, [](const Canvas* c) { return !c->isRootCanvas(); });
    // Camera canvases draw first, by their camera's depth; overlays on top.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        Camera* ca = a->drawCamera();
        Camera* cb = b->drawCamera();
        // Sorting order only decides between overlays or between cameras of equal depth: a camera
        // canvas with order 10 still draws before an overlay with order -5. Full ties keep their
        // order from the live list.
        if (bool(ca) != bool(cb)) return bool(ca);
        if (ca && ca->depth != cb->depth) return ca->depth < cb->depth;
        return a->sortingOrder < b->sortingOrder;
    });
    for (size_t i = 0; i < out.size(); ++i) {
        out[i]->renderOrder_ = int(i);
        out[i]->UpdateLayout();
    }
}

void Canvas::ForceUpdateCanvases() {
    std::vector<Canvas*> roots;
    // Called for its layout work; the list itself is dropped.
    GetRootCanvases(roots);
}

}  // namespace engine
