/*
 * Draws a lightning bolt between two points as a temporary mesh and keeps a record of recent
 * strikes. Trigger draws a width and a duration, AddBranch builds the jagged trunk and its forks
 * as flat quads, and the resulting object and mesh are destroyed after the duration. The random
 * numbers come from the component's own generator, so the same seed, settings and calls repeat the
 * same bolts on a given build.
 */
#include "game/world/environment/LightningBoltScript.h"

#include <algorithm>
#include <cmath>

#include "engine/core/MathSerializers.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "game/framework/ShaderIds.h"

namespace game {

namespace {

// The side of a segment in the screen plane, where bolts are seen.
Vector3 Across(Vector3 from, Vector3 to) {
    const Vector3 d = to - from;
    // A quarter turn in x and y that ignores z: (3, 4, 0) gives (-4, 3, 0), scaled to (-0.8, 0.6,
    // 0). A segment purely along z has no such side and falls back to the x axis below.
    const Vector3 side(-d.y, d.x, 0);
    const float length = side.magnitude();
    return length > 0 ? side / length : Vector3(1, 0, 0);
}

}  // namespace

// Seeds the generator at the first draw, so changing the seed after that has no effect.
float LightningBoltScript::Draw(float min, float max) {
    if (!seeded_) {
        random_.seed(static_cast<unsigned>(seed));
        seeded_ = true;
    }
    // An empty or reversed range returns min and uses up no random number; the standard
    // distribution does not accept a reversed one.
    if (!(max > min)) return min;
    return std::uniform_real_distribution<float>(min, max)(random_);
}

void LightningBoltScript::AddBranch(std::vector<Vector3>& vertices, std::vector<int>& triangles, Vector3 from,
                                    Vector3 to, float width, int depth, int& forks, bool mayFork) {
    std::vector<Vector3> points{from, to};
    // Each pass splits every segment at its middle and pushes that point sideways, doubling the
    // number of segments: depth 8 gives 256. The push is proportional to the segment's length, so
    // later passes add ever finer detail. With chaos 0.1, a segment of length 10 shifts by at most
    // 1.
    for (int g = 0; g < depth; ++g) {
        std::vector<Vector3> finer;
        finer.reserve(points.size() * 2);
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const Vector3 a = points[i], b = points[i + 1];
            const float length = (b - a).magnitude();
            finer.push_back(a);
            finer.push_back((a + b) * 0.5f + Across(a, b) * (Draw(-chaos, chaos) * length));
        }
        finer.push_back(points.back());
        points = std::move(finer);
    }
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Vector3 side = Across(points[i], points[i + 1]) * (width * 0.5f);
        // Taken before the insertion, so it is the index of this quad's first vertex, whatever
        // earlier branches have added.
        const int first = int(vertices.size());
        vertices.insert(vertices.end(),
                        {points[i] - side, points[i] + side, points[i + 1] + side, points[i + 1] - side});
        triangles.insert(triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    if (!mayFork) return;
    // Halved, so even a forkedness of 1 forks at only about half of the inner points.
    const float chance = Mathf::Clamp01(forkedness) * 0.5f;
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        if (Draw(0, 1) >= chance) continue;
        const Vector3 rest = to - points[i];
        const float turn = Draw(20, 45) * Mathf::Deg2Rad * (Draw(0, 1) < 0.5f ? -1.0f : 1.0f);
        // Rotates the remaining way to the end by the turn angle in x and y, leaving z as it is.
        const Vector3 heading(rest.x * std::cos(turn) - rest.y * std::sin(turn),
                              rest.x * std::sin(turn) + rest.y * std::cos(turn), rest.z);
        // A fork covers 20 to 50 percent of the remaining way at 40 percent of the width, with two
        // passes fewer but at least one. Passing false stops forks from forking again, so the
        // recursion is one level deep.
        AddBranch(vertices, triangles, points[i], points[i] + heading * Draw(0.2f, 0.5f), width * 0.4f,
                  std::max(depth - 2, 1), forks, false);
        ++forks;
    }
}

void LightningBoltScript::Trigger(Vector3 start, Vector3 end) {
    Strike strike;
    strike.start = start;
    strike.end = end;
    strike.forkedness = forkedness;
    strike.trunkWidthRange = trunkWidthRange;
    strike.durationRange = durationRange;
    strike.trunkWidth = Draw(trunkWidthRange.x, trunkWidthRange.y);
    strike.duration = Draw(durationRange.x, durationRange.y);

    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    // The clamp bounds the mesh size, as each further pass doubles it. Zero generations leave one
    // straight quad without forks.
    AddBranch(vertices, triangles, start, end, strike.trunkWidth, std::clamp(generations, 0, 8), strike.forks, true);

    World& world = World::current();
    Mesh* mesh = world.Create<Mesh>("Lightning Bolt");
    mesh->set_vertices(std::move(vertices));
    mesh->set_triangles(std::move(triangles));

    GameObject* bolt = GameObject::Create("Lightning Bolt");
    bolt->AddComponent<MeshFilter>()->set_mesh(mesh);
    auto* renderer = bolt->AddComponent<MeshRenderer>();
    Material* drawWith = material.get();
    if (!drawWith) {
        drawWith = EnsureWorldMaterial(ownMaterial_, Shader::Find("Unlit/Color"), "Lightning Bolt");
        // Set at every strike, so a changed color reaches the fallback material; an assigned
        // material keeps its own.
        drawWith->SetColor(ShaderIds::Get(ShaderIds::BoltColor), color);
    }
    renderer->sharedMaterials = {Ref(drawWith)};
    Object::Destroy(bolt, strike.duration);
    // The mesh was created separately from the object, so it gets its own timed destruction.
    Object::Destroy(mesh, strike.duration);
    strike.bolt = Ref(bolt);
    // Drops the oldest record once the list is full; the bolt itself still lives until its
    // duration ends.
    if (strikes.size() >= kKeptStrikes) strikes.erase(strikes.begin());
    strikes.push_back(std::move(strike));
}

// Records outlive their bolts, so this counts the references that are still set instead of taking
// the size of the list.
int LightningBoltScript::ActiveBolts() const {
    return int(std::count_if(strikes.begin(), strikes.end(), [](const Strike& s) { return bool(s.bolt); }));
}

ENGINE_REGISTER(LightningBoltScript) {
    type.Field("forkedness", &LightningBoltScript::forkedness)
        .Range(0, 1)
        .Field("trunkWidthRange", &LightningBoltScript::trunkWidthRange)
        .Field("durationRange", &LightningBoltScript::durationRange)
        .Field("generations", &LightningBoltScript::generations)
        .Range(0, 8)
        .Field("chaos", &LightningBoltScript::chaos)
        .Field("color", &LightningBoltScript::color)
        .Field("material", &LightningBoltScript::material)
        .Field("seed", &LightningBoltScript::seed);
}

}  // namespace game
