/*
 * Decides per update mode whether a mesh rebuilds now. The caller owns the remembered time,
 * revision and frame, which change only when the answer is true, so a caller must rebuild on true
 * or that trigger is lost.
 */
#include "game/splines/SplineMeshUpdate.h"

#include "engine/core/Time.h"
#include "game/splines/Spline.h"

namespace game {

bool SplineMeshRebuildDue(int mode, bool nthFrameDue, float deltaTime, const Spline* spline, float& lastUpdateTime,
                          uint64_t& lastSplineRevision, int& lastSplineUpdateFrame) {
    switch (mode) {
        case SplineMeshUpdateModes::kEveryFrame:
            return true;
        case SplineMeshUpdateModes::kEveryNthFrame:
            return nthFrameDue;
        case SplineMeshUpdateModes::kTimeInterval: {
            const float now = engine::Time::realtimeSinceStartup();
            if (now - lastUpdateTime <= deltaTime) return false;
            lastUpdateTime = now;
            return true;
        }
        case SplineMeshUpdateModes::kWhenSplineRebuilt:
            // Compares for inequality, so several spline rebuilds between two checks lead to one
            // mesh rebuild.
            if (!spline || spline->Revision() == lastSplineRevision) return false;
            lastSplineRevision = spline->Revision();
            lastSplineUpdateFrame = spline->lastUpdateFrame;
            return true;
        default:
            return false;
    }
}

}  // namespace game
