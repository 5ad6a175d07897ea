// A place on the path network: a spline plus an arc-length parameter. Routes,
// crossings and walkers exchange places in this form.
#pragma once

#include <string>

#include "game/framework/Common.h"

namespace game {

class Spline;
class SplineRegistry;

// Anything that is a spline plus a parameter from 0 to 1 by arc length.
class ISplinePosition {
public:
    virtual ~ISplinePosition() = default;

    virtual game::Spline* Spline() const = 0;
    virtual float Parameter() const = 0;
    // The spline point and orientation at the parameter.
    virtual Vector3 Position() const = 0;
    virtual Quaternion Orientation() const = 0;
    virtual bool IsInRegistry(const SplineRegistry& registry) const = 0;
};

// The plain place. Every accessor goes through the virtual Spline and
// Parameter, so that crossings and waypoints can supply them. The
// constructors write the fields directly: a base constructor never reaches
// a subclass's setters.
class SplinePosition : public ISplinePosition {
public:
    SplinePosition() = default;
    explicit SplinePosition(const ISplinePosition& other);
    SplinePosition(game::Spline* spline, float parameter);
    // At the spline point closest to a world point.
    SplinePosition(game::Spline* spline, const Vector3& worldPoint, int iterations);

    game::Spline* Spline() const override;
    virtual void set_Spline(game::Spline* value);
    // Stored unclamped.
    float Parameter() const override;
    virtual void set_Parameter(float value);

    // These need a spline: without one they throw NullReferenceError.
    Vector3 Position() const override;
    Quaternion Orientation() const override;
    float Distance() const;
    // Clamped to the spline.
    void set_Distance(float value);

    bool IsInRegistry(const SplineRegistry& registry) const override;
    std::string ToString() const;

protected:
    Ref<game::Spline> spline;
    float parameter = 0.0f;

private:
    game::Spline& RequireSpline() const;
};

}  // namespace game
