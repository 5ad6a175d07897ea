/*
 * Turns scene and prefab JSON into live objects and back. Load and LoadPrefab parse a file and run
 * a Reader over it, which first makes the whole object tree and then sets the component fields. A
 * prefab instance inside a file goes through LoadPrefab again with a new Reader, so ids belong to
 * one file while the LoadReport is shared by the whole load. Writing goes through a Writer, which
 * must number the scenes before it writes them, because references are looked up in those ids.
 * Problems inside a file go to the report; `fatal` is for a file that gives no result.
 */
#include "engine/scene/SceneFile.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/FieldLoading.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/MathSerializers.h"
#include "engine/core/Serializer.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Json.h"

namespace engine {

namespace {

// Parsed prefab files, so that many instances in a world parse a file once;
// a file that has changed since (by its time and size) is read again.
struct PrefabFiles {
    // One file's tree with the stamp it was read under. The pointer is shared so that a load still
    // walking the tree keeps it alive if the entry is replaced meanwhile.
    struct Parsed {
        std::filesystem::file_time_type time;
        uintmax_t size = 0;
        std::shared_ptr<const Value> root;
    };
    std::map<std::string, Parsed> parsed;
    // The prefabs being made, outermost first: a prefab found here again
    // includes itself.
    std::vector<std::string> making;
};

// Gives a root that is sure to be a JSON object, or null with `fatal` naming the file and the
// cause. Callers can therefore use Find on the result without checking its kind.
std::shared_ptr<const Value> ParseFile(const std::filesystem::path& file, std::string& fatal) {
    std::string why;
    auto text = ReadTextFile(file.string(), &why);
    if (!text) {
        fatal = Assets::NameOf(file) + ": " + why;
        return nullptr;
    }
    JsonError error;
    auto value = ParseJson(*text, &error);
    if (!value) {
        fatal = Assets::NameOf(file) + ": " + error.message;
        return nullptr;
    }
    if (value->kind() != Value::Kind::Members) {
        fatal = Assets::NameOf(file) + ": the file must hold a JSON object";
        return nullptr;
    }
    return std::make_shared<const Value>(std::move(*value));
}

// Makes the objects of one file. The tree walk creates objects, registers their ids and queues
// component fields; ApplyFields empties the queue. The Reader is also the context handed to the
// field setters, so a setter that meets a reference comes back to Resolve, and its complaints come
// back to Report.
class Reader : public SerializeContext {
public:
    // name_ is built from the member file_, not from the moved-from argument, which works because
    // file_ is declared before name_. Keep that order.
    Reader(std::filesystem::path file, Scene& scene, LoadReport& report)
        : file_(std::move(file)), name_(Assets::NameOf(file_)), scene_(scene), report_(report) {}

    // Creates the objects of a file's "objects" list, then sets their fields.
    std::vector<GameObject*> ReadObjects(const Value& root, Transform* parent) {
        std::vector<GameObject*> made;
        const Value* objects = root.Find("objects");
        if (!objects) {
            Problem("", "", "the file has no \"objects\" list");
            return made;
        }
        if (objects->kind() != Value::Kind::Array) {
            Problem("", "objects", std::string("expected an array, found ") + objects->kindName());
            return made;
        }
        // Only roots are collected, since children hang from their parents. An entry that cannot
        // be made is left out, so the result can be shorter than the list.
        for (const Value& desc : objects->asArray())
            if (GameObject* go = ReadObject(desc, parent, "")) made.push_back(go);
        ApplyFields();
        return made;
    }

    // The fields of components are read once every object of the file exists,
    // so references may point forwards.
    void ApplyFields() {
        for (auto& p : pending_) {
            // The queue holds life records rather than bare pointers, so an entry whose component
            // has gone since it was queued is passed over.
            if (!p.life->object) continue;
            auto* c = static_cast<Component*>(p.life->object);
            const TypeInfo& type = c->GetType();
            objectPath_ = p.objectPath;
            for (const auto& [key, value] : p.fields.asMembers()) {
                field_ = type.name() + "." + key;
                // The lookup is given all the queued fields, because another key among them can
                // supersede this one. A superseded key is skipped silently, while an unknown one
                // is reported.
                auto [f, superseded] = FindFieldToLoad(type, key, p.fields);
                if (superseded) continue;
                if (!f) {
                    Report("unknown field");
                    continue;
                }
                try {
                    // The registry expects an Object* behind its untyped owner pointer. The cast
                    // matters because a Component* need not have the same address.
                    f->set(static_cast<Object*>(c), value, *this);
                } catch (const ValueError& e) {
                    // A bad value costs its own field and no more: the message is recorded under
                    // the current field and the loop goes on.
                    Report(e.what());
                }
            }
            field_.clear();
        }
        pending_.clear();
    }

    // Forms are tried in order: a live object, "asset", "runtime", then "ref" with an optional
    // "component". A malformed reference or an unknown component type throws ValueError, which
    // ApplyFields turns into a report. An asset or id that finds nothing is reported here and
    // reads as null.
    Object* Resolve(const Value& reference, const TypeInfo& expected) override {
        if (reference.kind() == Value::Kind::Object) return reference.asObject();
        if (reference.kind() != Value::Kind::Members)
            throw ValueError(std::string("expected a reference, found ") + reference.kindName());
        if (const Value* asset = reference.Find("asset")) {
            std::string error;
            Object* o = Assets::Load(asset->asString(), expected, file_, error);
            if (!o) Report(error);
            return o;
        }
        // An object the dumped game had made at run time: made again by
        // whatever made it, if at all.
        if (reference.Find("runtime")) return nullptr;
        const Value* ref = reference.Find("ref");
        if (!ref) throw ValueError("a reference needs \"ref\" or \"asset\"");
        auto it = ids_.find(ref->asString());
        // Two cases end here: an id this file never registered, and one whose object has been
        // destroyed since. Ids inside a nested prefab count as the first, as they stay in that
        // prefab's own Reader.
        if (it == ids_.end() || !it->second->object) {
            Report("dangling reference '" + ref->asString() + "'");
            return nullptr;
        }
        Object* target = it->second->object;
        const TypeInfo* wanted = &expected;
        if (const Value* component = reference.Find("component")) {
            // The named type replaces the one the field expects. A field of a base type can thus
            // point at one particular derived component of the object.
            wanted = TypeRegistry::Find(component->asString());
            if (!wanted) throw ValueError("unknown component type '" + component->asString() + "'");
        }
        // A reference to an object, where a component is wanted, means that
        // object's component of the wanted type.
        if (auto* go = dynamic_cast<GameObject*>(target);
            go && wanted != &GameObject::StaticType() && wanted->IsSubclassOf(Component::StaticType())) {
            Component* c = go->GetComponent(*wanted);
            if (!c) {
                Report("'" + ref->asString() + "' has no " + wanted->name());
                return nullptr;
            }
            return c;
        }
        // The opposite case: an id that names a component, where a GameObject is wanted, means the
        // object that owns it.
        if (auto* c = dynamic_cast<Component*>(target); c && wanted == &GameObject::StaticType())
            return c->gameObject();
        return target;
    }

    // Setters do not know where they are in the file, so the place comes from objectPath_ and
    // field_, which ApplyFields keeps up to date.
    void Report(const std::string& message) override { Problem(objectPath_, field_, message); }

    // Joins file, object path, field and message with ": ", leaving out an empty path or field. In
    // a file named a.json, path "Sheep/Body" and field "layer" give "a.json: Sheep/Body: layer:
    // ...". The same text goes to the log and to the report.
    void Problem(const std::string& objectPath, const std::string& field, const std::string& message) {
        std::string text = name_;
        if (!objectPath.empty()) text += ": " + objectPath;
        if (!field.empty()) text += ": " + field;
        text += ": " + message;
        Debug::LogError(text);
        report_.problems.push_back(std::move(text));
    }

    void Adopt(const std::string& id, Object* o) { ids_[id] = o->life(); }
    void Queue(Component* c, const Value& fields, const std::string& objectPath) {
        pending_.push_back({c->life(), fields, objectPath});
    }

private:
    // Fields waiting for the second pass. The path is kept with them because the tree walk has
    // moved on by the time they are applied.
    struct Pending {
        std::shared_ptr<ObjectLife> life;
        Value fields;
        std::string objectPath;
    };

    // Makes an object or component known to "ref" references. An id is optional. When two entries
    // share one, the clash is reported and the later entry takes the id, so references go to that
    // one.
    void Register(const Value& desc, Object* o, const std::string& path) {
        const Value* id = desc.Find("id");
        if (!id) return;
        if (id->kind() != Value::Kind::String) {
            Problem(path, "id", "expected a string");
            return;
        }
        if (ids_.count(id->asString())) Problem(path, "id", "duplicate id '" + id->asString() + "'");
        ids_[id->asString()] = o->life();
    }

    // Reads an optional member. False means either absent or malformed, and only the malformed
    // case is reported. Callers must use `out` only on true, so that otherwise the object keeps
    // the value it had.
    template <class T>
    bool Read(const Value& desc, const char* key, T& out, const std::string& path) {
        const Value* v = desc.Find(key);
        if (!v) return false;
        try {
            Serializer<T>::FromValue(*v, out, *this);
            return true;
        } catch (const ValueError& e) {
            Problem(path, key, e.what());
            return false;
        }
    }

    // Position, rotation and scale are independent and optional. One that is absent or malformed
    // leaves the transform as it was, which for a prefab instance is the prefab's own value.
    // Rotation has its own parser, hence its own catch.
    void ReadTransform(const Value& desc, GameObject* go, const std::string& path) {
        Transform* t = go->transform();
        Vector3 position, scale;
        if (Read(desc, "position", position, path)) t->set_localPosition(position);
        if (const Value* r = desc.Find("rotation")) {
            try {
                t->set_localRotation(RotationFromValue(*r));
            } catch (const ValueError& e) {
                Problem(path, "rotation", e.what());
            }
        }
        if (Read(desc, "scale", scale, path)) t->set_localScale(scale);
    }

    // Shared by plain objects and prefab instances: on an instance, the members given here replace
    // what the prefab set, and absent ones leave it alone.
    void ReadHeader(const Value& desc, GameObject* go, const std::string& path) {
        std::string tag, layer;
        if (Read(desc, "tag", tag, path)) go->set_tag(tag);
        if (const Value* l = desc.Find("layer")) {
            if (l->isNumber()) {
                int64_t n = l->asInt();
                if (n >= 0 && n < 32)
                    go->set_layer(int(n));
                else
                    Problem(path, "layer", "layer " + std::to_string(n) + " out of range 0..31");
            } else if (l->kind() == Value::Kind::String) {
                // A negative result means there is no layer of that name; the object then keeps
                // the layer it had.
                int n = LayerMask::NameToLayer(l->asString());
                if (n >= 0)
                    go->set_layer(n);
                else
                    Problem(path, "layer", "unknown layer '" + l->asString() + "'");
            } else {
                Problem(path, "layer", std::string("expected a layer name, found ") + l->kindName());
            }
        }
        bool active = true;
        if (Read(desc, "active", active, path) && !active) go->SetActive(false);
    }

    // Makes one object and then its children, depth first, and returns null when nothing could be
    // made. Paths for messages grow on the way down: child "Body" of "Sheep" is "Sheep/Body". A
    // missing or non-string name becomes "GameObject".
    GameObject* ReadObject(const Value& desc, Transform* parent, const std::string& parentPath) {
        if (desc.kind() != Value::Kind::Members) {
            Problem(parentPath, "", std::string("an object must be a JSON object, found ") + desc.kindName());
            return nullptr;
        }
        // A "prefab" member decides the whole reading: "components" and "children" in the same
        // description are not looked at, and changes to components go through "overrides".
        if (desc.Find("prefab")) return ReadPrefabInstance(desc, parent, parentPath);
        std::string name = "GameObject";
        if (const Value* n = desc.Find("name"); n && n->kind() == Value::Kind::String) name = n->asString();
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        GameObject* go = GameObject::CreateIn(scene_, name, parent);
        Register(desc, go, path);
        ReadHeader(desc, go, path);
        ReadTransform(desc, go, path);
        if (const Value* components = desc.Find("components")) {
            if (components->kind() != Value::Kind::Array) {
                Problem(path, "components", std::string("expected an array, found ") + components->kindName());
            } else {
                ReadComponents(components->asArray(), go, path);
            }
        }
        if (const Value* children = desc.Find("children")) {
            if (children->kind() != Value::Kind::Array) {
                Problem(path, "children", std::string("expected an array, found ") + children->kindName());
            } else {
                for (const Value& child : children->asArray()) ReadObject(child, go->transform(), path);
            }
        }
        return go;
    }

    // Components are made in the order listed, except that a listed entry
    // another one requires is made first: the requirement is then the listed
    // component, with its fields, and not a second one added by default.
    void ReadComponents(const Value::Array& list, GameObject* go, const std::string& path) {
        // An entry can be made ahead of its turn, so the loop needs to know which are done. With
        // [A, B] where A requires B, step 0 makes B and then A, and step 1 finds made[1] set.
        std::vector<bool> made(list.size(), false);
        for (size_t i = 0; i < list.size(); ++i)
            if (!made[i]) ReadComponent(list, i, made, go, path);
    }

    // The type an entry can be made as, or null when it is malformed, unknown, abstract or not a
    // component. It reports nothing, because it is also used to look ahead at entries that get
    // their own report when their turn comes.
    static const TypeInfo* ListedType(const Value& desc) {
        const Value* typeName = desc.kind() == Value::Kind::Members ? desc.Find("type") : nullptr;
        if (!typeName || typeName->kind() != Value::Kind::String) return nullptr;
        const TypeInfo* type = TypeRegistry::Find(typeName->asString());
        return type && type->IsSubclassOf(Component::StaticType()) && !type->IsAbstract() ? type : nullptr;
    }

    // Must run before AddComponent for `type`, or the requirement would be added by default and
    // the listed entry would make a second one. Requirements already on the object are skipped;
    // for the rest, the first unmade entry of a fitting type is made, which can recurse into that
    // entry's own requirements.
    void MakeListedRequirements(const TypeInfo& type, const Value::Array& list, std::vector<bool>& made, GameObject* go,
                                const std::string& path) {
        for (const TypeInfo* required : type.allRequiredComponents()) {
            if (go->GetComponent(*required)) continue;
            for (size_t j = 0; j < list.size(); ++j) {
                const TypeInfo* listed = made[j] ? nullptr : ListedType(list[j]);
                if (listed && listed->IsSubclassOf(*required)) {
                    ReadComponent(list, j, made, go, path);
                    break;
                }
            }
        }
    }

    void ReadComponent(const Value::Array& list, size_t index, std::vector<bool>& made, GameObject* go,
                       const std::string& path) {
        // Marked before anything else, which ends the recursion when two types require each other:
        // the second finds the first marked and goes on. It also keeps a faulty entry from being
        // reported twice.
        made[index] = true;
        const Value& desc = list[index];
        const Value* typeName = desc.kind() == Value::Kind::Members ? desc.Find("type") : nullptr;
        if (!typeName || typeName->kind() != Value::Kind::String) {
            Problem(path, "components", "a component needs a \"type\"");
            return;
        }
        const TypeInfo* type = ListedType(desc);
        if (!type) {
            Problem(path, "", "unknown component type '" + typeName->asString() + "'");
            return;
        }
        // An object already has its Transform, so a listed one means that component. The entry can
        // still give it an id and fields.
        Component* c = type == &Transform::StaticType() ? go->transform() : nullptr;
        if (!c) {
            MakeListedRequirements(*type, list, made, go, path);
            c = go->AddComponent(*type);
        }
        Register(desc, c, path);
        bool enabled = true;
        // On a component that is not a Behaviour a false here has no effect, though a value of the
        // wrong type is still reported.
        if (Read(desc, "enabled", enabled, path) && !enabled)
            if (auto* b = dynamic_cast<Behaviour*>(c)) b->set_enabled(false);
        if (const Value* fields = desc.Find("fields")) {
            if (fields->kind() != Value::Kind::Members)
                Problem(path, type->name(), std::string("fields must be an object, found ") + fields->kindName());
            else
                Queue(c, *fields, path);
        }
    }

    // LoadPrefab runs its own Reader to the end, so the prefab's field values are already set when
    // this returns to the outer file. The name, header and transform given here are then laid over
    // the root at once, and overrides are queued to be applied last.
    GameObject* ReadPrefabInstance(const Value& desc, Transform* parent, const std::string& parentPath) {
        const Value* prefab = desc.Find("prefab");
        std::string where = parentPath.empty() ? "" : parentPath;
        if (prefab->kind() != Value::Kind::String) {
            Problem(where, "prefab", "expected a path");
            return nullptr;
        }
        std::filesystem::path file = Assets::Resolve(prefab->asString(), file_);
        std::string fatal;
        GameObject* go = SceneFile::LoadPrefab(file, scene_, parent, report_, fatal);
        if (!go) {
            // The inner message already starts with the prefab's name, so the report names both
            // the file that asked and the file that failed.
            Problem(where, "prefab", fatal);
            return nullptr;
        }
        std::string name = go->name();
        if (const Value* n = desc.Find("name"); n && n->kind() == Value::Kind::String) {
            name = n->asString();
            go->set_name(name);
        }
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        // The prefab's own ids are not visible in this file, so this id is what lets the file's
        // references reach the instance.
        Register(desc, go, path);
        ReadHeader(desc, go, path);
        ReadTransform(desc, go, path);
        if (const Value* overrides = desc.Find("overrides")) {
            if (overrides->kind() != Value::Kind::Members) {
                Problem(path, "overrides", "expected an object of component types");
            } else {
                for (const auto& [typeName, fields] : overrides->asMembers()) {
                    const TypeInfo* type = TypeRegistry::Find(typeName);
                    // An unknown type name and a type the instance lacks both leave `c` null and
                    // share one report.
                    Component* c = type ? go->GetComponent(*type) : nullptr;
                    if (!c) {
                        Problem(path, "overrides", "the prefab has no component '" + typeName + "'");
                        continue;
                    }
                    if (fields.kind() != Value::Kind::Members) {
                        Problem(path, "overrides." + typeName, "expected an object of fields");
                        continue;
                    }
                    Queue(c, fields, path);
                }
            }
        }
        return go;
    }

    std::filesystem::path file_;
    std::string name_;
    Scene& scene_;
    LoadReport& report_;
    // Life records let Resolve tell an object destroyed during the load from a live one.
    std::map<std::string, std::shared_ptr<ObjectLife>> ids_;
    std::vector<Pending> pending_;
    // The place Report names. Both strings are empty until ApplyFields sets them; the tree walk
    // passes its path to Problem directly.
    std::string objectPath_;
    std::string field_;
};

// Names objects by generated ids as it writes them; a component is named by
// its object's id and its type, with an id of its own only when its object has
// another component of the same type before it.
class Writer : public SerializeContext {
public:
    enum class Purpose { Save, Dump };

    explicit Writer(Purpose purpose) : purpose_(purpose) {}

    // Has to run before WriteObject, which looks ids up with at() and throws for an object without
    // one. Numbering all scenes first also lets a reference point to an object written later or in
    // another scene.
    void Number(const std::vector<const Scene*>& scenes) {
        for (const Scene* s : scenes)
            for (const GameObject* root : s->GetRootGameObjects()) NumberObject(root);
    }

    Value WriteObject(const GameObject* go) {
        Value out;
        out.Set("id", ids_.at(go));
        out.Set("name", go->name());
        out.Set("tag", go->tag());
        out.Set("layer", LayerName(go->layer()));
        out.Set("active", go->activeSelf());
        const Transform* t = go->transform();
        out.Set("position", Serializer<Vector3>::ToValue(t->localPosition(), *this));
        Quaternion q = t->localRotation();
        Value rotation;
        // The order is x, y, z, w, so no rotation is written as {"q": [0, 0, 0, 1]}.
        rotation.Set("q", Value::Array{Value(q.x), Value(q.y), Value(q.z), Value(q.w)});
        out.Set("rotation", rotation);
        out.Set("scale", Serializer<Vector3>::ToValue(t->localScale(), *this));
        // Worked out from the parents and there for the person reading the dump; the Reader does
        // not look at it.
        if (purpose_ == Purpose::Dump) out.Set("worldPosition", Serializer<Vector3>::ToValue(t->position(), *this));
        Value::Array components;
        for (const auto& c : go->components()) {
            // The transform has been written above as position, rotation and scale.
            if (c.get() == t) continue;
            Value entry;
            entry.Set("type", c->GetType().name());
            if (auto it = componentIds_.find(c.get()); it != componentIds_.end()) entry.Set("id", it->second);
            if (auto* b = dynamic_cast<const Behaviour*>(c.get())) entry.Set("enabled", b->enabled());
            // Starts as an empty object rather than null, so a component without fields writes {}.
            // The Reader reports "fields" of any other kind.
            Value fields = Value(Value::Members{});
            const TypeInfo& type = c->GetType();
            for (const FieldInfo* f : purpose_ == Purpose::Dump ? type.fields() : type.authoredFields())
                fields.Set(f->name, f->get(static_cast<const Object*>(c.get()), *this));
            entry.Set("fields", std::move(fields));
            components.push_back(std::move(entry));
        }
        out.Set("components", std::move(components));
        Value::Array children;
        for (int i = 0; i < t->childCount(); ++i) children.push_back(WriteObject(t->GetChild(i)->gameObject()));
        out.Set("children", std::move(children));
        return out;
    }

    // Produces the forms Reader::Resolve understands. Something inside the numbered scenes becomes
    // a "ref", otherwise an asset becomes its path. What is neither is written as null with a
    // warning, except for the run-time form of a dump. Dead objects become null silently.
    Value Reference(const Object* o) override {
        if (!IsAlive(o)) return Value();
        Value ref;
        if (auto* go = dynamic_cast<const GameObject*>(o)) {
            if (auto it = ids_.find(go); it != ids_.end()) {
                ref.Set("ref", it->second);
                return ref;
            }
        } else if (auto* c = dynamic_cast<const Component*>(o)) {
            // Checked before the object's id, because object and type together cannot tell two
            // components of the same type apart.
            if (auto it = componentIds_.find(c); it != componentIds_.end()) {
                ref.Set("ref", it->second);
                return ref;
            }
            if (auto it = ids_.find(c->gameObject()); it != ids_.end()) {
                ref.Set("ref", it->second);
                ref.Set("component", c->GetType().name());
                return ref;
            }
        }
        // Objects and components outside the numbered scenes also arrive here, so they are tried
        // as assets too.
        std::string path = Assets::PathOf(o);
        if (!path.empty()) {
            ref.Set("asset", path);
            return ref;
        }
        // A dump shows the live state, which holds what the game made at run
        // time (hill meshes, material copies); nothing else can refer to it.
        if (purpose_ == Purpose::Dump && !dynamic_cast<const GameObject*>(o) && !dynamic_cast<const Component*>(o)) {
            ref.Set("runtime", o->GetType().name());
            ref.Set("name", o->name());
            return ref;
        }
        Debug::LogWarning("cannot write a reference to " + o->ToString() + ": it is neither in the file nor an asset");
        return Value();
    }

private:
    static std::string LayerName(int layer) {
        std::string name = LayerMask::LayerToName(layer);
        return name.empty() ? std::to_string(layer) : name;
    }

    // Parents are numbered before their children, depth first, across all scenes. A root with
    // child A, which has a child B, and then child C gives o1, o2, o3 and o4.
    void NumberObject(const GameObject* go) {
        std::string id = "o" + std::to_string(ids_.size() + 1);
        ids_[go] = id;
        std::map<const TypeInfo*, int> seen;
        for (const auto& c : go->components()) {
            // Counts the earlier components of exactly this type. With three of type T on o4, the
            // first gets no id, the second "o4.T.2" and the third "o4.T.3".
            int n = seen[&c->GetType()]++;
            if (n > 0) componentIds_[c.get()] = id + "." + c->GetType().name() + "." + std::to_string(n + 1);
        }
        const Transform* t = go->transform();
        for (int i = 0; i < t->childCount(); ++i) NumberObject(t->GetChild(i)->gameObject());
    }

    Purpose purpose_;
    std::map<const GameObject*, std::string> ids_;
    std::map<const Component*, std::string> componentIds_;
};

// The roots of all scenes go into one list, so the output does not say which scene a root came
// from, and loading it puts them all into the one scene given.
Value WriteScenes(const std::vector<const Scene*>& scenes, Writer::Purpose purpose) {
    Writer writer(purpose);
    writer.Number(scenes);
    Value::Array objects;
    for (const Scene* s : scenes)
        for (const GameObject* root : s->GetRootGameObjects()) objects.push_back(writer.WriteObject(root));
    Value out;
    // The number SceneFile::Load checks for.
    out.Set("format", 1);
    out.Set("objects", std::move(objects));
    return out;
}

}  // namespace

// False means the file gave no JSON object and the scene is untouched. Faulty entries inside a
// readable file still give true, so callers need to look at the report as well.
bool SceneFile::Load(const std::filesystem::path& file, Scene& scene, LoadReport& report, std::string& fatal) {
    auto root = ParseFile(file, fatal);
    if (!root) return false;
    // A missing "format" is accepted. Any value but 1 is noted in the report, and loading goes on
    // regardless.
    if (const Value* format = root->Find("format"); format && !(format->isNumber() && format->asDouble() == 1))
        report.problems.push_back(Assets::NameOf(file) + ": format: only format 1 is known");
    World& world = World::current();
    // The batch covers both making the objects and setting their fields. Prefabs met on the way
    // open and close batches of their own inside it, so the calls have to stay paired.
    world.BeginBatch();
    Reader reader(file, scene, report);
    reader.ReadObjects(*root, nullptr);
    world.EndBatch();
    return true;
}

// Makes one instance under `parent` and returns its root, or null with `fatal` set. The checks for
// a cycle, a readable file and a single root all come before the first object is made.
GameObject* SceneFile::LoadPrefab(const std::filesystem::path& file, Scene& scene, Transform* parent,
                                  LoadReport& report, std::string& fatal) {
    // Normalised so that different spellings meet in one entry: "a/../b.json" and "b.json" give
    // the same key. Without that, the cycle check below could miss a prefab.
    std::string key = file.lexically_normal().generic_string();
    PrefabFiles& files = World::current().Module<PrefabFiles>();
    // The list holds only prefabs still under construction, so using one twice side by side is
    // fine. If A includes B and B includes A, the list is [A, B] when A comes up again, and the
    // message shows "A > B > A".
    if (std::find(files.making.begin(), files.making.end(), key) != files.making.end()) {
        fatal = Assets::NameOf(file) + ": the prefab includes itself (";
        for (const std::string& outer : files.making) fatal += Assets::NameOf(outer) + " > ";
        fatal += Assets::NameOf(file) + ")";
        return nullptr;
    }
    // The stamp is taken before the file is read, so a change during the read leaves an older
    // stamp in the cache and the file is parsed again next time. An error here does not end the
    // load: it bypasses the cache, and ParseFile decides.
    std::error_code timeError, sizeError;
    const auto time = std::filesystem::last_write_time(file, timeError);
    const uintmax_t size = std::filesystem::file_size(file, sizeError);
    std::shared_ptr<const Value> root;
    if (auto it = files.parsed.find(key);
        it != files.parsed.end() && !timeError && !sizeError && it->second.time == time && it->second.size == size) {
        root = it->second.root;
    } else {
        root = ParseFile(file, fatal);
        if (!root) return nullptr;
        files.parsed[key] = {time, size, root};
    }
    const Value* objects = root->Find("objects");
    // The caller gets a single object back and places it under one parent, so an empty list or a
    // second root is refused.
    if (!objects || objects->kind() != Value::Kind::Array || objects->asArray().size() != 1) {
        fatal = Assets::NameOf(file) + ": a prefab holds exactly one root object";
        return nullptr;
    }
    World& world = World::current();
    files.making.push_back(key);
    // Takes the key off again however the function is left, by return or by exception. A key left
    // behind would make the next use of this prefab look like a cycle.
    struct Made {
        std::vector<std::string>& making;
        ~Made() { making.pop_back(); }
    } made{files.making};
    world.BeginBatch();
    Reader reader(file, scene, report);
    // Fields are set by the time this returns, so an outer file can lay its overrides over
    // finished values.
    std::vector<GameObject*> objectsMade = reader.ReadObjects(*root, parent);
    world.EndBatch();
    // The Reader has already reported the particular cause; this message tells the caller that
    // there is no instance.
    if (objectsMade.empty()) fatal = Assets::NameOf(file) + ": the prefab's object could not be made";
    return objectsMade.empty() ? nullptr : objectsMade.front();
}

Value SceneFile::Write(const std::vector<const Scene*>& scenes) { return WriteScenes(scenes, Writer::Purpose::Save); }

// References to run-time objects in the result read back as null, so loading a dump does not bring
// back everything it shows.
Value SceneFile::Dump(const std::vector<const Scene*>& scenes) { return WriteScenes(scenes, Writer::Purpose::Dump); }

}  // namespace engine
