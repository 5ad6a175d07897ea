/*
 * Turns a range mode into a start and end parameter, then cuts that range into column boundaries.
 * Find comes first, as its result feeds Columns; both write corrected settings back through their
 * reference arguments, so the caller's fields change.
 */
#include "game/splines/SplineMeshRange.h"

#include <algorithm>

#include "game/framework/FloatToInt.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineNode.h"

namespace game {

namespace {

// Where segment `index` starts and how long it is, as shares of the spline,
// read from its start node's record for this spline.
struct SegmentExtent {
    float start = 0.0f;
    float length = 0.0f;
    float end() const { return start + length; }
};

// A missing node yields an empty extent at 0. A record made by this lookup also starts as zeros,
// until the spline's lengths are filled in.
SegmentExtent Extent(const Spline& spline, int index) {
    SplineNode* node = spline.GetNodeWrapped(index * spline.NodeStep(), 0);
    if (!node) return {};
    const SplineNodeParameters& p = node->parameterTable().GetOrCreate(const_cast<Spline*>(&spline));
    return {p.position(), p.length()};
}

}  // namespace

bool SplineMeshRange::Find(const Spline& spline, int rangeMode, float rangeStart, float rangeEnd, int& segmentIndex,
                           SplineMeshRange& out) {
    switch (rangeMode) {
        case kOneSegment: {
            const int segments = spline.SegmentCount();
            if (segments <= 0) return false;
            segmentIndex = std::clamp(segmentIndex, 0, segments - 1);
            const SegmentExtent e = Extent(spline, segmentIndex);
            out = {e.start, e.end()};
            return true;
        }
        case kCustomRange:
            out = {rangeStart, rangeEnd};
            return true;
        default:
            out = {0.0f, 1.0f};
            return true;
    }
}

int SplineMeshRange::Columns(const Spline& spline, const SplineMeshRange& range, int segmentCount,
                             bool useSegmentLength, float& segmentLength, int& cachedSegmentCount,
                             std::vector<float>& boundaries) {
    const float a = range.start, b = range.end;
    boundaries.clear();
    if (spline.interpolationMode == Spline::InterpolationMode::Linear) {
        const int last = spline.SegmentCount() - 1;
        if (last < 0) return 0;
        // Skips segments that end at or before the range start, then counts those ending inside
        // it. With segments ending at 0.25, 0.6 and 1, the range 0.3 to 0.8 gives i = 1, j = 1,
        // boundaries 0.3, 0.6, 0.8 and two columns.
        int i = 0;
        while (i < last && Extent(spline, i).end() <= a) ++i;
        int j = 0;
        while (i + j < last && Extent(spline, i + j).end() < b) ++j;
        boundaries.push_back(a);
        for (int k = 1; k <= j; ++k) boundaries.push_back(Extent(spline, i + k).start);
        boundaries.push_back(b);
        return j + 1;
    }
    int count = segmentCount;
    if (useSegmentLength) {
        segmentLength = std::max(segmentLength, kMinSegmentLength);
        // A cached count wins even after the length or range changes. Half of a spline 20 long at
        // segment length 3 gives 10 / 3, rounded to 3 columns; very short ranges still get one.
        if (cachedSegmentCount <= 0)
            // Saturating: a NaN or huge quotient has no defined int conversion.
            cachedSegmentCount = std::max(TruncateToInt(Mathf::Round((b - a) * spline.Length() / segmentLength)), 1);
        count = cachedSegmentCount;
    }
    if (count <= 0) return 0;
    for (int k = 0; k < count; ++k) boundaries.push_back(a + (b - a) * float(k) / float(count));
    // The end is stored as given, not computed, so rounding cannot move it.
    boundaries.push_back(b);
    return count;
}

}  // namespace game
