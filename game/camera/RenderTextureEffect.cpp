/*
 * Draws an animated shader effect into a texture of its own and shows that texture on the object's
 * material. Start makes the render texture, binds it to the renderer's material and builds an
 * effect material from the shader; Update redraws the texture, and OnDestroy destroys both created
 * objects. The two effect classes look up different shaders, and each class shares its found
 * shader among its instances through a cache held by the current world.
 */
#include "game/camera/RenderTextureEffect.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"

namespace game {

namespace {

// Held as a module of the world, so a shader reference found in one world is not handed out in
// another.
struct EffectShaders {
    Ref<Shader> primary;
    Ref<Shader> secondary;
};

EffectShaders& Shaders() { return engine::World::current().Module<EffectShaders>(); }

constexpr const char* kVertex = R"(
out vec2 v_uv;
void main() {
    gl_Position = ObjectToClipPos(in_Position);
    v_uv = in_TexCoord0;
}
)";

// A soft band of the tint running up the texture once a second.
constexpr const char* kGlowFragment = R"(
uniform vec4 _Color;
in vec2 v_uv;
void main() {
    float band = 0.5 + 0.5 * sin(6.2831853 * (v_uv.y * 2.0 - _Time.y));
    out_Color = vec4(_Color.rgb, _Color.a * band);
}
)";

// Hard stripes of the tint scrolling up, eight to the texture.
constexpr const char* kStripesFragment = R"(
uniform vec4 _Color;
in vec2 v_uv;
void main() {
    float stripe = step(0.5, fract(v_uv.y * 8.0 - _Time.y));
    out_Color = vec4(_Color.rgb, _Color.a * stripe);
}
)";

// Both effects share the vertex stage, the pass state and a white default tint, and differ only in
// name and fragment stage. Depth test, depth writing and culling are out of play because the pass
// fills a whole texture, where nothing may hide a pixel.
engine::ShaderSource EffectShader(std::string_view name, const char* fragment) {
    engine::ShaderPass pass;
    pass.vertex = kVertex;
    pass.fragment = fragment;
    pass.zTest = engine::CompareFunction::Always;
    pass.zWrite = false;
    pass.cull = engine::CullMode::Off;
    engine::ShaderSource source;
    source.name = std::string(name);
    source.properties = {{"_Color", engine::ShaderPropertyType::Color, engine::Vector4(1, 1, 1, 1), {}}};
    source.passes = {pass};
    return source;
}

// In the library from the start, so that Shader.Find sees them.
[[maybe_unused]] const Shader* const kGlow =
    Shader::Define(EffectShader(RenderTextureEffect::kShaderName, kGlowFragment));
// At time 0 each eighth of the texture is clear in its lower half and tinted in its upper: v =
// 0.03 gives a fraction of 0.24 and alpha 0, v = 0.1 gives 0.8 and the tint's full alpha.
[[maybe_unused]] const Shader* const kStripes =
    Shader::Define(EffectShader(SecondaryRenderTextureEffect::kShaderName, kStripesFragment));

}  // namespace

// Only reads the cache, so the result is null until the shader has been found in this world.
Shader* RenderTextureEffect::CachedShader() { return Shaders().primary.get(); }

Shader* SecondaryRenderTextureEffect::CachedShader() { return Shaders().secondary.get(); }

Shader* RenderTextureEffect::FindShader() {
    Ref<Shader>& cached = Shaders().primary;
    // The search runs only while the cache is empty; a failed search leaves it empty, and the next
    // call tries again.
    if (!cached) cached = engine::Ref(Shader::Find(kShaderName));
    return cached.get();
}

Shader* SecondaryRenderTextureEffect::FindShader() {
    Ref<Shader>& cached = Shaders().secondary;
    if (!cached) cached = engine::Ref(Shader::Find(kShaderName));
    // An override replaces the cached shader, even one already found, and stays there for later
    // callers in the same world.
    if (shaderOverride) cached = shaderOverride;
    return cached.get();
}

void RenderTextureEffect::Start() {
    RenderTexture* texture = RenderTexture::New(width, height, 0);
    texture->set_useMipMap(false);
    if (!texture->Create()) {
        // The field is not set yet, so after this failure Update and OnDestroy find no texture to
        // work on.
        DestroyImmediate(texture);
        engine::Debug::Log("RenderTextureEffect: the render texture could not be made", this);
        return;
    }
    // Stored before the remaining checks: if one of them returns early, OnDestroy still frees the
    // texture, and Update draws nothing for lack of an effect material.
    renderTexture = engine::Ref(texture);
    // Lets texture coordinates outside 0 to 1 tile the picture.
    texture->set_wrapMode(engine::TextureWrapMode::Repeat);
    auto* renderer = GetComponent<engine::Renderer>();
    if (!renderer) {
        engine::Debug::Log("RenderTextureEffect: no renderer on " + gameObject()->HierarchyPath(), this);
        return;
    }
    Material* material = renderer->material();
    if (!material) {
        engine::Debug::Log("RenderTextureEffect: no material on " + gameObject()->HierarchyPath() + " [Renderer]",
                           this);
        return;
    }
    material->SetTexture(Shader::PropertyToID(kTextureProperty), texture);
    if (Shader* shader = FindShader()) {
        // This material belongs to the component and is destroyed with it; the renderer's own
        // material is only given the texture.
        effectMaterial = engine::Ref(engine::World::current().Create<Material>(shader));
    } else {
        engine::Debug::Log("RenderTextureEffect: no effect shader", this);
    }
}

void RenderTextureEffect::Update() {
    if (!effectMaterial || !renderTexture) return;
    // The old picture can be dropped because the blit below covers the whole texture.
    renderTexture->DiscardContents();
    // There is no source texture: the shaders defined above work from the coordinates, the time
    // and the tint alone, and pass 0 is their single pass.
    engine::Graphics::Blit(nullptr, renderTexture.get(), effectMaterial.get(), 0);
}

void RenderTextureEffect::OnDestroy() {
    if (RenderTexture* texture = renderTexture.get()) {
        // The field is cleared before the texture goes, so nothing can reach a destroyed texture
        // through this component.
        renderTexture = nullptr;
        texture->Release();
        DestroyImmediate(texture);
    }
    if (Material* material = effectMaterial.get()) {
        effectMaterial = nullptr;
        DestroyImmediate(material);
    }
}

ENGINE_REGISTER(RenderTextureEffect) {
    type.Field("width", &RenderTextureEffect::width)
        .Field("height", &RenderTextureEffect::height)
        .Field("renderTexture", &RenderTextureEffect::renderTexture)
        .RuntimeState()
        .Field("effectMaterial", &RenderTextureEffect::effectMaterial)
        .RuntimeState();
}

ENGINE_REGISTER(SecondaryRenderTextureEffect) {
    type.Field("shaderOverride", &SecondaryRenderTextureEffect::shaderOverride);
}

}  // namespace game
