// Rendering tests draw into the headless (EGL) context on a small screen and
// probe pixels. Where the machine has no GL driver they are skipped, with the
// reason, rather than failed.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/math/Color32.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "support/TestWorld.h"

namespace testing_support {

class OffscreenRenderTest : public WorldTest {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

    // One device serves every test of a suite, each test's world in turn.
    static void SetUpTestSuite() { Device() = engine::RenderDevice::StartHeadless(Reason()); }
    static void TearDownTestSuite() { Device().reset(); }

    void SetUp() override {
        if (!Device()) GTEST_SKIP() << "no headless OpenGL here: " << Reason();
        Device()->Attach(world);
        engine::Screen::SetResolution(kWidth, kHeight, false);
    }

    static std::unique_ptr<engine::RenderDevice>& Device() {
        static std::unique_ptr<engine::RenderDevice> device;
        return device;
    }

    // A camera at `position` looking along +z, clearing to `background`.
    engine::Camera* MakeCamera(engine::Vector3 position = {0, 0, -10}, bool orthographic = false,
                               engine::Color background = engine::Color::black()) {
        engine::GameObject* go = engine::GameObject::Create("Camera");
        go->transform()->set_position(position);
        auto* camera = go->AddComponent<engine::Camera>();
        camera->orthographic = orthographic;
        camera->clearFlags = engine::CameraClearFlags::SolidColor;
        camera->backgroundColor = background;
        return camera;
    }

    // The quad from (-1, -1) to (1, 1) in the xy plane, facing -z.
    engine::Mesh* MakeQuad() {
        auto* mesh = engine::World::current().Create<engine::Mesh>("Quad");
        mesh->set_vertices({{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}});
        mesh->set_uv({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
        mesh->set_triangles({0, 2, 1, 2, 3, 1});
        return mesh;
    }

    engine::Material* MakeMaterial(const char* shader, engine::Color color) {
        auto* material = engine::World::current().Create<engine::Material>(engine::Shader::Find(shader));
        material->set_color(color);
        return material;
    }

    // A quad object drawn with `material`.
    engine::MeshRenderer* MakeQuadObject(engine::Material* material, engine::Vector3 position = {},
                                         engine::Vector3 scale = {1, 1, 1}) {
        engine::GameObject* go = engine::GameObject::Create("Quad");
        go->transform()->set_position(position);
        go->transform()->set_localScale(scale);
        go->AddComponent<engine::MeshFilter>()->sharedMesh = engine::Ref(MakeQuad());
        auto* renderer = go->AddComponent<engine::MeshRenderer>();
        renderer->set_sharedMaterial(material);
        return renderer;
    }

public:
    // A full-target image effect shader whose fragment program is `body`,
    // with the source in _MainTex, a tint in _Color and the uv in v_uv.
    static engine::Shader* DefineEffectShader(const char* name, const char* body) {
        engine::ShaderPass pass;
        pass.vertex = R"(
out vec2 v_uv;
void main() {
    gl_Position = ObjectToClipPos(in_Position);
    v_uv = in_TexCoord0;
}
)";
        pass.fragment = std::string("uniform sampler2D _MainTex;\nuniform vec4 _Color;\nin vec2 v_uv;\n") + body;
        pass.zTest = engine::CompareFunction::Always;
        pass.zWrite = false;
        pass.cull = engine::CullMode::Off;
        engine::ShaderSource source;
        source.name = name;
        source.properties = {{"_MainTex", engine::ShaderPropertyType::Texture, {}, "white"},
                             {"_Color", engine::ShaderPropertyType::Color, engine::Vector4(1, 1, 1, 1), {}}};
        source.passes = {pass};
        return engine::Shader::Define(source);
    }

protected:
    static engine::Color32 Pixel(int x, int y) { return engine::RenderDevice::ReadPixel(x, y); }
    // A pixel of a render texture, read as the engine reads one: through the
    // active target. The active target is left as it was.
    static engine::Color32 TexturePixel(engine::RenderTexture* texture, int x, int y) {
        engine::RenderTexture* previous = engine::RenderTexture::active();
        engine::RenderTexture::set_active(texture);
        engine::Texture2D probe(1, 1);
        probe.ReadPixels(engine::Rect(float(x), float(y), 1, 1), 0, 0, false);
        engine::RenderTexture::set_active(previous);
        return probe.GetPixels32()[0];
    }
    // The pixel under a world point as `camera` sees it.
    static engine::Color32 PixelAt(const engine::Camera* camera, engine::Vector3 world) {
        engine::Vector3 s = camera->WorldToScreenPoint(world);
        return Pixel(int(std::floor(s.x)), int(std::floor(s.y)));
    }

    // Colour channels within `tolerance` of the expected ones (alpha ignored).
    static ::testing::AssertionResult Near(engine::Color32 actual, engine::Color expected, int tolerance = 2) {
        engine::Color32 e(expected);
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(actual[c]) - int(e[c])) > tolerance)
                return ::testing::AssertionFailure()
                       << "pixel (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ") is not ("
                       << int(e.r) << ", " << int(e.g) << ", " << int(e.b) << ")";
        return ::testing::AssertionSuccess();
    }

private:
    static std::string& Reason() {
        static std::string reason;
        return reason;
    }
};

}  // namespace testing_support
