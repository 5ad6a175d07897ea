// A spline's control point: the transform of its game object, plus a custom
// value, a tension and a direction. A node may belong to several splines and
// keeps, per spline, where it sits on that spline.
#pragma once

#include <cstdint>
#include <deque>

#include "game/framework/Common.h"

namespace game {

class Spline;

// One number series orders every node change and every spline rebuild, so a
// spline can tell a node moved after its last rebuild even within one frame.
uint64_t NextSplineRevision();

// Where a node sits on one spline: its arc-length parameter, and the
// normalised length of the segment that starts at it (0 when it starts none).
class SplineNodeParameters {
public:
    SplineNodeParameters(Spline* spline, double position, double length);

    float position() const { return float(position_); }
    float length() const { return float(length_); }
    Spline* spline() const;
    void Reset() { position_ = length_ = 0.0; }

private:
    friend class SplineLengthData;
    double position_;
    double length_;
    Ref<Spline> spline_;
};

// The records of one node, by spline. Records are made on first access and
// never removed; references to them stay valid as records are added.
class SplineParameterTable {
public:
    // Throws ArgumentNullError for a null spline.
    SplineNodeParameters& GetOrCreate(Spline* spline);

private:
    struct Entry {
        int splineId;
        SplineNodeParameters parameters;
    };
    std::deque<Entry> entries_;
};

class SplineNode : public MonoBehaviour {
    ENGINE_OBJECT(SplineNode, MonoBehaviour)
public:
    SplineNode() = default;

    float customValue = 0.0f;
    // Used when the spline's useNodeTension is set.
    float tension = 1.0f;
    // Local; the spline's normal comes from it in normal mode NodeDirection.
    Vector3 direction{0.0f, 1.0f, 0.0f};
    // Set and cleared by the spline that takes or drops the node.
    Ref<Spline> spline;
    int lastChangedFrame = 0;

    Vector3 Position() const { return transform()->position(); }
    void set_Position(const Vector3& value) { transform()->set_position(value); }
    Quaternion Rotation() const { return transform()->rotation(); }
    void set_Rotation(const Quaternion& value) { transform()->set_rotation(value); }
    float CustomValue() const { return customValue; }
    void set_CustomValue(float value) { customValue = value; }
    // Rotated into world space, not normalised.
    Vector3 WorldDirection() const { return transform()->TransformDirection(direction); }
    int LastChangedFrame() const { return lastChangedFrame; }
    void set_LastChangedFrame(int value) { lastChangedFrame = value; }
    // Stamps a change now, as a transform change seen by the poll does.
    void MarkChanged();
    // The number of the last change; compared with a spline's revision.
    uint64_t Revision() const { return revision_; }

    SplineParameterTable& parameterTable() { return parameterTable_; }

    // Turns the transform's changed flag into a change stamp and clears it.
    void CheckTransformChanged();

    void Update() override;

private:
    uint64_t revision_ = 0;
    SplineParameterTable parameterTable_;
};

}  // namespace game
