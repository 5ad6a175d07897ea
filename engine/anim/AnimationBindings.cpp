// Member resolution for clips (AnimationBindings) and the animators' bound
// members (CurveBindings): both read a member name the same way.
#include "engine/anim/AnimationBindings.h"

#include <cstring>
#include <deque>
#include <optional>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/CurveBindings.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathSerializers.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

struct ResolverEntry {
    const TypeInfo* type;
    std::string prefix;
    AnimationBindings::Resolver resolve;
};

// A deque, so that entries stay put while bindings point at them.
std::deque<ResolverEntry>& Resolvers() {
    static std::deque<ResolverEntry> resolvers;
    return resolvers;
}

enum class Shape : uint8_t { Float, Double, Int, Bool, Vector2, Vector3, Vector4, Quaternion, Color };

int ChannelCount(Shape s) {
    switch (s) {
        case Shape::Vector2:
            return 2;
        case Shape::Vector3:
            return 3;
        case Shape::Vector4:
        case Shape::Quaternion:
        case Shape::Color:
            return 4;
        default:
            return 1;
    }
}

std::optional<Shape> ShapeOf(const std::string& valueType) {
    static const std::pair<const char*, Shape> names[] = {
        {"float", Shape::Float},     {"double", Shape::Double},         {"int", Shape::Int},
        {"bool", Shape::Bool},       {"Vector2", Shape::Vector2},       {"Vector3", Shape::Vector3},
        {"Vector4", Shape::Vector4}, {"Quaternion", Shape::Quaternion}, {"Color", Shape::Color}};
    for (const auto& [name, shape] : names)
        if (valueType == name) return shape;
    return std::nullopt;
}

int ChannelOf(Shape s, std::string_view sub) {
    const char* names = s == Shape::Color ? "rgba" : "xyzw";
    if (sub.size() != 1) return -1;
    const char* at = std::strchr(names, sub[0]);
    int index = at ? int(at - names) : -1;
    return index < ChannelCount(s) ? index : -1;
}

enum class Access : uint8_t { Transform, Address, Field, Property, Active, Custom };
enum class TransformMember : uint8_t {
    LocalPosition,
    LocalRotation,
    LocalEulerAngles,
    LocalScale,
    Position,
    Rotation,
    EulerAngles
};

std::optional<TransformMember> TransformMemberOf(std::string_view name) {
    static const std::pair<const char*, TransformMember> names[] = {
        {"localPosition", TransformMember::LocalPosition},
        {"localRotation", TransformMember::LocalRotation},
        {"localEulerAngles", TransformMember::LocalEulerAngles},
        {"localScale", TransformMember::LocalScale},
        {"position", TransformMember::Position},
        {"rotation", TransformMember::Rotation},
        {"eulerAngles", TransformMember::EulerAngles}};
    for (const auto& [n, m] : names)
        if (name == n) return m;
    return std::nullopt;
}

// What a member name means for a type, before any object is at hand.
struct Target {
    Access access = Access::Field;
    Shape shape = Shape::Float;
    int channel = 0;
    const FieldInfo* field = nullptr;
    const PropertyInfo* property = nullptr;
    const ResolverEntry* resolver = nullptr;
    // The part that names one member: several curves on its channels share it.
    std::string_view root;
};

std::string Describe(const TypeInfo& type, std::string_view member, Target& t) {
    if (member.empty()) return "no member is named";
    if (&type == &GameObject::StaticType()) {
        if (member != "active") return "a game object has only \"active\" to animate";
        t.access = Access::Active;
        t.shape = Shape::Bool;
        t.root = member;
        return {};
    }
    if (!type.IsSubclassOf(Component::StaticType())) return type.name() + " is not a component";
    for (const ResolverEntry& r : Resolvers())
        if (type.IsSubclassOf(*r.type) && member.starts_with(r.prefix)) {
            t.access = Access::Custom;
            t.resolver = &r;
            t.root = member;
            return {};
        }
    size_t dot = member.find('.');
    std::string_view root = member.substr(0, dot);
    std::string_view sub = dot == std::string_view::npos ? std::string_view() : member.substr(dot + 1);
    TypeNameFn nameOfType = nullptr;
    if (const FieldInfo* f = type.FindField(root)) {
        t.access = Access::Field;
        t.field = f;
        nameOfType = f->valueType;
    } else if (const PropertyInfo* p = type.FindProperty(root)) {
        if (!p->set) return type.name() + "." + std::string(root) + " is read-only";
        t.access = Access::Property;
        t.property = p;
        nameOfType = p->valueType;
    } else {
        return type.name() + " has no field or property '" + std::string(root) + "'";
    }
    std::string valueTypeName = nameOfType ? nameOfType() : std::string("value of unknown type");
    const std::string* valueType = &valueTypeName;
    std::optional<Shape> shape = ShapeOf(*valueType);
    if (!shape) return std::string(root) + " is a " + *valueType + ", which cannot be animated";
    t.shape = *shape;
    t.root = root;
    if (ChannelCount(*shape) == 1) {
        if (dot != std::string_view::npos) return std::string(root) + " is a " + *valueType + " and has no parts";
        return {};
    }
    t.channel = ChannelOf(*shape, sub);
    if (t.channel < 0)
        return std::string(root) + " is a " + *valueType + ": name one of its parts (" + std::string(root) +
               (*shape == Shape::Color ? ".r" : ".x") + ")";
    return {};
}

// Vector, quaternion and colour types index their parts.
template <class T>
void CopyOut(const T& v, float* out, int n) {
    for (int k = 0; k < n; ++k) out[k] = v[k];
}
template <class T>
T CopyIn(const float* in, int n) {
    T v{};
    for (int k = 0; k < n; ++k) v[k] = in[k];
    return v;
}

Quaternion Normalised(const float* in) { return Quaternion::Normalize(CopyIn<Quaternion>(in, 4)); }

void ReadAddress(Shape s, const void* p, float* out) {
    switch (s) {
        case Shape::Float:
            out[0] = *static_cast<const float*>(p);
            break;
        case Shape::Double:
            out[0] = float(*static_cast<const double*>(p));
            break;
        case Shape::Int:
            out[0] = float(*static_cast<const int*>(p));
            break;
        case Shape::Bool:
            out[0] = *static_cast<const bool*>(p) ? 1.0f : 0.0f;
            break;
        case Shape::Vector2:
            CopyOut(*static_cast<const Vector2*>(p), out, 2);
            break;
        case Shape::Vector3:
            CopyOut(*static_cast<const Vector3*>(p), out, 3);
            break;
        case Shape::Vector4:
            CopyOut(*static_cast<const Vector4*>(p), out, 4);
            break;
        case Shape::Quaternion:
            CopyOut(*static_cast<const Quaternion*>(p), out, 4);
            break;
        case Shape::Color:
            CopyOut(*static_cast<const Color*>(p), out, 4);
            break;
    }
}

void WriteAddress(Shape s, void* p, const float* in) {
    switch (s) {
        case Shape::Float:
            *static_cast<float*>(p) = in[0];
            break;
        case Shape::Double:
            *static_cast<double*>(p) = double(in[0]);
            break;
        case Shape::Int:
            *static_cast<int*>(p) = Mathf::RoundToInt(in[0]);
            break;
        case Shape::Bool:
            *static_cast<bool*>(p) = in[0] > 0.5f;
            break;
        case Shape::Vector2:
            *static_cast<Vector2*>(p) = CopyIn<Vector2>(in, 2);
            break;
        case Shape::Vector3:
            *static_cast<Vector3*>(p) = CopyIn<Vector3>(in, 3);
            break;
        case Shape::Vector4:
            *static_cast<Vector4*>(p) = CopyIn<Vector4>(in, 4);
            break;
        case Shape::Quaternion:
            *static_cast<Quaternion*>(p) = Normalised(in);
            break;
        case Shape::Color:
            *static_cast<Color*>(p) = CopyIn<Color>(in, 4);
            break;
    }
}

const std::type_info& CppTypeOf(Shape s) {
    switch (s) {
        case Shape::Float:
            return typeid(float);
        case Shape::Double:
            return typeid(double);
        case Shape::Int:
            return typeid(int);
        case Shape::Bool:
            return typeid(bool);
        case Shape::Vector2:
            return typeid(Vector2);
        case Shape::Vector3:
            return typeid(Vector3);
        case Shape::Vector4:
            return typeid(Vector4);
        case Shape::Quaternion:
            return typeid(Quaternion);
        case Shape::Color:
            return typeid(Color);
    }
    return typeid(void);
}

template <class T>
void ValueToFloats(const Value& v, float* out, int n) {
    SerializeContext plain;
    T t{};
    Serializer<T>::FromValue(v, t, plain);
    CopyOut(t, out, n);
}

void FromValue(Shape s, const Value& v, float* out) {
    switch (s) {
        case Shape::Float:
        case Shape::Double:
        case Shape::Int:
            out[0] = v.asFloat();
            break;
        case Shape::Bool:
            out[0] = v.asBool() ? 1.0f : 0.0f;
            break;
        case Shape::Vector2:
            ValueToFloats<Vector2>(v, out, 2);
            break;
        case Shape::Vector3:
            ValueToFloats<Vector3>(v, out, 3);
            break;
        case Shape::Vector4:
            ValueToFloats<Vector4>(v, out, 4);
            break;
        case Shape::Quaternion:
            ValueToFloats<Quaternion>(v, out, 4);
            break;
        case Shape::Color:
            ValueToFloats<Color>(v, out, 4);
            break;
    }
}

Value ToValue(Shape s, const float* in) {
    SerializeContext plain;
    switch (s) {
        case Shape::Float:
        case Shape::Double:
            return Value(double(in[0]));
        case Shape::Int:
            return Value(int64_t(Mathf::RoundToInt(in[0])));
        case Shape::Bool:
            return Value(in[0] > 0.5f);
        case Shape::Vector2:
            return Serializer<Vector2>::ToValue(CopyIn<Vector2>(in, 2), plain);
        case Shape::Vector3:
            return Serializer<Vector3>::ToValue(CopyIn<Vector3>(in, 3), plain);
        case Shape::Vector4:
            return Serializer<Vector4>::ToValue(CopyIn<Vector4>(in, 4), plain);
        case Shape::Quaternion:
            return Serializer<Quaternion>::ToValue(Normalised(in), plain);
        case Shape::Color:
            return Serializer<Color>::ToValue(CopyIn<Color>(in, 4), plain);
    }
    return Value();
}

}  // namespace

void AnimationBindings::RegisterResolver(const TypeInfo& componentType, std::string prefix, Resolver resolver) {
    Resolvers().push_back({&componentType, std::move(prefix), std::move(resolver)});
}

std::string AnimationBindings::Check(const TypeInfo& type, std::string_view member) {
    Target t;
    return Describe(type, member, t);
}

namespace detail {

struct CurveBindings::Member {
    Access access;
    Shape shape;
    TransformMember transformMember = TransformMember::LocalPosition;
    int first = 0;
    int count = 1;
    bool failed = false;
    std::shared_ptr<ObjectLife> owner;
    void* address = nullptr;
    const FieldInfo* field = nullptr;
    const PropertyInfo* property = nullptr;
    AnimatedFloat custom;
    // Identity, so that the curves of several clips on one member share it.
    std::string path;
    const TypeInfo* type;
    std::string root;
};

CurveBindings::CurveBindings() = default;
CurveBindings::~CurveBindings() = default;

void CurveBindings::Build(GameObject& root, const std::vector<const AnimationClip*>& clips, const Object* context) {
    context_ = context;
    members_.clear();
    clipCurves_.assign(clips.size(), {});
    for (size_t i = 0; i < clips.size(); ++i) {
        if (!clips[i]) continue;
        const auto& curves = clips[i]->curves();
        for (size_t c = 0; c < curves.size(); ++c) {
            int channel = Bind(root, *clips[i], c);
            if (channel >= 0) clipCurves_[i].push_back({&curves[c].curve, channel});
        }
    }
    size_t channels = members_.empty() ? 0 : size_t(members_.back().first + members_.back().count);
    defaults_.assign(channels, 0.0f);
    values_.assign(channels, 0.0f);
    layerSum_.assign(channels, 0.0f);
    layerWeight_.assign(channels, 0.0f);
    layerStamp_.assign(channels, 0);
    frameStamp_.assign(channels, 0);
    layerTouched_.clear();
    layerTouched_.reserve(channels);
    frame_ = 1;
    for (Member& m : members_)
        if (Object* owner = m.owner->object) Read(m, *owner, &defaults_[size_t(m.first)]);
}

int CurveBindings::Bind(GameObject& root, const AnimationClip& clip, size_t curveIndex) {
    const AnimationCurveBinding& b = clip.curves()[curveIndex];
    auto warn = [&](const std::string& why) {
        std::string where = b.path.empty() ? "" : b.path + " ";
        Debug::LogWarning("clip '" + clip.name() + "' cannot animate " + where + "[" + b.type->name() + "]." +
                              b.propertyName + ": " + why,
                          context_);
        return -1;
    };
    Target t;
    if (std::string why = Describe(*b.type, b.propertyName, t); !why.empty()) return warn(why);
    for (const Member& m : members_)
        if (m.type == b.type && m.path == b.path && m.root == t.root) return m.first + t.channel;

    GameObject* go = &root;
    if (!b.path.empty()) {
        Transform* child = root.transform()->Find(b.path);
        if (!child) return warn("'" + root.name() + "' has no child '" + b.path + "'");
        go = child->gameObject();
    }
    Member m;
    m.access = t.access;
    m.shape = t.shape;
    m.count = ChannelCount(t.shape);
    m.field = t.field;
    m.property = t.property;
    m.path = b.path;
    m.type = b.type;
    m.root = std::string(t.root);
    if (t.access == Access::Active) {
        m.owner = go->life();
    } else {
        Component* c = go->GetComponent(*b.type);
        if (!c) return warn("'" + go->name() + "' has no " + b.type->name());
        m.owner = c->life();
        Object* self = c;
        if (t.access == Access::Custom) {
            m.custom = t.resolver->resolve(*c, b.propertyName);
            if (!m.custom) return warn(c->GetType().name() + " has no '" + b.propertyName + "'");
        } else if (std::optional<TransformMember> tm = TransformMemberOf(t.root);
                   tm && t.access == Access::Property && dynamic_cast<Transform*>(c)) {
            m.access = Access::Transform;
            m.transformMember = *tm;
        } else if (t.access == Access::Field && t.field->cppType && *t.field->cppType == CppTypeOf(t.shape)) {
            m.access = Access::Address;
            m.address = t.field->address(self);
        }
    }
    m.first = members_.empty() ? 0 : members_.back().first + members_.back().count;
    members_.push_back(std::move(m));
    return members_.back().first + t.channel;
}

void CurveBindings::BeginFrame() { ++frame_; }

void CurveBindings::BeginLayer() { ++layer_; }

void CurveBindings::Sample(size_t clip, float time, float weight) {
    for (const Curve& c : clipCurves_[clip]) {
        float v = c.curve->Evaluate(time);
        size_t ch = size_t(c.channel);
        if (layerStamp_[ch] != layer_) {
            layerStamp_[ch] = layer_;
            layerSum_[ch] = 0.0f;
            layerWeight_[ch] = 0.0f;
            layerTouched_.push_back(c.channel);
        }
        layerSum_[ch] += weight * v;
        layerWeight_[ch] += weight;
    }
}

void CurveBindings::EndLayer(float weight) {
    for (int c : layerTouched_) {
        size_t ch = size_t(c);
        float v = layerSum_[ch];
        if (layerWeight_[ch] < 1.0f) v += (1.0f - layerWeight_[ch]) * defaults_[ch];
        if (weight < 1.0f) {
            float below = frameStamp_[ch] == frame_ ? values_[ch] : defaults_[ch];
            v = below + (v - below) * weight;
        }
        values_[ch] = v;
        frameStamp_[ch] = frame_;
    }
    layerTouched_.clear();
}

bool CurveBindings::Apply(const std::shared_ptr<ObjectLife>& guard) {
    for (Member& m : members_) {
        if (m.failed) continue;
        float out[4];
        unsigned set = 0;
        for (int k = 0; k < m.count; ++k) {
            size_t ch = size_t(m.first + k);
            uint32_t stamp = frameStamp_[ch];
            if (stamp == frame_)
                out[k] = values_[ch];
            else if (stamp != 0 && stamp + 1 == frame_)
                out[k] = defaults_[ch];
            else
                continue;
            set |= 1u << k;
        }
        if (set == 0) continue;
        Object* owner = m.owner->object;
        if (!owner) continue;
        if (set != (1u << m.count) - 1) {
            float current[4];
            Read(m, *owner, current);
            for (int k = 0; k < m.count; ++k)
                if (!(set & (1u << k))) out[k] = current[k];
        }
        Write(m, *owner, out);
        bool runsGameCode = m.access == Access::Property || m.access == Access::Active || m.access == Access::Custom;
        if (runsGameCode && !guard->object) return false;
    }
    return true;
}

void CurveBindings::Read(Member& m, Object& owner, float* out) {
    try {
        switch (m.access) {
            case Access::Transform: {
                auto& t = static_cast<Transform&>(owner);
                switch (m.transformMember) {
                    case TransformMember::LocalPosition:
                        CopyOut(t.localPosition(), out, 3);
                        break;
                    case TransformMember::LocalRotation:
                        CopyOut(t.localRotation(), out, 4);
                        break;
                    case TransformMember::LocalEulerAngles:
                        CopyOut(t.localEulerAngles(), out, 3);
                        break;
                    case TransformMember::LocalScale:
                        CopyOut(t.localScale(), out, 3);
                        break;
                    case TransformMember::Position:
                        CopyOut(t.position(), out, 3);
                        break;
                    case TransformMember::Rotation:
                        CopyOut(t.rotation(), out, 4);
                        break;
                    case TransformMember::EulerAngles:
                        CopyOut(t.eulerAngles(), out, 3);
                        break;
                }
                break;
            }
            case Access::Address:
                ReadAddress(m.shape, m.address, out);
                break;
            case Access::Field: {
                SerializeContext plain;
                FromValue(m.shape, m.field->get(&owner, plain), out);
                break;
            }
            case Access::Property: {
                SerializeContext plain;
                FromValue(m.shape, m.property->get(&owner, plain), out);
                break;
            }
            case Access::Active:
                out[0] = static_cast<GameObject&>(owner).activeSelf() ? 1.0f : 0.0f;
                break;
            case Access::Custom:
                out[0] = m.custom.get();
                break;
        }
    } catch (...) {
        m.failed = true;
        Debug::LogException(std::current_exception(), context_, "reading animated member " + m.root);
        for (int k = 0; k < m.count; ++k) out[k] = 0.0f;
    }
}

void CurveBindings::Write(Member& m, Object& owner, const float* in) {
    try {
        switch (m.access) {
            case Access::Transform: {
                auto& t = static_cast<Transform&>(owner);
                switch (m.transformMember) {
                    case TransformMember::LocalPosition:
                        t.set_localPosition(CopyIn<Vector3>(in, 3));
                        break;
                    case TransformMember::LocalRotation:
                        t.set_localRotation(Normalised(in));
                        break;
                    case TransformMember::LocalEulerAngles:
                        t.set_localEulerAngles(CopyIn<Vector3>(in, 3));
                        break;
                    case TransformMember::LocalScale:
                        t.set_localScale(CopyIn<Vector3>(in, 3));
                        break;
                    case TransformMember::Position:
                        t.set_position(CopyIn<Vector3>(in, 3));
                        break;
                    case TransformMember::Rotation:
                        t.set_rotation(Normalised(in));
                        break;
                    case TransformMember::EulerAngles:
                        t.set_eulerAngles(CopyIn<Vector3>(in, 3));
                        break;
                }
                break;
            }
            case Access::Address:
                WriteAddress(m.shape, m.address, in);
                break;
            case Access::Field: {
                SerializeContext plain;
                m.field->set(&owner, ToValue(m.shape, in), plain);
                break;
            }
            case Access::Property: {
                SerializeContext plain;
                m.property->set(&owner, ToValue(m.shape, in), plain);
                break;
            }
            case Access::Active:
                static_cast<GameObject&>(owner).SetActive(in[0] > 0.5f);
                break;
            case Access::Custom:
                m.custom.set(in[0]);
                break;
        }
    } catch (...) {
        // Once: a member that throws would otherwise log every frame.
        m.failed = true;
        Debug::LogException(std::current_exception(), context_, "writing animated member " + m.root);
    }
}

}  // namespace detail
}  // namespace engine
