// Draws the canvases and the legacy screen texts into the frame once every
// camera has drawn: a render phase hook after the renderer's own.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/ScreenDraw.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GUIText.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIDraw.h"
#include "engine/ui/internal/UITree.h"

namespace engine::detail {

namespace {

// After the renderer's cameras (order 0) in the render phase.
constexpr int kUIRenderOrder = 100;

// A world's UI pass; the lists keep their storage from frame to frame.
struct UIFrame {
    // Set once RenderUI has been added to this world's render phase, so it is added a single time.
    bool hooked = false;
    std::vector<Canvas*> canvases;
    std::vector<UIElement> elements;
    std::vector<GUIText*> texts;
    // One vertex list and one mesh serve all texts: each text refills them and is drawn before the
    // next one starts.
    UIVertexList textGeometry;
    std::unique_ptr<Mesh> textMesh;
};

UIFrame& Frame() { return World::current().Module<UIFrame>(); }

// Maps one world unit to one pixel with the origin at the bottom left: on a 1920 by 1080 screen
// the point (960, 540) lands in the centre of clip space. The wide z range keeps elements with
// large depth offsets from being clipped.
Matrix4x4 ScreenProjection() {
    return Matrix4x4::Ortho(0.0f, float(Screen::width()), 0.0f, float(Screen::height()), -100000.0f, 100000.0f);
}

void DrawCanvas(Canvas& canvas, UIFrame& f) {
    Matrix4x4 viewProjection;
    Rect viewport;
    if (Camera* camera = canvas.drawCamera()) {
        // The rightmost matrix applies first: world to camera, then camera to clip.
        viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
        viewport = camera->pixelRect();
    } else {
        viewProjection = ScreenProjection();
        viewport = Rect(0, 0, float(Screen::width()), float(Screen::height()));
    }
    CollectUIElements(canvas.gameObject(), f.elements);
    // The material has no depth test, so this order decides what is in front: children cover their
    // parents and later siblings cover earlier ones.
    for (const UIElement& e : f.elements) {
        Mesh* mesh = e.graphic->PrepareMesh(e.alpha);
        if (mesh)
            DrawUIMesh(*mesh, 0, e.graphic->mainTexture(), e.graphic->transform()->localToWorldMatrix(), viewProjection,
                       viewport);
    }
}

void DrawTexts(UIFrame& f) {
    GetLiveGUITexts(f.texts);
    if (f.texts.empty()) return;
    if (!f.textMesh) {
        f.textMesh = std::make_unique<Mesh>("GUIText");
        f.textMesh->MarkDynamic();
    }
    // Nearer texts (lower z) draw last, in front.
    std::stable_sort(f.texts.begin(), f.texts.end(), [](GUIText* a, GUIText* b) {
        return a->transform()->position().z > b->transform()->position().z;
    });
    Rect viewport(0, 0, float(Screen::width()), float(Screen::height()));
    for (GUIText* t : f.texts) {
        Font* font = t->usedFont();
        if (!font || t->text.empty()) continue;
        TextGenerationSettings s;
        s.fontSize = t->fontSize > 0 ? t->fontSize : GUIText::kDefaultFontSize;
        s.lineSpacing = t->lineSpacing;
        s.anchor = t->anchor;
        s.horizontalOverflow = HorizontalWrapMode::Overflow;
        s.verticalOverflow = VerticalWrapMode::Overflow;
        s.color = t->drawColor();
        f.textGeometry.Clear();
        // The rectangle has no size, only a position. With both overflow modes set, the text is
        // not limited by it.
        TextGenerator::Populate(*font, t->text, Rect(t->screenPosition(), Vector2::zero()), s, f.textGeometry);
        if (f.textGeometry.indices.empty()) continue;
        f.textMesh->Clear();
        f.textMesh->SetVertices(f.textGeometry.positions);
        f.textMesh->SetUVs(0, f.textGeometry.uvs);
        f.textMesh->SetColors(std::span<const Color>(f.textGeometry.colors));
        f.textMesh->SetTriangles(f.textGeometry.indices, 0);
        // Takes the size from s, not from t: a text whose fontSize is 0 was laid out at the
        // default size and needs the atlas for that size.
        DrawUIMesh(*f.textMesh, 0, font->atlas(s.fontSize), Matrix4x4::identity(), ScreenProjection(), viewport);
    }
}

void RenderUI() {
    UIFrame& f = Frame();
    Canvas::GetRootCanvases(f.canvases);
    // Without a device both drawing steps are skipped, yet EndUIDraw still runs.
    bool draw = BeginUIDraw();
    for (Canvas* canvas : f.canvases)
        if (draw) DrawCanvas(*canvas, f);
    if (draw) DrawTexts(f);
    EndUIDraw();
}

}  // namespace

void EnsureUIHooks() {
    if (!World::exists()) return;
    ScreenDraw::EnsureFrame();
    // The flag lives in the current world's own UIFrame, so a new world gets its own hook. Without
    // the flag a second call would add RenderUI again and draw the UI twice a frame.
    UIFrame& f = Frame();
    if (f.hooked) return;
    f.hooked = true;
    World::current().AddPhaseHook(FramePhase::Render, kUIRenderOrder, RenderUI);
}

}  // namespace engine::detail
