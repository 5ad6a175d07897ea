// Pushes its transform's position, rotation or scale away from where it
// started by direction x the source's strength x factor, every frame while
// the source is active, and rebuilds the crossings of the paths it moves
// (at most every refreshInterval seconds of active time). While the source is
// inactive the transform keeps its last offset and the timer stands still.
#pragma once

#include <vector>

#include "game/framework/Common.h"
#include "game/framework/IActiveValue.h"

namespace game {

class OffsetReceiverBase : public MonoBehaviour {
    ENGINE_OBJECT(OffsetReceiverBase, MonoBehaviour)
public:
    // A component offering IActiveValue: its value is the strength.
    Ref<Component> source;
    Vector3 direction{1.0f, 1.0f, 1.0f};
    float factor = 1.0f;
    // Components offering IRebuildable (path intersectors).
    std::vector<Ref<Component>> intersectors;
    float refreshTimer = 0.0f;
    float refreshInterval = 0.1f;

    // Null without a source or when it offers no IActiveValue.
    IActiveValue* Source() const;
    Vector3 GetOffset() const;

    virtual void CaptureStart() = 0;
    virtual void ApplyOffset(const Vector3& offset) = 0;

    void Start() override;
    void Update() override;
};

class PositionOffsetReceiver : public OffsetReceiverBase {
    ENGINE_OBJECT(PositionOffsetReceiver, OffsetReceiverBase)
public:
    Vector3 startPosition;

    void CaptureStart() override;
    void ApplyOffset(const Vector3& offset) override;
};

// The offset is added to the start's Euler angles, in degrees.
class RotationOffsetReceiver : public OffsetReceiverBase {
    ENGINE_OBJECT(RotationOffsetReceiver, OffsetReceiverBase)
public:
    Vector3 startEulerAngles;

    void CaptureStart() override;
    void ApplyOffset(const Vector3& offset) override;
};

// Grows the local scale by the offset and moves the object by anchor x
// offset / 2, so that for a mesh one unit wide around its pivot anchor -1
// keeps the side towards the positive axes in place, +1 the other side and 0
// the centre.
class ScaleOffsetReceiver : public OffsetReceiverBase {
    ENGINE_OBJECT(ScaleOffsetReceiver, OffsetReceiverBase)
public:
    Vector3 startPosition;
    Vector3 startScale;
    int anchor = -1;

    void CaptureStart() override;
    void ApplyOffset(const Vector3& offset) override;
};

}  // namespace game
