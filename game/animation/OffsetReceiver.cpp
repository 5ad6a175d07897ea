/*
 * Turns a source's current value into an offset and hands it to a subclass, which applies it to
 * position, rotation or scale. Start has the subclass capture its starting state, and this must
 * come before the first ApplyOffset. Each offset is added to that captured state and not to the
 * current one, so offsets do not pile up from frame to frame.
 */
#include "game/animation/OffsetReceiver.h"

#include "engine/core/MathSerializers.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/GameUtil.h"
#include "game/framework/IRebuildable.h"
#include "game/framework/debug/DebugLogger.h"

namespace game {

IActiveValue* OffsetReceiverBase::Source() const { return dynamic_cast<IActiveValue*>(source.get()); }

Vector3 OffsetReceiverBase::GetOffset() const {
    // A missing source counts as strength 0. With direction (1, 1, 1), value 0.5 and factor 2 the
    // offset is (1, 1, 1).
    const IActiveValue* s = Source();
    return direction * ((s ? s->GetValue() : 0.0f) * factor);
}

void OffsetReceiverBase::Start() {
    CaptureStart();
    for (const Ref<Component>& entry : intersectors)
        if (!dynamic_cast<IRebuildable*>(entry.get()))
            DebugLogger::LogWarning(GameUtil::Describe(this) + ": an entry of intersectors is empty", this);
    // Only a source that is set but has the wrong type is reported; an empty one just leaves the
    // receiver idle.
    if (source && !Source())
        DebugLogger::LogWarning(GameUtil::Describe(this) + ": the source has no strength to follow", this);
}

void OffsetReceiverBase::Update() {
    const IActiveValue* s = Source();
    if (!s || !s->IsActive()) return;
    // The transform moves before the rebuild below, so the rebuilt crossings see this frame's
    // state.
    ApplyOffset(GetOffset());
    refreshTimer += Time::deltaTime();
    // The comparison is strict and the timer restarts from 0. With an interval of 0.1 and frames
    // of 0.04 seconds it reads 0.04, 0.08, 0.12, so the third frame rebuilds.
    if (intersectors.empty() || refreshTimer <= refreshInterval) return;
    refreshTimer = 0.0f;
    for (const Ref<Component>& entry : intersectors)
        if (auto* rebuildable = dynamic_cast<IRebuildable*>(entry.get())) rebuildable->Rebuild();
}

void PositionOffsetReceiver::CaptureStart() { startPosition = transform()->position(); }

void PositionOffsetReceiver::ApplyOffset(const Vector3& offset) { transform()->set_position(startPosition + offset); }

void RotationOffsetReceiver::CaptureStart() { startEulerAngles = transform()->eulerAngles(); }

void RotationOffsetReceiver::ApplyOffset(const Vector3& offset) {
    // The angles are added axis by axis before the quaternion is built; two rotations are not
    // composed.
    transform()->set_rotation(Quaternion::Euler(startEulerAngles + offset));
}

void ScaleOffsetReceiver::CaptureStart() {
    startPosition = transform()->position();
    startScale = transform()->localScale();
}

void ScaleOffsetReceiver::ApplyOffset(const Vector3& offset) {
    transform()->set_localScale(startScale + offset);
    // The cast keeps the half, since -1 / 2 in integers is 0. With anchor -1, a unit mesh growing
    // from 1 to 1.5 moves by -0.25, so its positive side stays at -0.25 + 0.75 = 0.5.
    transform()->set_position(startPosition + offset * (static_cast<float>(anchor) / 2.0f));
}

ENGINE_REGISTER(OffsetReceiverBase) {
    type.Field("source", &OffsetReceiverBase::source)
        .Field("direction", &OffsetReceiverBase::direction)
        .Field("factor", &OffsetReceiverBase::factor)
        .Field("intersectors", &OffsetReceiverBase::intersectors)
        .Field("refreshTimer", &OffsetReceiverBase::refreshTimer)
        .RuntimeState()
        .Field("refreshInterval", &OffsetReceiverBase::refreshInterval);
}

ENGINE_REGISTER(PositionOffsetReceiver) {
    type.Field("startPosition", &PositionOffsetReceiver::startPosition).RuntimeState();
}

ENGINE_REGISTER(RotationOffsetReceiver) {
    type.Field("startEulerAngles", &RotationOffsetReceiver::startEulerAngles).RuntimeState();
}

ENGINE_REGISTER(ScaleOffsetReceiver) {
    type.Field("startPosition", &ScaleOffsetReceiver::startPosition)
        .RuntimeState()
        .Field("startScale", &ScaleOffsetReceiver::startScale)
        .RuntimeState()
        .Field("anchor", &ScaleOffsetReceiver::anchor);
}

}  // namespace game
