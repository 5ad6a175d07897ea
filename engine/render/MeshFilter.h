// Holds the mesh its game object's MeshRenderer draws. `sharedMesh` is the
// mesh as given (shared with others); `mesh()` gives this filter its own
// copy on first access, as the engine does, which is destroyed with it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
    ENGINE_OBJECT(MeshFilter, Component)
public:
    MeshFilter() = default;

    Ref<Mesh> sharedMesh;

    // This filter's own mesh: a copy of the shared one, or a new empty mesh
    // when there is none.
    Mesh* mesh();
    // Sets the shared mesh; the filter does not own it.
    void set_mesh(Mesh* value) { sharedMesh = Ref(value); }

protected:
    void OnEngineDestroy() override;

private:
    Ref<Mesh> instance_;
};

}  // namespace engine
