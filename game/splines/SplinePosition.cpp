/*
 * Holds a spline reference and a parameter, and works out point, orientation and distance from
 * them on demand, so the results follow later changes to the spline. Calls that need a live spline
 * go through RequireSpline, which turns a missing one into an exception.
 */
#include "game/splines/SplinePosition.h"

#include "game/framework/Exceptions.h"
#include "game/splines/Spline.h"
#include "game/splines/SplinePositionExtensions.h"
#include "game/splines/SplineRegistry.h"

namespace game {

// Takes a snapshot through the other place's virtual getters; later changes to that place are not
// followed.
SplinePosition::SplinePosition(const ISplinePosition& other) : spline(other.Spline()), parameter(other.Parameter()) {}

SplinePosition::SplinePosition(game::Spline* spline, float parameter) : spline(spline), parameter(parameter) {}

SplinePosition::SplinePosition(game::Spline* spline, const Vector3& worldPoint, int iterations) : spline(spline) {
    if (!spline) throw NullReferenceError("a spline position at a world point needs a spline");
    parameter = spline->GetClosestPointParam(worldPoint, iterations, 0.0f, 1.0f, 0.01f);
}

game::Spline* SplinePosition::Spline() const { return spline.get(); }

void SplinePosition::set_Spline(game::Spline* value) { spline = engine::Ref(value); }

float SplinePosition::Parameter() const { return parameter; }

void SplinePosition::set_Parameter(float value) { parameter = value; }

// Building the message is possible without a spline, because ToString reads the spline only to
// describe it and accepts null.
game::Spline& SplinePosition::RequireSpline() const {
    game::Spline* s = Spline();
    if (!s) throw NullReferenceError("the spline position " + ToString() + " has no spline");
    return *s;
}

Vector3 SplinePosition::Position() const { return RequireSpline().GetPositionOnSpline(Parameter()); }

Quaternion SplinePosition::Orientation() const { return RequireSpline().GetOrientationOnSpline(Parameter()); }

// A parameter of 0.25 on a spline of length 40 gives a distance of 10.
float SplinePosition::Distance() const { return Parameter() * RequireSpline().Length(); }

// A distance past the end is stored as parameter 1, one before the start as 0. The write goes
// through the virtual setter, so an override sees it.
void SplinePosition::set_Distance(float value) {
    set_Parameter(Mathf::Clamp01(RequireSpline().DistanceToParameter(value)));
}

bool SplinePosition::IsInRegistry(const SplineRegistry& registry) const { return registry.Contains(Spline()); }

std::string SplinePosition::ToString() const { return SplinePositionExtensions::ToDebugString(*this); }

}  // namespace game
