/*
 * Turns the live particles of the object's ParticleSystem into one mesh of quads, rebuilt on each
 * GetDrawSource call that finds particles, because the corners depend on that camera's axes.
 * Corners are laid out in the object's local space, and the matrix handed out with the mesh
 * carries them to the world. The mesh is reused, so its contents and bounds belong to the camera
 * served last.
 */
#include "engine/render/ParticleSystemRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

ENGINE_REGISTER(ParticleSystemRenderer) {}

namespace {

// Shared by the world's particle renderers that have no material of their own.
struct DefaultParticleMaterial {
    Ref<Material> material;
};

}  // namespace

Material* ParticleSystemRenderer::defaultMaterial() const {
    return EnsureWorldMaterial(World::current().Module<DefaultParticleMaterial>().material,
                               Shader::Find("Particles/Alpha Blended"), "Default-Particle");
}

bool ParticleSystemRenderer::GetDrawSource(const Camera& camera, DrawSource& out) {
    const ParticleSystem* system = GetComponent<ParticleSystem>();
    if (!system || system->particleCount() == 0) return false;
    const Transform* t = transform();
    const bool world = system->main.simulationSpace == ParticleSystemSimulationSpace::World;
    // The camera's axes in the object's space, world-sized, so quads keep
    // their size in world units under the object's scale.
    const Vector3 right = t->InverseTransformVector(camera.transform()->right()) * 0.5f;
    const Vector3 up = t->InverseTransformVector(camera.transform()->up()) * 0.5f;
    vertices_.clear();
    uv_.clear();
    colors_.clear();
    triangles_.clear();
    for (const ParticleSystem::Particle& p : system->particles()) {
        // World-space particles are taken into object space, since localToWorld is applied to the
        // whole mesh and would otherwise displace them.
        Vector3 c = world ? t->InverseTransformPoint(p.position) : p.position;
        Vector3 r = right * p.startSize, u = up * p.startSize;
        int base = int(vertices_.size());
        vertices_.insert(vertices_.end(), {c - r - u, c + r - u, c - r + u, c + r + u});
        uv_.insert(uv_.end(), {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
        colors_.insert(colors_.end(), 4, p.startColor);
        // Both triangles run clockwise as the camera sees them; the second particle has base 4 and
        // gets 4, 6, 5 and 6, 7, 5.
        triangles_.insert(triangles_.end(), {base, base + 2, base + 1, base + 2, base + 3, base + 1});
    }
    if (!mesh_) {
        mesh_ = std::make_unique<Mesh>("Particles");
        mesh_->MarkDynamic();
        // At four vertices a particle, 16-bit indices would run out at 16384 particles.
        mesh_->set_indexFormat(IndexFormat::UInt32);
    }
    mesh_->Clear();
    mesh_->SetVertices(vertices_);
    mesh_->SetUVs(0, uv_);
    mesh_->SetColors(std::span<const Color32>(colors_));
    mesh_->SetTriangles(triangles_, 0);
    out.mesh = mesh_.get();
    out.localToWorld = t->localToWorldMatrix();
    return true;
}

// Default bounds until a first mesh has been built.
Bounds ParticleSystemRenderer::localBounds() const { return mesh_ ? mesh_->bounds() : Bounds(); }

}  // namespace engine
