/*
 * Keeps the GPU copy of a Mesh: one vertex array, a buffer for each attribute and one for the
 * indices. Prepare creates these names when needed, uploads the streams the mesh reports dirty and
 * leaves the vertex array bound; SubMesh then gives the range and mode to draw. The names belong
 * to one context, and generation_ tells whether that context is still the current one; if not,
 * they are forgotten rather than deleted.
 */
#include "engine/render/internal/GpuMesh.h"

#include <cstring>

#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace engine::detail {

namespace {

// The index buffer takes the slot after the last attribute in buffers_ and sizes_.
constexpr int kIndexSlot = kAttribCount;

GLenum GlMode(MeshTopology topology) {
    switch (topology) {
        case MeshTopology::Lines:
            return GL_LINES;
        case MeshTopology::LineStrip:
            return GL_LINE_STRIP;
        case MeshTopology::Points:
            return GL_POINTS;
        case MeshTopology::Triangles:
        case MeshTopology::Quads:
            break;
    }
    return GL_TRIANGLES;
}

// Reused between uploads so that rebuilding a mesh every frame allocates
// nothing; the drawing world's, as uploads happen only while it draws.
struct Scratch {
    std::vector<uint32_t> indices;
    std::vector<uint16_t> shortIndices;
};

Scratch& Buffers() { return World::current().Module<Scratch>(); }

}  // namespace

GpuMesh::~GpuMesh() { Release(); }

void GpuMesh::Release() {
    // After a change of context the same numbers may name other objects, so only names of the
    // current generation are deleted.
    if (vao_ && gl::Ready() && generation_ == gl::Generation()) {
        glDeleteVertexArrays(1, &vao_);
        for (GLuint& b : buffers_)
            if (b) glDeleteBuffers(1, &b);
        gl::Invalidate();
    }
    vao_ = 0;
    for (GLuint& b : buffers_) b = 0;
    for (size_t& s : sizes_) s = 0;
    for (bool& e : enabled_) e = false;
}

// Fills the slot's buffer, in place when the size is unchanged: 100 16-bit indices take 200 bytes
// and another 100 reuse that storage, while 102 need 204 and a new allocation. The vertex array
// must be bound first, as it records the element buffer. The buffer stays bound to its target,
// which glVertexAttribPointer relies on.
void GpuMesh::Upload(GLuint buffer, GLenum target, int slot, const void* data, size_t bytes, bool dynamic) {
    glBindBuffer(target, buffer);
    RenderStats& stats = gl::Stats();
    if (bytes == sizes_[slot] && bytes > 0) {
        glBufferSubData(target, 0, GLsizeiptr(bytes), data);
        stats.bufferUpdates++;
    } else {
        glBufferData(target, GLsizeiptr(bytes), data, dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
        sizes_[slot] = bytes;
        stats.bufferAllocations++;
    }
}

bool GpuMesh::Prepare(Mesh& mesh) {
    if (!gl::Ready()) return false;
    uint32_t dirty = mesh.dirtyStreams();
    if (!vao_ || generation_ != gl::Generation()) {
        // Names from an earlier context are gone with it.
        vao_ = 0;
        for (GLuint& b : buffers_) b = 0;
        for (size_t& s : sizes_) s = 0;
        for (bool& e : enabled_) e = false;
        generation_ = gl::Generation();
        glGenVertexArrays(1, &vao_);
        glGenBuffers(kAttribCount + 1, buffers_);
        // The new buffers are empty, so even a mesh with nothing dirty must send every stream.
        dirty = ~0u;
    }
    gl::BindVertexArray(vao_);
    if (dirty) {
        bool dynamic = mesh.isDynamic();
        struct Stream {
            uint32_t bit;
            GLuint attribute;
            int components;
            const void* data;
            size_t count;
            size_t stride;
        };
        const Stream streams[] = {
            {Mesh::kPositions, kAttribPosition, 3, mesh.vertices().data(), mesh.vertices().size(), sizeof(Vector3)},
            {Mesh::kNormals, kAttribNormal, 3, mesh.normals().data(), mesh.normals().size(), sizeof(Vector3)},
            {Mesh::kTangents, kAttribTangent, 4, mesh.tangents().data(), mesh.tangents().size(), sizeof(Vector4)},
            {Mesh::kColors, kAttribColor, 4, mesh.colors().data(), mesh.colors().size(), sizeof(Color)},
            {Mesh::kUV0, kAttribTexCoord0, 2, mesh.uv().data(), mesh.uv().size(), sizeof(Vector2)},
            {Mesh::kUV1, kAttribTexCoord1, 2, mesh.uv2().data(), mesh.uv2().size(), sizeof(Vector2)},
            {Mesh::kUV2, kAttribTexCoord2, 2, mesh.uv3().data(), mesh.uv3().size(), sizeof(Vector2)},
        };
        for (const Stream& s : streams) {
            if (!(dirty & s.bit)) continue;
            GLuint a = s.attribute;
            if (s.count == 0) {
                // A missing stream reads the constant attribute value instead.
                if (enabled_[a]) glDisableVertexAttribArray(a);
                enabled_[a] = false;
                continue;
            }
            Upload(buffers_[a], GL_ARRAY_BUFFER, int(a), s.data, s.count * s.stride, dynamic);
            // Takes its data from the buffer Upload has just bound; the null pointer means offset
            // 0.
            glVertexAttribPointer(a, s.components, GL_FLOAT, GL_FALSE, GLsizei(s.stride), nullptr);
            if (!enabled_[a]) glEnableVertexAttribArray(a);
            enabled_[a] = true;
        }
        if (dirty & Mesh::kIndices) {
            // Quads become two triangles each: GL 3.3 core draws no quads.
            Scratch& scratch = Buffers();
            scratch.indices.clear();
            ranges_.clear();
            const auto& all = mesh.indexData();
            for (int k = 0; k < mesh.subMeshCount(); ++k) {
                MeshTopology topology = mesh.GetTopology(k);
                uint32_t start = mesh.GetIndexStart(k), count = mesh.GetIndexCount(k);
                // Ranges count in the rebuilt list, not in the mesh's own: if submesh 0 is two
                // quads, its 8 indices become 12 and submesh 1 starts at 12.
                Range r{GlMode(topology), uint32_t(scratch.indices.size()), 0};
                if (topology == MeshTopology::Quads) {
                    // Indices 4, 5, 6, 7 give 4, 5, 6, 4, 6, 7. An incomplete quad at the end is
                    // left out: of 10 indices the last 2 are dropped.
                    for (uint32_t q = start; q + 4 <= start + count; q += 4)
                        for (uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) scratch.indices.push_back(all[q + corner]);
                } else {
                    scratch.indices.insert(scratch.indices.end(), all.begin() + long(start),
                                           all.begin() + long(start + count));
                }
                r.count = uint32_t(scratch.indices.size()) - r.start;
                ranges_.push_back(r);
            }
            // Narrowing keeps the low 16 bits, so 65536 would become 0; a UInt16 mesh must keep
            // its indices at 65535 or below.
            if (mesh.indexFormat() == IndexFormat::UInt16) {
                scratch.shortIndices.resize(scratch.indices.size());
                for (size_t i = 0; i < scratch.indices.size(); ++i)
                    scratch.shortIndices[i] = uint16_t(scratch.indices[i]);
                indexType_ = GL_UNSIGNED_SHORT;
                Upload(buffers_[kIndexSlot], GL_ELEMENT_ARRAY_BUFFER, kIndexSlot, scratch.shortIndices.data(),
                       scratch.shortIndices.size() * sizeof(uint16_t), dynamic);
            } else {
                indexType_ = GL_UNSIGNED_INT;
                Upload(buffers_[kIndexSlot], GL_ELEMENT_ARRAY_BUFFER, kIndexSlot, scratch.indices.data(),
                       scratch.indices.size() * sizeof(uint32_t), dynamic);
            }
        }
        mesh.ClearDirty();
    }
    // A mesh without positions or without submeshes cannot be drawn; a submesh with no indices
    // still counts as one.
    return enabled_[kAttribPosition] && !ranges_.empty();
}

// The pointer leads into ranges_, so do not keep it past a Prepare that rebuilds the indices.
const GpuMesh::Range* GpuMesh::SubMesh(int index) const {
    return index >= 0 && size_t(index) < ranges_.size() ? &ranges_[size_t(index)] : nullptr;
}

}  // namespace engine::detail
