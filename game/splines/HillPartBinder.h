// Lets one hill continue another: the hill on the binder's object copies the
// spline, the range and chosen appearance values of the hill on its parent
// (or grandparent), and so draws the part of the same ridge before or after
// the parent's range, or the same range again with other layers.
#pragma once

#include "game/framework/Common.h"
#include "game/framework/InspectorButtonSlot.h"

namespace game {

class SplineMeshHill;

class HillPartBinder : public MonoBehaviour {
    ENGINE_OBJECT(HillPartBinder, MonoBehaviour)
public:
    // rangeLink values.
    static constexpr int kSameRange = 0;
    static constexpr int kBefore = 1;
    static constexpr int kAfter = 2;

    HillPartBinder() = default;

    int rangeLink = kSameRange;
    bool copyUv = false;
    bool copySize = false;
    // Texture and uv remapping, then the materials are made again.
    bool copyMaterials = true;
    bool copyInsets = true;
    bool copyFlipU = true;
    Ref<SplineMeshHill> hill;
    Ref<SplineMeshHill> parentHill;
    InspectorButtonSlot syncParametersButton;

    // Copies from the parent's hill and rebuilds; without one, warns (unless
    // the binder is editor-only) and changes nothing.
    void SyncParameters();

    void Start() override;
};

}  // namespace game
