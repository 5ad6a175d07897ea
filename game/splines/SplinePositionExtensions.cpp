/*
 * Compares places by spline first and parameter second, reading both through the virtual getters,
 * so any kind of place can be mixed with any other.
 */
#include "game/splines/SplinePositionExtensions.h"

#include <sstream>

#include "game/framework/GameUtil.h"
#include "game/splines/Spline.h"

namespace game {

bool SplinePositionExtensions::IsSameSpline(const ISplinePosition& a, const ISplinePosition& b) {
    // Spline() reads null for a destroyed spline, so it equals a missing one.
    return a.Spline() == b.Spline();
}

bool SplinePositionExtensions::IsBetween(const ISplinePosition& p, const ISplinePosition& a, const ISplinePosition& b) {
    return IsSameSpline(p, a) && IsSameSpline(a, b) && GameUtil::IsBetween(p.Parameter(), a.Parameter(), b.Parameter());
}

// The parameters must match without tolerance, unlike SplineSegment's Contains. Two places that
// both lack a spline are the same when their parameters are equal.
bool SplinePositionExtensions::IsSamePosition(const ISplinePosition& a, const ISplinePosition& b) {
    return IsSameSpline(a, b) && a.Parameter() == b.Parameter();
}

// Must not ask for the position or orientation: SplinePosition uses this text to report that its
// spline is missing.
std::string SplinePositionExtensions::ToDebugString(const ISplinePosition& p) {
    std::ostringstream text;
    const Spline* spline = p.Spline();
    text << (spline ? GameUtil::Describe(spline) : std::string("<no spline>")) << " (parameter " << p.Parameter()
         << ")";
    return text.str();
}

}  // namespace game
