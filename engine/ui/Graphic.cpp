/*
 * Builds a graphic's mesh for each frame and runs its colour fade. PrepareMesh multiplies colour,
 * tint and group alpha, has the subclass fill a vertex list through Populate, and touches the mesh
 * only when that list differs from the last one sent. Fades need no update step: CrossFadeColor
 * stores the end points and tint() evaluates them at the current time.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/MathSerializers.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER(Graphic) {
    type.Require<RectTransform>()
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Tooltip("Pointers find this graphic");
}

void UIVertexList::Clear() {
    positions.clear();
    uvs.clear();
    colors.clear();
    indices.clear();
}

void UIVertexList::AddQuad(const Vector2& min, const Vector2& max, const Vector2& uvMin, const Vector2& uvMax,
                           const Color& color) {
    // Indices are offset by the vertices already present, so quads can be appended in turn: the
    // second quad's start at 4.
    int first = int(positions.size());
    positions.insert(positions.end(), {Vector3(min.x, min.y, 0), Vector3(min.x, max.y, 0), Vector3(max.x, max.y, 0),
                                       Vector3(max.x, min.y, 0)});
    uvs.insert(uvs.end(), {uvMin, Vector2(uvMin.x, uvMax.y), uvMax, Vector2(uvMax.x, uvMin.y)});
    colors.insert(colors.end(), 4, color);
    indices.insert(indices.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
}

namespace {

template <class T>
bool SameFloats(const std::vector<T>& a, const std::vector<T>& b) {
    // Compares bytes, so the smallest colour step counts as a change. Empty vectors are handled
    // first because their data() may be null.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

}  // namespace

bool UIVertexList::SameAs(const UIVertexList& other) const {
    return SameFloats(positions, other.positions) && SameFloats(uvs, other.uvs) && SameFloats(colors, other.colors) &&
           indices == other.indices;
}

Graphic::Graphic() = default;
// Defined here, where Mesh is a complete type, as the unique_ptr needs to delete it.
Graphic::~Graphic() = default;

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return gameObject()->GetComponentInParent<Canvas>(true); }

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha) {
    // Starts from the tint shown now, so a fade that interrupts another goes on without a jump. It
    // must be read before the fade fields are overwritten.
    Color from = tint();
    Color to = useAlpha ? target : Color(target.r, target.g, target.b, from.a);
    fadeFrom_ = from;
    fadeTo_ = to;
    fadeUnscaled_ = ignoreTimeScale;
    fadeStart_ = ignoreTimeScale ? Time::unscaledTimeAsDouble() : Time::timeAsDouble();
    fadeDuration_ = std::max(duration, 0.0f);
}

Color Graphic::tint() const {
    if (fadeDuration_ <= 0.0f) return fadeTo_;
    double now = fadeUnscaled_ ? Time::unscaledTimeAsDouble() : Time::timeAsDouble();
    // Halfway through a 0.2 second fade, 0.1 / 0.2 gives t = 0.5, the even mix of both colours.
    float t = float((now - fadeStart_) / double(fadeDuration_));
    return Color::Lerp(fadeFrom_, fadeTo_, t);
}

Texture* Graphic::mainTexture() const { return Texture2D::whiteTexture(); }

Mesh* Graphic::PrepareMesh(float alpha) {
    Color c = color * tint();
    c.a *= alpha;
    scratch_.Clear();
    Populate(scratch_, c);
    if (!mesh_) {
        mesh_ = std::make_unique<Mesh>(name());
        mesh_->MarkDynamic();
    }
    if (!scratch_.SameAs(built_)) {
        // Swapping keeps the old list's buffers as the next scratch space, so rebuilding does not
        // normally allocate.
        std::swap(scratch_, built_);
        mesh_->Clear();
        mesh_->SetVertices(built_.positions);
        mesh_->SetUVs(0, built_.uvs);
        mesh_->SetColors(std::span<const Color>(built_.colors));
        mesh_->SetTriangles(built_.indices, 0);
    }
    return built_.indices.empty() ? nullptr : mesh_.get();
}

}  // namespace engine
