/*
 * Runs one ImGui frame per world frame and draws the result as engine meshes. GuiFrame::Begin
 * makes whatever is missing (module, hook, context, font texture) and, on the first call of a
 * frame, feeds input and opens a window covering the screen. Until the end-of-GUI phase, controls
 * take their names and layout from the state shared through GuiFrameState. EndFrame then closes
 * groups left open, renders, and passes ImGui's lists to Draw. The open flag links both ends:
 * Begin sets it, EndFrame clears it.
 */
#include "engine/gui/internal/GuiFrame.h"

#include <imgui.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Assets.h"
#include "engine/ui/Font.h"
#include "engine/ui/UIDraw.h"

namespace engine::detail {

namespace {

// Early among the end-of-GUI hooks: the frame is drawn before anything reads it.
constexpr int kGuiDrawOrder = 0;
// Applies to the shipped font; ImGui's built-in one is added at its own size.
constexpr float kFontSize = 15.0f;

}  // namespace

// What one world's GUI keeps between calls. The vectors after the groups are working storage for
// Draw, kept so that their memory is reused from frame to frame.
struct GuiFrameState {
    // One open area or group. The stack mirrors ImGui's own nesting of children and groups, so
    // both must be pushed and popped together.
    struct Group {
        enum Kind { Area, Horizontal, Vertical } kind;
        // True until an item is placed, which keeps the first item of a row from being joined to
        // whatever came before the group.
        bool first = true;
    };

    ImGuiContext* context = nullptr;
    Ref<Texture2D> fontTexture;
    // True from NewFrame until Render, the span in which controls may be added.
    bool open = false;
    std::unordered_map<int, int> counters;  // controls so far this frame, per behaviour
    std::vector<Group> groups;
    // One mesh per ImGui draw list, by position; the vector grows to the largest number of lists
    // met.
    std::vector<std::unique_ptr<Mesh>> meshes;
    std::vector<int> indices;
    std::vector<Vector3> positions;
    std::vector<Vector2> uvs;
    std::vector<Color32> colors;

    ~GuiFrameState() {
        if (context) ImGui::DestroyContext(context);
    }
};

namespace {

using Group = GuiFrameState::Group;

// Makes the context and leaves it current.
void MakeContext(GuiFrameState& s) {
    s.context = ImGui::CreateContext();
    // Set explicitly, because CreateContext leaves an already current context in place.
    ImGui::SetCurrentContext(s.context);
    ImGuiIO& io = ImGui::GetIO();
    // Without file names ImGui writes no settings or log file to the working directory.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // The shipped font where the content has it, else ImGui's own.
    std::filesystem::path font = Assets::Resolve(Font::kDefaultPath);
    // With an error code, a path that cannot be examined selects the fallback font instead of
    // throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(font, ec))
        io.Fonts->AddFontFromFileTTF(font.string().c_str(), kFontSize);
    else
        io.Fonts->AddFontDefault();
    ImGui::StyleColorsDark();
}

// The font atlas as a texture of the world; made again should it be destroyed.
void MakeFontTexture(GuiFrameState& s) {
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    // Builds the atlas if needed, so the fonts must have been added by now. The pixels stay the
    // atlas's own and are not freed here.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    Texture2D* texture = Texture2D::Create(width, height);
    texture->set_name("GUI font");
    texture->set_wrapMode(TextureWrapMode::Clamp);
    // ImGui's rows run downwards from v = 0, which is where the texture's first row lies.
    texture->SetPixels32(std::span<const Color32>(reinterpret_cast<const Color32*>(pixels), size_t(width * height)));
    texture->Apply(false);
    // Converted to Texture* first because the id is an untyped pointer: Draw casts it back to
    // Texture*, the same type GUI::DrawTexture passes in.
    io.Fonts->SetTexID(static_cast<Texture*>(texture));
    s.fontTexture = Ref(texture);
}

// Must run before NewFrame, which works out hovering, presses and clicks from these values.
void FeedInput() {
    ImGuiIO& io = ImGui::GetIO();
    const float w = float(Screen::width()), h = float(Screen::height());
    io.DisplaySize = ImVec2(w, h);
    // ImGui requires a positive time step, so a frame of zero length is given a tiny one.
    io.DeltaTime = std::max(Time::unscaledDeltaTime(), 1e-4f);
    Vector3 mouse = Input::mousePosition();
    // The engine's mouse y runs upwards and ImGui's downwards.
    io.MousePos = ImVec2(mouse.x, h - mouse.y);
    for (int b = 0; b < 3; ++b) io.MouseDown[b] = Input::GetMouseButton(b);
    io.MouseWheel = Input::mouseScrollDelta().y;
}

// Each ImGui list becomes a mesh and each of its commands a submesh with its own texture and clip
// rectangle.
void Draw(ImDrawData* data, GuiFrameState& s) {
    if (!BeginUIDraw()) return;
    const float w = float(Screen::width()), h = float(Screen::height());
    // Bottom is h and top is 0, so y runs downwards as in ImGui's vertices.
    const Matrix4x4 projection = Matrix4x4::Ortho(0.0f, w, h, 0.0f, -1.0f, 1.0f);
    const Rect viewport(0, 0, w, h);
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        if (size_t(n) >= s.meshes.size()) {
            s.meshes.push_back(std::make_unique<Mesh>("GUI"));
            s.meshes.back()->MarkDynamic();
        }
        Mesh& mesh = *s.meshes[size_t(n)];
        s.positions.clear();
        s.uvs.clear();
        s.colors.clear();
        for (const ImDrawVert& v : list->VtxBuffer) {
            s.positions.emplace_back(v.pos.x, v.pos.y, 0.0f);
            s.uvs.emplace_back(v.uv.x, v.uv.y);
            // The cast keeps the low byte after the shift. With ImGui's default shifts of 0, 8, 16
            // and 24, 0x80FF4020 gives red 0x20, green 0x40, blue 0xFF and alpha 0x80.
            s.colors.emplace_back(uint8_t(v.col >> IM_COL32_R_SHIFT), uint8_t(v.col >> IM_COL32_G_SHIFT),
                                  uint8_t(v.col >> IM_COL32_B_SHIFT), uint8_t(v.col >> IM_COL32_A_SHIFT));
        }
        // Last frame's triangles go before the new vertices arrive, since they may index beyond a
        // shorter list.
        mesh.Clear();
        mesh.SetVertices(s.positions);
        mesh.SetUVs(0, s.uvs);
        mesh.SetColors(std::span<const Color32>(s.colors));
        mesh.set_subMeshCount(std::max(list->CmdBuffer.Size, 1));
        for (int c = 0; c < list->CmdBuffer.Size; ++c) {
            const ImDrawCmd& cmd = list->CmdBuffer[c];
            s.indices.assign(list->IdxBuffer.Data + cmd.IdxOffset,
                             list->IdxBuffer.Data + cmd.IdxOffset + cmd.ElemCount);
            mesh.SetTriangles(s.indices, c, false);
        }
        // A second pass, so that the mesh is complete before its first submesh is drawn and does
        // not change between draws.
        for (int c = 0; c < list->CmdBuffer.Size; ++c) {
            const ImDrawCmd& cmd = list->CmdBuffer[c];
            // Skipped commands still have a submesh, which keeps c the right index for those that
            // follow.
            if (cmd.UserCallback || cmd.ElemCount == 0) continue;
            // ImGui clips from the upper left, GL from the lower left.
            Rect clip(cmd.ClipRect.x, h - cmd.ClipRect.w, cmd.ClipRect.z - cmd.ClipRect.x,
                      cmd.ClipRect.w - cmd.ClipRect.y);
            // ClipRect holds two corners, not a size. On a screen 600 high, a clip from y 100 to
            // 250 becomes y 350 with height 150.
            DrawUIMesh(mesh, c, static_cast<Texture*>(cmd.TextureId), Matrix4x4::identity(), projection, viewport,
                       &clip);
        }
    }
    EndUIDraw();
}

void EndFrame(GuiFrameState& s) {
    // No GUI call was made this frame, so there is nothing to finish.
    if (!s.open) return;
    ImGui::SetCurrentContext(s.context);
    if (!s.groups.empty()) {
        Debug::LogError("OnGUI left " + std::to_string(s.groups.size()) +
                        " GUILayout group(s) or area(s) open; they were closed at the end of the frame");
        // Innermost first: ImGui needs each child and group ended in reverse order before the
        // window itself can end.
        while (!s.groups.empty()) {
            if (s.groups.back().kind == Group::Area)
                ImGui::EndChild();
            else
                ImGui::EndGroup();
            s.groups.pop_back();
        }
    }
    ImGui::End();
    // Undoes the padding pushed in Begin.
    ImGui::PopStyleVar();
    ImGui::Render();
    // Cleared before drawing, so the next Begin starts a new frame even if Draw throws.
    s.open = false;
    Draw(ImGui::GetDrawData(), s);
    ImGui::SetCurrentContext(nullptr);
}

}  // namespace

GuiFrame::GuiFrame() : state_(std::make_unique<GuiFrameState>()) {}

// Defined here, where GuiFrameState is complete, as the unique_ptr needs for deleting it.
GuiFrame::~GuiFrame() = default;

GuiFrame& GuiFrame::Begin() {
    World& world = World::current();
    // Asked before Module makes the object, so the hook is added once per world.
    const bool made = world.FindModule<GuiFrame>() == nullptr;
    GuiFrame& frame = world.Module<GuiFrame>();
    GuiFrameState& s = *frame.state_;
    if (made)
        world.AddPhaseHook(FramePhase::EndGUI, kGuiDrawOrder, [] {
            if (GuiFrame* f = World::current().FindModule<GuiFrame>()) EndFrame(*f->state_);
        });
    if (s.context)
        ImGui::SetCurrentContext(s.context);
    else
        MakeContext(s);
    if (!s.fontTexture) MakeFontTexture(s);
    if (!s.open) {
        FeedInput();
        ImGui::NewFrame();
        // Counting restarts, so a behaviour that makes the same calls in the same order gets the
        // same identities as last frame.
        s.counters.clear();
        s.groups.clear();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        // Must precede the window's Begin, which reads it; without padding the layout starts
        // exactly at the screen's corner.
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
        ImGui::Begin("###screen", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                         ImGuiWindowFlags_NoScrollWithMouse);
        s.open = true;
    }
    return frame;
}

// The third control of a behaviour with id 42 is "###42.2"; calls outside a behaviour share owner
// 0. Leaving out a control shifts the identity of those after it.
std::string GuiFrame::NextControl() {
    MonoBehaviour* b = World::current().guiBehaviour();
    int owner = b ? b->GetInstanceID() : 0;
    int n = state_->counters[owner]++;
    return "###" + std::to_string(owner) + "." + std::to_string(n);
}

// Call before the item is submitted. In a row of three buttons the first only clears the flag, and
// the second and third are each joined to the one before.
void GuiFrame::BeforeLayoutItem() {
    auto& groups = state_->groups;
    if (groups.empty()) return;
    Group& g = groups.back();
    if (g.kind == Group::Horizontal && !g.first) ImGui::SameLine();
    g.first = false;
}

void GuiFrame::OpenArea(const std::string& id, const Rect& screenRect) {
    ImGui::SetCursorScreenPos(ImVec2(screenRect.x, screenRect.y));
    // The result is ignored on purpose: ImGui wants EndChild even when the child is wholly
    // clipped, so the area is pushed either way.
    ImGui::BeginChild(id.c_str(), ImVec2(screenRect.width, screenRect.height), false,
                      ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoScrollbar |
                          ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoSavedSettings);
    state_->groups.push_back({Group::Area});
}

// The check comes before either stack is touched, so after a mismatch they still agree and
// EndFrame can close what remains.
void GuiFrame::CloseArea() {
    auto& groups = state_->groups;
    if (groups.empty() || groups.back().kind != Group::Area)
        throw std::logic_error("GUILayout.EndArea without a matching BeginArea");
    ImGui::EndChild();
    groups.pop_back();
}

void GuiFrame::OpenGroup(bool horizontal) {
    ImGui::BeginGroup();
    state_->groups.push_back({horizontal ? Group::Horizontal : Group::Vertical});
}

// The innermost group must be of the same kind: EndVertical straight after BeginHorizontal throws
// and leaves the row open.
void GuiFrame::CloseGroup(bool horizontal) {
    auto& groups = state_->groups;
    Group::Kind kind = horizontal ? Group::Horizontal : Group::Vertical;
    if (groups.empty() || groups.back().kind != kind)
        throw std::logic_error(horizontal ? "GUILayout.EndHorizontal without a matching BeginHorizontal"
                                          : "GUILayout.EndVertical without a matching BeginVertical");
    ImGui::EndGroup();
    groups.pop_back();
}

}  // namespace engine::detail
