/*
 * Carries registered types to and from Value through their field tables, and looks up enum members
 * by number or name. The base context accepts only references that already hold an object; reading
 * ids or paths takes a derived context. Unknown fields are reported and skipped, while a bad value
 * throws ValueError.
 */
#include "engine/core/Serializer.h"

#include "engine/core/Debug.h"

namespace engine {

Object* SerializeContext::Resolve(const Value& reference, const TypeInfo& expected) {
    if (reference.kind() == Value::Kind::Object) return reference.asObject();
    throw ValueError("object references (" + expected.name() + ") cannot be read here");
}

Value SerializeContext::Reference(const Object* object) { return Value::FromObject(object); }

void SerializeContext::Report(const std::string& message) { Debug::LogWarning(message); }

// When several members share a value, the first one listed is found, so NameOf gives that name.
const EnumMember* EnumInfo::Find(int64_t value) const {
    for (const auto& m : members)
        if (m.value == value) return &m;
    return nullptr;
}

const char* EnumInfo::NameOf(int64_t value) const {
    const EnumMember* m = Find(value);
    return m ? m->name.c_str() : nullptr;
}

bool EnumInfo::ValueOf(std::string_view n, int64_t& out) const {
    for (const auto& m : members)
        if (m.name == n) {
            out = m.value;
            return true;
        }
    return false;
}

Value RecordToValue(const TypeInfo& info, const void* record, SerializeContext& c) {
    Value::Members m;
    for (const FieldInfo* f : info.fields()) m.emplace_back(f->name, f->get(record, c));
    return m;
}

void RecordFromValue(const TypeInfo& info, const Value& v, void* record, SerializeContext& c) {
    for (const auto& [key, value] : v.asMembers()) {
        const FieldInfo* f = info.FindField(key);
        if (!f) {
            c.Report("unknown field '" + key + "' of " + info.name());
            continue;
        }
        if (f->GivesWay(key, v)) continue;
        try {
            f->set(record, value, c);
        } catch (const ValueError& e) {
            // Each level puts its own key in front, so the final message is a path: 300 read into
            // an 8-bit list item gives "sizes: [2]: integer 300 out of range". Fields set before
            // the throw keep their new values.
            throw ValueError(key + ": " + e.what());
        }
    }
}

}  // namespace engine

namespace engine {

// The plain context means an object argument must already be an object Value. With arity 0 the
// argument is ignored.
Value MethodInfo::Invoke(Object& self, const Value* argument) const {
    SerializeContext plain;
    return arity == 0 ? call(self, nullptr, plain) : call(self, argument, plain);
}

}  // namespace engine
