// Keeps a game object on a spline: a spline, an arc-length parameter, a
// position offset and an optional rotation that follows the spline. The base
// of every walker. Setting the parameter places the transform; when the
// spline is reshaped the object places itself again, told by the spline's
// events or, without them, by polling the spline's rebuild stamp.
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "game/framework/Common.h"
#include "game/framework/InspectorButtonSlot.h"
#include "game/splines/SplinePosition.h"

namespace game {

class SplineEvents;

class SplineAttachedObject : public MonoBehaviour, public ISplinePosition {
    ENGINE_OBJECT(SplineAttachedObject, MonoBehaviour)
public:
    SplineAttachedObject() = default;

    // Setting the parameter places the transform at once.
    bool updateOnParameterChange = true;
    // Without spline events, poll the spline's rebuild stamp and re-place.
    bool followSplineChanges = true;
    // For walkers: without offsetFromPosition, start with the offset's y at
    // half the local scale's y and its z at 0.
    bool halfHeightOffset = true;
    // At start, take the offset from where the object stands.
    bool offsetFromPosition = false;
    bool alignRotation = false;
    // At start, choose rotationOffset so the first aligned rotation is the
    // current one.
    bool rotationOffsetFromCurrent = false;
    // World-space offset added to the spline point.
    Vector3 offset{};
    // Euler angles combined with the spline's orientation.
    Vector3 rotationOffset{};
    // -1 until the object has been placed.
    float parameter = -1.0f;
    InspectorButtonSlot alignToSplineButton;
    InspectorButtonSlot updateTransformButton;

    // --- virtual operations -------------------------------------------------
    // The point lets subclasses vary the offset along the spline.
    virtual Vector3 GetOffset(const Vector3& splinePoint) const;
    virtual void SetOffset(const Vector3& value);
    // The limit of the roll angle in ApplyRotationOffset.
    virtual float MaxRollAngle() const;
    game::Spline* Spline() const override;
    // Changes spline without forcing, then derives the parameter from where
    // the object stands.
    virtual void set_Spline(game::Spline* value);
    float Parameter() const override;
    // Clamped to 0..1; places the transform when updateOnParameterChange.
    virtual void set_Parameter(float value);
    // The start routine; subclasses' own start routines call it.
    virtual void ComputeOffset();
    // Stops listening to the current spline's events.
    virtual void UnsubscribeSplineEvents();
    // Moves to another spline and its events; `force` subscribes again even
    // when the spline is the current one. The spline must be active and
    // enabled (a failed assertion otherwise).
    virtual void SetSpline(game::Spline* value, bool force);
    // The closest parameter to where the object stands, less its offset; -1
    // without a spline. Stored as it is, without placing the transform.
    virtual void UpdateParameterFromPosition();

    // --- queries and moves (a spline is needed unless said otherwise) ---------
    float Distance() const;
    // Beyond the spline's ends the parameter clamps.
    void SetDistance(float d);
    Vector3 PositionOnSpline() const;
    Vector3 TargetPosition() const;
    // Identity without a spline.
    Quaternion OrientationOnSpline() const;
    // Euler angles for the transform: the spline's rotation with the offset.
    Vector3 TargetRotation() const;
    // The orientation's z angle enters x, its x angle enters z negated and
    // roll-clamped, its y angle is not used.
    Vector3 ApplyRotationOffset(const Quaternion& rotation) const;
    void SetWorldPosition(const Vector3& point);
    void SnapTo(const ISplinePosition& place);
    void SetSplineAndParameter(game::Spline* value, float p);
    // Without a spline: nothing.
    void UpdateTransform();
    // Moves onto the closest spline point, keeping the offset (the spline's
    // walk offset when it has one); the parameter stays. Without a spline,
    // a warning.
    void AlignToSpline();
    // Without a spline the current events are cleared.
    void SubscribeSplineEvents();
    void OnSplineChanged();

    // The place on the spline: the spline point and orientation, no offset.
    Vector3 Position() const override { return PositionOnSpline(); }
    Quaternion Orientation() const override { return OrientationOnSpline(); }
    bool IsInRegistry(const SplineRegistry& registry) const override;

    SplineEvents* splineEvents() const;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    // A sphere where the object is placed.
    void OnDrawGizmos() override;

protected:
    // Read and written through the virtual Spline property.
    Ref<game::Spline> spline;

private:
    friend struct SplineAttachedObjectRegistration;

    game::Spline& RequireSpline() const;
    void StopListening();
    void AddShapingListeners();
    void RemoveShapingListeners();

    Ref<SplineEvents> splineEvents_;
    // The shaping-finished listeners added at start, so that they can be
    // taken off the events they were added to when this object goes.
    struct ShapingLink {
        Ref<SplineEvents> events;
        Action<> listener;
    };
    std::vector<ShapingLink> shapingLinks_;
};

}  // namespace game
