// The game's static helpers: angles and ranges, rectangles and boxes, screen,
// world and viewport conversions, and the texts that log messages use to
// name objects by their hierarchy path.
//
// Depth: an operation that takes a world z turns it into a camera distance
// as world z minus the camera's z (the game camera looks along +z). Screen
// points are pixels with the origin at the lower left. A required object
// that is null throws NullReferenceError; the text operations never fail and
// name a missing or destroyed object with kAbsentText.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "game/framework/Common.h"
#include "game/framework/Exceptions.h"

namespace engine {
class AudioSource;
class Sprite;
class Texture;
}  // namespace engine

namespace game {

class GameUtil {
public:
    GameUtil() = delete;

    static constexpr std::string_view kAbsentText = "<none>";
    static constexpr std::string_view kPathSeparator = "/";

    // Numbers and ranges.
    // True when both are the same type, or the first derives from the second;
    // the first is required unless both are the same.
    static bool IsSameOrSubclass(const TypeInfo* type, const TypeInfo* baseType);
    // a <= value <= b, both ends included; the bounds may come in either order.
    static bool IsBetween(float value, float a, float b);
    static bool IsInRange(float value, Vector2 range) { return IsBetween(value, range.x, range.y); }
    // a - b * floor(a / b), with the sign of b: the quotient floored in float,
    // the product and difference in double.
    static float Mod(float a, float b);
    static float Clamp(float value, float min, float max);
    // An orientation offset kept within [-limit, limit] of 0, returned in
    // [0, period).
    static float ClampAngle(float angle, float period, float limit);
    // In 32-bit two's complement: the most negative int counts as a power of two.
    static bool IsPowerOfTwo(int n);
    // In unsigned 32-bit arithmetic: 0 and negative inputs give 0 (the most
    // negative int gives itself), inputs above 2^30 the most negative int.
    static int NextPowerOfTwo(int n);
    static float RangeLength(Vector2 range) { return range.y - range.x; }
    // Both ends included.
    static float RandomFloatInRange(Vector2 range);
    // The bounds truncated toward zero (saturating, NaN as 0); the upper one
    // is excluded.
    static int RandomIntInRange(Vector2 range);
    static Vector2 ClampVector2(Vector2 value, Vector2 min, Vector2 max);

    // Rectangles and boxes.
    // A rectangle of zero size at the point, to be grown with EncapsulatePoint.
    static Rect RectWithCenter(Rect rect, Vector2 point);
    static Rect EncapsulatePoint(Rect rect, Vector2 point);
    static Rect RectUnion(const Rect& a, const Rect& b);
    // Disjoint rectangles give a negative width or height.
    static Rect RectIntersection(const Rect& a, const Rect& b);
    // How far the point lies outside the rectangle, per axis; zero inside.
    static Vector2 OffsetOutsideRect(const Rect& rect, Vector2 point);
    // A point that the rectangle does not contain (max edges excluded) is
    // moved onto it; a point on the max edge therefore stays.
    static Vector3 ClampToRect(Vector3 point, const Rect& rect);
    static Vector3 ClampPointToCorners(Vector3 point, Vector3 cornerMin, Vector3 cornerMax);
    static Vector2 NormalizedToRect(Vector2 point, const Rect& rect);
    static Bounds RectToBounds(const Rect& rect, float z);
    static Rect BoundsToRect(const Bounds& bounds);
    // The renderers of the object and its active children, in the engine's
    // order, grown into one box; a zero box when there are none.
    static Bounds GetChildRendererBounds(const GameObject* gameObject);
    static Rect RectFromVector4(Vector4 v) { return {v.x, v.y, v.z, v.w}; }
    static Vector4 RectToVector4(const Rect& rect) { return {rect.xMin(), rect.yMin(), rect.width, rect.height}; }
    // Puts the smaller y in a; the x values stay.
    static void SortByY(Vector2& a, Vector2& b);

    // Transforms and rotations.
    static void SetPositionX(Transform* transform, float value);
    static void SetPositionY(Transform* transform, float value);
    static void SetPositionZ(Transform* transform, float value);
    static void SetLocalScaleX(Transform* transform, float value);
    static void SetLocalScaleY(Transform* transform, float value);
    static void SetLocalScaleZ(Transform* transform, float value);
    // 2 acos(q.x / sqrt(q.x^2 + q.w^2)) in degrees; the XY and XZ forms use
    // q.y and q.z in place of q.w.
    static float RotationAngle(const Quaternion& q);
    static float RotationAngleXY(const Quaternion& q);
    static float RotationAngleXZ(const Quaternion& q);

    // Texts for log messages.
    // "Root/Child/Object".
    static std::string GetTransformPath(const Transform* transform);
    static std::string GetPath(const GameObject* gameObject);
    // "Root/Child/Object [Type]".
    static std::string Describe(const Component* component);
    static std::string DescribeSprite(const engine::Sprite* sprite);
    // A component, game object or sprite described as above; anything else
    // is the absent text.
    static std::string DescribeObject(const Object* object);
    template <class... Args>
    static void LogPersistentListeners(const engine::Event<Args...>& event, std::string_view label);
    // Whether the component's object lies at the one path watched for debugging.
    static bool MatchesStoredPath(const Component* component);
    static const std::string& storedPath();
    // Editor-only questions; a player build has no editor state and answers false.
    static bool IsEditorOnlyObject(const Object* object);
    static bool IsSelectedInEditor(const Object* object);
    // Notes the object as changed by an authoring tool, so that the tool
    // saves it; per world. Calls are made in editor builds only
    // (GAME_IF_BUILD(kEditor, ...)).
    static void MarkChangedInEditor(const Object* object);
    static bool IsMarkedChangedInEditor(const Object* object);

    // Whether the enum value names a member marked obsolete (the same marker
    // whose members ComponentUtil::CopyMembers skips). A value that names no
    // member is unmarked.
    template <engine::NamedEnum E>
    static bool IsEnumMemberMarked(E value) {
        const engine::EnumMember* member = engine::EnumTraits<E>::Info().Find(int64_t(value));
        return member && member->obsolete;
    }

    // Textures, and copies of sound sources.
    static bool IsPowerOfTwoTexture(const engine::Texture* texture);
    static bool IsSquareTexture(const engine::Texture* texture);
    // Every setting of the source, and with a custom rolloff each custom
    // curve, copied onto the target; returns the target.
    static engine::AudioSource* CopyAudioSource(engine::AudioSource* target, const engine::AudioSource* source);

    // Camera and screen.
    // The viewport point lies in the camera's rect (min included, max excluded).
    static bool IsInCameraViewport(const Camera* camera, Vector3 worldPoint);
    static Vector3 ScreenToWorldAtDepth(const Camera* camera, Vector2 screenPoint, float worldZ);
    static Ray RayFromCamera(const Camera* camera, Vector3 worldPoint);
    static Rect BoundsToScreenRect(const Camera* camera, const Bounds& bounds);
    static Bounds ScreenRectToWorldBounds(const Camera* camera, const Rect& screenRect, float worldZ);
    // How far the point lies outside the visible rectangle at its depth,
    // shrunk by the margin on every side; z is 0.
    static Vector3 ClampToCameraView(const Camera* camera, Vector3 point, Vector2 margin);
    // 16:9 or 16:10, within 0.01.
    static bool IsWideAspect(const Camera* camera);
    static bool IsSameInstance(const Object* a, const Object* b);

    // Ray casts through a screen point from the camera's near plane up to
    // its far clipping distance.
    static bool ScreenRaycast(const Camera* camera, int layerMask, RaycastHit& hit, Vector2 screenPoint);
    static bool ScreenRaycastOnLayers(const Camera* camera, const std::vector<std::string>& layerNames, RaycastHit& hit,
                                      Vector2 screenPoint);
    static bool ScreenRaycastOnLayers(const Camera* camera, const std::vector<std::string>& layerNames,
                                      Vector2 screenPoint);
    // The hit collider carries the tag, or any of the tags.
    static bool ScreenRaycastTagged(const Camera* camera, const std::vector<std::string>& layerNames,
                                    std::string_view tag, Vector2 screenPoint);
    static bool ScreenRaycastTagged(const Camera* camera, const std::vector<std::string>& layerNames,
                                    std::string_view tag, RaycastHit& hit, Vector2 screenPoint);
    static bool ScreenRaycastTagged(const Camera* camera, const std::vector<std::string>& layerNames,
                                    const std::vector<std::string>& tags, Vector2 screenPoint);
    // The mask of the named layers; unknown names add nothing.
    static int LayerMaskOf(const std::vector<std::string>& layerNames);

private:
    static void LogListeners(std::string_view label, int count, const std::string& lines);
    static std::string ListenerLine(const Object* target, const std::string& method);
};

template <class... Args>
void GameUtil::LogPersistentListeners(const engine::Event<Args...>& event, std::string_view label) {
    std::string lines;
    for (int i = 0; i < event.GetPersistentEventCount(); ++i)
        lines += ListenerLine(event.GetPersistentTarget(i), event.GetPersistentMethodName(i));
    LogListeners(label, event.GetPersistentEventCount(), lines);
}

}  // namespace game
