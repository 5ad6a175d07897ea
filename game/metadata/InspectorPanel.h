// The development inspector: a panel over the running level that lists the
// objects of the live scenes and, for the one selected, draws each
// component's fields as their metadata says (headers, gaps, tooltips,
// sliders, nested records, buttons). Edits go through the registry's field
// setters and buttons through MetadataRegistry::PressButton.
//
// Development builds make one at boot, closed unless the command line asks
// for it (--inspector); Tab opens and closes it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Rect.h"
#include "engine/input/KeyCode.h"
#include "game/metadata/MetadataRegistry.h"

namespace game {

class InspectorPanel : public engine::MonoBehaviour {
    ENGINE_OBJECT(InspectorPanel, engine::MonoBehaviour)
public:
    static constexpr engine::KeyCode kToggleKey = engine::KeyCode::Tab;
    static constexpr float kRowHeight = 20;
    static constexpr float kMargin = 8;
    static constexpr float kHierarchyWidth = 240;
    static constexpr float kInspectorWidth = 460;
    static constexpr float kLabelWidth = 210;
    static constexpr float kIndent = 14;

    bool open = false;
    int hierarchyScroll = 0;
    int inspectorScroll = 0;

    // The panel of the current world, made (closed) when there is none.
    static InspectorPanel& Ensure();

    engine::GameObject* selected() const { return selected_.get(); }
    void Select(engine::GameObject* go);

    // Where the hierarchy drew an object's row in the last frame it was
    // open, in GUI coordinates; an empty rectangle when it drew none.
    engine::Rect RowOf(const engine::GameObject* go) const;
    // Where the inspector drew the button for `method` of `component` in the
    // last frame it was open; an empty rectangle when it drew none.
    engine::Rect ButtonOf(const engine::Component* component, const std::string& method) const;
    // Where the inspector drew its "Add Component" button, and the entry of
    // the open add-component menu for a folder or type path ("SuperSplines",
    // "SuperSplines/Spline", "SplineIntersector"; ".." for the way back up).
    engine::Rect AddComponentButton() const;
    engine::Rect MenuItemOf(const std::string& path) const;
    // Where the inspector drew the "Remove" button on a component's caption.
    engine::Rect RemoveButtonOf(const engine::Component* component) const;
    // Where the inspector drew a control of a field's value: "-" and "+" of
    // a number, "x-", "x+" ... "a+" of a vector's or colour's parts, "<" and
    // ">" of an enum.
    engine::Rect FieldControlOf(const engine::Component* component, const std::string& field,
                                const std::string& control) const;
    // Why the last removal asked for did not happen; empty when it did.
    const std::string& notice() const { return notice_; }

    void Update() override;
    void OnGUI() override;

private:
    struct Row {
        engine::Ref<engine::GameObject> object;
        engine::Rect rect;
    };

    void DrawHierarchy(const engine::Rect& area);
    void DrawInspector(const engine::Rect& area);
    void DrawComponent(engine::Component& c, float x, float width);
    void DrawFields(engine::Component& owner, void* record, const engine::TypeInfo& type, float x, float width);
    void DrawField(engine::Component& owner, void* record, const engine::FieldInfo& info, const FieldMetadata& meta,
                   float x, float width);
    void DrawValue(engine::Component& owner, void* record, const engine::FieldInfo& info, const FieldMetadata& meta,
                   const engine::Rect& r);
    // A vector's or colour's parts (`parts` names them: "xyz", "rgba"), one
    // line each.
    void DrawVector(engine::Component& owner, void* record, const engine::FieldInfo& info, const FieldMetadata& meta,
                    std::string_view parts, float x, float width);
    // A number as a slider when the field has a range, else with "-" and
    // "+" by `step` (named `part` + "-" and "+"); true when the author
    // changed it, into `next`.
    bool EditNumber(const engine::Component& owner, const std::string& field, const std::string& part,
                    const FieldMetadata& meta, double now, double step, const engine::Rect& r, double& next);
    // The next line of the inspector, or none when it is scrolled off.
    bool NextLine(float height, engine::Rect& out, float x, float width);
    void LabelWithTooltip(const engine::Rect& r, const std::string& text, const std::string& tooltip);

    struct DrawnButton {
        const engine::Component* component;
        std::string method;
        engine::Rect rect;
    };

    // Draws a button of `component` and presses it when clicked.
    void DrawButton(engine::Component& component, const engine::InspectorButton& button, float x, float width);
    // The add-component menu, one folder at a time; choosing a type adds it
    // (and what it requires) to `go`.
    void DrawAddComponentMenu(engine::GameObject& go, float x, float width);

    struct DrawnControl {
        const engine::Component* component;
        std::string key;
        engine::Rect rect;
    };
    engine::Rect ControlOf(const engine::Component* component, const std::string& key) const;
    // Draws a button and remembers where, for ControlOf.
    bool ControlButton(const engine::Component* component, std::string key, const engine::Rect& r,
                       std::string_view caption);

    engine::Ref<engine::GameObject> selected_;
    std::vector<Row> rows_;
    std::vector<DrawnButton> buttons_;
    std::vector<DrawnControl> controls_;
    bool addMenuOpen_ = false;
    // The folder of the add-component menu being shown; empty at the top.
    std::string menuFolder_;
    std::string notice_;
    // The component whose caption the notice is drawn under; compared, never
    // read, since it may be gone.
    const engine::Component* noticeFor_ = nullptr;
    // The inspector's layout in the frame being drawn.
    float top_ = 0;
    float cursor_ = 0;
    float bottom_ = 0;
    std::string tooltip_;
};

// An author's caption for a field name: "slowFactor" as "Slow Factor".
std::string NicifyFieldName(const std::string& name);

}  // namespace game
