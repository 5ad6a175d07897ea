// Private to engine/render: a mesh's GPU copy. One buffer per vertex stream
// and one for indices, so that a change re-sends only its stream; a stream
// whose size holds is replaced in place, keeping its storage.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/internal/GL.h"

namespace engine::detail {

// Vertex attribute locations every shader of the library declares.
enum VertexAttribute : GLuint {
    kAttribPosition = 0,
    kAttribNormal = 1,
    kAttribTangent = 2,
    kAttribColor = 3,
    kAttribTexCoord0 = 4,
    kAttribTexCoord1 = 5,
    kAttribTexCoord2 = 6,
    kAttribCount = 7,
};

struct GpuMesh {
    struct Range {
        GLenum mode = GL_TRIANGLES;
        uint32_t start = 0;
        uint32_t count = 0;
    };

    ~GpuMesh();

    // Sends what changed and binds the vertex array; false when the mesh has
    // nothing to draw or there is no device.
    bool Prepare(Mesh& mesh);
    // What to draw for a sub-mesh, after Prepare.
    const Range* SubMesh(int index) const;
    GLenum indexType() const { return indexType_; }

private:
    void Release();
    void Upload(GLuint buffer, GLenum target, int slot, const void* data, size_t bytes, bool dynamic);

    uint32_t generation_ = 0;
    GLuint vao_ = 0;
    GLuint buffers_[kAttribCount + 1] = {};
    size_t sizes_[kAttribCount + 1] = {};
    bool enabled_[kAttribCount] = {};
    GLenum indexType_ = GL_UNSIGNED_SHORT;
    std::vector<Range> ranges_;
};

}  // namespace engine::detail
