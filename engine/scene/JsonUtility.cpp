/*
 * Moves fields between JSON text and a live object or record through its TypeInfo. Write walks the
 * type's fields into a member list for WriteJson; Read goes the other way, driven by the members
 * of the text.
 */
#include "engine/scene/JsonUtility.h"

#include <stdexcept>

#include "engine/scene/Json.h"

namespace engine {

namespace {

// Plain JSON has no objects to refer to: references read as null, and
// unknown members are skipped without a word.
class PlainContext : public SerializeContext {
public:
    Object* Resolve(const Value& reference, const TypeInfo&) override {
        return reference.kind() == Value::Kind::Object ? reference.asObject() : nullptr;
    }
    Value Reference(const Object*) override { return Value(); }
    void Report(const std::string&) override {}
};

}  // namespace

std::string JsonUtility::Write(const TypeInfo& type, const void* owner, bool pretty) {
    PlainContext c;
    Value::Members m;
    for (const FieldInfo* f : type.fields()) m.emplace_back(f->name, f->get(owner, c));
    std::string text = WriteJson(Value(std::move(m)), pretty);
    // One trailing newline is dropped, so pretty text ends at its closing brace.
    if (pretty && !text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

void JsonUtility::Read(std::string_view json, const TypeInfo& type, void* owner) {
    JsonError error;
    auto v = ParseJson(json, &error);
    if (!v) throw std::invalid_argument("JSON parse error: " + error.message);
    if (v->kind() != Value::Kind::Members) throw std::invalid_argument("JSON must hold an object");
    PlainContext c;
    for (const auto& [key, value] : v->asMembers()) {
        const FieldInfo* f = type.FindField(key);
        if (!f) continue;
        // The field gets the whole object, so its answer can depend on the other keys present.
        if (f->GivesWay(key, *v)) continue;
        try {
            // Members are applied as they are met, so a throw leaves the earlier ones already
            // written to the owner.
            f->set(owner, value, c);
        } catch (const ValueError& e) {
            throw std::invalid_argument(key + ": " + e.what());
        }
    }
}

}  // namespace engine
