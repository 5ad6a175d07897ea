// Loaders of animation clips (*.anim.json) and animator controllers
// (*.controller.json). A file that is not a JSON object does not load; any
// other problem is logged as "file: place: message" (place as in
// "layers[0].states[2].clip"), what it concerns is left out, and the rest
// loads.
//
// Clip:       {"length": s, "frameRate": 60, "loop": false,
//              "curves": [{"path": "", "component": "Transform", "member": "localPosition.x",
//                          "keys": [[time, value, inTangent, outTangent], [time, value], ...]}],
//              "events": [{"time": s, "method": "Name", "arg": 1 | 2.5 | "text" | {"asset": path},
//                          "floatParameter": 2.5, "intParameter": 1, "stringParameter": "text",
//                          "objectReferenceParameter": {"asset": path}}]}
//   A key without tangents is flat there; a tangent may be "Infinity" or
//   "-Infinity" to hold a value until the next key. Without "length" the clip
//   lasts until its last key or event.
// Controller: {"parameters": [{"name": "Speed", "type": "Float|Int|Bool|Trigger", "default": 0}],
//              "layers": [{"name": "Base Layer", "weight": 1, "defaultState": "Idle", "iKPass": false,
//                          "behaviours": [...],
//                          "states": [{"name": "Idle", "clip": path, "speed": 1, "speedParameter": "",
//                                      "tag": "", "loop": bool, "behaviours": [{"type": T, "fields": {...}}]}],
//                          "transitions": [{"from": "Idle" | "any", "to": "Run",
//                                           "conditions": [{"parameter": "Speed", "mode": "Greater", "value": 0.1}],
//                                           "hasExitTime": false, "exitTime": 1, "duration": 0,
//                                           "fixedDuration": true, "offset": 0, "canTransitionToSelf": true}]}]}
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <optional>

#include "engine/anim/AnimationBindings.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Json.h"

namespace engine {

namespace {

// Extends a place by a key: "curves[2]" and "keys" give "curves[2].keys". The root has the empty
// place, so its keys stand alone, without a leading dot.
std::string Place(const std::string& place, std::string_view key) {
    return place.empty() ? std::string(key) : place + "." + std::string(key);
}

std::string Item(const std::string& place, size_t index) { return place + "[" + std::to_string(index) + "]"; }

// Reads one file's values and reports what is wrong with them under the file's name. Its readers
// share a convention: a value of the wrong kind is reported here and leaves the output unchanged,
// so defaults survive, while an absent key is silent and left for the caller to judge.
class FileReader {
public:
    // The name is taken from the member file_, not from the parameter, which has been moved from
    // by then.
    explicit FileReader(std::filesystem::path file) : file_(std::move(file)), name_(Assets::NameOf(file_)) {}

    const std::filesystem::path& file() const { return file_; }

    // The error goes back to the caller instead of the log, since a file that fails here does not
    // load at all.
    std::optional<Value> Parse(std::string& error) const { return ReadJsonObjectFile(file_.string(), error); }

    void Problem(const std::string& place, const std::string& message) const {
        Debug::LogError(name_ + ": " + (place.empty() ? "" : place + ": ") + message);
    }

    // False (reported) when `v` is not a JSON object; reports keys it does not know.
    bool Expect(const Value& v, const std::string& place, std::initializer_list<std::string_view> known) const {
        if (v.kind() != Value::Kind::Members) {
            Problem(place, std::string("expected an object, found ") + v.kindName());
            return false;
        }
        // Unknown keys are reported but do not fail the object, so a misspelt key costs only
        // itself.
        for (const auto& [key, value] : v.asMembers()) {
            bool ok = false;
            for (std::string_view k : known) ok = ok || key == k;
            if (!ok) Problem(Place(place, key), "unknown key");
        }
        return true;
    }

    // Each reads an optional key: true when present and of the right kind,
    // reported when present and not.
    bool Get(const Value& v, const char* key, float& out, const std::string& place) const {
        const Value* m = v.Find(key);
        if (!m) return false;
        // Whole numbers pass too, so 1 is as good as 1.0.
        if (!m->isNumber()) return Wrong(*m, key, "a number", place);
        out = m->asFloat();
        return true;
    }
    bool Get(const Value& v, const char* key, int& out, const std::string& place) const {
        const Value* m = v.Find(key);
        if (!m) return false;
        // Judged by value, not by how it is written: 3.0 is read as 3, while 2.5 is reported.
        if (!m->isNumber() || std::floor(m->asDouble()) != m->asDouble()) return Wrong(*m, key, "an integer", place);
        out = int(m->asDouble());
        return true;
    }
    bool Get(const Value& v, const char* key, bool& out, const std::string& place) const {
        const Value* m = v.Find(key);
        if (!m) return false;
        // Numbers do not stand in for booleans: 1 is reported, not read as true.
        if (m->kind() != Value::Kind::Bool) return Wrong(*m, key, "true or false", place);
        out = m->asBool();
        return true;
    }
    bool Get(const Value& v, const char* key, std::string& out, const std::string& place) const {
        const Value* m = v.Find(key);
        if (!m) return false;
        if (m->kind() != Value::Kind::String) return Wrong(*m, key, "a string", place);
        out = m->asString();
        return true;
    }
    // Reads the name through the string Get, which reports a wrong kind, then looks it up among
    // the enum's members. An unknown name is reported with the list of valid ones, and `out` is
    // written only on success.
    template <class E>
    bool GetEnum(const Value& v, const char* key, E& out, const std::string& place) const {
        std::string name;
        if (!Get(v, key, name, place)) return false;
        int64_t value = 0;
        if (!EnumTraits<E>::Info().ValueOf(name, value)) {
            std::string names;
            for (const auto& m : EnumTraits<E>::Info().members) names += (names.empty() ? "" : ", ") + m.name;
            Problem(Place(place, key), "'" + name + "' is none of " + names);
            return false;
        }
        out = E(value);
        return true;
    }
    // Reported when absent.
    bool Need(const Value& v, const char* key, std::string& out, const std::string& place) const {
        if (Get(v, key, out, place)) return true;
        // A key of the wrong kind was reported by Get already; checking for absence keeps it to
        // one message per problem.
        if (!v.Find(key)) Problem(place, std::string("needs \"") + key + "\"");
        return false;
    }
    // An optional list; null when absent or not a list (reported).
    const Value::Array* List(const Value& v, const char* key, const std::string& place) const {
        const Value* m = v.Find(key);
        if (!m) return nullptr;
        if (m->kind() != Value::Kind::Array) {
            Wrong(*m, key, "a list", place);
            return nullptr;
        }
        // Points into `v`, so the list is usable only as long as `v` lives and is not changed.
        return &m->asArray();
    }

    // An asset named by a path string or {"asset": path}.
    engine::Object* Asset(const Value& v, const TypeInfo& type, const std::string& place) const {
        // Picks the value that holds the path for either form; a value of any other kind gives
        // null and is reported below.
        const Value* path = v.kind() == Value::Kind::String    ? &v
                            : v.kind() == Value::Kind::Members ? v.Find("asset")
                                                               : nullptr;
        if (!path || path->kind() != Value::Kind::String) {
            Problem(place, "expected a path or {\"asset\": path}");
            return nullptr;
        }
        std::string error;
        // The file is passed along so that a path can be relative to it. Callers cast the result
        // on the strength of `type`, so they must pass the type they cast to.
        engine::Object* o = Assets::Load(path->asString(), type, file_, error);
        if (!o) Problem(place, error);
        return o;
    }

    // Cuts by length without comparing the ending, so the suffix must be the one the file was
    // loaded by: "Run.anim.json" less ".anim.json" is "Run". A name no longer than the suffix
    // stays whole, so that it never becomes empty.
    std::string Stem(std::string_view suffix) const {
        std::string name = file_.filename().string();
        return name.size() > suffix.size() ? name.substr(0, name.size() - suffix.size()) : name;
    }

private:
    // Returns false at all times, so that a reader can report and fail in one statement.
    bool Wrong(const Value& v, const char* key, const char* wanted, const std::string& place) const {
        Problem(Place(place, key), std::string("expected ") + wanted + ", found " + v.kindName());
        return false;
    }

    // Must stay declared before name_, because members are initialized in this order and name_ is
    // computed from it.
    std::filesystem::path file_;
    std::string name_;
};

// --- clips ---------------------------------------------------------------------

bool ReadTangent(const Value& v, float& out) {
    // JSON has no literal for infinity, hence the two strings, matched exactly. On false `out`
    // keeps its value.
    if (v.isNumber()) {
        out = v.asFloat();
        return true;
    }
    if (v.kind() != Value::Kind::String) return false;
    if (v.asString() == "Infinity")
        out = std::numeric_limits<float>::infinity();
    else if (v.asString() == "-Infinity")
        out = -std::numeric_limits<float>::infinity();
    else
        return false;
    return true;
}

// Adds one curve to the clip, or reports why not. The clip is touched only by the last statement,
// so a curve that fails at any step leaves no trace in it.
void ReadCurve(const FileReader& in, const Value& v, const std::string& place, AnimationClip& clip) {
    if (!in.Expect(v, place, {"path", "component", "member", "keys"})) return;
    std::string path, component, member;
    in.Get(v, "path", path, place);
    if (!in.Need(v, "component", component, place) || !in.Need(v, "member", member, place)) return;
    const TypeInfo* type = TypeRegistry::Find(component);
    if (!type) {
        in.Problem(Place(place, "component"), "unknown component type '" + component + "'");
        return;
    }
    // Asked at load, so that a member no clip can animate is reported with its place in the file,
    // and not first met when an animator binds the clip.
    if (std::string why = AnimationBindings::Check(*type, member); !why.empty()) {
        in.Problem(Place(place, "member"), why);
        return;
    }
    const Value::Array* keys = in.List(v, "keys", place);
    if (!keys || keys->empty()) {
        // List has reported a "keys" that is not a list, so this speaks only for the other two
        // cases: an absent key (Find is null) and an empty list (`keys` is set). With "keys": 5
        // neither holds and no second message appears.
        if (!v.Find("keys") || keys) in.Problem(place, "needs \"keys\", at least one");
        return;
    }
    std::vector<Keyframe> frames;
    for (size_t i = 0; i < keys->size(); ++i) {
        const Value& k = (*keys)[i];
        // Two or four elements; with three, one tangent would be missing, so such a key is
        // refused.
        bool ok = k.kind() == Value::Kind::Array && (k.asArray().size() == 2 || k.asArray().size() == 4);
        Keyframe f;
        if (ok) {
            const auto& a = k.asArray();
            ok = a[0].isNumber() && a[1].isNumber();
            if (ok) {
                f.time = a[0].asFloat();
                f.value = a[1].asFloat();
            }
            // A key of two elements skips this and keeps the tangents of a default Keyframe.
            if (ok && a.size() == 4) ok = ReadTangent(a[2], f.inTangent) && ReadTangent(a[3], f.outTangent);
        }
        // One bad key drops the whole curve, since a curve without one of its keys would run
        // through other values.
        if (!ok) {
            in.Problem(Item(Place(place, "keys"), i), "a key is [time, value] or [time, value, inTangent, outTangent]");
            return;
        }
        frames.push_back(f);
    }
    // SetCurve would replace the earlier curve silently, so duplicates have to be caught before
    // it. The same three parts are compared as there: path, type and member.
    for (const auto& existing : clip.curves())
        if (existing.path == path && existing.type == type && existing.propertyName == member) {
            in.Problem(place, "a second curve on " + component + "." + member + "; the first stands");
            return;
        }
    clip.SetCurve(path, *type, member, AnimationCurve(std::move(frames)));
}

// Fills `out` and returns true when the event can be used. A missing time or method or a bad "arg"
// drops the event, whereas a bad value under one of the typed parameter keys is reported and the
// event stays. `out` may be partly filled on false.
bool ReadEvent(const FileReader& in, const Value& v, const std::string& place, AnimationEvent& out) {
    if (!in.Expect(
            v, place,
            {"time", "method", "arg", "floatParameter", "intParameter", "stringParameter", "objectReferenceParameter"}))
        return false;
    if (!in.Get(v, "time", out.time, place)) {
        if (!v.Find("time")) in.Problem(place, "needs \"time\"");
        return false;
    }
    if (!in.Need(v, "method", out.functionName, place)) return false;
    if (out.functionName.empty()) {
        in.Problem(Place(place, "method"), "is empty");
        return false;
    }
    // Stricter than FileReader::Asset, which also takes a bare path: for an argument a bare string
    // is text, so an object has to be written as {"asset": path}.
    auto asset = [&](const Value& reference, const std::string& where) -> engine::Object* {
        if (reference.kind() == Value::Kind::Members && reference.Find("asset"))
            return in.Asset(reference, engine::Object::StaticType(), where);
        in.Problem(where, "an object is {\"asset\": path}");
        return nullptr;
    };
    const Value* arg = v.Find("arg");
    // A null "arg" counts as no argument and leaves `parameter` null.
    if (arg && !arg->isNull()) {
        if (arg->isNumber()) {
            out.parameter = *arg;
            // A number also fills the typed members: 2 sets the float to 2 and the int to 2, while
            // 2.5 sets the float and leaves the int at 0.
            out.floatParameter = arg->asFloat();
            if (arg->kind() == Value::Kind::Int) out.intParameter = int(arg->asInt());
        } else if (arg->kind() == Value::Kind::String) {
            out.parameter = *arg;
            out.stringParameter = arg->asString();
        } else if (arg->kind() == Value::Kind::Members && arg->Find("asset")) {
            engine::Object* o = asset(*arg, Place(place, "arg"));
            // Without its object the method would be called with the wrong argument, so the event
            // is dropped; the load has reported the reason.
            if (!o) return false;
            out.parameter = Value::FromObject(o);
            out.objectReferenceParameter = Ref(o);
        } else {
            in.Problem(Place(place, "arg"), "an argument is a number, a string or {\"asset\": path}");
            return false;
        }
    }
    // Read after "arg" so that an explicit key wins over what "arg" filled in: "arg": 2 with
    // "intParameter": 7 gives parameter 2, float 2 and int 7.
    in.Get(v, "floatParameter", out.floatParameter, place);
    in.Get(v, "intParameter", out.intParameter, place);
    in.Get(v, "stringParameter", out.stringParameter, place);
    // A reference that fails to load is reported and leaves this empty, but the event is kept.
    if (const Value* o = v.Find("objectReferenceParameter"); o && !o->isNull())
        out.objectReferenceParameter = Ref(asset(*o, Place(place, "objectReferenceParameter")));
    return true;
}

// Returns null with `error` set only when the file cannot be parsed. After that a clip always
// results, less the parts that were reported. The clip is created after parsing, so a failed file
// adds no object to the world.
Object* LoadClip(const std::filesystem::path& file, std::string& error) {
    FileReader in(file);
    std::optional<Value> root = in.Parse(error);
    if (!root) return nullptr;
    // Called for its reports of unknown keys; the result is ignored because Parse yields only
    // objects.
    in.Expect(*root, "", {"length", "frameRate", "loop", "curves", "events"});
    auto* clip = World::current().Create<AnimationClip>();
    clip->set_name(in.Stem(".anim.json"));
    float number = 0.0f;
    if (in.Get(*root, "length", number, "")) {
        // AnimationClip takes a negative length to mean the keyed length, so one in the file is
        // refused instead of passed on. Zero is accepted and gives a clip of length 0.
        if (number < 0.0f)
            in.Problem("length", "must not be negative");
        else
            clip->set_length(number);
    }
    if (in.Get(*root, "frameRate", number, "")) {
        // Zero is refused here, unlike for the length; the clip then keeps its default of 60.
        if (number <= 0.0f)
            in.Problem("frameRate", "must be positive");
        else
            clip->set_frameRate(number);
    }
    bool loop = false;
    if (in.Get(*root, "loop", loop, "")) clip->set_wrapMode(loop ? WrapMode::Loop : WrapMode::Once);
    if (const Value::Array* curves = in.List(*root, "curves", ""))
        for (size_t i = 0; i < curves->size(); ++i) ReadCurve(in, (*curves)[i], Item("curves", i), *clip);
    if (const Value::Array* events = in.List(*root, "events", "")) {
        std::vector<AnimationEvent> list;
        for (size_t i = 0; i < events->size(); ++i) {
            // A fresh event for each entry, so that nothing carries over from one that was dropped
            // half read.
            AnimationEvent e;
            if (ReadEvent(in, (*events)[i], Item("events", i), e)) list.push_back(std::move(e));
        }
        // Handed over in one go, so the list is sorted once; events of equal time keep their order
        // in the file.
        clip->set_events(std::move(list));
    }
    return clip;
}

// --- controllers ---------------------------------------------------------------

// Fields of state machine behaviours may name assets, relative to the file.
class FieldContext : public SerializeContext {
public:
    // Holds the reader by reference, so a context must not outlive the load it was made in. The
    // place names the field being set, which puts both kinds of report below at the right spot.
    FieldContext(const FileReader& in, std::string place) : in_(in), place_(std::move(place)) {}

    // A reference of the wrong shape throws, and ReadBehaviours catches and reports it. An asset
    // that does not load is reported here and gives null without throwing.
    engine::Object* Resolve(const Value& reference, const TypeInfo& expected) override {
        if (reference.kind() == Value::Kind::Object) return reference.asObject();
        if (reference.kind() != Value::Kind::Members || !reference.Find("asset"))
            throw ValueError("a controller can refer to assets only ({\"asset\": path})");
        std::string error;
        engine::Object* o = Assets::Load(reference.Find("asset")->asString(), expected, in_.file(), error);
        if (!o) Report(error);
        return o;
    }
    void Report(const std::string& message) override { in_.Problem(place_, message); }

private:
    const FileReader& in_;
    std::string place_;
};

// Creates a new behaviour for each entry of the owner's list, where the owner is a layer or a
// state. An unusable type skips the entry; a bad field loses only that field. Without a list the
// result is empty.
std::vector<std::shared_ptr<StateMachineBehaviour>> ReadBehaviours(const FileReader& in, const Value& owner,
                                                                   const std::string& place) {
    std::vector<std::shared_ptr<StateMachineBehaviour>> out;
    const Value::Array* list = in.List(owner, "behaviours", place);
    if (!list) return out;
    for (size_t i = 0; i < list->size(); ++i) {
        std::string where = Item(Place(place, "behaviours"), i);
        const Value& v = (*list)[i];
        if (!in.Expect(v, where, {"type", "fields"})) continue;
        std::string typeName;
        if (!in.Need(v, "type", typeName, where)) continue;
        const TypeInfo* type = TypeRegistry::Find(typeName);
        // These checks must come before the creation below: an abstract type has no instances, and
        // the static_cast is valid only for a subclass of StateMachineBehaviour.
        if (!type || !type->IsSubclassOf(StateMachineBehaviour::StaticType()) || type->IsAbstract()) {
            in.Problem(Place(where, "type"), "'" + typeName + "' is not a state machine behaviour");
            continue;
        }
        // Create gives up its ownership through release, and the shared pointer takes it over at
        // once.
        std::shared_ptr<StateMachineBehaviour> b(static_cast<StateMachineBehaviour*>(type->Create().release()));
        b->set_name(typeName);
        if (const Value* fields = v.Find("fields")) {
            if (fields->kind() != Value::Kind::Members) {
                in.Problem(Place(where, "fields"), std::string("expected an object, found ") + fields->kindName());
            } else {
                for (const auto& [key, value] : fields->asMembers()) {
                    // One context per field, so that a report reads like
                    // "layers[0].states[1].behaviours[0].fields.speed".
                    FieldContext context(in, Place(Place(where, "fields"), key));
                    const FieldInfo* f = type->FindField(key);
                    if (!f) {
                        context.Report("unknown field of " + typeName);
                        continue;
                    }
                    // Decided from the key together with the whole object of fields; a field that
                    // gives way is skipped without a report.
                    if (f->GivesWay(key, *fields)) continue;
                    // Caught for each field, so that one bad value does not stop the fields after
                    // it.
                    try {
                        f->set(static_cast<engine::Object*>(b.get()), value, context);
                    } catch (const ValueError& e) {
                        context.Report(e.what());
                    }
                }
            }
        }
        out.push_back(std::move(b));
    }
    return out;
}

// Adds one parameter to the controller. Name and type are required; a bad default is only
// reported, and the parameter is added with its initial default, since conditions may still name
// it.
void ReadParameter(const FileReader& in, const Value& v, const std::string& place, AnimatorController& c) {
    using Type = AnimatorControllerParameterType;
    if (!in.Expect(v, place, {"name", "type", "default"})) return;
    AnimatorControllerParameter p;
    if (!in.Need(v, "name", p.name, place)) return;
    if (!in.GetEnum(v, "type", p.type, place)) {
        if (!v.Find("type")) in.Problem(place, "needs \"type\"");
        return;
    }
    // The type chooses which default is read and so which kind is accepted: 1 suits Float and Int
    // but is reported for Bool and Trigger, which want true or false.
    switch (p.type) {
        case Type::Float:
            in.Get(v, "default", p.defaultFloat, place);
            break;
        case Type::Int:
            in.Get(v, "default", p.defaultInt, place);
            break;
        case Type::Bool:
        case Type::Trigger:
            in.Get(v, "default", p.defaultBool, place);
            break;
    }
    c.parameters.push_back(std::move(p));
}

// Adds one state to the layer. Only the name is required: a clip that does not load leaves the
// state without a motion, and the state stays for transitions to name.
void ReadState(const FileReader& in, const Value& v, const std::string& place, AnimatorControllerLayer& layer) {
    if (!in.Expect(v, place, {"name", "clip", "speed", "speedParameter", "tag", "loop", "behaviours"})) return;
    AnimatorState s;
    if (!in.Need(v, "name", s.name, place)) return;
    // The static_cast relies on the type passed to Asset. A null "clip" is the same as none and is
    // not reported.
    if (const Value* clip = v.Find("clip"); clip && !clip->isNull())
        s.motion = Ref(static_cast<AnimationClip*>(in.Asset(*clip, AnimationClip::StaticType(), Place(place, "clip"))));
    in.Get(v, "speed", s.speed, place);
    in.Get(v, "speedParameter", s.speedParameter, place);
    in.Get(v, "tag", s.tag, place);
    bool loop = false;
    // Assigned only when the key is there, so that a state without "loop" keeps its initial
    // setting and not a false from the file.
    if (in.Get(v, "loop", loop, place)) s.loop = loop;
    s.behaviours = ReadBehaviours(in, v, place);
    layer.states.push_back(std::move(s));
}

// Adds one transition to the layer, or none at all if an end or a condition is unusable. The ends
// are kept as names and are not compared with the layer's states here.
void ReadTransition(const FileReader& in, const Value& v, const std::string& place, AnimatorControllerLayer& layer) {
    if (!in.Expect(v, place,
                   {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "fixedDuration", "offset",
                    "canTransitionToSelf"}))
        return;
    AnimatorStateTransition t;
    if (!in.Need(v, "from", t.from, place) || !in.Need(v, "to", t.to, place)) return;
    if (const Value::Array* conditions = in.List(v, "conditions", place)) {
        for (size_t i = 0; i < conditions->size(); ++i) {
            std::string where = Item(Place(place, "conditions"), i);
            const Value& c = (*conditions)[i];
            AnimatorCondition condition;
            bool ok = in.Expect(c, where, {"parameter", "mode", "value"}) &&
                      in.Need(c, "parameter", condition.parameter, where);
            // GetEnum reports an unknown mode or a wrong kind itself; only the absent key is left
            // to report.
            if (ok && !in.GetEnum(c, "mode", condition.mode, where)) {
                if (!c.Find("mode")) in.Problem(where, "needs \"mode\"");
                ok = false;
            }
            // If and IfNot work without a number, so their "value" is neither required nor read.
            // `ok` is tested first because the mode counts only when it was read.
            bool needsValue =
                ok && condition.mode != AnimatorConditionMode::If && condition.mode != AnimatorConditionMode::IfNot;
            if (needsValue && !in.Get(c, "value", condition.threshold, where)) {
                if (!c.Find("value")) in.Problem(where, "needs \"value\"");
                ok = false;
            }
            // A transition without one of its conditions would start when it must not.
            if (!ok) return;
            t.conditions.push_back(std::move(condition));
        }
    }
    in.Get(v, "hasExitTime", t.hasExitTime, place);
    in.Get(v, "exitTime", t.exitTime, place);
    // A negative duration is reported and becomes 0; the transition is kept, as its conditions are
    // still sound.
    if (in.Get(v, "duration", t.duration, place) && t.duration < 0.0f) {
        in.Problem(Place(place, "duration"), "must not be negative");
        t.duration = 0.0f;
    }
    in.Get(v, "fixedDuration", t.hasFixedDuration, place);
    in.Get(v, "offset", t.offset, place);
    in.Get(v, "canTransitionToSelf", t.canTransitionToSelf, place);
    layer.transitions.push_back(std::move(t));
}

// Builds a controller from top to bottom: parameters, then each layer with its behaviours, states
// and transitions, then Compile. As with clips, null means the file could not be parsed; later
// problems only leave things out.
Object* LoadController(const std::filesystem::path& file, std::string& error) {
    FileReader in(file);
    std::optional<Value> root = in.Parse(error);
    if (!root) return nullptr;
    in.Expect(*root, "", {"parameters", "layers"});
    auto* c = World::current().Create<AnimatorController>();
    c->set_name(in.Stem(".controller.json"));
    if (const Value::Array* parameters = in.List(*root, "parameters", ""))
        for (size_t i = 0; i < parameters->size(); ++i) ReadParameter(in, (*parameters)[i], Item("parameters", i), *c);
    const Value::Array* layers = in.List(*root, "layers", "");
    // Only the absent key is reported here, since List reports one that is not a list. The
    // controller is still returned, without layers.
    if (!layers && !root->Find("layers")) in.Problem("", "needs \"layers\"");
    for (size_t i = 0; layers && i < layers->size(); ++i) {
        std::string place = Item("layers", i);
        const Value& v = (*layers)[i];
        if (!in.Expect(v, place, {"name", "weight", "defaultState", "iKPass", "states", "transitions", "behaviours"}))
            continue;
        AnimatorControllerLayer layer;
        // Default names follow the position in the file, starting with "Base Layer" for index 0.
        // If the entry at index 1 is skipped, the next one is still "Layer 2", in step with the
        // places in the log.
        layer.name = i == 0 ? "Base Layer" : "Layer " + std::to_string(i);
        in.Get(v, "name", layer.name, place);
        // The range is tested only for a weight that was read. A weight of 1.5 is reported and
        // becomes 1; the layer is kept.
        if (in.Get(v, "weight", layer.defaultWeight, place) &&
            (layer.defaultWeight < 0.0f || layer.defaultWeight > 1.0f)) {
            in.Problem(Place(place, "weight"), "must be between 0 and 1");
            layer.defaultWeight = std::clamp(layer.defaultWeight, 0.0f, 1.0f);
        }
        in.Get(v, "defaultState", layer.defaultState, place);
        in.Get(v, "iKPass", layer.iKPass, place);
        layer.behaviours = ReadBehaviours(in, v, place);
        if (const Value::Array* states = in.List(v, "states", place))
            for (size_t k = 0; k < states->size(); ++k)
                ReadState(in, (*states)[k], Item(Place(place, "states"), k), layer);
        if (const Value::Array* transitions = in.List(v, "transitions", place))
            for (size_t k = 0; k < transitions->size(); ++k)
                ReadTransition(in, (*transitions)[k], Item(Place(place, "transitions"), k), layer);
        // The layer is moved in only when it is complete, so states and transitions must be
        // appended before this.
        c->layers.push_back(std::move(layer));
    }
    // Has to come last, when all parameters and layers are in place. Its problems carry no place
    // of their own, so they are logged under the file name alone.
    c->Compile([&](const std::string& problem) { in.Problem("", problem); });
    return c;
}

// Runs during static initialization and registers both loaders by suffix. The constant exists only
// to run the lambda, hence the attribute against a warning. The loaders have internal linkage and
// are reached through Assets alone.
[[maybe_unused]] const bool registered = [] {
    Assets::RegisterLoader(".anim.json", LoadClip);
    Assets::RegisterLoader(".controller.json", LoadController);
    return true;
}();

}  // namespace

}  // namespace engine
