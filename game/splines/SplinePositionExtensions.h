// Tests over places on splines. Splines compare as engine objects: a
// destroyed spline equals a missing one.
#pragma once

#include <iterator>
#include <string>

#include "game/splines/SplinePosition.h"

namespace game {

class SplinePositionExtensions {
public:
    SplinePositionExtensions() = delete;

    // p, a and b on one spline, p's parameter between theirs (ends included,
    // in either order).
    static bool IsBetween(const ISplinePosition& p, const ISplinePosition& a, const ISplinePosition& b);
    // Any place of the list on a's and b's spline between them. False for a
    // missing list or when a and b lie on different splines. The list holds
    // pointers (raw or smart) to places; null entries are skipped.
    template <class List>
    static bool IsBetweenAny(const List* list, const ISplinePosition& a, const ISplinePosition& b) {
        if (!list || !IsSameSpline(a, b)) return false;
        for (const auto& item : *list)
            if (item && IsBetween(*item, a, b)) return true;
        return false;
    }
    // Same spline and exactly the same parameter.
    static bool IsSamePosition(const ISplinePosition& a, const ISplinePosition& b);
    static std::string ToDebugString(const ISplinePosition& p);

private:
    static bool IsSameSpline(const ISplinePosition& a, const ISplinePosition& b);
};

}  // namespace game
