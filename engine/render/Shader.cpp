/*
 * Holds the process's shaders by name, numbers property names, and turns shader sources into
 * linked OpenGL programs on demand. A caller finds a shader, builds a keyword mask from KeywordBit
 * and GlobalKeywordMask, and asks Program for a pass; that picks the variant for the mask and
 * compiles the pass the first time a context needs it. Build also lists the pass's active uniforms
 * under the same ids that property blocks use, so values can be matched by number. A pass that
 * fails to build is replaced by the error shader. Global values and keywords live in the current
 * world, unlike the shaders themselves.
 */
#include "engine/render/Shader.h"

#include <algorithm>
#include <deque>
#include <map>
#include <unordered_map>

#include "engine/core/Debug.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/internal/ShaderProgram.h"

namespace engine {

ENGINE_REGISTER(Shader) {
    type.Property("renderQueue", &Shader::renderQueue)
        .Property("passCount", &Shader::passCount)
        .Property("isSupported", &Shader::isSupported);
}

// The programs for one exact keyword mask, one per pass in the source's order. They are held by
// pointer, so a reference that Program returned stays good while more variants are added.
struct Shader::Variant {
    uint64_t keywords;
    std::vector<std::unique_ptr<detail::ShaderProgram>> passes;
};

namespace {

// An id is the name's index in `names`. Names are not removed, so an id means the same name for
// the whole process.
struct PropertyIds {
    std::unordered_map<std::string, int> byName;
    // A deque keeps the names where they are as the table grows.
    std::deque<std::string> names;
};

PropertyIds& Ids() {
    static PropertyIds ids;
    return ids;
}

// Shaders are the process's, not a world's: a world's materials name them
// and outlive nothing. Replaced shaders stay alive for the materials that
// still hold them. Never freed, so no shader outlives the device state it
// would release into.
struct Library {
    std::map<std::string, Shader*, std::less<>> byName;
    std::vector<std::unique_ptr<Shader>> all;
};

Library& Lib() {
    static Library* library = [] {
        auto* lib = new Library;
        for (ShaderSource& s : detail::BuiltinShaders()) {
            lib->all.push_back(std::make_unique<Shader>(std::move(s)));
            // A later shader of the same name takes over the lookup, while `all` keeps the earlier
            // one alive.
            lib->byName[lib->all.back()->name()] = lib->all.back().get();
        }
        return lib;
    }();
    return *library;
}

// Globals belong to the current world, so every test starts without any.
// Without a world there are none, and one set goes nowhere.
struct Globals {
    MaterialPropertyBlock properties;
    std::vector<std::string> keywords;
};

Globals& G() {
    if (World::exists()) return World::current().Module<Globals>();
    static Globals detached;
    // Emptied on each call, so even a read straight after a write sees nothing while there is no
    // world.
    detached = Globals{};
    return detached;
}

GLenum GlBlend(BlendMode m) {
    switch (m) {
        case BlendMode::Zero:
            return GL_ZERO;
        case BlendMode::One:
            return GL_ONE;
        case BlendMode::DstColor:
            return GL_DST_COLOR;
        case BlendMode::SrcColor:
            return GL_SRC_COLOR;
        case BlendMode::OneMinusDstColor:
            return GL_ONE_MINUS_DST_COLOR;
        case BlendMode::SrcAlpha:
            return GL_SRC_ALPHA;
        case BlendMode::OneMinusSrcColor:
            return GL_ONE_MINUS_SRC_COLOR;
        case BlendMode::DstAlpha:
            return GL_DST_ALPHA;
        case BlendMode::OneMinusDstAlpha:
            return GL_ONE_MINUS_DST_ALPHA;
        case BlendMode::SrcAlphaSaturate:
            return GL_SRC_ALPHA_SATURATE;
        case BlendMode::OneMinusSrcAlpha:
            return GL_ONE_MINUS_SRC_ALPHA;
    }
    // Reached only by a number outside the enum, such as one cast from an integer.
    return GL_ONE;
}

GLenum GlCompare(CompareFunction f) {
    switch (f) {
        case CompareFunction::Never:
            return GL_NEVER;
        case CompareFunction::Less:
            return GL_LESS;
        case CompareFunction::Equal:
            return GL_EQUAL;
        case CompareFunction::LessEqual:
            return GL_LEQUAL;
        case CompareFunction::Greater:
            return GL_GREATER;
        case CompareFunction::NotEqual:
            return GL_NOTEQUAL;
        case CompareFunction::GreaterEqual:
            return GL_GEQUAL;
        // Both compare as "always"; RasterOf tells them apart by `depthTest`. The difference
        // matters because OpenGL writes no depth while the depth test is off, whereas Always still
        // can.
        case CompareFunction::Disabled:
        case CompareFunction::Always:
            break;
    }
    return GL_ALWAYS;
}

gl::RasterState RasterOf(const ShaderPass& p) {
    gl::RasterState r;
    // Blend One Zero is no blending.
    r.blend = !(p.srcBlend == BlendMode::One && p.dstBlend == BlendMode::Zero);
    r.srcColor = GlBlend(p.srcBlend);
    r.dstColor = GlBlend(p.dstBlend);
    // Alpha accumulates coverage, so that the frame's alpha stays meaningful.
    r.srcAlpha = GL_ONE;
    // Half-transparent over an alpha of 0.5 gives 0.5 + 0.5 * (1 - 0.5) = 0.75. Plain source-alpha
    // factors would give 0.5 * 0.5 + 0.5 * 0.5 = 0.5 and lose coverage. Without blending, One and
    // Zero simply replace the alpha.
    r.dstAlpha = r.blend ? GL_ONE_MINUS_SRC_ALPHA : GL_ZERO;
    r.depthTest = p.zTest != CompareFunction::Disabled;
    r.depthFunc = GlCompare(p.zTest);
    r.depthWrite = p.zWrite;
    // The value names the faces that are dropped, not those that are drawn.
    r.cullFace = p.cull == CullMode::Off ? GL_NONE : p.cull == CullMode::Front ? GL_FRONT : GL_BACK;
    r.colorWrite = p.colorWrite;
    return r;
}

// Returns 0 on failure with the shader object already deleted. The message is appended to `log`,
// so that the errors of both stages can stand together.
GLuint CompileStage(GLenum stage, const std::string& text, std::string& log) {
    GLuint s = glCreateShader(stage);
    const char* source = text.c_str();
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
        std::string info(size_t(std::max(length, 1)), '\0');
        glGetShaderInfoLog(s, length, nullptr, info.data());
        // The reported length counts the terminating zero; going through c_str() drops it, so that
        // text added later is not hidden behind it.
        log += (stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + std::string(info.c_str());
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Builds one pass; false, with the compiler's or linker's words, when the
// GLSL is wrong.
bool Build(detail::ShaderProgram& out, const Shader& shader, const ShaderPass& pass, uint64_t keywords,
           std::string& log) {
    // GLSL wants the version directive before everything but comments and blanks, so the defines
    // and the prelude follow it.
    std::string defines = "#version 330 core\n";
    const auto& declared = shader.source().keywords;
    // Bit k stands for the k-th declared keyword: with A, B and C declared, a mask of 5 defines A
    // and C. The limit of 64 keeps the shift within the mask's width, as in KeywordBit, and the
    // two must agree on this numbering.
    for (size_t k = 0; k < declared.size() && k < 64; ++k)
        if (keywords & (uint64_t(1) << k)) defines += "#define " + declared[k] + " 1\n";
    // Line numbers in errors count from the pass's own first line.
    std::string vs = defines + detail::VertexPrelude() + "#line 1\n" + pass.vertex;
    std::string fs = defines + detail::FragmentPrelude() + "#line 1\n" + pass.fragment;
    GLuint v = CompileStage(GL_VERTEX_SHADER, vs, log);
    // Compiled even when the vertex stage has failed, so that one log shows the errors of both.
    GLuint f = CompileStage(GL_FRAGMENT_SHADER, fs, log);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    // Attached shaders are only marked here; OpenGL frees them together with the program, so no
    // later path has to.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string info(size_t(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program, length, nullptr, info.data());
        log += "link: " + std::string(info.c_str());
        glDeleteProgram(program);
        return false;
    }
    gl::Stats().programsLinked++;
    out.program = program;
    // Ties the program to the context it was linked in. Program and the destructor compare this
    // before they trust the number in `program`.
    out.generation = gl::Generation();
    out.raster = RasterOf(pass);
    out.shader = &shader;
    out.uniforms.clear();

    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    int unit = 0;
    // glUniform1i writes to the program in use, so this one has to be current before the samplers
    // below get their units.
    gl::UseProgram(program);
    static const int objectToWorld = Shader::PropertyToID("_ObjectToWorld");
    static const int worldToObject = Shader::PropertyToID("_WorldToObject");
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, GLuint(i), sizeof name, &length, &size, &type, name);
        std::string n(name, size_t(length));
        // OpenGL reports an array as "name[0]". The suffix is cut so that the id equals the one a
        // caller gets for the plain name.
        if (n.ends_with("[0]")) n.resize(n.size() - 3);
        GLint location = glGetUniformLocation(program, n.c_str());
        // Built-in inputs and members of uniform blocks are listed as active too but have no
        // location, so there is nothing to set.
        if (location < 0) continue;
        detail::ShaderProgram::Uniform u{
            location, type, size, Shader::PropertyToID(n), detail::ShaderProgram::Role::Property, -1};
        if (u.id == objectToWorld)
            u.role = detail::ShaderProgram::Role::ObjectToWorld;
        else if (u.id == worldToObject)
            u.role = detail::ShaderProgram::Role::WorldToObject;
        else if (type == GL_FLOAT_VEC4 && n.ends_with("_ST"))
            u.role = detail::ShaderProgram::Role::TextureST;
        else if (type == GL_FLOAT_VEC4 && n.ends_with("_TexelSize")) {
            // The id becomes the texture's own, since the size is derived from the texture:
            // "_MainTex_TexelSize" has 18 characters, and cutting the last 10 leaves "_MainTex". A
            // "_ST" uniform keeps its full name's id.
            u.role = detail::ShaderProgram::Role::TexelSize;
            u.id = Shader::PropertyToID(n.substr(0, n.size() - 10));
        }
        if (type == GL_SAMPLER_2D) {
            // Samplers take units from 0 upwards in the order they are listed, and must stay below
            // kUploadUnit.
            if (unit >= gl::kUploadUnit) {
                log += "too many textures (" + n + ")";
                return false;
            }
            // The unit is part of the program's state and needs setting only once; drawing then
            // has to bind the texture to the recorded unit.
            u.unit = unit++;
            glUniform1i(location, u.unit);
        }
        out.uniforms.push_back(u);
    }
    return true;
}

}  // namespace

// Deletes only within the context that made the program. In a later one the same number may belong
// to another object, and the old program went with its context.
detail::ShaderProgram::~ShaderProgram() {
    if (program && gl::Ready() && generation == gl::Generation()) {
        glDeleteProgram(program);
        gl::Invalidate();
    }
}

Shader::Shader() = default;

Shader::Shader(std::string name) : Object(std::move(name)) {}

// The base is built first, so it reads the name before the source is moved from. The body
// therefore uses `source_`, and fills `propertyIds_` in step with its properties, which
// FindProperty relies on.
Shader::Shader(ShaderSource source) : Object(source.name), source_(std::move(source)) {
    for (const ShaderPropertyInfo& p : source_.properties) propertyIds_.push_back(PropertyToID(p.name));
}

Shader::~Shader() = default;

int Shader::PropertyToID(std::string_view name) {
    PropertyIds& ids = Ids();
    auto it = ids.byName.find(std::string(name));
    if (it != ids.byName.end()) return it->second;
    // The next free index is the id: the first name gets 0, the second 1. It is taken before the
    // name is added.
    int id = int(ids.names.size());
    ids.names.emplace_back(name);
    ids.byName.emplace(ids.names.back(), id);
    return id;
}

// An id that was never given out yields an empty string. The reference stays valid as names are
// added, because the deque does not move them.
const std::string& Shader::PropertyName(int id) {
    static const std::string none;
    const PropertyIds& ids = Ids();
    return id >= 0 && size_t(id) < ids.names.size() ? ids.names[size_t(id)] : none;
}

Shader* Shader::Find(std::string_view name) {
    Library& lib = Lib();
    auto it = lib.byName.find(name);
    return it == lib.byName.end() ? nullptr : it->second;
}

Shader* Shader::Define(ShaderSource source) {
    Library& lib = Lib();
    lib.all.push_back(std::make_unique<Shader>(std::move(source)));
    Shader* s = lib.all.back().get();
    lib.byName[s->name()] = s;
    return s;
}

Shader* Shader::errorShader() {
    // Looked up on the first call only; a shader defined under this name afterwards does not
    // change the result.
    static Shader* error = Find("Hidden/InternalErrorShader");
    return error;
}

MaterialPropertyBlock& Shader::globals() { return G().properties; }

void Shader::SetGlobalFloat(std::string_view name, float value) { globals().SetFloat(name, value); }
void Shader::SetGlobalFloat(int id, float value) { globals().SetFloat(id, value); }
void Shader::SetGlobalColor(std::string_view name, const Color& value) { globals().SetColor(name, value); }
void Shader::SetGlobalColor(int id, const Color& value) { globals().SetColor(id, value); }
void Shader::SetGlobalVector(std::string_view name, const Vector4& value) { globals().SetVector(name, value); }
void Shader::SetGlobalVector(int id, const Vector4& value) { globals().SetVector(id, value); }
void Shader::SetGlobalMatrix(std::string_view name, const Matrix4x4& value) { globals().SetMatrix(name, value); }
void Shader::SetGlobalMatrix(int id, const Matrix4x4& value) { globals().SetMatrix(id, value); }
void Shader::SetGlobalTexture(std::string_view name, Texture* value) { globals().SetTexture(name, value); }
void Shader::SetGlobalTexture(int id, Texture* value) { globals().SetTexture(id, value); }
float Shader::GetGlobalFloat(std::string_view name) { return globals().GetFloat(name); }
Color Shader::GetGlobalColor(std::string_view name) { return globals().GetColor(name); }
Vector4 Shader::GetGlobalVector(std::string_view name) { return globals().GetVector(name); }
Matrix4x4 Shader::GetGlobalMatrix(std::string_view name) { return globals().GetMatrix(name); }
Texture* Shader::GetGlobalTexture(std::string_view name) { return globals().GetTexture(name); }

void Shader::EnableKeyword(std::string_view keyword) {
    auto& k = G().keywords;
    // Kept free of duplicates, so one DisableKeyword undoes any number of enables.
    if (std::find(k.begin(), k.end(), keyword) == k.end()) k.emplace_back(keyword);
}

void Shader::DisableKeyword(std::string_view keyword) {
    auto& k = G().keywords;
    k.erase(std::remove(k.begin(), k.end(), keyword), k.end());
}

bool Shader::IsKeywordEnabled(std::string_view keyword) {
    const auto& k = G().keywords;
    return std::find(k.begin(), k.end(), keyword) != k.end();
}

const std::string& Shader::GetTag(std::string_view tag) const {
    static const std::string none;
    for (const auto& [key, value] : source_.tags)
        if (key == tag) return value;
    return none;
}

// A tag on the pass wins over the shader's. A pass number out of range goes straight to the
// shader's tags.
const std::string& Shader::GetPassTag(int pass, std::string_view tag) const {
    if (pass >= 0 && size_t(pass) < source_.passes.size())
        for (const auto& [key, value] : source_.passes[size_t(pass)].tags)
            if (key == tag) return value;
    return GetTag(tag);
}

// Searches the ids, then returns the entry at the same index in the source. The pointer is into
// this shader's own source, and is null for an undeclared property.
const ShaderPropertyInfo* Shader::FindProperty(int id) const {
    for (size_t i = 0; i < propertyIds_.size(); ++i)
        if (propertyIds_[i] == id) return &source_.properties[i];
    return nullptr;
}

// Gives 0 for a keyword this shader does not declare, or one past the 64th, so that or-ing it into
// a mask changes nothing.
uint64_t Shader::KeywordBit(std::string_view keyword) const {
    const auto& k = source_.keywords;
    for (size_t i = 0; i < k.size() && i < 64; ++i)
        if (k[i] == keyword) return uint64_t(1) << i;
    return 0;
}

uint64_t Shader::GlobalKeywordMask() const {
    if (source_.keywords.empty()) return 0;
    uint64_t mask = 0;
    // Undeclared keywords drop out, so they cause no extra variants: with A, B and C declared, the
    // globals C and X give 4 | 0 = 4.
    for (const std::string& k : G().keywords) mask |= KeywordBit(k);
    return mask;
}

// Finds or adds the variant for the mask, then builds the asked-for pass if the present context
// has not seen it. Callers may get the error shader's program instead of this shader's, so they
// must use the uniforms of what is returned.
detail::ShaderProgram& Shader::Program(int pass, uint64_t keywords) const {
    Variant* variant = nullptr;
    for (const auto& v : variants_)
        if (v->keywords == keywords) variant = v.get();
    if (!variant) {
        variants_.push_back(std::make_unique<Variant>());
        variant = variants_.back().get();
        variant->keywords = keywords;
        // Only empty entries are made here. Each pass compiles when it is first asked for, so
        // unused passes cost no compile time.
        for (size_t p = 0; p < source_.passes.size(); ++p)
            variant->passes.push_back(std::make_unique<detail::ShaderProgram>());
    }
    if (pass < 0 || size_t(pass) >= variant->passes.size()) return errorShader()->Program(0, 0);
    detail::ShaderProgram& program = *variant->passes[size_t(pass)];
    // Without a device the entry is returned as it is, and nothing is compiled or logged.
    if (!gl::Ready()) return program;
    if (program.generation != gl::Generation()) {
        // A program of an earlier context is gone with it; a pass that failed
        // there is tried again.
        program.program = 0;
        program.failed = false;
        std::string log;
        if (!Build(program, *this, source_.passes[size_t(pass)], keywords, log)) {
            program.failed = true;
            // Recorded for a failure as well, so a broken pass is tried and logged once per
            // context rather than on every draw.
            program.generation = gl::Generation();
            Debug::LogError("Shader '" + name() + "' pass " + std::to_string(pass) +
                                " does not compile; drawing with the error shader instead:\n" + log,
                            this);
        }
    }
    // The error shader returns its own failed entry; without that check it would call itself
    // forever.
    if (program.failed && this != errorShader()) return errorShader()->Program(0, 0);
    return program;
}

Value Serializer<Ref<Shader>>::ToValue(const Ref<Shader>& shader, SerializeContext&) {
    // Stored by name, since shaders belong to the process and not to the saved world. A null
    // reference becomes an empty value.
    return shader ? Value(shader->name()) : Value();
}

void Serializer<Ref<Shader>>::FromValue(const Value& v, Ref<Shader>& out, SerializeContext& c) {
    if (v.isNull()) {
        out = nullptr;
        return;
    }
    if (v.kind() == Value::Kind::String) {
        Shader* shader = Shader::Find(v.asString());
        // An unknown name is an error and leaves `out` untouched, rather than quietly giving null.
        if (!shader) throw ValueError("no shader '" + v.asString() + "'");
        out = Ref(shader);
        return;
    }
    Object* o = c.Resolve(v, Shader::StaticType());
    auto* shader = dynamic_cast<Shader*>(o);
    // A value that resolves to no object passes this check and gives a null reference; only an
    // object of another type is refused.
    if (o && !shader) throw ValueError("refers to a " + o->GetType().name() + ", not a Shader");
    out = Ref(shader);
}

}  // namespace engine
