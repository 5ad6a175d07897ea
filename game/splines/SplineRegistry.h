// A group of splines with a membership test: those on this object and its
// children, or else those found from the nearest ancestor with a spline.
// Intersectors, crossings, spline positions and attached objects ask whether a
// spline belongs to the group. Filled once, when it awakes; never shrinks.
#pragma once

#include <ranges>
#include <utility>
#include <vector>

#include "game/framework/Common.h"

namespace game {

class Spline;

class SplineRegistry : public MonoBehaviour {
    ENGINE_OBJECT(SplineRegistry, MonoBehaviour)
public:
    SplineRegistry() = default;

    // When the spline is found in a parent, take every spline under that parent.
    bool searchChildren = false;

    // Ignores null and splines already registered.
    void Add(Spline* spline);
    template <std::ranges::range Sequence>
    void Add(const Sequence& splines) {
        for (const auto& s : splines) Add(s);
    }
    // False for null and destroyed splines.
    bool Contains(const Spline* spline) const;
    // The first spline added; null when there is none.
    Spline* FindSpline() const;

    // By instance id, in the order added.
    const std::vector<std::pair<int, Ref<Spline>>>& splines() const { return splines_; }

    void Awake() override;

private:
    std::vector<std::pair<int, Ref<Spline>>> splines_;
};

}  // namespace game
