// The boolean converters: truthiness, negation, and a choice between two values by a boolean.
#pragma once

#include "scripting/bindings/BindingConverter.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

#include <string>

namespace ZestLib {

// Turns a value of any kind into a boolean. Plain bool, int32, float and string fields also have a
// typed form that writes the target field directly.
class ConvertIsTruey : public BindingConverter {
public:
    // The last answer, written by both the boxed and the typed conversion.
    bool result = false;
    static bool IsTruey(const Value& input);
    Value ConvertToTarget(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;
    // Must return non-null for a type before ConvertFieldToTarget is called with it.
    const engine::reflect::Type* FieldTargetType(const engine::reflect::Type* from) const override;
    void ConvertFieldToTarget(const void* from, const engine::reflect::Type* fromType, void* to) override;
};

// Negates the truth rule, so it takes non-booleans too: an empty string gives true.
class ConvertNot : public BindingConverter {
public:
    bool result = false;
    Value ConvertToTarget(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;
};

// Picks one of two colours; input that is not a boolean is a conversion error, as in the other
// choosing converters below.
class ConvertBoolToColor : public BindingConverter {
public:
    engine::Color colorIfTrue{0, 0, 0, 0};
    engine::Color colorIfFalse{0, 0, 0, 0};
    Value ConvertToTarget(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;
};

class ConvertBoolToInt : public BindingConverter {
public:
    int valueIfTrue = 0;
    int valueIfFalse = 0;
    Value ConvertToTarget(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;
};

// The choices are handles, resolved at each conversion.
class ConvertBoolToReference : public BindingConverter {
public:
    engine::Ref<engine::Object> referenceIfTrue;
    engine::Ref<engine::Object> referenceIfFalse;
    Value ConvertToTarget(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;
};

class ConvertBoolToString : public BindingConverter {
public:
    std::string stringIfTrue;
    std::string stringIfFalse;
    Value ConvertToTarget(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;
};

} // namespace ZestLib
