/*
 * Turns a dotted member path such as "a.b[2].c" into steps on a target object, then reads or
 * writes what it leads to. The constructor resolves the path once: Resolve picks a part's member,
 * Read fetches its value and Next makes that value the place to look up the following part.
 * GetValue and SetValue walk the stored steps again from the target. Write relies on the owner
 * noted in a step, so that must be set first.
 */
#include "game/framework/MemberPathResolver.h"

#include <charconv>
#include <stdexcept>

#include "engine/core/Behaviour.h"
#include "engine/core/MemberAccessor.h"
#include "engine/core/TypeInfo.h"

namespace game {

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The name, then the name without the field prefix when it has one.
std::vector<std::string_view> Candidates(std::string_view name) {
    std::vector<std::string_view> out{name};
    const std::string_view prefix = MemberPathResolver::kFieldPrefix;
    // The strict size test keeps a name that is just the prefix from yielding an empty candidate.
    if (name.size() > prefix.size() && SameIgnoringCase(name.substr(0, prefix.size()), prefix))
        out.push_back(name.substr(prefix.size()));
    return out;
}

const engine::FieldInfo* FindFieldIgnoringCase(const engine::TypeInfo& type, std::string_view name) {
    for (const engine::FieldInfo* field : type.fields())
        if (SameIgnoringCase(field->name, name)) return field;
    return nullptr;
}

const engine::PropertyInfo* FindPropertyIgnoringCase(const engine::TypeInfo& type, std::string_view name) {
    // ownProperties lists one type's properties, so the walk goes up through the bases, and a
    // derived type's match wins over a base's.
    for (const engine::TypeInfo* t = &type; t; t = t->base())
        for (const engine::PropertyInfo& property : t->ownProperties())
            if (SameIgnoringCase(property.name, name)) return &property;
    return nullptr;
}

// Serialised names of three engine members that the registry knows by
// their script names.
struct RenamedMember {
    const engine::TypeInfo& (*type)();
    const char* serialisedName;
    const char* registeredName;
};

const RenamedMember kRenamedMembers[] = {
    {&Transform::StaticType, "m_LocalPosition", "localPosition"},
    {&engine::Behaviour::StaticType, "m_Enabled", "enabled"},
};

// Kept out of the table because it maps to no registered name: GameObjectActiveProxy reads and
// writes it.
constexpr const char* kActiveStateName = "m_IsActive";

std::optional<size_t> ParseIndex(std::string_view text, std::string_view part) {
    size_t index = 0;
    // from_chars into an unsigned type refuses "", "-1", "+1" and " 1", and a number too large for
    // size_t; the end test refuses "3x".
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    if (error != std::errc{} || end != text.data() + text.size())
        throw std::invalid_argument("the index of \"" + std::string(part) + "\" is not a number");
    return index;
}

}  // namespace

// A failure is logged against the target instead of leaving the constructor; steps_ then holds
// nothing, not even the parts that did resolve, and GetValue and SetValue throw.
MemberPathResolver::MemberPathResolver(Object* target, std::string path) : target_(target), path_(std::move(path)) {
    try {
        std::string cleaned = path_;
        const std::string removed = kRemovedText;
        // The search restarts at the front after each erasure, so an occurrence formed by joining
        // the text around an erased one goes too.
        for (size_t at = cleaned.find(removed); at != std::string::npos; at = cleaned.find(removed))
            cleaned.erase(at, removed.size());
        if (!target) throw std::invalid_argument("no target object");
        std::vector<PathStep> steps;
        Node node = StartNode();
        size_t from = 0;
        for (;;) {
            const size_t dot = cleaned.find('.', from);
            const std::string part = cleaned.substr(from, dot == std::string::npos ? std::string::npos : dot - from);
            std::string name = part;
            std::optional<size_t> index;
            if (const size_t open = part.find('['); open != std::string::npos) {
                const size_t close = part.find(']', open);
                if (close == std::string::npos) throw std::invalid_argument("\"" + part + "\" has no closing ']'");
                name = part.substr(0, open);
                index = ParseIndex(std::string_view(part).substr(open + 1, close - open - 1), part);
            }
            steps.push_back(Resolve(node, name, index));
            // The last part is read as well, though its value goes unused, so a bad index there
            // shows up now and not at first use.
            const Value read = Read(steps.back(), node);
            if (dot == std::string::npos) break;
            node = Next(steps.back(), read);
            from = dot + 1;
        }
        steps_ = std::move(steps);
    } catch (const std::exception& e) {
        Debug::LogException(std::runtime_error("member path \"" + path_ + "\": " + e.what()), target);
        steps_.reset();
    }
}

MemberPathResolver::Node MemberPathResolver::StartNode() const {
    if (!target_) throw std::runtime_error("the path's target object is missing");
    return Node{target_.get(), {}, target_->GetType().name()};
}

// Picks the member for one part. A node without an object is a plain value, searched by shape part
// and then by member key; a node with one tries the active state, then registered fields, then
// registered properties. Finding nothing throws.
PathStep MemberPathResolver::Resolve(const Node& node, const std::string& name, std::optional<size_t> index) {
    PathStep step;
    step.index = index;
    if (!node.object) {
        if (const engine::ValueShape* shape = engine::ValueShape::Find(node.type);
            shape && node.value.kind() == Value::Kind::Array && name.size() == 1) {
            // The part is a position in the value's array, so a letter for which PartOf gives 1
            // selects the second number. A letter without a part falls through to the exception
            // below, because an array has no members.
            const int part = shape->PartOf(std::string(1, char(std::tolower(static_cast<unsigned char>(name[0])))));
            if (part >= 0 && size_t(part) < node.value.asArray().size()) {
                step.kind = PathStep::Kind::ValuePart;
                step.member = name;
                step.part = size_t(part);
                step.memberType = "float";
                return step;
            }
        }
        if (node.value.kind() != Value::Kind::Members)
            throw std::invalid_argument("\"" + name + "\" is looked up on " + std::string(node.value.kindName()) +
                                        ", which has no members");
        for (std::string_view candidate : Candidates(name))
            for (const auto& [key, value] : node.value.asMembers())
                if (SameIgnoringCase(key, candidate)) {
                    step.kind = PathStep::Kind::ValuePart;
                    // The key's own spelling is kept, since Read and Write hand it to Find and
                    // Set.
                    step.member = key;
                    step.memberType = value.kindName();
                    return step;
                }
        throw std::invalid_argument("a value has no member \"" + name + "\"");
    }
    const engine::TypeInfo& type = node.object->GetType();
    if (dynamic_cast<GameObject*>(node.object) && SameIgnoringCase(name, kActiveStateName)) {
        step.kind = PathStep::Kind::ActiveState;
        step.member = kActiveStateName;
        step.memberType = "bool";
        return step;
    }
    std::string lookup = name;
    for (const RenamedMember& renamed : kRenamedMembers)
        if (type.IsSubclassOf(renamed.type()) && SameIgnoringCase(name, renamed.serialisedName))
            lookup = renamed.registeredName;
    // The candidates are views into lookup, so lookup must not change while they are in use.
    const std::vector<std::string_view> candidates = Candidates(lookup);
    // Both spellings are tried on the fields before any property, so a field that matches the name
    // without its prefix beats a property that matches it in full.
    for (std::string_view candidate : candidates)
        if (const engine::FieldInfo* field = FindFieldIgnoringCase(type, candidate)) {
            step.kind = PathStep::Kind::Field;
            step.field = field;
            step.member = field->name;
            step.memberType = field->valueType ? field->valueType() : "";
            return step;
        }
    for (std::string_view candidate : candidates)
        if (const engine::PropertyInfo* property = FindPropertyIgnoringCase(type, candidate)) {
            step.kind = PathStep::Kind::Property;
            step.property = property;
            step.member = property->name;
            step.memberType = property->valueType ? property->valueType() : "";
            return step;
        }
    throw std::invalid_argument(type.name() + " has no registered member \"" + name + "\"");
}

Value MemberPathResolver::Read(PathStep& step, const Node& node) {
    step.ownerObject = Ref<Object>(node.object);
    // For a plain value this is a copy; Write changes the copy, and SetValue carries it back to
    // its holder.
    step.ownerValue = node.object ? Value() : node.value;
    Value read;
    switch (step.kind) {
        case PathStep::Kind::Field:
            read = engine::MemberAccessor(*node.object, *step.field).GetValue();
            break;
        case PathStep::Kind::Property:
            read = engine::MemberAccessor(*node.object, *step.property).GetValue();
            break;
        case PathStep::Kind::ValuePart:
            read = step.part ? node.value.asArray()[*step.part] : *node.value.Find(step.member);
            break;
        case PathStep::Kind::ActiveState:
            read = Value(GameObjectActiveProxy(static_cast<GameObject*>(node.object)).active());
            break;
    }
    // The index applies to what the member holds: with three entries, 0 to 2 are valid and 3
    // throws.
    if (!step.index) return read;
    if (read.kind() != Value::Kind::Array) throw std::runtime_error(step.member + " is not a list to index");
    if (*step.index >= read.asArray().size())
        throw std::runtime_error("index " + std::to_string(*step.index) + " is beyond " + step.member + "'s " +
                                 std::to_string(read.asArray().size()) + " entries");
    return read.asArray()[*step.index];
}

MemberPathResolver::Node MemberPathResolver::Next(const PathStep& step, const Value& read) {
    // Resolve uses this type to find a plain value's shape. An indexed "List<Vector3>" has 13
    // characters, so substr(5, 7) leaves "Vector3".
    std::string type = step.memberType;
    // A list's element has the list's element type.
    if (step.index && type.starts_with("List<") && type.ends_with(">")) type = type.substr(5, type.size() - 6);
    if (read.kind() != Value::Kind::Object) return Node{nullptr, read, type};
    Object* object = read.asObject();
    // A following part needs the object. A null at the path's end is returned by GetValue instead,
    // since Next is not called for the last step.
    if (!object) throw std::runtime_error("the path passes through a missing object");
    return Node{object, {}, type};
}

void MemberPathResolver::Write(PathStep& step, const Value& value) {
    Value stored = value;
    if (step.index) {
        // Lists are plain values here: change the element, then store the list.
        Object* owner = step.ownerObject.get();
        Value list = step.kind == PathStep::Kind::ValuePart
                         ? (step.part ? step.ownerValue.asArray()[*step.part] : *step.ownerValue.Find(step.member))
                     : step.kind == PathStep::Kind::Field ? engine::MemberAccessor(*owner, *step.field).GetValue()
                                                          : engine::MemberAccessor(*owner, *step.property).GetValue();
        if (list.kind() != Value::Kind::Array || *step.index >= list.asArray().size())
            throw std::runtime_error("index " + std::to_string(*step.index) + " is beyond " + step.member);
        list.asArray()[*step.index] = value;
        stored = std::move(list);
    }
    switch (step.kind) {
        case PathStep::Kind::Field:
        case PathStep::Kind::Property: {
            Object* owner = step.ownerObject.get();
            if (!owner) throw std::runtime_error("the object holding " + step.member + " is missing");
            // Resolve sets field for the Field kind alone, so it tells the two kinds apart; a
            // property without a setter throws rather than dropping the value.
            if (step.field)
                engine::MemberAccessor(*owner, *step.field).SetValue(stored);
            else if (step.property->set)
                engine::MemberAccessor(*owner, *step.property).SetValue(stored);
            else
                throw std::runtime_error(step.member + " cannot be written");
            break;
        }
        case PathStep::Kind::ValuePart:
            // This alters just the step's copy; no object changes until SetValue writes the copy
            // into the step before.
            if (step.part)
                step.ownerValue.asArray()[*step.part] = stored;
            else
                step.ownerValue.Set(step.member, stored);
            break;
        case PathStep::Kind::ActiveState: {
            auto* gameObject = dynamic_cast<GameObject*>(step.ownerObject.get());
            if (!gameObject) throw std::runtime_error("the game object is missing");
            GameObjectActiveProxy(gameObject).set_active(stored.asBool());
            break;
        }
    }
}

Value MemberPathResolver::GetValue() {
    if (!steps_) throw std::runtime_error("member path \"" + path_ + "\" did not resolve");
    Node node = StartNode();
    Value read;
    for (size_t i = 0; i < steps_->size(); ++i) {
        // The members were fixed at construction but values are read afresh, so a replaced object
        // or list on the way is followed.
        read = Read((*steps_)[i], node);
        if (i + 1 < steps_->size()) node = Next((*steps_)[i], read);
    }
    return read;
}

void MemberPathResolver::SetValue(const Value& value) {
    if (!steps_) throw std::runtime_error("member path \"" + path_ + "\" did not resolve");
    std::vector<PathStep>& steps = *steps_;
    Node node = StartNode();
    for (size_t i = 0; i + 1 < steps.size(); ++i) node = Next(steps[i], Read(steps[i], node));
    // The last step skips Read, since its old value is not needed here, so its owner is set by
    // hand. back() is valid because the constructor stores at least one step.
    steps.back().ownerObject = Ref<Object>(node.object);
    steps.back().ownerValue = node.object ? Value() : node.value;
    Write(steps.back(), value);
    // A plain value read on the way was a copy: store it back into what held it.
    for (size_t i = steps.size() - 1; i > 0; --i) {
        // An object was changed in place, so nothing that leads to it has to be stored again.
        if (steps[i].ownerObject) break;
        Write(steps[i - 1], steps[i].ownerValue);
    }
}

}  // namespace game
