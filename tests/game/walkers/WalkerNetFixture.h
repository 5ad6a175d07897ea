// Path walkers on a small path network: the network level of the path
// network tests (controller, game camera at z = -10, 1024x768) with paths
// along x, and walkers with their route finders that write their events to
// the journal.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/pathnet/PathNetFixture.h"
#include "game/pathnet/RouteFinder.h"
#include "game/pathnet/RouteWaypoint.h"
#include "game/walkers/MoveOnSpline.h"

namespace walkers_test {

using namespace engine;
using game::Intersector;
using game::MoveOnSpline;
using game::Route;
using game::RouteWaypoint;
using game::Spline;

class WalkerNetTest : public pathnet_test::PathNetTest {
protected:
    Intersector* Path(const std::string& name, std::vector<Vector2> points, float z = 0.0f) {
        Intersector* path = MakePath(pathnet_test::PathSpec{name, std::move(points), z});
        made_.push_back(path->gameObject());
        return path;
    }

    // Starts the next case of a table: the paths and walkers of the last
    // one go, the controller and camera stay.
    void NextCase() {
        for (GameObject* go : made_)
            if (IsAlive(go)) Object::Destroy(go);
        made_.clear();
        Frames(1);
        testing_support::Journal().clear();
    }
    // A straight path from x = -5 to 5 at height y and depth z.
    Intersector* Flat(const std::string& name, float y, float z) { return Path(name, {{-5, y}, {5, y}}, z); }
    // A path crossing x = 0 from bottom to top at depth z.
    Intersector* Upright(const std::string& name, float z) { return Path(name, {{0, -5}, {0, 5}}, z); }

    static Spline* SplineOf(Intersector* path) { return path->GetComponent<Spline>(); }

    // A walker standing on the spline (no offset), with its route finder.
    MoveOnSpline* Walker(Intersector* on, float parameter, const std::string& name = "Walker") {
        GameObject* go = GameObject::Create(name);
        made_.push_back(go);
        auto* walker = go->AddComponent<MoveOnSpline>();
        auto* finder = go->AddComponent<game::RouteFinder>();
        finder->raycastVisibility = false;
        finder->SetWalker(walker);
        walker->routeFinder = Ref(finder);
        walker->halfHeightOffset = false;
        walker->SetSplineAndParameter(SplineOf(on), parameter);
        return walker;
    }

    // Writes the walker's events to the journal as "started", "reached"...
    static void Record(MoveOnSpline* walker) {
        walker->started.AddListener(Action<>([] { testing_support::Note("started"); }));
        walker->reached.AddListener(Action<>([] { testing_support::Note("reached"); }));
        walker->stopped.AddListener(Action<>([] { testing_support::Note("stopped"); }));
        walker->cantReach.AddListener(Action<>([] { testing_support::Note("cantReach"); }));
    }

    // A hand-made route through the places, linked in order.
    static Route Line(const std::vector<std::pair<Intersector*, float>>& places) {
        Route route;
        for (const auto& [path, parameter] : places) {
            auto w = RouteWaypoint::FromSplineAndParameter(SplineOf(path), parameter);
            if (!route.empty()) route.back()->SetNext(w);
            route.push_back(std::move(w));
        }
        return route;
    }

    // Frames until the walker stops walking (at most `limit`); the number run.
    int WalkToEnd(MoveOnSpline* walker, int limit = 2000, float dt = 1.0f / 60.0f) {
        int n = 0;
        while ((walker->IsWalking() || walker->IsSwitching()) && n < limit) {
            Frames(1, dt);
            ++n;
        }
        return n;
    }

private:
    std::vector<GameObject*> made_;
};

}  // namespace walkers_test
