/*
 * Finds the graphics of one canvas under a pointer and appends them as results, front first.
 * Raycast lays out the root canvas, collects the elements in drawing order, projects each
 * rectangle to the screen and tests the pointer against it. With a camera the hit point comes from
 * a ray against the graphic's plane; an overlay's world units are already pixels.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/PointerEventData.h"
#include "engine/input/RaycastResult.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/internal/UITree.h"

namespace engine {

ENGINE_REGISTER(GraphicRaycaster) { type.Require<Canvas>(); }

GraphicRaycaster::GraphicRaycaster() = default;
GraphicRaycaster::~GraphicRaycaster() = default;

namespace {

// Positive when p lies left of the line from a to b, negative to its right, zero on it.
float Cross(const Vector2& a, const Vector2& b, const Vector2& p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Inside the convex quadrilateral (either winding), edges included.
bool Inside(const Vector2 (&q)[4], const Vector2& p) {
    bool negative = false, positive = false;
    for (int i = 0; i < 4; ++i) {
        float c = Cross(q[i], q[(i + 1) % 4], p);
        negative = negative || c < 0.0f;
        positive = positive || c > 0.0f;
    }
    // An inside point is on the same side of all four edges; mixed signs mean it is outside. Zeros
    // set neither flag, which is what includes the edges.
    return !(negative && positive);
}

}  // namespace

Canvas* GraphicRaycaster::canvas() const { return GetComponent<Canvas>(); }

Camera* GraphicRaycaster::eventCamera() const {
    Canvas* c = canvas();
    return c ? c->rootCanvas()->drawCamera() : nullptr;
}

int GraphicRaycaster::sortOrderPriority() const {
    Canvas* c = canvas();
    // Canvases drawn through a camera get the lowest possible value, so they never rank above an
    // overlay's own order.
    if (!c || eventCamera()) return std::numeric_limits<int>::min();
    return c->rootCanvas()->sortingOrder;
}

int GraphicRaycaster::renderOrderPriority() const {
    Canvas* c = canvas();
    if (!c || eventCamera()) return std::numeric_limits<int>::min();
    return c->rootCanvas()->renderOrder();
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) {
    Canvas* c = canvas();
    if (!c || !c->isActiveAndEnabled()) return;
    // A canvas above that is disabled hides this one too.
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* above = t->gameObject()->GetComponent<Canvas>(); above && !above->enabled()) return;
    Canvas* root = c->rootCanvas();
    // The corners read below are those of the last layout, so it has to run before any element is
    // tested.
    root->UpdateLayout();
    Camera* camera = root->drawCamera();
    if (camera && !camera->pixelRect().Contains(eventData.position)) return;

    detail::CollectUIElements(c->gameObject(), elements_);
    // Results already in the list belong to the caller; only those from here on are reversed and
    // numbered.
    const size_t first = resultAppendList.size();
    for (size_t depth = 0; depth < elements_.size(); ++depth) {
        const detail::UIElement& e = elements_[depth];
        if (!e.graphic->raycastTarget || !e.blocksRaycasts) continue;
        auto corners = e.graphic->rectTransform()->LaidOutWorldCorners();
        Vector2 screen[4];
        for (int i = 0; i < 4; ++i) {
            Vector3 s = camera ? camera->WorldToScreenPoint(corners[size_t(i)]) : corners[size_t(i)];
            screen[i] = Vector2(s.x, s.y);
        }
        if (!Inside(screen, eventData.position)) continue;
        RaycastResult r;
        r.gameObject = Ref(e.graphic->gameObject());
        r.module = Ref(this);
        // The position among all collected elements, skipped ones included: if element 1 takes no
        // pointer, a hit on element 3 still has depth 3.
        r.depth = int(depth);
        r.sortingOrder = root->sortingOrder;
        r.screenPosition = eventData.position;
        if (camera) {
            Ray ray = camera->ScreenPointToRay(eventData.position);
            Vector3 normal = e.graphic->transform()->forward();
            float along = Vector3::Dot(ray.direction, normal);
            // Distance along the ray to the graphic's plane: with the plane 100 units off along
            // its normal and `along` 0.5, the ray travels 200. A ray parallel to the plane gives 0
            // instead of dividing by zero.
            float distance =
                along != 0.0f ? Vector3::Dot(e.graphic->transform()->position() - ray.origin, normal) / along : 0.0f;
            r.distance = distance;
            r.worldPosition = ray.GetPoint(distance);
            r.worldNormal = -normal;
        } else {
            r.worldPosition = Vector3(eventData.position.x, eventData.position.y, 0.0f);
            r.worldNormal = Vector3::back();
        }
        resultAppendList.push_back(r);
    }
    // Front first: the graphic drawn last is on top.
    std::reverse(resultAppendList.begin() + long(first), resultAppendList.end());
    // Numbered after the reversal, so index 0 is the front graphic: hits at depths 0, 1 and 2 get
    // indices 2, 1 and 0.
    for (size_t i = first; i < resultAppendList.size(); ++i) resultAppendList[i].index = float(i - first);
}

}  // namespace engine
