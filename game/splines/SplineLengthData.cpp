#include "game/splines/SplineLengthData.h"

#include <array>
#include <stdexcept>
#include <string>

#include "game/framework/Exceptions.h"
#include "game/framework/GameUtil.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineNode.h"

namespace game {

void SplineLengthData::Calculate(const Spline& spline) {
    const int acc = spline.accuracy;
    if (acc < 0)
        throw std::invalid_argument("spline accuracy " + std::to_string(acc) + " is negative on " +
                                    GameUtil::Describe(&spline));
    const size_t n = size_t(spline.SegmentCount()) * size_t(acc);
    subLengths.assign(n, 0.0);
    subStarts.assign(n, 0.0);
    total = 0.0;
    accuracy_ = acc;
    calculated_ = true;

    const int step = spline.NodeStep();
    const int segments = spline.SegmentCount();
    for (int s = 0, i = 0; s < segments && acc > 0; ++s) {
        // All sub-steps of a segment share its control values.
        const std::array<Vector3, 4> controls = spline.SegmentControls(s * step);
        for (int k = 0; k < acc; ++k, ++i) {
            const double from = double(k) / acc, to = double(k + 1) / acc;
            const double length = spline.interpolator->ChordLength(controls, from, to, 0.2 / acc);
            subLengths[size_t(i)] = length;
            total += length;
        }
    }

    if (total > 0.0) {
        for (size_t i = 0; i < n; ++i) {
            subLengths[i] /= total;
            if (i + 1 < n) subStarts[i + 1] = subStarts[i] + subLengths[i];
        }
    } else {
        // All nodes on one point: dividing by the zero length would fill the
        // table with NaN. Even steps keep every parameter on that point.
        for (size_t i = 0; i < n; ++i) {
            subLengths[i] = 1.0 / double(n);
            subStarts[i] = double(i) / double(n);
        }
    }
    UpdateNodeParameters(spline);
}

void SplineLengthData::UpdateNodeParameters(const Spline& spline) {
    // The records hold a handle to the spline they describe; measuring does
    // not change the spline itself.
    Spline* self = const_cast<Spline*>(&spline);
    const auto& live = spline.liveNodes;
    const int liveCount = int(live.size());
    const int step = spline.NodeStep();
    // Each record is looked up once: a node may keep records for several
    // splines, and the sums below visit a record once per sub-step.
    records_.resize(size_t(liveCount));
    for (int k = 0; k < liveCount; ++k) {
        SplineNode* node = live[size_t(k)].get();
        if (!node) throw NullReferenceError("a live node of " + GameUtil::Describe(&spline) + " was destroyed");
        records_[size_t(k)] = &node->parameterTable().GetOrCreate(self);
        records_[size_t(k)]->Reset();
    }
    auto record = [&](int index) -> SplineNodeParameters& { return *records_[size_t(index)]; };
    if (accuracy_ > 0)
        for (size_t i = 0; i < subLengths.size(); ++i)
            record(step * int(i / size_t(accuracy_))).length_ += subLengths[i];
    for (int k = 0; k < liveCount - step; k += step) {
        SplineNodeParameters& start = record(k);
        record(k + step).position_ = start.position_ + start.length_;
        if (spline.IsBezier()) {
            for (int h = k + 1; h < k + step; ++h) {
                record(h).position_ = start.position_;
                record(h).length_ = 0.0;
            }
        }
    }
    if (!spline.IsClosedLoop() && liveCount > 0) record(liveCount - 1).position_ = 1.0;
}

}  // namespace game
