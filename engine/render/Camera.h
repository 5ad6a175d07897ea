// A viewpoint the scene is seen through: its projection, the part of the
// screen it covers, and every conversion between world, screen and viewport
// space.
//
// Spaces, as the engine defines them:
// - Screen space is in pixels, origin at the lower left of the screen; z is
//   the distance in world units in front of the camera.
// - Viewport space is normalised to the camera's own rectangle: (0, 0) at its
//   lower left, (1, 1) at its upper right; z as for screen space.
// - Camera (view) space follows OpenGL: the camera looks down -z, so
//   worldToCameraMatrix flips z although the camera looks down +z in world
//   space. The transform's scale is ignored.
// - projectionMatrix uses OpenGL clip conventions (depth -1 at the near plane,
//   +1 at the far plane).
// - With a target texture the camera draws into it, and its rectangle and
//   aspect are of the texture's size instead of the screen's.
//
// Replacement shaders: with a replacement shader and an empty tag, every
// object draws with every pass of the replacement shader. With a tag, an
// object draws only when its own shader has that tag, and then with the
// replacement passes whose value of the tag is the same (a pass's own tag,
// else the replacement shader's); objects without a matching pass are not
// drawn. The object's material still supplies the property values.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Serializer.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/core/math/Ray.h"
#include "engine/core/math/Rect.h"
#include "engine/core/math/Vector3.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

enum class TransparencySortMode { Default = 0, Perspective = 1, Orthographic = 2, CustomAxis = 3 };

class Camera : public Behaviour {
    ENGINE_OBJECT(Camera, Behaviour)
public:
    Camera() = default;

    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 5.0f / 255.0f};
    // Layers the camera draws; ray casters for events use it too.
    int32_t cullingMask = -1;
    bool orthographic = false;
    // Half the vertical size of the view volume, in world units.
    float orthographicSize = 5.0f;
    // Vertical, in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // The part of the screen drawn to, in normalised coordinates; clamped to
    // the screen when converted to pixels.
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};
    // Cameras draw in increasing depth; the deepest is on top.
    float depth = 0.0f;
    // Drawn into instead of the screen when set.
    Ref<RenderTexture> targetTexture;
    TransparencySortMode transparencySortMode = TransparencySortMode::Default;

    // The enabled camera tagged "MainCamera" (the first enabled, when there
    // are several); null when there is none.
    static Camera* main();
    // Enabled cameras of the current world, in the order they were enabled.
    static std::vector<Camera*> allCameras();
    static int allCamerasCount();
    // Fills `out` (reusing its storage) as allCameras does.
    static void GetAllCameras(std::vector<Camera*>& out);

    // Width over height of the pixel rectangle, unless set.
    float aspect() const;
    void set_aspect(float value);
    // Follows the pixel rectangle again.
    void ResetAspect();

    // The viewport in whole screen pixels.
    Rect pixelRect() const;
    void set_pixelRect(const Rect& value);
    int pixelWidth() const;
    int pixelHeight() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(const Vector3& position) const;
    Vector3 WorldToViewportPoint(const Vector3& position) const;
    Vector3 ScreenToWorldPoint(const Vector3& position) const;
    Vector3 ViewportToWorldPoint(const Vector3& position) const;
    Vector3 ScreenToViewportPoint(const Vector3& position) const;
    Vector3 ViewportToScreenPoint(const Vector3& position) const;
    // From the near plane through the pixel (or viewport point); z is ignored.
    Ray ScreenPointToRay(const Vector3& position) const;
    Ray ViewportPointToRay(const Vector3& position) const;

    // Draws the camera now, into its target, even while it is disabled
    // (the Render phase draws only enabled cameras).
    void Render();
    // Draws the camera now with a replacement shader (see above).
    void RenderWithShader(Shader* shader, std::string_view replacementTag);
    // Every later drawing of the camera uses the replacement shader.
    void SetReplacementShader(Shader* shader, std::string_view replacementTag);
    void ResetReplacementShader();
    Shader* replacementShader() const { return replacementShader_.get(); }
    const std::string& replacementTag() const { return replacementTag_; }

    // Takes every setting of `other`, its transform's position and rotation,
    // and its game object's layer.
    void CopyFrom(const Camera* other);

protected:
    void OnEngineEnable() override;
    void OnEngineDisable() override;
    void OnEngineDestroy() override;

private:
    // Projections are asked for far more often than a camera moves or changes
    // its lens (every crossing and tap projects points), so each matrix is
    // kept with the exact values it was made from and made again when any of
    // them differs in a bit.
    struct MatrixCache {
        std::array<float, 7> pose{};  // position, rotation
        Matrix4x4 view;
        bool viewValid = false;
        std::array<float, 6> lens{};  // orthographic, size, fov, aspect, near, far
        Matrix4x4 projection;
        bool projectionValid = false;
    };

    std::optional<float> aspect_;  // none: follow the pixel rectangle
    mutable MatrixCache matrices_;
    Ref<Shader> replacementShader_;
    std::string replacementTag_;
};

}  // namespace engine

ENGINE_ENUM(engine::CameraClearFlags, {"Skybox", int64_t(engine::CameraClearFlags::Skybox)},
            {"SolidColor", int64_t(engine::CameraClearFlags::SolidColor)},
            {"Depth", int64_t(engine::CameraClearFlags::Depth)},
            {"Nothing", int64_t(engine::CameraClearFlags::Nothing)})
ENGINE_ENUM(engine::TransparencySortMode, {"Default", int64_t(engine::TransparencySortMode::Default)},
            {"Perspective", int64_t(engine::TransparencySortMode::Perspective)},
            {"Orthographic", int64_t(engine::TransparencySortMode::Orthographic)},
            {"CustomAxis", int64_t(engine::TransparencySortMode::CustomAxis)})
