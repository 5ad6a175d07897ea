// Private to engine/ui: the graphics of a UI tree in drawing order, with
// what the canvas groups and nested canvases above each one say, and the
// frame hook that draws canvases after the cameras.
#pragma once

#include <vector>

namespace engine {
class GameObject;
class Graphic;
class GUIText;
}  // namespace engine

namespace engine::detail {

struct UIElement {
    Graphic* graphic = nullptr;
    float alpha = 1.0f;
    bool blocksRaycasts = true;
};

// The live graphics of `root`'s active subtree, depth first (parents before
// children, siblings in order), skipping what a disabled canvas hides.
void CollectUIElements(GameObject* root, std::vector<UIElement>& out);

void GetLiveGUITexts(std::vector<GUIText*>& out);

// Puts the UI drawing into the current world's render phase, after the cameras.
void EnsureUIHooks();

}  // namespace engine::detail
