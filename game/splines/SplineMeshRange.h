// What meshes built along a spline share: the parameter range they cover and
// the boundaries of their columns (or segments) inside it.
#pragma once

#include <vector>

#include "game/framework/Common.h"

namespace game {

class Spline;

struct SplineMeshRange {
    // Range modes: 0 (and any other value) the whole spline, 1 one spline
    // segment, 2 a custom range.
    static constexpr int kWholeSpline = 0;
    static constexpr int kOneSegment = 1;
    static constexpr int kCustomRange = 2;

    float start = 0.0f;
    float end = 1.0f;

    // The range by mode. Mode 1 clamps `segmentIndex` into the spline's
    // segments and stores it back; false when the spline has no segment.
    static bool Find(const Spline& spline, int rangeMode, float rangeStart, float rangeEnd, int& segmentIndex,
                     SplineMeshRange& out);

    // Boundaries of the columns over `range`, written into `boundaries`
    // (count + 1 entries: the range start, the inner boundaries, the range
    // end); returns the count, 0 when nothing is to be built.
    //
    // Linear splines follow their own segments. Other splines take
    // `segmentCount` equal steps, or, with `useSegmentLength`, the count
    // nearest to the range's world length over `segmentLength` (which is
    // raised to at least 0.1 and stored), kept in `cachedSegmentCount` until
    // that is reset to 0 or below.
    static int Columns(const Spline& spline, const SplineMeshRange& range, int segmentCount, bool useSegmentLength,
                       float& segmentLength, int& cachedSegmentCount, std::vector<float>& boundaries);

    static constexpr float kMinSegmentLength = 0.1f;
};

}  // namespace game
