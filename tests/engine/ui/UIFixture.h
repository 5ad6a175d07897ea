// Offscreen UI scenes: an overlay canvas the size of the small test screen,
// with helpers for rectangles, images and texts on it.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/OffscreenRender.h"

namespace ui_testing {

class UITest : public testing_support::OffscreenRenderTest {
protected:
    engine::Canvas* MakeCanvas(const char* name = "Canvas", int sortingOrder = 0) {
        engine::GameObject* go = engine::GameObject::Create(name);
        auto* canvas = go->AddComponent<engine::Canvas>();
        canvas->sortingOrder = sortingOrder;
        go->AddComponent<engine::GraphicRaycaster>();
        return canvas;
    }

    // A child of `parent` anchored at its centre: pivot at the centre, at
    // `position` from it, `size` pixels.
    engine::GameObject* MakeRect(engine::Component* parent, const char* name, engine::Vector2 position,
                                 engine::Vector2 size) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        auto* r = go->AddComponent<engine::RectTransform>();
        r->anchoredPosition = position;
        r->sizeDelta = size;
        return go;
    }

    engine::Image* MakeImage(engine::Component* parent, engine::Vector2 position, engine::Vector2 size,
                             engine::Color color) {
        auto* image = MakeRect(parent, "Image", position, size)->AddComponent<engine::Image>();
        image->color = color;
        return image;
    }
};

}  // namespace ui_testing
