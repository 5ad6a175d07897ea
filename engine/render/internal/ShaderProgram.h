// Private to engine/render: one compiled pass of a shader variant, with what
// the renderer must set for each of its uniforms.
#pragma once

#include <vector>

#include "engine/render/Shader.h"
#include "engine/render/internal/GL.h"

namespace engine::detail {

struct ShaderProgram {
    enum class Role {
        Property,       // a material, block or global value by id
        TextureST,      // a texture's scale and offset: (1, 1, 0, 0) unless set
        TexelSize,      // size of texture `id`
        ObjectToWorld,  // the drawn object's matrix
        WorldToObject,
    };
    struct Uniform {
        GLint location;
        GLenum type;
        GLint size;  // array length
        int id;
        Role role;
        int unit;  // samplers
    };

    ShaderProgram() = default;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    ~ShaderProgram();

    GLuint program = 0;
    uint32_t generation = 0;
    bool failed = false;
    std::vector<Uniform> uniforms;
    gl::RasterState raster;
    // The shader the pass belongs to, for defaults of its properties.
    const Shader* shader = nullptr;
};

// The common declarations ahead of every pass's GLSL (see Shader.h).
std::string VertexPrelude();
std::string FragmentPrelude();
// The library's shaders.
std::vector<ShaderSource> BuiltinShaders();

}  // namespace engine::detail
