// The tap-target search of the intersectors: a tap becomes, on each eligible
// path near it, the path point under the tap at that path's depth, kept when
// it projects close enough to the tap.
#include <limits>

#include "engine/core/math/Plane.h"
#include "game/framework/GameUtil.h"
#include "game/framework/debug/DebugLogger.h"
#include "game/pathnet/Intersector.h"
#include "game/splines/Spline.h"

namespace game {

namespace {

// The search functions accept null settings and pass them on, so each reads its values through
// here.
const TargetSearchSettings& SettingsOrDefault(const TargetSearchSettings* settings) {
    return settings ? *settings : TargetSearchSettings::Default();
}

}  // namespace

std::optional<SplinePosition> Intersector::FindTarget(const TargetSearchSettings* settings, Vector2 tap) {
    return FindClosestTarget(nullptr, settings, tap);
}

Intersector::TargetMap Intersector::FindAllTargets(const TargetSearchSettings* settings, Vector2 tap) {
    return FindTargets(nullptr, settings, tap);
}

bool Intersector::IsEligibleForTaps(const TargetSearchSettings* settings, const Intersector& intersector) {
    return !intersector.ignoreTaps && intersector.IsTagCompatible(SettingsOrDefault(settings).Tag());
}

// Both output vectors are sized to the whole list, but only the first count entries are filled,
// without gaps. Callers must stop at the returned count, as the rest are blank positions with key
// 0.
int Intersector::CollectTargets(const std::vector<Intersector*>* intersectors, const TargetSearchSettings* settings,
                                Vector2 tap, std::vector<float>& keys, std::vector<SplinePosition>& candidates) {
    // Keeps the fetched instances alive for the reference below; it stays empty when the caller
    // brings a list.
    const std::vector<Intersector*> all = intersectors ? std::vector<Intersector*>() : GetInstances();
    const std::vector<Intersector*>& list = intersectors ? *intersectors : all;
    const TargetSearchSettings& s = SettingsOrDefault(settings);
    keys.assign(list.size(), 0.0f);
    candidates.assign(list.size(), SplinePosition());
    const Camera& camera = RequireCamera();
    const Ray ray = camera.ScreenPointToRay({tap.x, tap.y, 0.0f});
    const float maxSquared = s.MaxDistance() * s.MaxDistance();
    const bool weighted = s.Weights().x != 1.0f || s.Weights().y != 1.0f;
    int count = 0;
    for (Intersector* intersector : list) {
        if (!IsAlive(intersector) || !IsEligibleForTaps(&s, *intersector)) continue;
        // A cheap rejection before the ray and the curve search. A tap inside the rect has no
        // offset and passes.
        if (GameUtil::OffsetOutsideRect(intersector->GetScreenRect(), tap).sqrMagnitude() > maxSquared) continue;
        // The plane faces along z at the path's depth, so the ray's hit is the tapped point in the
        // path's own plane.
        const Plane plane(Vector3(0.0f, 0.0f, -1.0f), Vector3(0.0f, 0.0f, intersector->transform()->position().z));
        float enter = 0.0f;
        if (!plane.Raycast(ray, enter)) continue;
        game::Spline* spline = intersector->spline.get();
        if (!spline) continue;
        SplinePosition candidate(spline, spline->GetClosestPointParam(ray.GetPoint(enter), 3, 0.0f, 1.0f, 0.01f));
        // Clamping comes before the distance test, so the test sees the point that would really be
        // used. A closest parameter of 0.95 in a range of (0.1, 0.8) becomes 0.8 and is measured
        // from there.
        candidate.set_Parameter(ClampToParameterRange(candidate.Parameter(), intersector->activeRange));
        Vector2 d = Vector2(camera.WorldToScreenPoint(candidate.Position())) - tap;
        if (d.sqrMagnitude() > maxSquared) continue;
        // The limit applies to the plain distance and the weights only to the ranking. An offset
        // of (30, 40) has length 50 for the limit; with weights (1, 0.5) its key is about 36.
        if (weighted) d = Vector2::Scale(d, s.Weights());
        keys[size_t(count)] = d.magnitude();
        candidates[size_t(count)] = candidate;
        ++count;
    }
    return count;
}

std::optional<SplinePosition> Intersector::FindClosestTarget(const std::vector<Intersector*>* intersectors,
                                                             const TargetSearchSettings* settings, Vector2 tap) {
    std::vector<float> keys;
    std::vector<SplinePosition> candidates;
    const int count = CollectTargets(intersectors, settings, tap, keys, candidates);
    // A candidate exactly at the maximum distance still counts.
    float bound = SettingsOrDefault(settings).MaxDistance() + std::numeric_limits<float>::denorm_min();
    std::optional<SplinePosition> best;
    for (int i = 0; i < count; ++i) {
        // The line of sight is tested only for candidates that beat the best so far, and a blocked
        // one leaves the bound alone. With keys 12 (blocked), 20 and 15, 20 is taken and then
        // replaced by 15. On a tie the earlier one stays.
        if (keys[size_t(i)] < bound && IsValidTarget(settings, candidates[size_t(i)], tap)) {
            best = candidates[size_t(i)];
            bound = keys[size_t(i)];
        }
    }
    return best;
}

Intersector::TargetMap Intersector::FindTargets(const std::vector<Intersector*>* intersectors,
                                                const TargetSearchSettings* settings, Vector2 tap) {
    std::vector<float> keys;
    std::vector<SplinePosition> candidates;
    const int count = CollectTargets(intersectors, settings, tap, keys, candidates);
    TargetMap map(size_t(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) {
        if (!IsValidTarget(settings, candidates[size_t(i)], tap)) continue;
        float key = keys[size_t(i)];
        int raises = 0;
        // The map holds one entry per key, so equal distances are spread: three targets at 5.0 are
        // stored at about 5.0, 5.0001 and 5.0002, in list order.
        while (map.ContainsKey(key) && raises < kMaxKeyRaises) {
            key += kKeyRaise;
            ++raises;
        }
        DebugLogger::Assert(raises < kMaxKeyRaises, "too many tap targets at one screen distance");
        map.Add(key, candidates[size_t(i)]);
    }
    return map;
}

bool Intersector::IsValidTarget(const TargetSearchSettings* settings, const SplinePosition& candidate, Vector2 tap) {
    const TargetSearchSettings& s = SettingsOrDefault(settings);
    Vector3 point = candidate.Position();
    // Keeps the path point's depth but moves x and y under the tap, so the sight test runs to
    // where the player touched.
    if (s.ProjectTap()) point = GameUtil::ScreenToWorldAtDepth(&RequireCamera(), tap, point.z);
    return s.HasLineOfSight(candidate, point);
}

}  // namespace game
