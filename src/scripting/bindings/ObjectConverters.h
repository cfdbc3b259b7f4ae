// The converter components a binding passes its values through, and the truthiness rule.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "scripting/bindings/IBindingConverter.h"

#include <string>
#include <vector>

namespace ZestLib {

using engine::reflect::Value;

/// Base of the converter components: a behaviour, so a scene can switch one off.
class BindingConverter : public engine::Behaviour, public IBindingConverter {};

class ConvertIsTruey : public BindingConverter {
public:
    bool result = false;
    static bool IsTruey(const Value& input);
    Value ConvertToTarget(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;
};

class ConvertNot : public BindingConverter {
public:
    bool result = false;
    Value ConvertToTarget(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;
};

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

class ConvertFloatDelta : public BindingConverter {
public:
    float delta = 0;
    Value ConvertToTarget(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;
};

class ConvertIntDelta : public BindingConverter {
public:
    int delta = 0;
    Value ConvertToTarget(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;
};

class ConvertFloatRange : public BindingConverter {
public:
    float originalMin = 0;
    float originalMax = 1;
    float newMin = 0;
    float newMax = 1;
    bool clamp = true;
    float originalValue = 0; // last input
    float convertedValue = 0; // last result
    static float Convert(float input, float inMin, float inMax, float outMin, float outMax, bool clamp);
    /// A boolean counts as 1 or 0; other kinds by the general conversion (none gives 0).
    static float FloatInput(const Value& input);
    Value ConvertToTarget(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;
};

/// Colour keys blended linearly; alpha is taken from the keys' own alpha.
struct ColorGradient {
    struct Key {
        engine::Color color;
        float time = 0;
    };
    std::vector<Key> keys;
    engine::Color Evaluate(float t) const;
};

class ConvertFloatRangeToColors : public BindingConverter {
public:
    float floatMin = 0;
    float floatMax = 1;
    ColorGradient colors{{{{1, 0, 0, 1}, 0}, {{1, 0.92156863f, 0.015686275f, 1}, 0.5f}, {{0, 1, 0, 1}, 1}}};
    float originalValue = 0;
    float normalizedValue = 0;
    Value ConvertToTarget(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;
};

class ConvertFloatToVector3 : public BindingConverter {
public:
    float originalValue = -1;
    engine::Vector3 convertedValue;
    Value ConvertToTarget(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;
};

class ConvertIntCompare : public BindingConverter {
public:
    enum class Comparison { InputLessThan, InputLessThanOrEqualTo, InputEqualTo, InputGreaterThanOrEqualTo, InputGreaterThan };
    Comparison comparison = Comparison::InputLessThan;
    int value = 0;
    Value ConvertToTarget(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;
};

class ConvertIntEquals : public BindingConverter {
public:
    int value = 0;
    Value ConvertToTarget(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;
};

class ConvertIsLowerCase : public BindingConverter {
public:
    bool result = false;
    Value ConvertToTarget(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;
};

class ConvertMultiplier : public BindingConverter {
public:
    float factor = 1;
    bool convertIntToFloat = false;
    Value ConvertToTarget(const Value& input) override;
    Value ConvertToSource(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;

private:
    Value Scale(const Value& input, bool divide) const;
};

class ConvertNonNumberStringToZero : public BindingConverter {
public:
    Value ConvertToTarget(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;
};

enum class PadDirection { Head, Tail };

class ConvertPadString : public BindingConverter {
public:
    int desiredLength = 0;
    char32_t padChar = U'0';
    PadDirection padDirection = PadDirection::Head;
    Value ConvertToTarget(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;
};

class ConvertRound : public BindingConverter {
public:
    Value ConvertToTarget(const Value& input) override;
    Value ConvertToSource(const Value& input) override { return input; }
    const engine::reflect::Type* TargetHintType() const override;
};

class ConvertStringAppender : public BindingConverter {
public:
    std::string prefix;
    std::string suffix;
    std::string result;
    Value ConvertToTarget(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;
};

enum class StringCase { Lowercase, Uppercase };

class ConvertStringCase : public BindingConverter {
public:
    StringCase targetCase = StringCase::Lowercase;
    Value ConvertToTarget(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;
};

class ConvertStringContains : public BindingConverter {
public:
    std::string contains;
    bool ignoreCase = false;
    Value ConvertToTarget(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;
};

class ConvertStringLimitLength : public BindingConverter {
public:
    int lengthLimit = 0;
    Value ConvertToTarget(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;
};

class ConvertStringRemovePunctuation : public BindingConverter {
public:
    Value ConvertToTarget(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;
};

class ConvertStringToColor : public BindingConverter {
public:
    Value ConvertToTarget(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;
};

class ConvertWorldPoint : public BindingConverter {
public:
    engine::Vector3 offset;
    Value ConvertToTarget(const Value& input) override;
    /// The inverse of the way there: the offset is taken off before the point goes back to local space.
    Value ConvertToSource(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;
};

class ConvertFromJson : public BindingConverter {
public:
    std::string targetTypeName;
    bool storeTypeNames = false;
    bool prettyPrinting = false;
    Value ConvertToTarget(const Value& input) override;
    Value ConvertToSource(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;

private:
    // The type found for the name, kept so that a per-frame conversion looks no name up.
    mutable std::string foundName_;
    mutable const engine::reflect::Type* found_ = nullptr;
};

class ConvertIsSourceMatch : public BindingConverter {
public:
    engine::Ref<engine::Object> otherSource;
    std::string otherSourceMemberName;
    /// Identity, not equality: values that are not references are never the same object.
    static bool SameObject(const Value& a, const Value& b);
    Value ConvertToTarget(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;

private:
    // The member found on that type under that name, kept so that a per-frame conversion looks no name up.
    const engine::reflect::Type* memberType_ = nullptr;
    std::string memberName_;
    const engine::reflect::Member* member_ = nullptr;
};

class ConvertThroughMethod : public BindingConverter {
public:
    engine::Ref<engine::Object> methodObject;
    std::string methodName;
    Value ConvertToTarget(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;

private:
    /// Looked up again only when the object or the name changes.
    const engine::reflect::Method* Resolve() const;
    mutable const engine::reflect::Method* method_ = nullptr;
    mutable const engine::Object* resolvedObject_ = nullptr;
    mutable std::string resolvedName_;
    mutable bool resolved_ = false;
};

} // namespace ZestLib
