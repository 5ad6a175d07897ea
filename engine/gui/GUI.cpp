/*
 * Turns immediate-mode calls into Dear ImGui widgets or draw-list shapes within the current
 * world's GuiFrame. A control starts with At (fixed rectangle) or Next (layout); both call
 * GuiFrame::Begin, which must come before other ImGui calls because it makes the context current,
 * and both take the control's identity from a running count. Slider and toggle values are not kept
 * here: the caller passes them in and stores what comes back. Pointer claims are separate
 * per-world state, aged by frame number and independent of ImGui.
 */
#include "engine/gui/GUI.h"

#include <imgui.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/gui/internal/GuiFrame.h"
#include "engine/platform/Screen.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

using detail::GuiFrame;

ImVec2 Min(const Rect& r) { return ImVec2(r.x, r.y); }
ImVec2 Max(const Rect& r) { return ImVec2(r.x + r.width, r.y + r.height); }

// A caption with the control's identity after "###", so that the caption
// may change without the control becoming another.
std::string Caption(std::string_view text, const std::string& id) { return std::string(text) + id; }

// Paints straight into the window's draw list, which adds no ImGui item and moves no cursor, so a
// laid-out caller must reserve the room itself.
void DrawBox(const ImVec2& min, const ImVec2& max, std::string_view text) {
    ImDrawList* list = ImGui::GetWindowDrawList();
    const ImGuiStyle& style = ImGui::GetStyle();
    list->AddRectFilled(min, max, ImGui::GetColorU32(ImGuiCol_FrameBg), style.FrameRounding);
    list->AddRect(min, max, ImGui::GetColorU32(ImGuiCol_Border), style.FrameRounding);
    ImVec2 size = ImGui::CalcTextSize(text.data(), text.data() + text.size());
    // Centred at the top, as the engine's box skin does.
    ImVec2 at((min.x + max.x - size.x) * 0.5f, min.y + style.FramePadding.y);
    // A caption wider than the box is cut at both ends: 140 pixels of text in a box from 0 to 100
    // start at (0 + 100 - 140) * 0.5 = -20.
    list->PushClipRect(min, max, true);
    list->AddText(at, ImGui::GetColorU32(ImGuiCol_Text), text.data(), text.data() + text.size());
    list->PopClipRect();
}

// Places the next fixed-position control.
std::string At(const Rect& r) {
    // The count moves on even for callers that drop the id, such as Label, so the place of later
    // controls depends on the calls before them and not on their kind.
    std::string id = GuiFrame::Begin().NextControl();
    ImGui::SetCursorScreenPos(Min(r));
    return id;
}

// The next laid-out control; an area is placed by its rectangle, not in line.
std::string Next(bool inLine = true) {
    GuiFrame& f = GuiFrame::Begin();
    if (MonoBehaviour* b = World::current().guiBehaviour(); b && !b->useGUILayout)
        throw std::logic_error("GUILayout used in the OnGUI of a behaviour whose useGUILayout is off");
    // An area has its own position, so it must neither be put beside the last item nor count as
    // the first item of a horizontal group.
    if (inLine) f.BeforeLayoutItem();
    return f.NextControl();
}

// The rectangles the GUI claimed for the pointer, in GUI coordinates, by
// frame: those of the frame being drawn and of the one before.
struct PointerClaims {
    int frame = -1;
    std::vector<Rect> current;
    std::vector<Rect> previous;

    // Readers and writers both call this first, so claims age even when nobody makes new ones.
    // Claims of frame 10 become previous in frame 11 and are gone in 12.
    void Advance(int now) {
        if (frame == now) return;
        // After a gap of more than one frame the stored claims are too old to serve even as the
        // previous ones.
        previous = frame == now - 1 ? std::move(current) : std::vector<Rect>{};
        current.clear();
        frame = now;
    }
};

}  // namespace

void GUI::CapturePointer(const Rect& position) {
    PointerClaims& claims = World::current().Module<PointerClaims>();
    claims.Advance(Time::frameCount());
    claims.current.push_back(position);
}

bool GUI::IsPointerCaptured(Vector2 screenPosition) {
    PointerClaims* claims = World::current().FindModule<PointerClaims>();
    // Asking makes no module: without one, nothing has been claimed in this world.
    if (!claims) return false;
    claims->Advance(Time::frameCount());
    // Flips y to run downwards: on a screen 600 high, a y of 50 from the bottom becomes 550.
    const Vector2 gui(screenPosition.x, float(Screen::height()) - screenPosition.y);
    // The previous list answers for a caller that runs before this frame's GUI has made its
    // claims.
    for (const auto* list : {&claims->current, &claims->previous})
        for (const Rect& r : *list)
            if (r.Contains(gui)) return true;
    return false;
}

bool GUI::Button(const Rect& position, std::string_view text) {
    std::string id = At(position);
    // A width or height of zero makes ImGui fit that side to the caption.
    return ImGui::Button(Caption(text, id).c_str(), ImVec2(position.width, position.height));
}

void GUI::Label(const Rect& position, std::string_view text) { Label(position, text, FontStyle::Normal); }

void GUI::Label(const Rect& position, std::string_view text, FontStyle style) {
    At(position);
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->PushClipRect(Min(position), Max(position), true);
    const ImU32 colour = ImGui::GetColorU32(ImGuiCol_Text);
    // The null font and zero size select ImGui's current ones. Text wraps at the rectangle's
    // width, and lines beyond its bottom are clipped.
    list->AddText(nullptr, 0.0f, Min(position), colour, text.data(), text.data() + text.size(), position.width);
    // The GUI has one font: bold is that font drawn again a pixel to the right.
    if (style == FontStyle::Bold)
        list->AddText(nullptr, 0.0f, ImVec2(position.x + 1, position.y), colour, text.data(), text.data() + text.size(),
                      position.width);
    list->PopClipRect();
}

void GUI::Box(const Rect& position, std::string_view text) {
    At(position);
    DrawBox(Min(position), Max(position), text);
}

float GUI::HorizontalSlider(const Rect& position, float value, float leftValue, float rightValue) {
    std::string id = At(position);
    ImGui::PushItemWidth(position.width);
    // The empty format keeps ImGui from printing the number over the slider.
    ImGui::SliderFloat(Caption("", id).c_str(), &value, leftValue, rightValue, "");
    ImGui::PopItemWidth();
    return value;
}

bool GUI::Toggle(const Rect& position, bool value, std::string_view text) {
    std::string id = At(position);
    // Flips the local copy, so a caller that does not store the result sees the box spring back.
    ImGui::Checkbox(Caption(text, id).c_str(), &value);
    return value;
}

void GUI::DrawTexture(const Rect& position, Texture* image) {
    // Counted before the null check, so that a missing image does not shift the identities of
    // later controls.
    At(position);
    if (!image) return;
    // GUI rectangles run downwards, textures upwards.
    ImGui::GetWindowDrawList()->AddImage(static_cast<ImTextureID>(image), Min(position), Max(position), ImVec2(0, 1),
                                         ImVec2(1, 0));
}

bool GUILayout::Button(std::string_view text) { return ImGui::Button(Caption(text, Next()).c_str()); }

void GUILayout::Label(std::string_view text) {
    Next();
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
}

void GUILayout::Box(std::string_view text) {
    Next();
    const ImGuiStyle& style = ImGui::GetStyle();
    ImVec2 size = ImGui::CalcTextSize(text.data(), text.data() + text.size());
    size.x += style.FramePadding.x * 2.0f;
    size.y += style.FramePadding.y * 2.0f;
    // The dummy item takes the room in the layout, and its rectangle is then painted. Text of 80
    // by 15 with padding of 4 by 3 takes 88 by 21.
    ImGui::Dummy(size);
    DrawBox(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), text);
}

float GUILayout::HorizontalSlider(float value, float leftValue, float rightValue) {
    std::string id = Next();
    ImGui::SliderFloat(Caption("", id).c_str(), &value, leftValue, rightValue, "");
    return value;
}

bool GUILayout::Toggle(bool value, std::string_view text) {
    ImGui::Checkbox(Caption(text, Next()).c_str(), &value);
    return value;
}

void GUILayout::Space(float pixels) {
    Next();
    // Square, so the gap works whether the enclosing group runs across or down.
    ImGui::Dummy(ImVec2(pixels, pixels));
}

void GUILayout::BeginArea(const Rect& screenRect) {
    std::string id = Next(false);
    GuiFrame::Begin().OpenArea(id, screenRect);
}

void GUILayout::EndArea() { GuiFrame::Begin().CloseArea(); }

void GUILayout::BeginHorizontal() {
    // The group is itself an item of the group around it, so it takes its place there before it is
    // opened.
    Next();
    GuiFrame::Begin().OpenGroup(true);
}

void GUILayout::EndHorizontal() { GuiFrame::Begin().CloseGroup(true); }

void GUILayout::BeginVertical() {
    Next();
    GuiFrame::Begin().OpenGroup(false);
}

void GUILayout::EndVertical() { GuiFrame::Begin().CloseGroup(false); }

}  // namespace engine
