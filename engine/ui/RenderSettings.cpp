#include "engine/ui/RenderSettings.h"

#include <cstdint>
#include <unordered_map>

#include "engine/core/World.h"
#include "engine/render/Shader.h"

namespace engine {

namespace {

struct Settings {
    Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
    float ambientIntensity = 1.0f;
};

// By world serial: a world made while another lives (in a test) must not
// disturb the other's settings.
Settings& Current() {
    static std::unordered_map<uint64_t, Settings> settings;
    return settings[World::exists() ? World::current().serial() : 0];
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
    Current().ambientLight = value;
    Publish(Current());
}

float RenderSettings::ambientIntensity() { return Current().ambientIntensity; }

void RenderSettings::set_ambientIntensity(float value) {
    Current().ambientIntensity = value;
    Publish(Current());
}

}  // namespace engine
