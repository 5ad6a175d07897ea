/*
 * Keeps one entry per registered type in a map keyed by name, and answers queries on an entry by
 * walking its base pointers. Add takes ownership of an entry that a registration block has already
 * filled. List queries recurse so that the base's items come first, while lookups start at the
 * type itself so that the most derived match wins.
 */
#include "engine/core/TypeInfo.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "engine/core/Object.h"

namespace engine {

namespace {
// Built on first call, because registrations run during static initialization, in no fixed order
// across source files. Entries are held by pointer, so references handed out survive later
// insertions.
std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>>& Registry() {
    static std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> registry;
    return registry;
}
}  // namespace

bool FieldInfo::Answers(std::string_view n) const {
    if (name == n) return true;
    for (const auto& f : formerNames)
        if (f == n) return true;
    return false;
}

TypeInfo::TypeInfo(std::string name, const TypeInfo* base) : name_(std::move(name)), base_(base) {}

bool TypeInfo::IsSubclassOf(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        if (t == &other) return true;
    return false;
}

std::unique_ptr<Object> TypeInfo::Create() const {
    // The factory is empty for records, abstract types and objects without a default constructor.
    if (!factory_) throw std::logic_error("type " + name_ + " cannot be created");
    return factory_();
}

std::vector<const TypeInfo*> TypeInfo::allRequiredComponents() const {
    std::vector<const TypeInfo*> out = base_ ? base_->allRequiredComponents() : std::vector<const TypeInfo*>{};
    for (const TypeInfo* r : required_)
        if (std::find(out.begin(), out.end(), r) == out.end()) out.push_back(r);
    return out;
}

// The pointers lead into each type's own vector, so they hold only once its registration block has
// finished.
std::vector<const FieldInfo*> TypeInfo::fields() const {
    std::vector<const FieldInfo*> out = base_ ? base_->fields() : std::vector<const FieldInfo*>{};
    for (const auto& f : fields_) out.push_back(&f);
    return out;
}

std::vector<const FieldInfo*> TypeInfo::authoredFields() const {
    std::vector<const FieldInfo*> out = fields();
    std::erase_if(out, [](const FieldInfo* f) { return f->runtimeState; });
    return out;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    // Current names win over former ones anywhere in the chain.
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& f : t->fields_)
            if (f.name == name) return &f;
    // A second full pass: if a derived field was formerly "b" and a base field is now "b", looking
    // up "b" gives the base's.
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& f : t->fields_)
            if (f.Answers(name)) return &f;
    return nullptr;
}

const PropertyInfo* TypeInfo::FindProperty(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& p : t->properties_)
            if (p.name == name) return &p;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& m : t->methods_)
            if (m.name == name) return &m;
    return nullptr;
}

// With F() on a derived type and F(int) on its base, arity 1 reaches the base's, while the search
// by name alone stops at the derived one.
const MethodInfo* TypeInfo::FindMethod(std::string_view name, int arity) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& m : t->methods_)
            if (m.name == name && m.arity == arity) return &m;
    return nullptr;
}

// Within a type the first registered prefix that fits wins, not the longest.
const FloatMembers* TypeInfo::FindFloatMembers(std::string_view member) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& f : t->floatMembers_)
            if (member.starts_with(f.prefix)) return &f;
    return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& r = Registry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : it->second.get();
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (const auto& [name, info] : Registry()) out.push_back(info.get());
    return out;
}

TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
    auto& r = Registry();
    auto [it, inserted] = r.emplace(info->name(), std::move(info));
    // The message reads the name from the existing entry, as `info` may already have been moved
    // from.
    if (!inserted) throw std::logic_error("type registered twice: " + it->first);
    return *it->second;
}

}  // namespace engine
