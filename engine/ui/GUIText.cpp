/*
 * Keeps the enabled texts in a live list, which GetLiveGUITexts copies out for drawing, and works
 * out each one's font, colour and screen position. Values are computed on each call, so field
 * changes show without any notification.
 */
#include "engine/ui/GUIText.h"

#include "engine/core/GameObject.h"
#include "engine/core/LiveList.h"
#include "engine/core/MathSerializers.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Material.h"
#include "engine/ui/UIDraw.h"
#include "engine/ui/internal/UITree.h"

namespace engine {

ENGINE_REGISTER(GUIText) {
    type.Field("text", &GUIText::text)
        .Field("font", &GUIText::font)
        .Tooltip("None: the default font")
        .Field("fontSize", &GUIText::fontSize)
        .Tooltip("Pixels to the em; 0 for the default size")
        .Field("lineSpacing", &GUIText::lineSpacing)
        .Field("anchor", &GUIText::anchor)
        .Tooltip("Which point of the text sits at the position")
        .Field("pixelOffset", &GUIText::pixelOffset)
        .Field("color", &GUIText::color);
}

namespace {

using Live = LiveList<GUIText>;

}  // namespace

namespace detail {

void GetLiveGUITexts(std::vector<GUIText*>& out) { Live::CopyTo(out); }

}  // namespace detail

void GUIText::OnEngineEnable() {
    Live::Add(this);
    detail::EnsureUIHooks();
}

void GUIText::OnEngineDisable() { Live::Remove(this); }

void GUIText::OnEngineDestroy() {
    Live::Remove(this);
    // The material belongs to this text alone, so it goes with it.
    if (material_) Object::Destroy(material_.get());
}

// Shares the shader of the common UI material but not its colour, so tinting one text leaves
// others alone.
Material* GUIText::material() {
    if (!material_) {
        material_ = Ref(World::current().Create<Material>(detail::UIMaterial()->shader()));
        material_->set_name("GUIText");
    }
    return material_.get();
}

Font* GUIText::usedFont() const {
    Font* f = font.get();
    return f ? f : Font::GetDefault();
}

// Reads the colour without creating a material; until material() is called the text is drawn in
// plain `color`.
Color GUIText::drawColor() const { return material_ ? color * material_->color() : color; }

// At x = 0.5 on an 800 pixel wide screen with an offset of 10, the anchor lies at 410.
Vector2 GUIText::screenPosition() const {
    Vector3 p = transform()->position();
    return Vector2(p.x * float(Screen::width()), p.y * float(Screen::height())) + pixelOffset;
}

}  // namespace engine
