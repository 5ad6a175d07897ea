/*
 * Helpers for ranges, angles, rectangles, transforms, object descriptions, camera conversions and
 * screen rays. The conversions that take a world z first turn it into a distance from the camera.
 * The screen ray overloads build a mask with LayerMaskOf and end in the same ScreenRaycast call.
 * The text helpers answer kAbsentText for an absent object, whereas the helpers that go through
 * Required or RequiredTransform throw NullReferenceError. The only state that changes is the set
 * of marked instance ids, which belongs to the world.
 */
#include "game/framework/GameUtil.h"

#include <cmath>
#include <cstdint>
#include <set>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/core/TypeMarks.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/framework/ComponentUtil.h"
#include "game/framework/FloatToInt.h"

namespace game {

namespace {

template <class T>
const T& Required(const T* object, const char* what) {
    // Tests for null only, unlike RequiredTransform, which asks IsAlive.
    if (!object) throw NullReferenceError(std::string(what) + " is required");
    return *object;
}

Transform* RequiredTransform(Transform* transform) {
    if (!IsAlive(transform)) throw NullReferenceError("a transform is required");
    return transform;
}

// The camera distance of a world depth: the game camera looks along +z.
float DepthFrom(const Camera& camera, float worldZ) { return worldZ - camera.transform()->position().z; }

// 2 acos(a / sqrt(a^2 + b^2)) in degrees: the squares summed in float, the
// root, quotient and arc cosine in double, as the angle tests were tuned.
float HalfAxisAngle(float a, float b) {
    float sum = a * a + b * b;
    // The pair (1, 0) gives 0, (0, 1) gives 180 and (-1, 0) gives 360. The sign of b is lost in
    // the square, and two zeros divide 0 by 0, which gives NaN.
    double angle = std::acos(double(a) / std::sqrt(double(sum)));
    return float(2.0 * angle * 57.295780181884766);
}

// Instance ids of the objects an authoring tool changed in this world.
struct EditorChanges {
    std::set<int> changed;
};

}  // namespace

bool GameUtil::IsSameOrSubclass(const TypeInfo* type, const TypeInfo* baseType) {
    // Comes before the null check, so two null types count as the same and do not throw.
    if (type == baseType) return true;
    Required(type, "the type to test");
    // A null base type gives false, while a null type to test has already thrown.
    return baseType && type->IsSubclassOf(*baseType);
}

bool GameUtil::IsBetween(float value, float a, float b) {
    // The bounds may come in either order: 5 lies between 10 and 0. Both ends are included, and a
    // NaN value gives false.
    if (a > b) std::swap(a, b);
    return a <= value && value <= b;
}

float GameUtil::Mod(float a, float b) {
    // Rounding down, not toward zero, gives the result the sign of b. For -30 and 360 the quotient
    // is -1 and the result 330, where std::fmod would give -30. A zero b gives NaN.
    float quotient = std::floor(a / b);
    return float(double(a) - double(b) * double(quotient));
}

float GameUtil::Clamp(float value, float min, float max) {
    // NaN fails both comparisons and is returned unchanged.
    if (value <= min) return min;
    if (value >= max) return max;
    return value;
}

float GameUtil::ClampAngle(float angle, float period, float limit) {
    // An angle already within 0 to period skips the modulo, so an angle equal to the period is not
    // turned into 0 here.
    if (!IsBetween(angle, 0.0f, period)) angle = Mod(angle, period);
    // The upper half of the turn becomes negative so that one limit serves both directions. With a
    // period of 360 and a limit of 30, 300 becomes -60, is held at -30 and returns as 330, while
    // 100 is held at 30.
    if (angle > period / 2.0f) angle -= period;
    if (angle <= -limit)
        angle = -limit;
    else if (angle >= limit)
        angle = limit;
    if (angle < 0.0f) angle += period;
    return angle;
}

bool GameUtil::IsPowerOfTwo(int n) {
    auto u = static_cast<uint32_t>(n);
    // A power of two has a single bit, which subtracting 1 clears: 8 & 7 is 0, but 12 & 11 is 8.
    // Zero would pass the bit test, so it is ruled out first.
    return u != 0 && (u & (u - 1)) == 0;
}

int GameUtil::NextPowerOfTwo(int n) {
    // Subtracting 1 first lets a power of two map to itself. The shifts then copy the highest bit
    // into every lower one: 8 becomes 7 and returns 8, while 9 becomes 8, fills to 15 and returns
    // 16. Zero wraps to all ones and returns to 0.
    uint32_t v = static_cast<uint32_t>(n) - 1u;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return static_cast<int>(v + 1u);
}

float GameUtil::RandomFloatInRange(Vector2 range) { return Random::Range(range.x, range.y); }

int GameUtil::RandomIntInRange(Vector2 range) { return Random::Range(TruncateToInt(range.x), TruncateToInt(range.y)); }

Vector2 GameUtil::ClampVector2(Vector2 value, Vector2 min, Vector2 max) {
    return {Mathf::Clamp(value.x, min.x, max.x), Mathf::Clamp(value.y, min.y, max.y)};
}

Rect GameUtil::RectWithCenter(Rect rect, Vector2 point) {
    // The size is set to 0 together with the position, so nothing of the incoming rectangle
    // remains.
    rect.Set(point.x, point.y, 0.0f, 0.0f);
    return rect;
}

Rect GameUtil::EncapsulatePoint(Rect rect, Vector2 point) {
    // An edge moves only outward. A rectangle from (0, 0) to (2, 2) with the point (3, -1) becomes
    // (0, -1) to (3, 2).
    rect.set_xMin(Mathf::Min(point.x, rect.xMin()));
    rect.set_xMax(Mathf::Max(point.x, rect.xMax()));
    rect.set_yMin(Mathf::Min(point.y, rect.yMin()));
    rect.set_yMax(Mathf::Max(point.y, rect.yMax()));
    return rect;
}

Rect GameUtil::RectUnion(const Rect& a, const Rect& b) {
    return Rect::MinMaxRect(Mathf::Min(a.xMin(), b.xMin()), Mathf::Min(a.yMin(), b.yMin()),
                            Mathf::Max(a.xMax(), b.xMax()), Mathf::Max(a.yMax(), b.yMax()));
}

Rect GameUtil::RectIntersection(const Rect& a, const Rect& b) {
    // Rectangles that do not overlap give an inverted result: x ranges 0 to 1 and 2 to 3 yield a
    // minimum of 2 and a maximum of 1. Callers must check for that before using the size.
    return Rect::MinMaxRect(Mathf::Max(a.xMin(), b.xMin()), Mathf::Max(a.yMin(), b.yMin()),
                            Mathf::Min(a.xMax(), b.xMax()), Mathf::Min(a.yMax(), b.yMax()));
}

Vector2 GameUtil::OffsetOutsideRect(const Rect& rect, Vector2 point) {
    Vector2 offset;
    // The offset is signed and runs from the nearest edge to the point: for x from 0 to 10, 12
    // gives 2 and -3 gives -3. Subtracting it brings the point back to the edge.
    if (point.x < rect.xMin())
        offset.x = point.x - rect.xMin();
    else if (point.x > rect.xMax())
        offset.x = point.x - rect.xMax();
    if (point.y < rect.yMin())
        offset.y = point.y - rect.yMin();
    else if (point.y > rect.yMax())
        offset.y = point.y - rect.yMax();
    return offset;
}

Vector3 GameUtil::ClampToRect(Vector3 point, const Rect& rect) {
    if (rect.Contains(Vector2(point))) return point;
    // The comparisons are strict, so a point on the border comes out unchanged however Contains
    // treats the edges. The z value is never touched.
    if (point.x < rect.xMin())
        point.x = rect.xMin();
    else if (point.x > rect.xMax())
        point.x = rect.xMax();
    if (point.y < rect.yMin())
        point.y = rect.yMin();
    else if (point.y > rect.yMax())
        point.y = rect.yMax();
    return point;
}

Vector3 GameUtil::ClampPointToCorners(Vector3 point, Vector3 cornerMin, Vector3 cornerMax) {
    Rect rect;
    // The z of the corners is ignored. cornerMin must hold the smaller x and y, since the corners
    // are not sorted here.
    rect.set_min({cornerMin.x, cornerMin.y});
    rect.set_max({cornerMax.x, cornerMax.y});
    return ClampToRect(point, rect);
}

Vector2 GameUtil::NormalizedToRect(Vector2 point, const Rect& rect) {
    // The point is clamped in the rectangle's own units and not scaled: with x from 0 to 10, 0.5
    // stays 0.5 and 12 becomes 10.
    return {Mathf::Clamp(point.x, rect.xMin(), rect.xMax()), Mathf::Clamp(point.y, rect.yMin(), rect.yMax())};
}

Bounds GameUtil::RectToBounds(const Rect& rect, float z) {
    Vector2 center = rect.center();
    return Bounds({center.x, center.y, z}, {rect.width, rect.height, 0.0f});
}

Rect GameUtil::BoundsToRect(const Bounds& bounds) {
    Vector3 min = bounds.min();
    // Extents are half sizes, hence the doubling; the z range is dropped.
    return {min.x, min.y, 2.0f * bounds.extents.x, 2.0f * bounds.extents.y};
}

Bounds GameUtil::GetChildRendererBounds(const GameObject* gameObject) {
    if (!IsAlive(gameObject)) throw NullReferenceError("a game object is required");
    std::vector<engine::Renderer*> renderers = gameObject->GetComponentsInChildren<engine::Renderer>();
    if (renderers.empty()) return Bounds();
    // Starts from the first renderer and not from a default Bounds, which would pull the world
    // origin into the result.
    Bounds bounds = renderers.front()->bounds();
    for (size_t i = 1; i < renderers.size(); ++i) bounds.Encapsulate(renderers[i]->bounds());
    return bounds;
}

void GameUtil::SortByY(Vector2& a, Vector2& b) {
    // Only the y values trade places: (1, 5) and (2, 3) become (1, 3) and (2, 5).
    if (b.y < a.y) std::swap(a.y, b.y);
}

void GameUtil::SetPositionX(Transform* transform, float value) {
    // The check happens inside this first read, so the write below can use the pointer directly.
    // The position is a copy, and changing it has no effect until it is set again. The setters
    // below work the same way.
    Vector3 p = RequiredTransform(transform)->position();
    p.x = value;
    transform->set_position(p);
}

void GameUtil::SetPositionY(Transform* transform, float value) {
    Vector3 p = RequiredTransform(transform)->position();
    p.y = value;
    transform->set_position(p);
}

void GameUtil::SetPositionZ(Transform* transform, float value) {
    Vector3 p = RequiredTransform(transform)->position();
    p.z = value;
    transform->set_position(p);
}

void GameUtil::SetLocalScaleX(Transform* transform, float value) {
    // This is the scale relative to the parent, whereas the position setters above work in world
    // space.
    Vector3 s = RequiredTransform(transform)->localScale();
    s.x = value;
    transform->set_localScale(s);
}

void GameUtil::SetLocalScaleY(Transform* transform, float value) {
    Vector3 s = RequiredTransform(transform)->localScale();
    s.y = value;
    transform->set_localScale(s);
}

void GameUtil::SetLocalScaleZ(Transform* transform, float value) {
    Vector3 s = RequiredTransform(transform)->localScale();
    s.z = value;
    transform->set_localScale(s);
}

float GameUtil::RotationAngle(const Quaternion& q) { return HalfAxisAngle(q[0], q[3]); }
float GameUtil::RotationAngleXY(const Quaternion& q) { return HalfAxisAngle(q[0], q[1]); }
float GameUtil::RotationAngleXZ(const Quaternion& q) { return HalfAxisAngle(q[0], q[2]); }

std::string GameUtil::GetTransformPath(const Transform* transform) {
    if (!IsAlive(transform)) return std::string(kAbsentText);
    std::string path = transform->name();
    // Climbs to the root and puts each parent's name in front, so the path reads from the root
    // down to the object.
    for (const Transform* t = transform->parent(); t; t = t->parent())
        path = t->name() + std::string(kPathSeparator) + path;
    return path;
}

std::string GameUtil::GetPath(const GameObject* gameObject) {
    if (!IsAlive(gameObject)) return std::string(kAbsentText);
    return GetTransformPath(gameObject->transform());
}

std::string GameUtil::Describe(const Component* component) {
    if (!IsAlive(component)) return std::string(kAbsentText);
    return GetTransformPath(component->transform()) + " [" + component->GetType().name() + "]";
}

std::string GameUtil::DescribeSprite(const engine::Sprite* sprite) {
    if (!IsAlive(sprite)) return std::string(kAbsentText);
    return DescribeObject(sprite->texture()) + " (sprite '" + sprite->name() + "')";
}

std::string GameUtil::DescribeObject(const Object* object) {
    if (!IsAlive(object)) return std::string(kAbsentText);
    if (auto* c = dynamic_cast<const Component*>(object)) return Describe(c);
    if (auto* g = dynamic_cast<const GameObject*>(object)) return GetPath(g);
    if (auto* s = dynamic_cast<const engine::Sprite*>(object)) return DescribeSprite(s);
    // An object of another type, such as a texture, gets the same text as an absent one.
    return std::string(kAbsentText);
}

void GameUtil::LogListeners(std::string_view label, int count, const std::string& lines) {
    // No separator is added before the lines, because ListenerLine begins its text with a line
    // break.
    Debug::Log(std::string(label) + ": " + std::to_string(count) + " persistent listener(s)" + lines);
}

std::string GameUtil::ListenerLine(const Object* target, const std::string& method) {
    return "\n  " + DescribeObject(target) + " -> " + method;
}

const std::string& GameUtil::storedPath() {
    static const std::string path = "Debug/Watched";
    return path;
}

bool GameUtil::MatchesStoredPath(const Component* component) {
    Required(component, "a component");
    // The whole path from the root is compared, so an object with the same name under another
    // parent does not match.
    return GetPath(component->gameObject()) == storedPath();
}

bool GameUtil::IsEditorOnlyObject(const Object*) { return false; }
bool GameUtil::IsSelectedInEditor(const Object*) { return false; }

void GameUtil::MarkChangedInEditor(const Object* object) {
    // The set stores the id and not the pointer, so an entry never refers to a destroyed object.
    // Marking twice changes nothing, and null is ignored.
    if (object) engine::World::current().Module<EditorChanges>().changed.insert(object->GetInstanceID());
}

bool GameUtil::IsMarkedChangedInEditor(const Object* object) {
    return object && engine::World::current().Module<EditorChanges>().changed.count(object->GetInstanceID()) > 0;
}

bool GameUtil::IsPowerOfTwoTexture(const engine::Texture* texture) {
    const auto& t = Required(texture, "a texture");
    return IsPowerOfTwo(t.width()) && IsPowerOfTwo(t.height());
}

bool GameUtil::IsSquareTexture(const engine::Texture* texture) {
    const auto& t = Required(texture, "a texture");
    return t.width() == t.height();
}

engine::AudioSource* GameUtil::CopyAudioSource(engine::AudioSource* target, const engine::AudioSource* source) {
    Required(source, "the source");
    engine::AudioSource* copy = ComponentUtil::CopyMembers(target, source);
    // A null result from the copy is reported as a failed cast, so callers never receive null.
    if (!copy) throw InvalidCastError("the copy of " + Describe(source) + " is not an AudioSource");
    // The curves are copied separately, and only for a source in Custom rolloff mode.
    if (source->rolloffMode() != engine::AudioRolloffMode::Custom) return copy;
    // Walks the enum's registered members, so a curve type added there is copied without a change
    // here.
    for (const auto& member : engine::EnumTraits<engine::AudioSourceCurveType>::Info().members) {
        auto type = engine::AudioSourceCurveType(member.value);
        copy->SetCustomCurve(type, source->GetCustomCurve(type));
    }
    return copy;
}

bool GameUtil::IsInCameraViewport(const Camera* camera, Vector3 worldPoint) {
    const auto& c = Required(camera, "a camera");
    return c.rect.Contains(Vector2(c.WorldToViewportPoint(worldPoint)));
}

Vector3 GameUtil::ScreenToWorldAtDepth(const Camera* camera, Vector2 screenPoint, float worldZ) {
    const auto& c = Required(camera, "a camera");
    // The third coordinate is a distance from the camera, not a world z: a camera at z -10 and a
    // target plane at z 2 give 12.
    return c.ScreenToWorldPoint({screenPoint.x, screenPoint.y, DepthFrom(c, worldZ)});
}

Ray GameUtil::RayFromCamera(const Camera* camera, Vector3 worldPoint) {
    Vector3 origin = Required(camera, "a camera").transform()->position();
    return Ray(origin, worldPoint - origin);
}

Rect GameUtil::BoundsToScreenRect(const Camera* camera, const Bounds& bounds) {
    const auto& c = Required(camera, "a camera");
    Rect rect;
    // Only these two corners are projected, each at its own depth.
    rect.set_min(Vector2(c.WorldToScreenPoint(bounds.min())));
    rect.set_max(Vector2(c.WorldToScreenPoint(bounds.max())));
    return rect;
}

Bounds GameUtil::ScreenRectToWorldBounds(const Camera* camera, const Rect& screenRect, float worldZ) {
    const auto& c = Required(camera, "a camera");
    // Both corners share this depth, so with the camera looking along +z the result is flat at
    // worldZ.
    float depth = DepthFrom(c, worldZ);
    Bounds bounds;
    bounds.set_min(c.ScreenToWorldPoint({screenRect.xMin(), screenRect.yMin(), depth}));
    bounds.set_max(c.ScreenToWorldPoint({screenRect.xMax(), screenRect.yMax(), depth}));
    return bounds;
}

Vector3 GameUtil::ClampToCameraView(const Camera* camera, Vector3 point, Vector2 margin) {
    const auto& c = Required(camera, "a camera");
    float depth = DepthFrom(c, point.z);
    Rect view;
    view.set_min(Vector2(c.ViewportToWorldPoint({0.0f, 0.0f, depth})));
    view.set_max(Vector2(c.ViewportToWorldPoint({1.0f, 1.0f, depth})));
    // A positive margin shrinks the view on all sides. A view from 0 to 10 with a margin of 1
    // becomes 1 to 9.
    view.set_min(view.min() + margin);
    view.set_max(view.max() - margin);
    // The result is an offset and not a position: zero inside the reduced view, otherwise the
    // overshoot. In that view an x of 9.5 gives 0.5.
    return Vector3(OffsetOutsideRect(view, {point.x, point.y}));
}

bool GameUtil::IsWideAspect(const Camera* camera) {
    float aspect = Required(camera, "a camera").aspect();
    float from16by9 = aspect - 1.7777778f;
    float from16by10 = aspect - 1.6f;
    // Accepts 16:9 and 16:10 within 0.01, so 1920 by 1080 and 1280 by 800 pass, while 4:3 and
    // portrait screens do not.
    return std::fabs(double(from16by9)) < 0.01 || std::fabs(double(from16by10)) < 0.01;
}

bool GameUtil::IsSameInstance(const Object* a, const Object* b) {
    // Two null arguments throw; they do not count as the same instance.
    return Required(a, "the first object").GetInstanceID() == Required(b, "the second object").GetInstanceID();
}

bool GameUtil::ScreenRaycast(const Camera* camera, int layerMask, RaycastHit& hit, Vector2 screenPoint) {
    const auto& c = Required(camera, "a camera");
    // The ray's length is the camera's far clip distance, so colliders beyond it are not reported.
    return Physics::Raycast(c.ScreenPointToRay({screenPoint.x, screenPoint.y, 0.0f}), hit, c.farClipPlane, layerMask);
}

bool GameUtil::ScreenRaycastOnLayers(const Camera* camera, const std::vector<std::string>& layerNames, RaycastHit& hit,
                                     Vector2 screenPoint) {
    return ScreenRaycast(camera, LayerMaskOf(layerNames), hit, screenPoint);
}

bool GameUtil::ScreenRaycastOnLayers(const Camera* camera, const std::vector<std::string>& layerNames,
                                     Vector2 screenPoint) {
    RaycastHit hit;
    return ScreenRaycastOnLayers(camera, layerNames, hit, screenPoint);
}

bool GameUtil::ScreenRaycastTagged(const Camera* camera, const std::vector<std::string>& layerNames,
                                   std::string_view tag, Vector2 screenPoint) {
    RaycastHit hit;
    return ScreenRaycastTagged(camera, layerNames, tag, hit, screenPoint);
}

bool GameUtil::ScreenRaycastTagged(const Camera* camera, const std::vector<std::string>& layerNames,
                                   std::string_view tag, RaycastHit& hit, Vector2 screenPoint) {
    // Only the first hit on the named layers is tested: a collider with another tag in front hides
    // a tagged one behind it. The hit stays filled in even when the tag does not match.
    if (!ScreenRaycastOnLayers(camera, layerNames, hit, screenPoint)) return false;
    const engine::Collider* collider = hit.collider();
    return collider && collider->CompareTag(tag);
}

bool GameUtil::ScreenRaycastTagged(const Camera* camera, const std::vector<std::string>& layerNames,
                                   const std::vector<std::string>& tags, Vector2 screenPoint) {
    RaycastHit hit;
    if (!ScreenRaycastOnLayers(camera, layerNames, hit, screenPoint)) return false;
    const engine::Collider* collider = hit.collider();
    if (!collider) return false;
    // One ray serves the whole list and a single matching tag is enough; an empty list gives
    // false.
    for (const std::string& tag : tags)
        if (collider->CompareTag(tag)) return true;
    return false;
}

int GameUtil::LayerMaskOf(const std::vector<std::string>& layerNames) {
    int mask = 0;
    for (const std::string& name : layerNames) {
        int layer = LayerMask::NameToLayer(name);
        // An unknown name has a negative index and adds nothing, so a list of unknown names gives
        // the mask 0. Layers 8 and 10 give 256 + 1024 = 1280. The shift is unsigned because layer
        // 31 uses the sign bit.
        if (layer >= 0) mask |= int(1u << layer);
    }
    return mask;
}

ENGINE_TYPE_MARKS(GameUtil) {
    marks.extensionClass = true;
    marks.Member("MarkChangedInEditor").buildSymbols = {"EDITOR"};
}

}  // namespace game
