/*
 * Turns a camera's settings and transform into matrices, pixel rectangles, points and rays, keeps
 * enabled cameras in a shared live list, and passes requests to draw now on to the pipeline.
 * Viewport space is the hub of the conversions: pixelRect links it to the screen, and the view and
 * projection matrices link it to the world. Both of those matrices are rebuilt when their inputs
 * differ from the cached ones, so the public fields can be written directly without telling the
 * camera.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/LiveList.h"
#include "engine/core/MathSerializers.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/render/internal/Pipeline.h"
#include "engine/render/internal/Target.h"

namespace engine {

ENGINE_REGISTER(Camera) {
    type.Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Tooltip("Half the vertical size of the view, in world units")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Tooltip("Vertical, in degrees")
        .Range(1, 179)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("rect", &Camera::rect)
        .Tooltip("The part of the screen drawn to, normalised")
        .Field("depth", &Camera::depth)
        .Tooltip("Cameras draw in increasing depth")
        .Field("targetTexture", &Camera::targetTexture)
        .Field("transparencySortMode", &Camera::transparencySortMode)
        .Property("aspect", &Camera::aspect, &Camera::set_aspect)
        .Method("ResetAspect", &Camera::ResetAspect)
        .Method("Render", &Camera::Render)
        .Method("ResetReplacementShader", &Camera::ResetReplacementShader);
}

namespace {

using LiveCameras = LiveList<Camera>;

// The callback returns true to go on to the next camera and false to stop, as main does at its
// first match.
template <class F>
void ForEachLive(F&& f) {
    LiveCameras::ForEach(std::forward<F>(f));
}

}  // namespace

void Camera::OnEngineEnable() {
    LiveCameras::Add(this);
    // A camera alone is enough for the world's frames to be drawn.
    detail::EnsureRenderHooks();
}

void Camera::OnEngineDisable() { LiveCameras::Remove(this); }

// Removal here as well as on disabling means the list of raw pointers does not depend on a disable
// having come first.
void Camera::OnEngineDestroy() { LiveCameras::Remove(this); }

Camera* Camera::main() {
    Camera* found = nullptr;
    ForEachLive([&](Camera* c) {
        if (c->CompareTag("MainCamera")) found = c;
        return found == nullptr;
    });
    return found;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    GetAllCameras(out);
    return out;
}

int Camera::allCamerasCount() {
    int n = 0;
    ForEachLive([&](Camera*) {
        ++n;
        return true;
    });
    return n;
}

void Camera::GetAllCameras(std::vector<Camera*>& out) {
    out.clear();
    ForEachLive([&](Camera* c) {
        out.push_back(c);
        return true;
    });
}

// A set value wins over the rectangle. Otherwise a camera on the left half of a 1920 x 1080 screen
// gives 960 / 1080, about 0.89, and an empty height gives 1 instead of a division by zero.
float Camera::aspect() const {
    if (aspect_) return *aspect_;
    Rect r = pixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

void Camera::set_aspect(float value) { aspect_ = value; }

void Camera::ResetAspect() { aspect_.reset(); }

Rect Camera::pixelRect() const {
    // The engine snaps the viewport to whole pixels after clamping it to the screen.
    float w = float(detail::TargetWidth(targetTexture.get())), h = float(detail::TargetHeight(targetTexture.get()));
    // The edges are rounded, not the width and height, so cameras side by side meet without a gap
    // or an overlap: on a screen 1001 pixels wide, both halves round the shared edge 500.5 to the
    // same column.
    float x0 = float(Mathf::RoundToInt(Mathf::Clamp01(rect.xMin()) * w));
    float x1 = float(Mathf::RoundToInt(Mathf::Clamp01(rect.xMax()) * w));
    float y0 = float(Mathf::RoundToInt(Mathf::Clamp01(rect.yMin()) * h));
    float y1 = float(Mathf::RoundToInt(Mathf::Clamp01(rect.yMax()) * h));
    // A rectangle with a negative size becomes an empty one at its first edge.
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

// Kept as fractions of the present target, neither rounded nor clamped until pixelRect reads them.
// A width of 480 on a 1920 pixel target is stored as 0.25 and becomes 320 if the target is later
// 1280 wide.
void Camera::set_pixelRect(const Rect& value) {
    float w = float(detail::TargetWidth(targetTexture.get())), h = float(detail::TargetHeight(targetTexture.get()));
    rect = Rect(value.x / w, value.y / h, value.width / w, value.height / h);
}

// The cast loses nothing, since pixelRect's edges are already whole numbers.
int Camera::pixelWidth() const { return int(pixelRect().width); }

int Camera::pixelHeight() const { return int(pixelRect().height); }

namespace {

// Bit for bit, so that a value the cache holds is the one the inputs give.
template <size_t N>
bool Refresh(std::array<float, N>& kept, const std::array<float, N>& now, bool& valid) {
    // An == on floats would take 0.0 and -0.0 for the same and a NaN for a change at each call;
    // comparing bytes does neither. The flag covers the first call, when the zero-filled array
    // could happen to match real inputs.
    if (valid && std::memcmp(kept.data(), now.data(), sizeof(float) * N) == 0) return false;
    kept = now;
    valid = true;
    return true;
}

}  // namespace

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    const Vector3 position = t->position();
    const Quaternion rotation = t->rotation();
    // The cache is written from a const method, so calls for the same camera must not overlap on
    // different threads.
    MatrixCache& c = matrices_;
    if (Refresh(c.pose, {position.x, position.y, position.z, rotation.x, rotation.y, rotation.z, rotation.w},
                c.viewValid)) {
        // The inverse of the rigid pose, built directly rather than by a
        // general inverse, then z negated to look down -z.
        c.view = Matrix4x4::Rotate(Quaternion::Inverse(rotation)) * Matrix4x4::Translate(-position);
        // Row 2 produces the resulting z: seen from an unrotated camera at (0, 0, -10), the
        // world's origin goes from z = 10 to z = -10.
        for (int col = 0; col < 4; ++col) c.view(2, col) = -c.view(2, col);
    }
    return c.view;
}

// The inverse of worldToCameraMatrix, built from the pose at each call. Here the flip is on column
// 2, which multiplies the incoming view z, so that -10 becomes 10 units forward again.
Matrix4x4 Camera::cameraToWorldMatrix() const {
    const Transform* t = transform();
    Matrix4x4 toWorld = Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one());
    for (int row = 0; row < 4; ++row) toWorld(row, 2) = -toWorld(row, 2);
    return toWorld;
}

Matrix4x4 Camera::projectionMatrix() const {
    // The aspect is part of the cache key, so a resized screen or target texture also leads to a
    // new projection.
    const float a = aspect();
    MatrixCache& c = matrices_;
    if (Refresh(c.lens, {orthographic ? 1.0f : 0.0f, orthographicSize, fieldOfView, a, nearClipPlane, farClipPlane},
                c.projectionValid)) {
        // With size 5 and aspect 2 the orthographic volume is 20 units wide and 10 high.
        c.projection = orthographic ? Matrix4x4::Ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize,
                                                       orthographicSize, nearClipPlane, farClipPlane)
                                    : Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
    }
    return c.projection;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& position) const {
    Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(position);
    Vector4 clip = projectionMatrix() * Vector4(view.x, view.y, view.z, 1.0f);
    // In perspective w is the distance in front of the camera. A point behind it therefore comes
    // out mirrored in x and y, with a negative z by which callers can tell, and a point in the
    // camera's own plane has no finite x and y.
    float invW = 1.0f / clip.w;
    return {(clip.x * invW + 1.0f) * 0.5f, (clip.y * invW + 1.0f) * 0.5f, -view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& position) const {
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& position) const {
    // The view-space point at depth z whose projection lands on the viewport
    // point: with P the projection and n the normalised device coordinates,
    // clip.x - n.x * clip.w = 0 and likewise for y, linear in view x and y.
    const Matrix4x4 p = projectionMatrix();
    // For example, with a 90 degree field of view and aspect 1, viewport (1, 0.5) at depth 10
    // gives nx = 1, ny = 0 and vz = -10, and the solution is the view point (10, 0, -10).
    float nx = position.x * 2.0f - 1.0f, ny = position.y * 2.0f - 1.0f, vz = -position.z;
    float a00 = p(0, 0) - nx * p(3, 0), a01 = p(0, 1) - nx * p(3, 1);
    float a10 = p(1, 0) - ny * p(3, 0), a11 = p(1, 1) - ny * p(3, 1);
    float b0 = -(p(0, 2) - nx * p(3, 2)) * vz - (p(0, 3) - nx * p(3, 3));
    float b1 = -(p(1, 2) - ny * p(3, 2)) * vz - (p(1, 3) - ny * p(3, 3));
    // Cramer's rule for the two equations. Where they have no single solution, the point straight
    // ahead at the requested depth is used.
    float det = a00 * a11 - a01 * a10;
    Vector3 view =
        det != 0.0f ? Vector3((b0 * a11 - a01 * b1) / det, (a00 * b1 - b0 * a10) / det, vz) : Vector3(0.0f, 0.0f, vz);
    return cameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& position) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& position) const {
    Rect r = pixelRect();
    // An empty viewport divides by 1, which keeps the result finite.
    float w = r.width > 0.0f ? r.width : 1.0f, h = r.height > 0.0f ? r.height : 1.0f;
    return {(position.x - r.x) / w, (position.y - r.y) / h, position.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& position) const {
    Rect r = pixelRect();
    return {r.x + position.x * r.width, r.y + position.y * r.height, position.z};
}

// Taking the difference of two unprojected points serves both projections: rays spread out in
// perspective and run parallel in orthographic.
Ray Camera::ViewportPointToRay(const Vector3& position) const {
    Vector3 nearPoint = ViewportToWorldPoint({position.x, position.y, nearClipPlane});
    Vector3 farPoint = ViewportToWorldPoint({position.x, position.y, farClipPlane});
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(const Vector3& position) const {
    return ViewportPointToRay(ScreenToViewportPoint(position));
}

void Camera::Render() { detail::RenderCameraNow(*this, replacementShader_.get(), replacementTag_); }

// Uses the given shader for this drawing and leaves the stored replacement as it is.
void Camera::RenderWithShader(Shader* shader, std::string_view replacementTag) {
    detail::RenderCameraNow(*this, shader, replacementTag);
}

void Camera::SetReplacementShader(Shader* shader, std::string_view replacementTag) {
    replacementShader_ = Ref(shader);
    replacementTag_ = replacementTag;
}

void Camera::ResetReplacementShader() {
    replacementShader_ = nullptr;
    replacementTag_.clear();
}

// Does nothing for a null or destroyed source or for the camera itself. The matrix cache is left
// out because its keys notice the new values; a setting added to the class has to be added here
// too.
void Camera::CopyFrom(const Camera* other) {
    if (!IsAlive(other) || other == this) return;
    clearFlags = other->clearFlags;
    backgroundColor = other->backgroundColor;
    cullingMask = other->cullingMask;
    orthographic = other->orthographic;
    orthographicSize = other->orthographicSize;
    fieldOfView = other->fieldOfView;
    nearClipPlane = other->nearClipPlane;
    farClipPlane = other->farClipPlane;
    rect = other->rect;
    depth = other->depth;
    targetTexture = other->targetTexture;
    transparencySortMode = other->transparencySortMode;
    // Copies the absence of a set aspect as well, so this camera then follows its own pixel
    // rectangle.
    aspect_ = other->aspect_;
    replacementShader_ = other->replacementShader_;
    replacementTag_ = other->replacementTag_;
    transform()->SetPositionAndRotation(other->transform()->position(), other->transform()->rotation());
    gameObject()->set_layer(other->gameObject()->layer());
}

}  // namespace engine
