#include "engine/ui/RenderSettings.h"

#include "engine/core/World.h"
#include "engine/render/Shader.h"

namespace engine {

namespace {

struct Settings {
    Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
    float ambientIntensity = 1.0f;
};

// A world's own: one made while another lives (in a test) must not disturb
// the other's settings. Without a world they read as the defaults.
Settings& Current() {
    if (World::exists()) return World::current().Module<Settings>();
    static Settings detached;
    detached = Settings{};
    return detached;
}

void Publish(const Settings& s) {
    static const int id = Shader::PropertyToID("_AmbientLight");
    Color c = s.ambientLight * s.ambientIntensity;
    c.a = s.ambientLight.a;
    Shader::SetGlobalColor(id, c);
}

}  // namespace

Color RenderSettings::ambientLight() { return Current().ambientLight; }

void RenderSettings::set_ambientLight(const Color& value) {
    Settings& s = Current();
    s.ambientLight = value;
    Publish(s);
}

float RenderSettings::ambientIntensity() { return Current().ambientIntensity; }

void RenderSettings::set_ambientIntensity(float value) {
    Settings& s = Current();
    s.ambientIntensity = value;
    Publish(s);
}

}  // namespace engine
