// Member resolution for clips (AnimationBindings) and the animators' bound
// members (CurveBindings): both read a member name the same way.
#include "engine/anim/AnimationBindings.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/CurveBindings.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/MemberAccessor.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// The route by which a bound member is read and written. Describe gives Member, Active or Custom;
// Bind turns Member into Transform once it has found a real Transform with an entry in the table.
enum class Access : uint8_t { Transform, Member, Active, Custom };

// Transform members are reached through its accessors, which keep the
// world and local values in step.
struct TransformMember {
    const char* name;
    // The array holds one float per part: four for a quaternion, three for the others.
    void (*read)(const Transform& t, float* out);
    void (*write)(Transform& t, const float* in);
};

// Inlined rather than through the value shapes: transform curves are the
// animators' hottest path.
template <class V, V (Transform::*Get)() const, void (Transform::*Set)(const V&)>
TransformMember Reached(const char* name) {
    constexpr int parts = std::is_same_v<V, Quaternion> ? 4 : 3;
    return {name,
            [](const Transform& t, float* out) {
                const V v = (t.*Get)();
                for (int k = 0; k < parts; ++k) out[k] = v[k];
            },
            [](Transform& t, const float* in) {
                V v{};
                for (int k = 0; k < parts; ++k) v[k] = in[k];
                // Channels are blended one by one, which shortens a quaternion: halfway between
                // (0, 0, 0, 1) and (0, 0, 1, 0) lies (0, 0, 0.5, 0.5), of length about 0.71.
                // Normalizing makes it a rotation again.
                if constexpr (std::is_same_v<V, Quaternion>) v = Quaternion::Normalize(v);
                (t.*Set)(v);
            }};
}

const TransformMember* TransformMemberOf(std::string_view name) {
    // Static, so a bound member can keep a pointer to its entry for as long as it likes.
    static const TransformMember members[] = {
        Reached<Vector3, &Transform::localPosition, &Transform::set_localPosition>("localPosition"),
        Reached<Quaternion, &Transform::localRotation, &Transform::set_localRotation>("localRotation"),
        Reached<Vector3, &Transform::localEulerAngles, &Transform::set_localEulerAngles>("localEulerAngles"),
        Reached<Vector3, &Transform::localScale, &Transform::set_localScale>("localScale"),
        Reached<Vector3, &Transform::position, &Transform::set_position>("position"),
        Reached<Quaternion, &Transform::rotation, &Transform::set_rotation>("rotation"),
        Reached<Vector3, &Transform::eulerAngles, &Transform::set_eulerAngles>("eulerAngles")};
    for (const TransformMember& m : members)
        if (name == m.name) return &m;
    return nullptr;
}

// What a member name means for a type, before any object is at hand.
struct Target {
    Access access = Access::Member;
    // One part, as "active" and the float members have.
    const ValueShape* shape = ValueShape::Find("bool");
    int channel = 0;
    const FieldInfo* field = nullptr;
    const PropertyInfo* property = nullptr;
    const FloatMembers* custom = nullptr;
    // The part that names one member: several curves on its channels share it.
    std::string_view root;
};

// Returns an empty string and fills t when the member can be animated, otherwise the reason why
// not. After a failure t may be half filled and must not be used.
std::string Describe(const TypeInfo& type, std::string_view member, Target& t) {
    if (member.empty()) return "no member is named";
    if (&type == &GameObject::StaticType()) {
        if (member != "active") return "a game object has only \"active\" to animate";
        t.access = Access::Active;
        t.root = member;
        return {};
    }
    if (!type.IsSubclassOf(Component::StaticType())) return type.name() + " is not a component";
    // Asked before fields and properties, and with the whole name, dots included. Such a member
    // therefore hides a field of the same name, and its root is the full name, so it shares its
    // channel with no other name.
    if (const FloatMembers* custom = type.FindFloatMembers(member)) {
        t.access = Access::Custom;
        t.custom = custom;
        t.root = member;
        return {};
    }
    size_t dot = member.find('.');
    // Splits at the first dot only: "a.b.c" gives "a" and "b.c". Without a dot the root is the
    // whole name and the part is empty.
    std::string_view root = member.substr(0, dot);
    std::string_view sub = dot == std::string_view::npos ? std::string_view() : member.substr(dot + 1);
    TypeNameFn nameOfType = nullptr;
    if (const FieldInfo* f = type.FindField(root)) {
        t.field = f;
        nameOfType = f->valueType;
    } else if (const PropertyInfo* p = type.FindProperty(root)) {
        // A curve has to write its member, so a property without a setter is refused here rather
        // than when the clip plays.
        if (!p->set) return type.name() + "." + std::string(root) + " is read-only";
        t.property = p;
        nameOfType = p->valueType;
    } else {
        return type.name() + " has no field or property '" + std::string(root) + "'";
    }
    std::string valueTypeName = nameOfType ? nameOfType() : std::string("value of unknown type");
    const std::string* valueType = &valueTypeName;
    const ValueShape* shape = ValueShape::Find(*valueType);
    if (!shape) return std::string(root) + " is a " + *valueType + ", which cannot be animated";
    t.shape = shape;
    t.root = root;
    if (shape->parts == 1) {
        if (dot != std::string_view::npos) return std::string(root) + " is a " + *valueType + " and has no parts";
        return {};
    }
    t.channel = shape->PartOf(sub);
    if (t.channel < 0)
        return std::string(root) + " is a " + *valueType + ": name one of its parts (" + std::string(root) + "." +
               shape->partNames[0] + ")";
    return {};
}

}  // namespace

// Judges by the type alone. A name that passes can still fail in Bind, where the child, the
// component or the custom member may be absent on the actual object.
std::string AnimationBindings::Check(const TypeInfo& type, std::string_view member) {
    Target t;
    return Describe(type, member, t);
}

namespace detail {

// One animated member of one object. It owns the channels from first to first + count - 1, and
// these index the value, default and stamp arrays alike.
struct CurveBindings::Member {
    Access access;
    const ValueShape* shape;
    const TransformMember* transform = nullptr;
    int first = 0;
    int count = 1;
    // Set when a read or write throws. Apply then skips the member until Build makes the bindings
    // anew.
    bool failed = false;
    // Holds the life record, not the object, so its object pointer can be tested before each use.
    std::shared_ptr<ObjectLife> owner;
    MemberAccessor member;
    FloatAccess custom;
    // Identity, so that the curves of several clips on one member share it.
    std::string path;
    const TypeInfo* type;
    // A copy, because the root in Target only points into the clip's binding.
    std::string root;
};

// Defined here, where Member is a complete type, as creating and destroying members_ needs it.
CurveBindings::CurveBindings() = default;
CurveBindings::~CurveBindings() = default;

// Drops the old bindings and binds every curve first, since the arrays can be sized only when all
// members are known. The current values of the members then become the defaults that blending
// falls back on.
void CurveBindings::Build(GameObject& root, const std::vector<const AnimationClip*>& clips, const Object* context) {
    context_ = context;
    members_.clear();
    clipCurves_.assign(clips.size(), {});
    for (size_t i = 0; i < clips.size(); ++i) {
        // A null clip keeps its empty list, so the index passed to Sample still matches the
        // position in clips.
        if (!clips[i]) continue;
        const auto& curves = clips[i]->curves();
        for (size_t c = 0; c < curves.size(); ++c) {
            int channel = Bind(root, *clips[i], c);
            // Points at the curve inside the clip, so the clip's curves must stay in place until
            // the next Build.
            if (channel >= 0) clipCurves_[i].push_back({&curves[c].curve, channel});
        }
    }
    // Members take adjoining ranges, so the last one's end is the total: three parts at 0 and four
    // at 3 make 7 channels.
    size_t channels = members_.empty() ? 0 : size_t(members_.back().first + members_.back().count);
    defaults_.assign(channels, 0.0f);
    values_.assign(channels, 0.0f);
    layerSum_.assign(channels, 0.0f);
    layerWeight_.assign(channels, 0.0f);
    layerStamp_.assign(channels, 0);
    frameStamp_.assign(channels, 0);
    layerTouched_.clear();
    layerTouched_.reserve(channels);
    // Starts above the stamps' 0, which stands for a channel that was never animated.
    frame_ = 1;
    for (Member& m : members_)
        if (Object* owner = m.owner->object) Read(m, *owner, &defaults_[size_t(m.first)]);
}

// Returns the channel for one curve, or -1 after a warning, in which case Build leaves the curve
// out and goes on.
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
    // Curves on parts of one member share its entry: with first at 7, parts 0 and 1 get channels 7
    // and 8. Apply can then write the member once with all its parts.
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
    m.count = t.shape->parts;
    m.path = b.path;
    m.type = b.type;
    m.root = std::string(t.root);
    if (t.access == Access::Active) {
        m.owner = go->life();
    } else {
        Component* c = go->GetComponent(*b.type);
        if (!c) return warn("'" + go->name() + "' has no " + b.type->name());
        m.owner = c->life();
        if (t.access == Access::Custom) {
            m.custom = t.custom->resolve(*c, b.propertyName);
            if (!m.custom) return warn(c->GetType().name() + " has no '" + b.propertyName + "'");
        } else if (const TransformMember* tm = TransformMemberOf(t.root);
                   tm && t.property && dynamic_cast<Transform*>(c)) {
            m.access = Access::Transform;
            m.transform = tm;
        } else if (t.field) {
            m.member = MemberAccessor(*c, *t.field);
        } else {
            m.member = MemberAccessor(*c, *t.property);
        }
    }
    m.first = members_.empty() ? 0 : members_.back().first + members_.back().count;
    members_.push_back(std::move(m));
    // Read from the list, because m has been moved from.
    return members_.back().first + t.channel;
}

// A frame runs BeginFrame, then BeginLayer, Sample for each clip and EndLayer for each layer from
// the lowest up, then Apply. Raising the number outdates all earlier stamps without clearing an
// array.
void CurveBindings::BeginFrame() { ++frame_; }

void CurveBindings::BeginLayer() { ++layer_; }

void CurveBindings::Sample(size_t clip, float time, float weight) {
    for (const Curve& c : clipCurves_[clip]) {
        float v = c.curve->Evaluate(time);
        size_t ch = size_t(c.channel);
        // The first curve to reach a channel in this layer clears its sums and lists it for
        // EndLayer, so untouched channels cost nothing.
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
        // The default fills the weight the clips leave open. A clip at 0.25 with value 10 over a
        // default of 2 gives 2.5 + 0.75 * 2 = 4.
        if (layerWeight_[ch] < 1.0f) v += (1.0f - layerWeight_[ch]) * defaults_[ch];
        if (weight < 1.0f) {
            // Below is the result of earlier layers in this frame, or the default if none touched
            // the channel. With 2 below, a value of 4 at layer weight 0.5 gives 3.
            float below = frameStamp_[ch] == frame_ ? values_[ch] : defaults_[ch];
            v = below + (v - below) * weight;
        }
        values_[ch] = v;
        frameStamp_[ch] = frame_;
    }
    layerTouched_.clear();
}

// Writes the blended values to their members. Returns false as soon as the guard's object is found
// gone after a write, and touches no binding after that.
bool CurveBindings::Apply(const std::shared_ptr<ObjectLife>& guard) {
    for (Member& m : members_) {
        if (m.failed) continue;
        float out[4];
        unsigned set = 0;
        for (int k = 0; k < m.count; ++k) {
            size_t ch = size_t(m.first + k);
            uint32_t stamp = frameStamp_[ch];
            // In frame 8, stamp 8 takes the blended value and stamp 7 goes back to the default,
            // once, as animation has just let go of it. Stamp 6 is left alone, so other code can
            // set that part. The test for 0 keeps frame 1 from taking "never" for the frame
            // before.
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
        // A member is written whole, so parts without a value keep their current one. With three
        // parts the full mask is 7; a mask of 5 means that the middle part is read back.
        if (set != (1u << m.count) - 1) {
            float current[4];
            Read(m, *owner, current);
            for (int k = 0; k < m.count; ++k)
                if (!(set & (1u << k))) out[k] = current[k];
        }
        Write(m, *owner, out);
        // Property setters, SetActive and custom setters can run code that destroys the guard's
        // object; plain fields and the Transform route are not checked.
        bool runsGameCode = m.access == Access::Member ? m.member.property() != nullptr : m.access != Access::Transform;
        if (runsGameCode && !guard->object) return false;
    }
    return true;
}

void CurveBindings::Read(Member& m, Object& owner, float* out) {
    try {
        switch (m.access) {
            case Access::Transform:
                m.transform->read(static_cast<Transform&>(owner), out);
                break;
            case Access::Member:
                m.member.ReadParts(*m.shape, out);
                break;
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
        // Gives the caller defined numbers, as a read that threw may have filled only some of
        // them.
        for (int k = 0; k < m.count; ++k) out[k] = 0.0f;
    }
}

void CurveBindings::Write(Member& m, Object& owner, const float* in) {
    try {
        switch (m.access) {
            case Access::Transform:
                m.transform->write(static_cast<Transform&>(owner), in);
                break;
            case Access::Member:
                m.member.WriteParts(*m.shape, in);
                break;
            case Access::Active:
                // Activity blends as a number from 0 to 1, so it needs a threshold: 0.6 activates,
                // while exactly 0.5 deactivates.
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
