/*
 * Keeps surface values within their ranges, combines those of two touching surfaces, and loads
 * materials from JSON. The loader is registered during static initialisation, so no call from
 * elsewhere is needed. It writes the registered fields directly and only afterwards passes the
 * numbers through the setters, which hold the range rules.
 */
#include "engine/physics/PhysicMaterial.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/FieldLoading.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Json.h"

namespace engine {

namespace {

struct Access : PhysicMaterial {
    using PhysicMaterial::bounceCombine_;
    using PhysicMaterial::bounciness_;
    using PhysicMaterial::dynamicFriction_;
    using PhysicMaterial::frictionCombine_;
    using PhysicMaterial::staticFriction_;
};

}  // namespace

ENGINE_REGISTER(PhysicMaterial) {
    type.Field("dynamicFriction", &Access::dynamicFriction_)
        .Tooltip("Friction while sliding")
        .Field("staticFriction", &Access::staticFriction_)
        .Tooltip("Friction at rest")
        .Field("bounciness", &Access::bounciness_)
        .Range(0, 1)
        .Field("frictionCombine", &Access::frictionCombine_)
        .Field("bounceCombine", &Access::bounceCombine_);
}

PhysicMaterial::PhysicMaterial(const PhysicMaterial& other)
    : Object(other.name() + " (Instance)"),
      dynamicFriction_(other.dynamicFriction_),
      staticFriction_(other.staticFriction_),
      bounciness_(other.bounciness_),
      frictionCombine_(other.frictionCombine_),
      bounceCombine_(other.bounceCombine_) {}

// The order of arguments matters for NaN: std::max then returns its first one, 0.
void PhysicMaterial::set_dynamicFriction(float value) { dynamicFriction_ = std::max(0.0f, value); }
void PhysicMaterial::set_staticFriction(float value) { staticFriction_ = std::max(0.0f, value); }
void PhysicMaterial::set_bounciness(float value) { bounciness_ = std::clamp(value, 0.0f, 1.0f); }

float PhysicMaterial::Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB) {
    // Precedence needs its own table because the enum's values order Multiply before Minimum, and
    // here Multiply wins over Minimum.
    auto rank = [](PhysicMaterialCombine m) {
        switch (m) {
            case PhysicMaterialCombine::Average:
                return 0;
            case PhysicMaterialCombine::Minimum:
                return 1;
            case PhysicMaterialCombine::Multiply:
                return 2;
            case PhysicMaterialCombine::Maximum:
                return 3;
        }
        return 0;
    };
    // Swapping the surfaces gives the same result, as equal ranks mean equal modes. For 0.2 with
    // Minimum and 0.6 with Multiply the ranks are 1 and 2, so Multiply wins and the result is
    // 0.12.
    switch (rank(modeA) >= rank(modeB) ? modeA : modeB) {
        case PhysicMaterialCombine::Minimum:
            return std::min(a, b);
        case PhysicMaterialCombine::Multiply:
            return a * b;
        case PhysicMaterialCombine::Maximum:
            return std::max(a, b);
        case PhysicMaterialCombine::Average:
            break;
    }
    return (a + b) * 0.5f;
}

namespace {

// Prefixes messages with the file and the current field; the loader must set `field` before each
// value it handles.
class MaterialContext : public SerializeContext {
public:
    explicit MaterialContext(std::string file) : file_(std::move(file)) {}
    void Report(const std::string& message) override {
        Debug::LogError(file_ + ": " + field + (field.empty() ? "" : ": ") + message);
    }
    std::string field;

private:
    std::string file_;
};

Object* LoadMaterial(const std::filesystem::path& file, std::string& error) {
    auto v = ReadJsonObjectFile(file.string(), error);
    if (!v) return nullptr;
    std::string name = file.filename().string();
    // Cuts the whole double extension: "ice.physicMaterial.json" has 23 characters, the suffix 20,
    // leaving "ice". The name must end in that suffix.
    name = name.substr(0, name.size() - std::string(".physicMaterial.json").size());
    auto* material = World::current().Create<PhysicMaterial>(name);
    const TypeInfo& type = PhysicMaterial::StaticType();
    MaterialContext context(Assets::NameOf(file));
    for (const auto& [key, value] : v->asMembers()) {
        context.field = key;
        auto [f, superseded] = FindFieldToLoad(type, key, *v);
        // A superseded key is passed over without a message, unlike an unknown one.
        if (superseded) continue;
        if (!f) {
            context.Report("unknown field");
            continue;
        }
        // Caught per field, so one bad value is reported and the remaining fields still load.
        try {
            f->set(static_cast<Object*>(material), value, context);
        } catch (const ValueError& e) {
            context.Report(e.what());
        }
    }
    // Values outside their ranges are brought in, as the setters would.
    material->set_dynamicFriction(material->dynamicFriction());
    material->set_staticFriction(material->staticFriction());
    material->set_bounciness(material->bounciness());
    return material;
}

// The variable exists only so that its initialiser runs; the returned true has no other use.
[[maybe_unused]] const bool registered = [] {
    Assets::RegisterLoader(".physicMaterial.json", LoadMaterial);
    return true;
}();

}  // namespace

}  // namespace engine
