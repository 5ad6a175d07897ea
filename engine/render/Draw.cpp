/*
 * Issues the OpenGL calls for drawing one sub-mesh and for clearing the target. Draw prepares the
 * mesh, then for each requested pass selects a program, applies its raster state, lets SetUniforms
 * fill in the program's inputs and draws the index range. A program keeps its uniform values
 * between draws, so SetUniforms writes a default where no source has a value, lest an earlier
 * draw's value show through.
 */
#include "engine/render/internal/Draw.h"

#include <algorithm>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"
#include "engine/render/internal/GpuMesh.h"
#include "engine/render/internal/ShaderProgram.h"

namespace engine::detail {

namespace {

using Property = MaterialPropertyBlock::Property;

// The first source that has the property wins: the call's own block, then the built-in values,
// then the material, then the shader globals. A value in the block thus hides the material's for
// this draw alone.
const Property* Lookup(const DrawCall& call, int id) {
    if (call.block)
        if (const Property* p = call.block->Find(id)) return p;
    if (call.builtin)
        if (const Property* p = call.builtin->Find(id)) return p;
    if (const Property* p = call.material->properties().Find(id)) return p;
    return Shader::globals().Find(id);
}

// A default other than "black", or a property the shader does not declare, gives white, which
// leaves a colour multiplied by it unchanged.
Texture* FallbackTexture(const ShaderProgram& program, int id) {
    const ShaderPropertyInfo* info = program.shader ? program.shader->FindProperty(id) : nullptr;
    if (info && info->defaultTexture == "black") return Texture2D::blackTexture();
    return Texture2D::whiteTexture();
}

// A scalar travels in x: a Range property declared with default (1, 0, 0, 0) reads as 1 when
// nothing sets it.
Vector4 VectorValue(const ShaderProgram& program, const Property* p, int id) {
    if (p) return p->value;
    const ShaderPropertyInfo* info = program.shader ? program.shader->FindProperty(id) : nullptr;
    return info ? info->defaultValue : Vector4();
}

bool IsArray(const MaterialPropertyBlock::Property* p) {
    return p &&
           (p->kind == MaterialPropertyBlock::Kind::FloatArray || p->kind == MaterialPropertyBlock::Kind::VectorArray);
}

// Every element of the shader's array is written: one the values leave out
// would otherwise keep what the previous draw with this program sent.
void SetArrayUniform(const ShaderProgram::Uniform& u, const MaterialPropertyBlock::Property* p) {
    // At least 1, as a plain uniform also comes here when its value is an array, and then takes
    // the first element. For a uniform of 4 elements, 2 given values leave the last two zero, and
    // of 6 given the last two are dropped.
    const size_t length = size_t(std::max(u.size, 1));
    const size_t given = p ? std::min(length, p->array.size()) : 0;
    // Kept between calls so that its storage is reused from draw to draw.
    thread_local std::vector<float> buffer;
    if (u.type == GL_FLOAT_VEC4) {
        buffer.assign(length * 4, 0.0f);
        for (size_t i = 0; i < given; ++i) {
            const Vector4& v = p->array[i];
            buffer[i * 4] = v.x;
            buffer[i * 4 + 1] = v.y;
            buffer[i * 4 + 2] = v.z;
            buffer[i * 4 + 3] = v.w;
        }
        glUniform4fv(u.location, GLsizei(length), buffer.data());
    } else if (u.type == GL_FLOAT) {
        buffer.assign(length, 0.0f);
        for (size_t i = 0; i < given; ++i) buffer[i] = p->array[i].x;
        glUniform1fv(u.location, GLsizei(length), buffer.data());
    }
}

void SetUniforms(const ShaderProgram& program, const DrawCall& call) {
    // The inverse is worked out at most once per call, and not at all for a program that has no
    // use for it.
    bool haveInverse = false;
    Matrix4x4 inverse;
    for (const ShaderProgram::Uniform& u : program.uniforms) {
        switch (u.role) {
            case ShaderProgram::Role::ObjectToWorld:
                glUniformMatrix4fv(u.location, 1, GL_FALSE, call.localToWorld.m);
                continue;
            case ShaderProgram::Role::WorldToObject:
                if (!haveInverse) {
                    inverse = call.localToWorld.inverse();
                    haveInverse = true;
                }
                glUniformMatrix4fv(u.location, 1, GL_FALSE, inverse.m);
                continue;
            case ShaderProgram::Role::TextureST: {
                const Property* p = Lookup(call, u.id);
                Vector4 st = p ? p->value : Vector4(1, 1, 0, 0);
                glUniform4f(u.location, st.x, st.y, st.z, st.w);
                continue;
            }
            case ShaderProgram::Role::TexelSize: {
                const Property* p = Lookup(call, u.id);
                // Must choose the same texture as the sampler case below, or the size would
                // describe another one. A 256 x 16 lookup strip gives (1/256, 1/16, 256, 16).
                Texture* t = p && p->texture ? p->texture.get() : FallbackTexture(program, u.id);
                float w = float(t->width()), h = float(t->height());
                glUniform4f(u.location, 1.0f / w, 1.0f / h, w, h);
                continue;
            }
            // This role alone leaves the switch for the general lookup below; the others end in
            // continue.
            case ShaderProgram::Role::Property:
                break;
        }
        const Property* p = Lookup(call, u.id);
        if (u.size > 1 || IsArray(p)) {
            // A plain value for an array uniform is not spread over the elements: null makes them
            // zero.
            SetArrayUniform(u, IsArray(p) ? p : nullptr);
            continue;
        }
        switch (u.type) {
            case GL_SAMPLER_2D: {
                Texture* t = p && p->texture ? p->texture.get() : FallbackTexture(program, u.id);
                gl::BindTexture(u.unit, t->nativeTextureID());
                break;
            }
            case GL_FLOAT_MAT4: {
                // A property of another kind holds no usable matrix, so identity stands in for it.
                Matrix4x4 m = p && p->kind == MaterialPropertyBlock::Kind::Matrix ? p->matrix : Matrix4x4::identity();
                glUniformMatrix4fv(u.location, 1, GL_FALSE, m.m);
                break;
            }
            case GL_FLOAT_VEC4: {
                Vector4 v = VectorValue(program, p, u.id);
                glUniform4f(u.location, v.x, v.y, v.z, v.w);
                break;
            }
            case GL_FLOAT_VEC3: {
                Vector4 v = VectorValue(program, p, u.id);
                glUniform3f(u.location, v.x, v.y, v.z);
                break;
            }
            case GL_FLOAT_VEC2: {
                Vector4 v = VectorValue(program, p, u.id);
                glUniform2f(u.location, v.x, v.y);
                break;
            }
            case GL_FLOAT:
                glUniform1f(u.location, VectorValue(program, p, u.id).x);
                break;
            case GL_INT:
            case GL_BOOL:
                // The fraction is cut off, so 2.9 is sent as 2, and 0.5 sent to a bool is false.
                glUniform1i(u.location, GLint(VectorValue(program, p, u.id).x));
                break;
            default:
                break;
        }
    }
}

}  // namespace

void Draw(const DrawCall& call) {
    if (!gl::Ready() || !call.mesh || !call.material) return;
    GpuMesh& gpu = call.mesh->gpu();
    // Comes before the sub-mesh range and index type are read; a mesh that cannot be prepared
    // draws nothing.
    if (!gpu.Prepare(*call.mesh)) return;
    const GpuMesh::Range* range = gpu.SubMesh(call.submesh);
    if (!range || range->count == 0) return;
    const Shader* shader = call.shader ? call.shader : call.material->shader();
    // The mask is made for the shader actually used, which may be the call's replacement and not
    // the material's own.
    uint64_t keywords = call.material->keywordMask(shader);
    // A negative pass means the whole shader: with 3 passes the loop runs 0 to 2, and with none
    // last is -1 and nothing is drawn.
    int first = call.pass < 0 ? 0 : call.pass;
    int last = call.pass < 0 ? shader->passCount() - 1 : call.pass;
    // The draw call wants a byte offset: a range starting at index 300 begins at byte 600 with
    // 16-bit indices and at 1200 with 32-bit ones.
    size_t indexSize = gpu.indexType() == GL_UNSIGNED_SHORT ? 2 : 4;
    for (int pass = first; pass <= last; ++pass) {
        ShaderProgram& program = shader->Program(pass, keywords);
        // A pass without a program is skipped; the passes after it still draw.
        if (!program.program) continue;
        // Has to precede SetUniforms, because glUniform calls write to the program in use.
        gl::UseProgram(program.program);
        gl::ApplyRasterState(program.raster);
        SetUniforms(program, call);
        // Prepare bound the mesh's vertex array; binding textures cannot unbind it.
        glDrawElements(range->mode, GLsizei(range->count), gpu.indexType(),
                       reinterpret_cast<const void*>(size_t(range->start) * indexSize));
        gl::Stats().drawCalls++;
    }
}

void Clear(bool color, bool depth, const Color& background, float depthValue) {
    if (!gl::Ready() || (!color && !depth)) return;
    // Clearing honours the write masks: open them first.
    gl::RasterState open;
    open.depthWrite = true;
    open.colorWrite = true;
    gl::ApplyRasterState(open);
    GLbitfield mask = 0;
    if (color) {
        glClearColor(background.r, background.g, background.b, background.a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        glClearDepth(double(depthValue));
        // The stencil buffer is cleared along with depth and has no switch of its own.
        mask |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    }
    glClear(mask);
}

}  // namespace engine::detail
