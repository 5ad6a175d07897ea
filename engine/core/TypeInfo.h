// The type registry: what the engine knows of each type by name (base chain,
// factory, execution order, required components, overridden messages and
// members). Scene loading, Instantiate, Invoke and SendMessage by name, member
// references, JsonUtility and inspectors all read it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Members.h"
#include "engine/core/Message.h"

namespace engine {

class Object;

class TypeInfo {
public:
    TypeInfo(std::string name, const TypeInfo* base);

    const std::string& name() const { return name_; }
    const TypeInfo* base() const { return base_; }

    // True when this is `other` or derives from it.
    bool IsSubclassOf(const TypeInfo& other) const;

    // Plain records (nested field values) are not objects: they have fields only.
    bool isRecord() const { return record_; }
    bool IsAbstract() const { return !factory_; }
    std::unique_ptr<Object> Create() const;

    int executionOrder() const { return executionOrder_; }
    bool executeInEditMode() const { return executeInEditMode_; }
    // As declared on this type.
    const std::vector<const TypeInfo*>& requiredComponents() const { return required_; }
    // What adding the type requires: its bases' requirements first, each once.
    std::vector<const TypeInfo*> allRequiredComponents() const;
    // What adding an abstract type as a required component adds instead.
    const TypeInfo* defaultImplementation() const {
        return defaultImplementation_ ? &defaultImplementation_() : nullptr;
    }

    MessageMask messages() const { return messages_; }
    bool Overrides(Message m) const { return (messages_ & MessageBit(m)) != 0; }

    // Own members only, in declaration order.
    const std::vector<FieldInfo>& ownFields() const { return fields_; }
    const std::vector<PropertyInfo>& ownProperties() const { return properties_; }
    const std::vector<MethodInfo>& ownMethods() const { return methods_; }
    // Every field, the base's first, in declaration order.
    std::vector<const FieldInfo*> fields() const;
    // The fields an author sets, as saved scenes and an inspector list them:
    // every field but those marked as run-time state.
    std::vector<const FieldInfo*> authoredFields() const;

    // These search this type, then its bases. Fields answer to former names too.
    const FieldInfo* FindField(std::string_view name) const;
    const PropertyInfo* FindProperty(std::string_view name) const;
    const MethodInfo* FindMethod(std::string_view name) const;
    const MethodInfo* FindMethod(std::string_view name, int arity) const;
    // The float members (of this type or a base) whose prefix starts `member`.
    const FloatMembers* FindFloatMembers(std::string_view member) const;

    const MemberMeta& meta() const { return meta_; }

private:
    template <class T>
    friend class TypeBuilder;
    friend class TypeRegistry;

    std::string name_;
    const TypeInfo* base_;
    bool record_ = false;
    std::function<std::unique_ptr<Object>()> factory_;
    int executionOrder_ = 0;
    bool executeInEditMode_ = false;
    std::vector<const TypeInfo*> required_;
    const TypeInfo& (*defaultImplementation_)() = nullptr;
    MessageMask messages_ = 0;
    std::vector<FieldInfo> fields_;
    std::vector<PropertyInfo> properties_;
    std::vector<MethodInfo> methods_;
    std::vector<FloatMembers> floatMembers_;
    MemberMeta meta_;
};

class TypeRegistry {
public:
    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();

    // Creates the type's entry once; `describe` fills it.
    template <class T, class Describe>
    static TypeInfo& Define(const char* name, const TypeInfo* base, Describe describe);

private:
    static TypeInfo& Add(std::unique_ptr<TypeInfo> info);
};

// The registry entry of a plain record type, made by ENGINE_REGISTER_RECORD.
template <class T>
struct RecordTraits;

}  // namespace engine
