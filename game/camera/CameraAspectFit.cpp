/*
 * Works out an orthographic half height that holds the subjects around the shots without showing
 * past the scenery, and writes it to the camera on the same object. Awake must store the scene's
 * size before Start's first Fit overwrites it. Later fits start again from that stored size, so
 * repeated changes of the screen do not add up.
 */
#include "game/camera/CameraAspectFit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "game/camera/CameraSetting.h"
#include "game/framework/debug/DebugLogger.h"

namespace game {

Camera* CameraAspectFit::OwnCamera() const { return GetComponent<Camera>(); }

float CameraAspectFit::FittedSize(float aspect) const {
    // The negated test also catches NaN, which fails every comparison; the divisions below need a
    // positive, finite aspect.
    if (!(aspect > 0.0f) || !std::isfinite(aspect)) return authoredSize;
    // Half width is half height times aspect, so an extent of 6.3 needs 3.54 at 16:9 and 4.725 at
    // 4:3; 2.5 is the floor.
    const float smallest = std::max(subjectExtents.y, subjectExtents.x / aspect);
    std::vector<Vector3> centres;
    for (CameraSetting* shot : FindObjectsOfType<CameraSetting>()) centres.push_back(shot->transform()->position());
    if (centres.empty()) centres.push_back(transform()->position());
    float largest = std::numeric_limits<float>::infinity();
    for (const Vector3& c : centres) {
        const float halfWidth = std::min(c.x - sceneryRect.xMin(), sceneryRect.xMax() - c.x);
        // The tightest shot sets the limit. With the default rectangle and a shot at (0, 0), 16:9
        // allows 7.5 / 1.778 = 4.22, so an authored 5 shrinks to that; 4:3 allows 5.625, and 5
        // stays.
        largest = std::min({largest, halfWidth / aspect, c.y - sceneryRect.yMin()});
    }
    // Settled first because std::clamp needs its lower bound not to exceed the upper one.
    if (smallest > largest) return smallest;
    return std::clamp(authoredSize, smallest, largest);
}

void CameraAspectFit::Fit() {
    Camera* camera = OwnCamera();
    if (!camera || !camera->orthographic) return;
    const float aspect = camera->aspect();
    const float size = FittedSize(aspect);
    if (size != authoredSize)
        DebugLogger::Log("Aspect " + std::to_string(aspect) + ": the view's half height is " + std::to_string(size) +
                             " (" + std::to_string(authoredSize) + " as laid out)",
                         this);
    camera->orthographicSize = size;
    fittedAspect = aspect;
}

void CameraAspectFit::Awake() {
    if (Camera* camera = OwnCamera()) authoredSize = camera->orthographicSize;
}

void CameraAspectFit::Start() { Fit(); }

void CameraAspectFit::LateUpdate() {
    const Camera* camera = OwnCamera();
    if (camera && camera->aspect() != fittedAspect) Fit();
}

ENGINE_REGISTER(CameraAspectFit) {
    type.Require<Camera>()
        .Field("subjectExtents", &CameraAspectFit::subjectExtents)
        .Tooltip("Half the width and height around each shot's centre that must be seen")
        .Field("sceneryRect", &CameraAspectFit::sceneryRect)
        .Tooltip("The area the scenery fills: the view keeps within its sides and above its bottom")
        .Field("authoredSize", &CameraAspectFit::authoredSize)
        .RuntimeState()
        .Field("fittedAspect", &CameraAspectFit::fittedAspect)
        .RuntimeState();
}

}  // namespace game
