// Finds the graphics of its canvas under a pointer for the event system, so
// that UI takes pointers before the world behind it. A graphic is hit when
// it is a raycast target, its canvas groups block ray casts and the pointer
// lies inside its rectangle as drawn; hits come front first. An overlay
// canvas's ray caster ranks before every camera's (by sortingOrder, then
// render order); a camera canvas's hits lie planeDistance along the
// pointer's ray, so nearer world objects come before them.
#pragma once

#include <vector>

#include "engine/input/BaseRaycaster.h"

namespace engine {

class Canvas;
namespace detail {
struct UIElement;
}

class GraphicRaycaster : public BaseRaycaster {
    ENGINE_OBJECT(GraphicRaycaster, BaseRaycaster)
public:
    // Out of line: the elements' type is the module's own.
    GraphicRaycaster();
    ~GraphicRaycaster() override;

    Canvas* canvas() const;

    Camera* eventCamera() const override;
    int sortOrderPriority() const override;
    int renderOrderPriority() const override;
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) override;

private:
    std::vector<detail::UIElement> elements_;
};

}  // namespace engine
