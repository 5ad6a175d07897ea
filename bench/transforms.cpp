// World matrices of 1,000 transform chains five deep, as a level's nested
// objects need them every frame: each chain's root moves, then its leaf's
// world matrix is read. Measured through real Transforms and as the same
// products of TRS matrices in the engine's maths, each beside GLM doing the
// same products, with the ratio reported.
#include <benchmark/benchmark.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "bench/support/PeerRatio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Links lie chain by chain in one flat array: link d of chain c is at c * kDepth + d, so chain 3
// runs from 15, its root, to 19, its leaf.
constexpr int kChains = 1000;
constexpr int kDepth = 5;

struct Link {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

// The values come from remainders of the chain and depth numbers, so every run gets the same
// input. Chain 20 at depth 2 gets position (0.3, 1, 0), Euler angles (14, 27, 1) and scale (1,
// 1.02, 1).
std::vector<Link> MakeLinks() {
    std::vector<Link> links;
    for (int c = 0; c < kChains; ++c)
        for (int d = 0; d < kDepth; ++d)
            links.push_back({{float(c % 17) * 0.1f, float(d) * 0.5f, float(c % 5)},
                             Quaternion::Euler(float(d) * 7.0f, float(c % 11) * 3.0f, 1.0f),
                             {1.0f, 1.0f + 0.01f * float(d), 1.0f}});
    return links;
}

// The peer: the same chains with GLM's products.
struct GlmChains {
    std::vector<glm::vec3> positions, scales;
    std::vector<glm::quat> rotations;
    std::vector<glm::mat4> leaves;

    explicit GlmChains(const std::vector<Link>& links) : leaves(kChains) {
        for (const Link& l : links) {
            positions.emplace_back(l.position.x, l.position.y, l.position.z);
            // GLM's constructor takes w first; another order would give the peer different
            // rotations from the engine's.
            rotations.emplace_back(l.rotation.w, l.rotation.x, l.rotation.y, l.rotation.z);
            scales.emplace_back(l.scale.x, l.scale.y, l.scale.z);
        }
    }

    // Multiplies from root to leaf and keeps just the leaf's matrix. The shift is added to a copy
    // of the root's position, so it is the whole offset and does not build up between calls.
    void Run(float shift) {
        for (int c = 0; c < kChains; ++c) {
            glm::mat4 world(1.0f);
            for (int d = 0; d < kDepth; ++d) {
                const size_t i = size_t(c * kDepth + d);
                const glm::vec3 p = d == 0 ? positions[i] + glm::vec3(shift, 0.0f, 0.0f) : positions[i];
                // TRS built directly, as the engine builds it: rotation
                // columns scaled, translation in the last column.
                glm::mat4 local = glm::mat4_cast(rotations[i]);
                local[0] *= scales[i].x;
                local[1] *= scales[i].y;
                local[2] *= scales[i].z;
                local[3] = glm::vec4(p, 1.0f);
                world = world * local;
            }
            leaves[size_t(c)] = world;
        }
        // Makes the results count as used, so the compiler cannot drop the products.
        benchmark::DoNotOptimize(leaves.data());
    }
};

// The engine's maths alone, without Transforms.
struct EngineChains {
    std::vector<Link> links;
    std::vector<Matrix4x4> leaves;

    explicit EngineChains(std::vector<Link> l) : links(std::move(l)), leaves(kChains) {}

    // Has to match GlmChains::Run step for step, with the shift on the root and five products per
    // chain, or the ratio would compare unequal work.
    void Run(float shift) {
        for (int c = 0; c < kChains; ++c) {
            Matrix4x4 world = Matrix4x4::identity();
            for (int d = 0; d < kDepth; ++d) {
                const Link& l = links[size_t(c * kDepth + d)];
                const Vector3 p = d == 0 ? l.position + Vector3(shift, 0.0f, 0.0f) : l.position;
                world = world * Matrix4x4::TRS(p, l.rotation, l.scale);
            }
            leaves[size_t(c)] = world;
        }
        benchmark::DoNotOptimize(leaves.data());
    }
};

void BM_ChainMaths(benchmark::State& state) {
    const std::vector<Link> links = MakeLinks();
    EngineChains ours(links);
    GlmChains peer(links);
    float shift = 0.0f;
    for (auto _ : state) ours.Run(shift += 0.001f);
    // Runs after the timed loop, so the peer adds nothing to the benchmark's own time. Each side
    // gets 7 rounds of 20 calls, and both advance the same shift.
    bench_support::ReportPeerRatio(
        state, [&] { ours.Run(shift += 0.001f); }, [&] { peer.Run(shift += 0.001f); }, "glm", 20);
}

void BM_ChainTransforms(benchmark::State& state) {
    World world;
    const std::vector<Link> links = MakeLinks();
    std::vector<Transform*> roots, leaves;
    for (int c = 0; c < kChains; ++c) {
        Transform* parent = nullptr;
        for (int d = 0; d < kDepth; ++d) {
            const Link& l = links[size_t(c * kDepth + d)];
            Transform* t = GameObject::Create("Link")->transform();
            if (parent) t->SetParent(parent, false);
            // Set after parenting, so these values are relative to the parent and match the local
            // matrices of the peer.
            t->set_localPosition(l.position);
            t->set_localRotation(l.rotation);
            t->set_localScale(l.scale);
            if (d == 0) roots.push_back(t);
            parent = t;
        }
        // The inner loop leaves the chain's last link in parent, which is its leaf.
        leaves.push_back(parent);
    }
    float shift = 0.0f;
    auto run = [&] {
        shift += 0.001f;
        for (int c = 0; c < kChains; ++c) {
            const Link& l = links[size_t(c * kDepth)];
            // Only the root is written and only the leaf is read, so the move has to reach the
            // leaf through four links.
            roots[size_t(c)]->set_localPosition(l.position + Vector3(shift, 0.0f, 0.0f));
            benchmark::DoNotOptimize(leaves[size_t(c)]->localToWorldMatrix());
        }
    };
    for (auto _ : state) run();
    GlmChains peer(links);
    bench_support::ReportPeerRatio(
        state, run, [&] { peer.Run(shift += 0.001f); }, "glm", 20);
}

BENCHMARK(BM_ChainMaths)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChainTransforms)->Unit(benchmark::kMicrosecond);

}  // namespace
