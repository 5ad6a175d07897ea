/*
 * Converts between a place on a spline and a transform, in both directions. set_Parameter goes
 * from parameter to transform through UpdateTransform, while UpdateParameterFromPosition goes from
 * transform to parameter and moves nothing. ComputeOffset settles offset, subscription, parameter
 * and rotation offset in that order at start, as each step reads the results of earlier ones.
 * Spline-changed listening follows enabling, disabling and changes of spline; the shaping-finished
 * links to child components are made at start and last until destruction.
 */
#include "game/splines/SplineAttachedObject.h"

#include "engine/core/MathSerializers.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Gizmos.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameUtil.h"
#include "game/framework/debug/DebugLogger.h"
#include "game/splines/ISplineShapingListener.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineEvents.h"
#include "game/splines/SplineRegistry.h"
#include "game/splines/SplineWalkOffset.h"

namespace game {

namespace {

// The common closest-point search of attached objects.
float ClosestParameter(const Spline& spline, const Vector3& point) {
    return spline.GetClosestPointParam(point, 3, 0.0f, 1.0f, 0.01f);
}

}  // namespace

Vector3 SplineAttachedObject::GetOffset(const Vector3&) const { return offset; }

void SplineAttachedObject::SetOffset(const Vector3& value) { offset = value; }

float SplineAttachedObject::MaxRollAngle() const { return 180.0f; }

game::Spline* SplineAttachedObject::Spline() const { return spline.get(); }

void SplineAttachedObject::set_Spline(game::Spline* value) {
    SetSpline(value, false);
    UpdateParameterFromPosition();
}

float SplineAttachedObject::Parameter() const { return parameter; }

void SplineAttachedObject::set_Parameter(float value) {
    // Values outside the range are pulled in, so 1.2 is stored as 1 and the unplaced mark of -1
    // would become 0.
    parameter = Mathf::Clamp01(value);
    if (updateOnParameterChange) UpdateTransform();
}

game::Spline& SplineAttachedObject::RequireSpline() const {
    game::Spline* s = Spline();
    if (!s) throw NullReferenceError(GameUtil::Describe(this) + " is on no spline");
    return *s;
}

void SplineAttachedObject::ComputeOffset() {
    // The search starts from the bare position, since the offset is what is being worked out. An
    // object at (4,3,0) whose closest spline point is (4,1,0) gets the offset (0,2,0).
    if (offsetFromPosition && Spline()) {
        const Vector3 position = transform()->position();
        offset = position - Spline()->GetPositionOnSpline(ClosestParameter(*Spline(), position));
    }
    // Goes through the virtual setter so that a subclass with its own storage receives the
    // starting offset too.
    SetOffset(offset);
    // Forced: the spline is unchanged, but its events may not be listened to yet.
    SetSpline(spline.get(), true);
    // Needs the offset set above, which the search subtracts, and must precede the rotation step,
    // which reads the orientation at this parameter.
    UpdateParameterFromPosition();
    if (rotationOffsetFromCurrent && Spline()) {
        // The inverse of ApplyRotationOffset, so the first aligned rotation is
        // the one the object has now.
        const Vector3 o = OrientationOnSpline().eulerAngles();
        const Vector3 l = transform()->localEulerAngles();
        // With o = (10,0,20) and l = (30,40,50) this gives (10,40,60). ApplyRotationOffset then
        // returns 10+20, 40 and 60-10, which is l again as long as the roll limit does not cut in.
        rotationOffset = {l.x - o.z, l.y, o.x + l.z};
    }
    if (updateOnParameterChange) UpdateTransform();
    if (Spline()) AddShapingListeners();
}

void SplineAttachedObject::AddShapingListeners() {
    // Clears earlier links so that running ComputeOffset again does not call a child twice. The
    // caller must have checked that there is a spline.
    RemoveShapingListeners();
    SplineEvents* events = Spline()->GetComponent<SplineEvents>();
    if (!events) return;
    for (Component* c : GetComponentsInChildren<Component>()) {
        auto* listener = dynamic_cast<ISplineShapingListener*>(c);
        if (!listener) continue;
        // Bound to the listening component, so a destroyed one is never called.
        Action<> call(c, [listener] { listener->OnSplineShapingFinished(); });
        events->AddShapingFinishedListener(call);
        shapingLinks_.push_back({Ref(events), call});
    }
}

void SplineAttachedObject::RemoveShapingListeners() {
    // The events may be gone before this object is, so a link whose reference is empty is passed
    // over.
    for (const ShapingLink& link : shapingLinks_)
        if (link.events) link.events->RemoveShapingFinishedListener(link.listener);
    shapingLinks_.clear();
}

void SplineAttachedObject::StopListening() {
    // A newly built action is enough here, because removal matches target and method and not the
    // action object.
    if (splineEvents_)
        splineEvents_->RemoveSplineChangedListener(Action<>(this, &SplineAttachedObject::OnSplineChanged));
}

void SplineAttachedObject::UnsubscribeSplineEvents() { StopListening(); }

void SplineAttachedObject::SetSpline(game::Spline* value, bool force) {
    if (value && !value->isActiveAndEnabled())
        DebugLogger::Assert(
            false, "an attached object was put on an inactive or disabled spline: " + GameUtil::Describe(this));
    // Setting the same spline again, or null over null, ends here and leaves the subscription
    // alone.
    if (!force && value == spline.get()) return;
    // Not the virtual unsubscribe: a subclass's disable handling must not run
    // on every change of spline.
    StopListening();
    spline = engine::Ref(value);
    // Overwrites splineEvents_, the one reference to the old events, so StopListening has to have
    // run by now.
    SubscribeSplineEvents();
}

void SplineAttachedObject::UpdateParameterFromPosition() {
    game::Spline* s = Spline();
    if (!s) {
        parameter = -1.0f;
        return;
    }
    const Vector3 position = transform()->position();
    // GetOffset receives the object's own position, as the spline point is not known yet. At
    // (2,5,0) with offset (0,1,0) the search starts from (2,4,0).
    parameter = ClosestParameter(*s, position - GetOffset(position));
}

// The parameter is a share of the arc length: 0.25 on a spline of length 40 is a distance of 10.
float SplineAttachedObject::Distance() const { return Parameter() * RequireSpline().Length(); }

void SplineAttachedObject::SetDistance(float d) { set_Parameter(RequireSpline().DistanceToParameter(d)); }

Vector3 SplineAttachedObject::PositionOnSpline() const { return RequireSpline().GetPositionOnSpline(Parameter()); }

Vector3 SplineAttachedObject::TargetPosition() const {
    const Vector3 point = PositionOnSpline();
    return point + GetOffset(point);
}

Quaternion SplineAttachedObject::OrientationOnSpline() const {
    game::Spline* s = Spline();
    return s ? s->GetOrientationOnSpline(Parameter()) : Quaternion::identity();
}

Vector3 SplineAttachedObject::TargetRotation() const { return ApplyRotationOffset(OrientationOnSpline()); }

Vector3 SplineAttachedObject::ApplyRotationOffset(const Quaternion& rotation) const {
    const Vector3 e = rotation.eulerAngles();
    // A spline orientation of (10,90,20) with no rotation offset gives (20,0,-10) before the roll
    // limit; the 90 has no effect.
    return {rotationOffset.x + e.z, rotationOffset.y,
            GameUtil::ClampAngle(rotationOffset.z - e.x, 360.0f, MaxRollAngle())};
}

void SplineAttachedObject::SetWorldPosition(const Vector3& point) {
    transform()->set_position(point);
    // The first move only supplies the position to search from; the second puts the object on the
    // spline with its offset. On a level spline along x at height 0, with offset (0,1,0), asking
    // for (3,7,0) ends at (3,1,0). Both moves happen even when updateOnParameterChange is off.
    UpdateParameterFromPosition();
    transform()->set_position(TargetPosition());
}

void SplineAttachedObject::SnapTo(const ISplinePosition& place) {
    // The spline goes first because set_Parameter may place the transform at once. SetSpline is
    // used instead of set_Spline, whose closest-point search would be overwritten by the next
    // line. The object keeps its own offset, not that of the place.
    SetSpline(place.Spline(), false);
    set_Parameter(place.Parameter());
}

void SplineAttachedObject::SetSplineAndParameter(game::Spline* value, float p) {
    SetSpline(value, false);
    set_Parameter(p);
}

bool SplineAttachedObject::IsInRegistry(const SplineRegistry& registry) const { return registry.Contains(Spline()); }

void SplineAttachedObject::UpdateTransform() {
    if (!Spline()) return;
    // The position is set in world space but the rotation relative to the parent, so a rotated
    // parent turns the aligned object as well.
    transform()->set_position(TargetPosition());
    if (alignRotation) transform()->set_localEulerAngles(TargetRotation());
}

void SplineAttachedObject::AlignToSpline() {
    game::Spline* s = Spline();
    if (!s) {
        Debug::LogWarning("cannot align to a spline: the object is on none", this);
        return;
    }
    // Reads the field and not GetOffset, so an offset kept or varied by a subclass does not count
    // here.
    Vector3 off = offset;
    if (const auto* walkOffset = s->GetComponent<SplineWalkOffset>()) off = walkOffset->offset;
    // The offset is taken off before the search and put back after it, so an object already in
    // place stays where it is.
    const float p = ClosestParameter(*s, transform()->position() - off);
    transform()->set_position(s->GetPositionOnSpline(p) + off);
}

void SplineAttachedObject::SubscribeSplineEvents() {
    game::Spline* s = Spline();
    // Becomes empty when there is no spline or the spline has no events component; Update then
    // falls back to polling.
    splineEvents_ = engine::Ref(s ? s->GetComponent<SplineEvents>() : nullptr);
    if (!splineEvents_) return;
    const Action<> listener(this, &SplineAttachedObject::OnSplineChanged);
    // At most one listener per object, however often this runs.
    splineEvents_->RemoveSplineChangedListener(listener);
    splineEvents_->AddSplineChangedListener(listener);
}

SplineEvents* SplineAttachedObject::splineEvents() const { return splineEvents_.get(); }

void SplineAttachedObject::OnSplineChanged() { UpdateTransform(); }

// Looks the events up again each time. This may run before Start, whose forced SetSpline
// subscribes once more without doubling the listener.
void SplineAttachedObject::OnEnable() { SubscribeSplineEvents(); }

void SplineAttachedObject::Start() { ComputeOffset(); }

void SplineAttachedObject::Update() {
    // Spline events tell of every rebuild; without them, poll. A rebuild late
    // in the previous frame still counts as recent.
    if (splineEvents_ || !followSplineChanges) return;
    game::Spline* s = Spline();
    if (s && s->UpdatedRecently()) UpdateTransform();
}

// Goes through the virtual unsubscribe, so a subclass can add its own disable handling. The
// shaping links stay in place while the object is disabled.
void SplineAttachedObject::OnDisable() { UnsubscribeSplineEvents(); }

void SplineAttachedObject::OnDestroy() { RemoveShapingListeners(); }

void SplineAttachedObject::OnDrawGizmos() {
    // TargetPosition throws without a spline, and gizmos may be drawn before one has been
    // assigned.
    if (!Spline()) return;
    Gizmos::set_color(Color::magenta());
    Gizmos::DrawSphere(TargetPosition(), 0.2f);
}

// A friend of the class, so that the registration can name the protected spline field.
struct SplineAttachedObjectRegistration {
    static void Describe(TypeBuilder<SplineAttachedObject>& type) {
        type.Field("spline", &SplineAttachedObject::spline)
            .Field("updateOnParameterChange", &SplineAttachedObject::updateOnParameterChange)
            .Field("followSplineChanges", &SplineAttachedObject::followSplineChanges)
            .Field("halfHeightOffset", &SplineAttachedObject::halfHeightOffset)
            .Field("offsetFromPosition", &SplineAttachedObject::offsetFromPosition)
            .Field("alignRotation", &SplineAttachedObject::alignRotation)
            .Field("rotationOffsetFromCurrent", &SplineAttachedObject::rotationOffsetFromCurrent)
            .Field("offset", &SplineAttachedObject::offset)
            .Field("rotationOffset", &SplineAttachedObject::rotationOffset)
            .Field("parameter", &SplineAttachedObject::parameter)
            .Field("alignToSplineButton", &SplineAttachedObject::alignToSplineButton)
            .Button("AlignToSpline")
            .Field("updateTransformButton", &SplineAttachedObject::updateTransformButton)
            .Button("UpdateTransform", "Update position from parameters")
            .Property("Parameter", &SplineAttachedObject::Parameter, &SplineAttachedObject::set_Parameter)
            .Method("SetDistance", &SplineAttachedObject::SetDistance)
            .Method("AlignToSpline", &SplineAttachedObject::AlignToSpline)
            .Method("UpdateTransform", &SplineAttachedObject::UpdateTransform);
    }
};

ENGINE_REGISTER(SplineAttachedObject) { SplineAttachedObjectRegistration::Describe(type); }

}  // namespace game
