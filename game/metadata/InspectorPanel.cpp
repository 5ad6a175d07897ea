/*
 * Draws a two-column debugging panel in immediate mode: the object tree on the left, the selected
 * object's components and editable fields on the right. Each OnGUI pass rebuilds everything, and a
 * click or edit takes effect while its control is being drawn. The tree sets selected_, which the
 * inspector column reads later in the same pass. Inspector lines get their place from NextLine,
 * which advances the shared cursor_. Drawn rows, buttons and controls are recorded with their
 * rectangles, so that the lookup methods can tell where each one lies.
 */
#include "game/metadata/InspectorPanel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/RuntimeInitialize.h"
#include "engine/core/Scene.h"
#include "engine/core/Serializer.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/core/math/Vector4.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "engine/platform/DeveloperOptions.h"
#include "engine/platform/Screen.h"

namespace game {

using engine::GUI;
using engine::Rect;

namespace {

constexpr size_t kValueTextLimit = 48;
// A generous width of one character of the GUI's font, for sizing tooltips.
constexpr float kCharWidth = 8;

// Four significant digits: 0.123456 gives 0.1235, 1234.56 gives 1235 and 123456 gives 1.235e+05.
std::string NumberText(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4g", v);
    return buffer;
}

// A one-line, read-only rendering of a field's value. Nothing parses it back, so it may round,
// count or cut.
std::string ValueText(const engine::Value& v) {
    using Kind = engine::Value::Kind;
    std::string out;
    switch (v.kind()) {
        case Kind::Null:
            out = "None";
            break;
        case Kind::Bool:
            out = v.asBool() ? "true" : "false";
            break;
        case Kind::Int:
            out = std::to_string(v.asInt());
            break;
        case Kind::Number:
            out = NumberText(v.asDouble());
            break;
        case Kind::String:
            out = "\"" + v.asString() + "\"";
            break;
        case Kind::Object:
            out = v.asObject() ? v.asObject()->name() : "None";
            break;
        case Kind::Array: {
            const auto& items = v.asArray();
            // Short, purely numeric arrays are taken for vectors or colours and written out, as in
            // (1, 2.5, 0). Others show their size: five numbers give [5 items], and an empty array
            // gives [0 items].
            bool numbers = !items.empty() && items.size() <= 4 &&
                           std::all_of(items.begin(), items.end(), [](const auto& i) { return i.isNumber(); });
            if (numbers) {
                out = "(";
                for (size_t i = 0; i < items.size(); ++i) {
                    if (i) out += ", ";
                    out += NumberText(items[i].asDouble());
                }
                out += ")";
            } else {
                out = "[" + std::to_string(items.size()) + " items]";
            }
            break;
        }
        default:
            out = "{" + std::to_string(v.asMembers().size()) + " members}";
    }
    // The dots count towards the limit: 45 bytes are kept and three added, 48 in all. The closing
    // quote of a long string is cut off with the rest.
    if (out.size() > kValueTextLimit) {
        out.resize(kValueTextLimit - 3);
        out += "...";
    }
    return out;
}

// GUI coordinates run downwards from the upper left; the pointer's upwards.
engine::Vector2 PointerInGui() {
    // On a screen 720 high, a pointer at y 700 lies at GUI y 20.
    engine::Vector3 p = engine::Input::mousePosition();
    return {p.x, float(engine::Screen::height()) - p.y};
}

// Decides which numbers get step buttons of 1 and whole-number writes. Another integer type, such
// as short, matches neither this nor IsFloat, and is shown as text unless the field has a range or
// is an enum.
bool IsInt(const engine::FieldInfo& f) {
    return f.cppType && (*f.cppType == typeid(int) || *f.cppType == typeid(int64_t) || *f.cppType == typeid(unsigned));
}
bool IsFloat(const engine::FieldInfo& f) {
    return f.cppType && (*f.cppType == typeid(float) || *f.cppType == typeid(double));
}

// The parts of a vector or colour field, by the letters an author reads.
std::string_view VectorParts(const engine::FieldInfo& f) {
    // The letters must follow the order of the elements in the serialised array, because
    // DrawVector pairs letter i with element i. An empty result means the field is no vector.
    if (!f.cppType) return {};
    if (*f.cppType == typeid(engine::Vector2)) return "xy";
    if (*f.cppType == typeid(engine::Vector3)) return "xyz";
    if (*f.cppType == typeid(engine::Vector4)) return "xyzw";
    if (*f.cppType == typeid(engine::Color)) return "rgba";
    return {};
}

// Builds the key under which a field's control is recorded and looked up. The plus button of speed
// is field/speed/+, and the minus button for the x of offset is field/offset/x-.
std::string FieldKey(const std::string& field, const std::string& control) { return "field/" + field + "/" + control; }

// Writes through the field's setter; a value the field refuses leaves it as
// it was.
void Write(void* record, const engine::FieldInfo& info, const engine::Value& v) {
    // An empty context, the same kind the drawing code reads values with.
    engine::SerializeContext plain;
    try {
        info.set(record, v, plain);
    } catch (const engine::ValueError&) {
    }
}

}  // namespace

// Makes a caption from a member name: a leading m_ is dropped, underscores become single spaces,
// and words start with a capital. For example, m_maxSpeed2 becomes Max Speed 2.
std::string NicifyFieldName(const std::string& name) {
    std::string out;
    size_t start = name.size() > 2 && name[0] == 'm' && name[1] == '_' ? 2 : 0;
    for (size_t i = start; i < name.size(); ++i) {
        char c = name[i];
        if (c == '_') {
            if (!out.empty() && out.back() != ' ') out += ' ';
            continue;
        }
        const bool upper = std::isupper(static_cast<unsigned char>(c)) != 0;
        const bool prevLower = i > start && std::islower(static_cast<unsigned char>(name[i - 1])) != 0;
        const bool digitAfterLetter = std::isdigit(static_cast<unsigned char>(c)) && i > start &&
                                      std::isalpha(static_cast<unsigned char>(name[i - 1]));
        // Breaks before a capital that follows a lower-case letter and before a digit that follows
        // a letter. A run of capitals therefore stays together: HTTPPort is unchanged. The test on
        // out.back() avoids a double space after an underscore.
        if (!out.empty() && out.back() != ' ' && ((upper && prevLower) || digitAfterLetter)) out += ' ';
        out += out.empty() || out.back() == ' ' ? char(std::toupper(static_cast<unsigned char>(c))) : c;
    }
    return out;
}

InspectorPanel& InspectorPanel::Ensure() {
    // An existing panel is returned as it is, so repeated calls do not stack up panels. Only a
    // newly created object is marked DontDestroyOnLoad.
    if (auto* panel = engine::FindObjectOfType<InspectorPanel>()) return *panel;
    engine::GameObject* go = engine::GameObject::Create("Inspector");
    engine::Object::DontDestroyOnLoad(go);
    return *go->AddComponent<InspectorPanel>();
}

// Resets what belonged to the previous object: scroll position, add menu and removal notice.
// Choosing the object that is already selected resets them as well.
void InspectorPanel::Select(engine::GameObject* go) {
    selected_ = engine::Ref(go);
    inspectorScroll = 0;
    addMenuOpen_ = false;
    menuFolder_.clear();
    notice_.clear();
}

// Searches the rows recorded by the last DrawHierarchy. An object scrolled out of view, or not in
// the tree, gives a default Rect.
Rect InspectorPanel::RowOf(const engine::GameObject* go) const {
    for (const Row& r : rows_)
        if (r.object.get() == go) return r.rect;
    return Rect();
}

Rect InspectorPanel::ButtonOf(const engine::Component* component, const std::string& method) const {
    for (const DrawnButton& b : buttons_)
        if (b.component == component && b.method == method) return b.rect;
    return Rect();
}

// Returns the first control recorded under this component and key in the last inspector pass. A
// line that did not fit was not recorded, so its lookup gives a default Rect.
Rect InspectorPanel::ControlOf(const engine::Component* component, const std::string& key) const {
    for (const DrawnControl& c : controls_)
        if (c.component == component && c.key == key) return c.rect;
    return Rect();
}

// Controls that belong to the panel rather than to a component are recorded with a null component.
Rect InspectorPanel::AddComponentButton() const { return ControlOf(nullptr, "Add Component"); }

Rect InspectorPanel::MenuItemOf(const std::string& path) const { return ControlOf(nullptr, "menu/" + path); }

Rect InspectorPanel::FieldControlOf(const engine::Component* component, const std::string& field,
                                    const std::string& control) const {
    return ControlOf(component, FieldKey(field, control));
}

Rect InspectorPanel::RemoveButtonOf(const engine::Component* component) const { return ControlOf(component, "Remove"); }

bool InspectorPanel::ControlButton(const engine::Component* component, std::string key, const Rect& r,
                                   std::string_view caption) {
    // Recorded before the button is drawn and whether or not it is pressed, so that ControlOf
    // finds each control that was on screen. The caption may change, as Add Component turns into
    // Close, while the key stays the same.
    controls_.push_back({component, std::move(key), r});
    return GUI::Button(r, caption);
}

void InspectorPanel::DrawButton(engine::Component& component, const engine::InspectorButton& button, float x,
                                float width) {
    Rect r;
    // Outside the visible band the button is neither drawn nor recorded, but NextLine has still
    // advanced the cursor, so the lines below keep their places.
    if (NextLine(button.height, r, x, width)) {
        buttons_.push_back({&component, button.method, r});
        // A button without a label shows its method's name. The method is looked up by name in
        // either case.
        if (GUI::Button(r, button.label.empty() ? button.method : button.label))
            MetadataRegistry::PressButton(component, button.method);
    }
    cursor_ += 2;
}

void InspectorPanel::Update() {
    if (engine::Input::GetKeyDown(kToggleKey)) open = !open;
}

void InspectorPanel::OnGUI() {
    if (!open) return;
    // Refilled during this pass by whichever label lies under the pointer; without the reset the
    // last tooltip would stay up.
    tooltip_.clear();
    const float height = float(engine::Screen::height()) - 2 * kMargin;
    const Rect hierarchy(kMargin, kMargin, kHierarchyWidth, height);
    const Rect inspector(2 * kMargin + kHierarchyWidth, kMargin, kInspectorWidth, height);
    GUI::CapturePointer(hierarchy);
    GUI::CapturePointer(inspector);
    // The tree comes first, so that an object clicked now is already the one the inspector draws
    // in this pass.
    DrawHierarchy(hierarchy);
    DrawInspector(inspector);
    if (!tooltip_.empty()) {
        // Drawn last, so it lies over the fields below the pointer.
        engine::Vector2 at = PointerInGui();
        // The box grows with the text up to 380, with 16 for padding, and then gains lines. Twenty
        // characters give a width of 176 and one line; a hundred would need 816, so they get 380
        // and, with 800 / 364 rounded up, three lines.
        const float width = std::min(380.0f, kCharWidth * float(tooltip_.size()) + 16);
        const float lines = std::ceil(kCharWidth * float(tooltip_.size()) / (width - 16));
        Rect box(at.x + 12, at.y + 16, width, 8 + 17 * lines);
        // Boxes are see-through: three make it readable over the fields.
        for (int i = 0; i < 3; ++i) GUI::Box(box, "");
        GUI::Label(Rect(box.x + 6, box.y + 4, box.width - 12, box.height - 8), tooltip_);
    }
}

void InspectorPanel::DrawHierarchy(const Rect& area) {
    GUI::Box(area, "");
    GUI::Label(Rect(area.x + 6, area.y + 4, area.width - 12, kRowHeight), "Hierarchy", engine::FontStyle::Bold);
    struct Entry {
        engine::GameObject* object = nullptr;  // none for a scene's caption
        std::string caption;
        int depth = 0;
    };
    std::vector<Entry> entries;
    // Walks the tree depth first, so children follow their parent one level deeper. The lambda
    // takes itself as an argument because it cannot name itself. Returning at the panel's own
    // object leaves out its children too.
    auto add = [&](auto&& self, engine::GameObject* go, int depth) -> void {
        if (go == gameObject()) return;
        entries.push_back({go, go->name(), depth});
        engine::Transform* t = go->transform();
        for (int i = 0; i < t->childCount(); ++i) self(self, t->GetChild(i)->gameObject(), depth + 1);
    };
    for (const auto& scene : engine::World::current().scenes()) {
        auto roots = scene->GetRootGameObjects();
        // A scene that holds nothing but the panel would show a caption with no rows under it.
        if (roots.empty() || (roots.size() == 1 && roots.front() == gameObject())) continue;
        entries.push_back({nullptr, scene->name(), 0});
        for (engine::GameObject* root : roots) add(add, root, 0);
    }
    const float top = area.y + 4 + kRowHeight + 2;
    // Whole rows that fit, at least one even in a tiny window. With 30 entries and 20 visible
    // rows, maxScroll is 10, which puts the last entry on the bottom row.
    const int visible = std::max(1, int((area.yMax() - top - 4) / kRowHeight));
    const int maxScroll = std::max(0, int(entries.size()) - visible);
    // A positive wheel delta moves towards the top. The delta is cut to whole rows.
    if (area.Contains(PointerInGui())) hierarchyScroll -= int(engine::Input::mouseScrollDelta().y);
    // Clamped on each pass, not just after scrolling, because the list may have shrunk since the
    // last one.
    hierarchyScroll = std::clamp(hierarchyScroll, 0, maxScroll);
    if (maxScroll > 0) {
        if (GUI::Button(Rect(area.xMax() - 54, area.y + 2, 24, 18), "^"))
            hierarchyScroll = std::max(0, hierarchyScroll - visible);
        if (GUI::Button(Rect(area.xMax() - 28, area.y + 2, 24, 18), "v"))
            hierarchyScroll = std::min(maxScroll, hierarchyScroll + visible);
    }
    // Recorded afresh with the rows below; scene captions are not added, as they stand for no
    // object.
    rows_.clear();
    for (int i = 0; i < visible && hierarchyScroll + i < int(entries.size()); ++i) {
        const Entry& e = entries[size_t(hierarchyScroll + i)];
        Rect r(area.x + 6 + kIndent * float(e.depth), top + kRowHeight * float(i),
               area.width - 12 - kIndent * float(e.depth), kRowHeight - 2);
        if (!e.object) {
            GUI::Label(Rect(r.x, r.y + 2, r.width, r.height), e.caption, engine::FontStyle::Bold);
            continue;
        }
        const bool isSelected = e.object == selected_.get();
        if (GUI::Button(r, (isSelected ? "> " : "") + e.caption)) Select(e.object);
        rows_.push_back({engine::Ref(e.object), r});
    }
}

// Gives out the next inspector line and says whether to draw it. The cursor advances either way,
// so the layout does not depend on the scroll position and callers simply skip what is out of
// sight. Only lines that fit wholly between top_ and bottom_ count as visible: with
// inspectorScroll at 2, the first line starts two rows above top_ and is left out.
bool InspectorPanel::NextLine(float height, Rect& out, float x, float width) {
    const float y = top_ + cursor_ - float(inspectorScroll) * kRowHeight;
    cursor_ += height;
    out = Rect(x, y, width, height);
    return y >= top_ && y + height <= bottom_;
}

void InspectorPanel::LabelWithTooltip(const Rect& r, const std::string& text, const std::string& tooltip) {
    // One line: a caption too long for its column is cut, not wrapped.
    GUI::Label(Rect(r.x, r.y + 2, r.width, 16), text);
    // Only noted here; OnGUI draws it after both columns.
    if (!tooltip.empty() && r.Contains(PointerInGui())) tooltip_ = tooltip;
}

void InspectorPanel::DrawInspector(const Rect& area) {
    GUI::Box(area, "");
    GUI::Label(Rect(area.x + 6, area.y + 4, area.width - 12, kRowHeight), "Inspector", engine::FontStyle::Bold);
    engine::GameObject* go = selected_.get();
    // These three set up the band NextLine works in, so they must be set before the first line is
    // requested.
    top_ = area.y + 4 + kRowHeight + 2;
    bottom_ = area.yMax() - 4;
    cursor_ = 0;
    // Emptied before the early return for a missing selection, so that lookups do not find
    // controls of an object that is no longer shown.
    buttons_.clear();
    controls_.clear();
    if (area.Contains(PointerInGui())) inspectorScroll -= int(engine::Input::mouseScrollDelta().y);
    inspectorScroll = std::max(0, inspectorScroll);
    if (GUI::Button(Rect(area.xMax() - 54, area.y + 2, 24, 18), "^"))
        inspectorScroll = std::max(0, inspectorScroll - 10);
    if (GUI::Button(Rect(area.xMax() - 28, area.y + 2, 24, 18), "v")) inspectorScroll += 10;
    Rect r;
    if (!go) {
        if (NextLine(kRowHeight, r, area.x + 6, area.width - 12)) GUI::Label(r, "Select an object in the hierarchy.");
        return;
    }
    if (NextLine(kRowHeight, r, area.x + 6, area.width - 12))
        GUI::Label(r, go->name() + "   (" + go->tag() + ", layer " + std::to_string(go->layer()) + ")",
                   engine::FontStyle::Bold);
    // Components already marked for destruction may still be in the list; they are not drawn.
    for (const auto& c : go->components())
        if (!c->IsDestroying()) DrawComponent(*c, area.x + 6, area.width - 12);
    cursor_ += 10;
    // The test on NextLine must come first: ControlButton records and draws, which must not happen
    // for a line out of view.
    if (NextLine(kRowHeight + 2, r, area.x + 6, area.width - 12) &&
        ControlButton(nullptr, "Add Component", Rect(r.center().x - 90, r.y, 180, kRowHeight),
                      addMenuOpen_ ? "Close" : "Add Component")) {
        addMenuOpen_ = !addMenuOpen_;
        menuFolder_.clear();
    }
    if (addMenuOpen_) DrawAddComponentMenu(*go, area.x + 6, area.width - 12);
}

// Shows one level of the add menu: a way back, then folders, then types. menuFolder_ holds the
// open folder's path without a trailing slash, and is empty at the top level. The items are
// collected before anything is drawn, so a click that changes menuFolder_ does not disturb the
// lists in use, and the new level appears on the next pass.
void InspectorPanel::DrawAddComponentMenu(engine::GameObject& go, float x, float width) {
    struct Item {
        std::string path;
        std::string caption;
        const engine::TypeInfo* type = nullptr;  // none for a folder
    };
    std::vector<Item> folders, types;
    const std::string prefix = menuFolder_.empty() ? "" : menuFolder_ + "/";
    for (const MenuEntry& e : MetadataRegistry::AddComponentMenu()) {
        // The prefix ends in a slash, so the folder Audio does not also pick up entries of
        // AudioTools.
        if (e.path.compare(0, prefix.size(), prefix) != 0) continue;
        const size_t slash = e.path.find('/', prefix.size());
        if (slash == std::string::npos) {
            types.push_back({e.path, e.path.substr(prefix.size()), e.type});
            continue;
        }
        // With Audio open, Audio/Mixers/Fader yields the folder path Audio/Mixers and the caption
        // Mixers. Only the last folder is compared, so this relies on entries of one folder
        // standing next to each other in the menu.
        std::string folder = e.path.substr(0, slash);
        if (folders.empty() || folders.back().path != folder)
            folders.push_back({folder, folder.substr(prefix.size()) + "  >", nullptr});
    }
    Rect r;
    const float inset = 40;
    if (!menuFolder_.empty() && NextLine(kRowHeight, r, x + inset, width - 2 * inset)) {
        if (ControlButton(nullptr, "menu/..", Rect(r.x, r.y, r.width, r.height - 2), "<  " + menuFolder_)) {
            // Goes up one level: Audio/Mixers becomes Audio, and Audio becomes the empty top
            // level.
            const size_t slash = menuFolder_.rfind('/');
            menuFolder_ = slash == std::string::npos ? "" : menuFolder_.substr(0, slash);
        }
    }
    // Remembered and carried out after the loops, so that the menu is closed and the component
    // added once all items are drawn.
    const engine::TypeInfo* chosen = nullptr;
    for (const std::vector<Item>* list : {&folders, &types})
        for (const Item& item : *list) {
            if (!NextLine(kRowHeight, r, x + inset, width - 2 * inset)) continue;
            if (!ControlButton(nullptr, "menu/" + item.path, Rect(r.x, r.y, r.width, r.height - 2), item.caption))
                continue;
            if (item.type)
                chosen = item.type;
            else
                menuFolder_ = item.path;
        }
    if (!chosen) return;
    addMenuOpen_ = false;
    menuFolder_.clear();
    notice_.clear();
    engine::World::current().Guard(&go, "AddComponent", [&] { go.AddComponent(*chosen); });
}

void InspectorPanel::DrawComponent(engine::Component& c, float x, float width) {
    const engine::TypeInfo& type = c.GetType();
    Rect r;
    cursor_ += 4;
    if (NextLine(kRowHeight, r, x, width)) {
        GUI::Box(r, "");
        GUI::Label(Rect(r.x + 4, r.y + 2, r.width - 8, r.height), type.name(), engine::FontStyle::Bold);
        // An object keeps its transform for as long as it lives.
        if (!type.IsSubclassOf(engine::Transform::StaticType()) &&
            ControlButton(&c, "Remove", Rect(r.xMax() - 66, r.y + 2, 62, r.height - 4), "Remove")) {
            // A component that another one requires stays, and the notice names the one that needs
            // it. It is tied to this component's address, so it shows under this header only.
            if (const engine::Component* needs = MetadataRegistry::RequiredBy(c)) {
                notice_ = "Cannot remove " + type.name() + ": " + needs->GetType().name() + " requires it.";
                noticeFor_ = &c;
            } else {
                // The rest of this method still reads the component after Destroy, so the object
                // must outlive the current pass. Later passes skip it through IsDestroying.
                notice_.clear();
                engine::Object::Destroy(&c);
            }
        }
    }
    // Tested after the Remove button, so a refusal shows up in the same pass.
    if (!notice_.empty() && noticeFor_ == &c && NextLine(kRowHeight, r, x, width))
        GUI::Label(Rect(r.x + 4, r.y + 2, r.width - 8, r.height), notice_);
    // The record travels as void*, which drops its type. The cast to engine::Object fixes which
    // base address the field accessors receive.
    DrawFields(c, static_cast<engine::Object*>(&c), type, x + 4, width - 4);
    // Buttons the registration put on methods rather than on fields.
    std::vector<const engine::TypeInfo*> chain;
    // Inserted at the front, so the buttons of base types come before those of derived ones.
    for (const engine::TypeInfo* t = &type; t; t = t->base()) chain.insert(chain.begin(), t);
    for (const engine::TypeInfo* t : chain)
        for (const engine::MethodInfo& m : t->ownMethods()) {
            if (!m.meta.button) continue;
            cursor_ += m.meta.space;
            DrawButton(c, *m.meta.button, x + 4, width - 4);
        }
}

// Draws the fields of a component or, called again by DrawField, of a record nested in it. The
// owner stays the component throughout, as the key for recorded controls and the target of button
// presses, while record moves to the nested data.
void InspectorPanel::DrawFields(engine::Component& owner, void* record, const engine::TypeInfo& type, float x,
                                float width) {
    const std::vector<FieldMetadata> metadata = MetadataRegistry::GetFieldMetadata(type);
    for (const FieldMetadata& meta : metadata) {
        if (meta.runtimeState || meta.hidden || meta.deprecated) continue;
        // Looked up on the type that declares the field, which for an inherited field is a base of
        // the type being drawn.
        const engine::FieldInfo* info = meta.declaringType ? meta.declaringType->FindField(meta.name) : nullptr;
        if (!info || info->isEvent()) continue;
        DrawField(owner, record, *info, meta, x, width);
    }
}

// Picks the form for one field, in this order: a button, a nested record, a vector with one line
// per part, or a single line with an editor. The order matters because each form returns before
// the next is tried.
void InspectorPanel::DrawField(engine::Component& owner, void* record, const engine::FieldInfo& info,
                               const FieldMetadata& meta, float x, float width) {
    Rect r;
    if (!meta.header.empty()) {
        cursor_ += 6;
        if (NextLine(kRowHeight, r, x, width))
            GUI::Label(Rect(r.x, r.y + 2, r.width, r.height), meta.header, engine::FontStyle::Bold);
    }
    cursor_ += meta.space;
    if (meta.button) {
        // A field that carries a button holds no data: the button stands for it.
        DrawButton(owner, *meta.button, x, width);
        return;
    }
    const std::string label = NicifyFieldName(meta.name);
    // A record needs an address to recurse into; without one, the field falls through to the forms
    // below. The nested fields are drawn even when the caption is scrolled out of view, since some
    // of them may be visible.
    if (meta.recordType && info.address) {
        if (NextLine(kRowHeight, r, x, width)) LabelWithTooltip(r, label, meta.tooltip);
        DrawFields(owner, info.address(record), *meta.recordType, x + kIndent, width - kIndent);
        return;
    }
    engine::SerializeContext plain;
    if (const std::string_view parts = VectorParts(info); !parts.empty()) {
        if (NextLine(kRowHeight, r, x, width)) {
            LabelWithTooltip(Rect(r.x, r.y, kLabelWidth, r.height), label, meta.tooltip);
            GUI::Label(Rect(r.x + kLabelWidth, r.y + 2, r.width - kLabelWidth, r.height),
                       ValueText(info.get(record, plain)));
        }
        // Outside the visibility test above, since the part lines must advance the cursor and may
        // be in view when the summary line is not.
        DrawVector(owner, record, info, meta, parts, x + kIndent, width - kIndent);
        return;
    }
    if (!NextLine(kRowHeight, r, x, width)) return;
    LabelWithTooltip(Rect(r.x, r.y, kLabelWidth, r.height), label, meta.tooltip);
    DrawValue(owner, record, info, meta, Rect(r.x + kLabelWidth, r.y, r.width - kLabelWidth, r.height - 2));
}

// Draws an editor for one number and returns true when the user changed it, with the result in
// next; callers write nothing otherwise. A field with a range gets a slider, others a minus and a
// plus button. The slider is not recorded among the controls.
bool InspectorPanel::EditNumber(const engine::Component& owner, const std::string& field, const std::string& part,
                                const FieldMetadata& meta, double now, double step, const Rect& r, double& next) {
    if (meta.range) {
        const auto [min, max] = *meta.range;
        // Clamped in the slider only: the field keeps its value until the
        // slider is moved.
        const float shown = std::clamp(float(now), min, max);
        const float moved = GUI::HorizontalSlider(Rect(r.x, r.y + 3, r.width - 64, r.height - 6), shown, min, max);
        GUI::Label(Rect(r.xMax() - 58, r.y + 2, 58, r.height), NumberText(now));
        next = moved;
        // Compared with the clamped position, not with now; otherwise a value outside the range
        // would be overwritten just by being shown.
        return moved != shown;
    }
    GUI::Label(Rect(r.x, r.y + 2, r.width - 56, r.height), NumberText(now));
    next = now;
    if (ControlButton(&owner, FieldKey(field, part + "-"), Rect(r.xMax() - 52, r.y, 24, r.height), "-")) next -= step;
    if (ControlButton(&owner, FieldKey(field, part + "+"), Rect(r.xMax() - 26, r.y, 24, r.height), "+")) next += step;
    // Without a click next is still exactly now, so this plain comparison of doubles is reliable.
    return next != now;
}

void InspectorPanel::DrawVector(engine::Component& owner, void* record, const engine::FieldInfo& info,
                                const FieldMetadata& meta, std::string_view parts, float x, float width) {
    engine::SerializeContext plain;
    const engine::Value value = info.get(record, plain);
    // The parts index straight into the array, so a value of another shape or length gets no part
    // lines.
    if (value.kind() != engine::Value::Kind::Array || value.asArray().size() != parts.size()) return;
    // Colours live in 0..1, where a tenth is a coarse step.
    const double step = parts == "rgba" ? 0.05 : 0.1;
    const float labelWidth = kLabelWidth - kIndent;
    for (size_t i = 0; i < parts.size(); ++i) {
        Rect r;
        // Parts are skipped one by one, as the visible band may begin or end in the middle of a
        // vector.
        if (!NextLine(kRowHeight, r, x, width)) continue;
        const std::string part(1, char(std::toupper(static_cast<unsigned char>(parts[i]))));
        GUI::Label(Rect(r.x, r.y + 2, labelWidth, 16), part);
        const double now = value.asArray()[i].asDouble();
        double next = now;
        if (EditNumber(owner, meta.name, std::string(1, parts[i]), meta, now, step,
                       Rect(r.x + labelWidth, r.y, r.width - labelWidth, r.height - 2), next)) {
            // The setter takes the whole vector, so the other parts are copied from the value read
            // above.
            engine::Value::Array changed = value.asArray();
            changed[i] = engine::Value(next);
            Write(record, info, engine::Value(std::move(changed)));
        }
    }
}

// Chooses the editor by the kind of value read: enums first, since they may arrive as a name or a
// number, then booleans, then numbers. What is left is shown as text.
void InspectorPanel::DrawValue(engine::Component& owner, void* record, const engine::FieldInfo& info,
                               const FieldMetadata& meta, const Rect& r) {
    engine::SerializeContext plain;
    const engine::Value value = info.get(record, plain);
    const bool isName = value.kind() == engine::Value::Kind::String;
    if (info.enumInfo && (isName || value.isNumber())) {
        // Members kept only for old files are not offered.
        std::vector<const engine::EnumMember*> members;
        for (const engine::EnumMember& m : info.enumInfo().members)
            if (!m.obsolete) members.push_back(&m);
        const int count = int(members.size());
        // Stays -1 when the current value matches no member on offer, for instance an obsolete
        // one. The label still shows that value.
        int at = -1;
        for (int i = 0; i < count; ++i)
            if (isName ? members[size_t(i)]->name == value.asString() : members[size_t(i)]->value == value.asInt())
                at = i;
        GUI::Label(Rect(r.x + 30, r.y + 2, r.width - 60, r.height), isName ? value.asString() : ValueText(value));
        int next = at;
        // Wraps around: with three members, stepping back from 0 gives (0 + 3 - 1) % 3 = 2. An
        // unlisted value steps back to the last member and forward to the first. Adding count
        // keeps the left side of % from going negative.
        if (count > 0 && ControlButton(&owner, FieldKey(meta.name, "<"), Rect(r.x, r.y, 24, r.height), "<"))
            next = at < 0 ? count - 1 : (at + count - 1) % count;
        if (count > 0 && ControlButton(&owner, FieldKey(meta.name, ">"), Rect(r.xMax() - 26, r.y, 24, r.height), ">"))
            next = at < 0 ? 0 : (at + 1) % count;
        // Written by name even if the value was read as a number. next differs from at only after
        // a click, so it is a valid index here.
        if (next != at) Write(record, info, engine::Value(members[size_t(next)]->name));
        return;
    }
    if (value.kind() == engine::Value::Kind::Bool) {
        const bool now = GUI::Toggle(Rect(r.x, r.y, r.height, r.height), value.asBool(), "");
        if (now != value.asBool()) Write(record, info, engine::Value(now));
        return;
    }
    // Also true for a field whose metadata has an integer range, whatever its C++ type.
    const bool isInt = IsInt(info) || meta.intRange;
    if (value.isNumber() && (meta.range || IsInt(info) || IsFloat(info))) {
        double next = 0;
        // A slider yields fractions, so whole-number fields are rounded before the write: dragging
        // to 2.6 stores 3. Writing on a true result alone leaves an untouched field as it was.
        if (EditNumber(owner, meta.name, "", meta, value.asDouble(), IsInt(info) ? 1.0 : 0.1, r, next))
            Write(record, info, isInt ? engine::Value(int64_t(std::llround(next))) : engine::Value(next));
        return;
    }
    // Texts are shown only: the immediate GUI has no text field.
    GUI::Label(Rect(r.x, r.y + 2, r.width, r.height), ValueText(value));
}

ENGINE_REGISTER(InspectorPanel) {
    type.MenuPath("")
        .Field("open", &InspectorPanel::open)
        .Field("hierarchyScroll", &InspectorPanel::hierarchyScroll)
        .RuntimeState()
        .Field("inspectorScroll", &InspectorPanel::inspectorScroll)
        .RuntimeState();
}

#ifdef DEVELOPMENT_BUILD
// Every development run has a panel, closed unless the command line opens it.
ENGINE_BEFORE_SCENE_LOAD(CreateInspectorPanel) {
    // The option can open the panel but does not close one that is already open.
    InspectorPanel& panel = InspectorPanel::Ensure();
    if (engine::DeveloperOptions::inspectorAtStart()) panel.open = true;
}
#endif

}  // namespace game
