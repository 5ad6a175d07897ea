// The game's inspector metadata, attached to registered members with
// .Attribute(...): buttons that call a method of the component, limits of
// float and int fields (optionally tied to a condition on another field) and
// float limit pairs. They carry data only; inspectors interpret them.
//
// Buttons: the engine's .Button(method, label) and InspectorButtonAttribute
// describe the same thing. InspectorButtonAttribute::Of reads either from a
// member's metadata, so registrations may use whichever reads better.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Members.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace game {

class InspectorButtonAttribute : public engine::MemberAttribute {
public:
    static constexpr int kDefaultHeight = 20;

    InspectorButtonAttribute(std::string methodName, std::string label, int height)
        : methodName(std::move(methodName)), label(std::move(label)), height(height) {}
    explicit InspectorButtonAttribute(std::string methodName, int height = kDefaultHeight)
        : methodName(methodName), label(std::move(methodName)), height(height) {}

    std::string methodName;
    std::string label;
    int height;

    // The game's attribute on the member, else the engine's button (its
    // label defaulting to the method's name), else none.
    static std::optional<InspectorButtonAttribute> Of(const engine::MemberMeta& meta);
    engine::InspectorButton ToEngine() const { return {methodName, label, float(height)}; }
};

// The condition under which a limit applies: another serialised field of
// the same component and the value it is compared with. conditionMode is a
// code for the inspector's drawer.
class FieldConditionAttribute : public engine::MemberAttribute {
public:
    enum Kind { kNone = 0, kBool = 1, kFloat = 2, kInt = 3, kObject = 4, kType = 5 };

    FieldConditionAttribute() = default;
    explicit FieldConditionAttribute(std::string conditionField)
        : conditionField_(std::move(conditionField)), conditionKind_(kBool), boolValue_(true) {}
    FieldConditionAttribute(std::string conditionField, int conditionMode, bool value)
        : conditionField_(std::move(conditionField)),
          conditionMode_(conditionMode),
          conditionKind_(kBool),
          boolValue_(value) {}
    FieldConditionAttribute(std::string conditionField, int conditionMode, float value)
        : conditionField_(std::move(conditionField)),
          conditionMode_(conditionMode),
          conditionKind_(kFloat),
          floatValue_(value) {}
    FieldConditionAttribute(std::string conditionField, int conditionMode, int value)
        : conditionField_(std::move(conditionField)),
          conditionMode_(conditionMode),
          conditionKind_(kInt),
          intValue_(value) {}
    // The two reference kinds: an object, and a registered type.
    FieldConditionAttribute(std::string conditionField, int conditionMode, engine::Object* value)
        : conditionField_(std::move(conditionField)),
          conditionMode_(conditionMode),
          conditionKind_(kObject),
          referenceValue_(value) {}
    FieldConditionAttribute(std::string conditionField, int conditionMode, const engine::TypeInfo* value)
        : conditionField_(std::move(conditionField)),
          conditionMode_(conditionMode),
          conditionKind_(kType),
          secondReferenceValue_(value) {}

    const std::string& conditionField() const { return conditionField_; }
    void set_conditionField(std::string value) { conditionField_ = std::move(value); }
    int conditionMode() const { return conditionMode_; }
    void set_conditionMode(int value) { conditionMode_ = value; }
    int conditionKind() const { return conditionKind_; }
    void set_conditionKind(int value) { conditionKind_ = value; }
    bool boolValue() const { return boolValue_; }
    void set_boolValue(bool value) { boolValue_ = value; }
    float floatValue() const { return floatValue_; }
    void set_floatValue(float value) { floatValue_ = value; }
    int intValue() const { return intValue_; }
    void set_intValue(int value) { intValue_ = value; }
    engine::Object* referenceValue() const { return referenceValue_.get(); }
    void set_referenceValue(engine::Object* value) { referenceValue_ = engine::Ref(value); }
    const engine::TypeInfo* secondReferenceValue() const { return secondReferenceValue_; }
    void set_secondReferenceValue(const engine::TypeInfo* value) { secondReferenceValue_ = value; }

private:
    std::string conditionField_;
    int conditionMode_ = 0;
    int conditionKind_ = kNone;
    bool boolValue_ = false;
    float floatValue_ = 0.0f;
    int intValue_ = 0;
    engine::Ref<engine::Object> referenceValue_;
    const engine::TypeInfo* secondReferenceValue_ = nullptr;
};

// Limits of a float field (min, max) or of an int field (intMin, intMax),
// followed by any of the condition forms of FieldConditionAttribute; the
// other pair stays 0. As with any overload set, (0, 1) is the int form:
// write (0.0f, 1.0f) for a float field.
class ConditionalRangeAttribute : public FieldConditionAttribute {
public:
    template <class... Condition>
    ConditionalRangeAttribute(float min, float max, Condition&&... condition)
        : FieldConditionAttribute(std::forward<Condition>(condition)...), min(min), max(max) {}
    template <class... Condition>
    ConditionalRangeAttribute(int min, int max, Condition&&... condition)
        : FieldConditionAttribute(std::forward<Condition>(condition)...), intMin(min), intMax(max) {}

    float min = 0.0f;
    float max = 0.0f;
    int intMin = 0;
    int intMax = 0;
};

class FloatLimitsAttribute : public engine::MemberAttribute {
public:
    FloatLimitsAttribute(float min, float max) : max(max), min(min) {}

    float max;
    float min;
};

}  // namespace game
