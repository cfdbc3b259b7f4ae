// The text converters: case, padding, trimming, searching, parsing text into numbers, colours and values.
#pragma once

#include "scripting/bindings/BindingConverter.h"
#include "engine/reflect/Type.h"

#include <string>

namespace ZestLib {

// Tells whether a text is free of upper case letters. Other kinds of input are answered with
// false, not an error.
class ConvertIsLowerCase : public BindingConverter {
public:
    bool result = false;
    Value ConvertToTarget(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;
};

// Reads a number from text and always gives a Float, with 0 standing for whatever cannot be read,
// so a binding to a number never fails on bad text.
class ConvertNonNumberStringToZero : public BindingConverter {
public:
    Value ConvertToTarget(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;
};

// The end that receives the padding: "7" padded with zeros to three is "007" for Head and "700"
// for Tail.
enum class PadDirection { Head, Tail };

class ConvertPadString : public BindingConverter {
public:
    // The least length of the result in code points; zero or less turns the padding off.
    int desiredLength = 0;
    char32_t padChar = U'0';
    PadDirection padDirection = PadDirection::Head;
    Value ConvertToTarget(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;
};

// Puts fixed text before and after the input's text form. Besides the general conversion it has a
// typed one that copies straight from field to field.
class ConvertStringAppender : public BindingConverter {
public:
    std::string prefix;
    std::string suffix;
    // The last text produced, by either of the two conversion paths.
    std::string result;
    Value ConvertToTarget(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;
    /// Text, int and float fields into a text field.
    const engine::reflect::Type* FieldTargetType(const engine::reflect::Type* from) const override;
    void ConvertFieldToTarget(const void* from, const engine::reflect::Type* fromType, void* to) override;
};

enum class StringCase { Lowercase, Uppercase };

// Changes the case of the input's text form, so inputs other than text are accepted; none is an
// error.
class ConvertStringCase : public BindingConverter {
public:
    StringCase targetCase = StringCase::Lowercase;
    Value ConvertToTarget(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;
};

class ConvertStringContains : public BindingConverter {
public:
    // An empty text is found in every input, so leaving this unset makes the converter true for
    // all texts.
    std::string contains;
    bool ignoreCase = false;
    Value ConvertToTarget(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;
};

class ConvertStringLimitLength : public BindingConverter {
public:
    // The most code points kept. 0 gives an empty text, and a negative limit makes each conversion
    // of a text throw.
    int lengthLimit = 0;
    Value ConvertToTarget(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;
};

class ConvertStringRemovePunctuation : public BindingConverter {
public:
    Value ConvertToTarget(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;
};

// Parses the input's text form as an HTML colour string; what cannot be parsed is an error.
class ConvertStringToColor : public BindingConverter {
public:
    Value ConvertToTarget(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;
};

// Parses JSON text towards the target and writes JSON text back towards the source. Both
// directions follow the type named here, or plain JSON when there is none.
class ConvertFromJson : public BindingConverter {
public:
    std::string targetTypeName;
    // Adds a "$type" entry with the type's full name when writing; it has no influence on reading
    // here.
    bool storeTypeNames = false;
    bool prettyPrinting = false;
    Value ConvertToTarget(const Value& input) override;
    Value ConvertToSource(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;

private:
    // The type found for the name, kept so that a per-frame conversion looks no name up.
    mutable std::string foundName_;
    // Null means not found yet, not known to be missing, so a type that becomes available later is
    // still picked up.
    mutable const engine::reflect::Type* found_ = nullptr;
};

} // namespace ZestLib
