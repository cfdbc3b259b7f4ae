// The value kinds that are neither records, lists nor plain leaves: references, speech targets, unknowns.
#pragma once

#include "foundation/values/ValueBase.h"

#include <optional>
#include <string>
#include <vector>

namespace ZestLib {

/// Saves the form of `source` and loads into `target` (with target's load events); visiting passes
/// straight on to `target`.
class ReferenceValue : public ValueBase {
public:
    engine::Ref<ValueBase> source;
    engine::Ref<ValueBase> target;

    bool IsValid(const std::string&) override { return true; }
    Json Save() const override;
    void Visit(const Visitor& visited) override;

protected:
    void LoadInternal(const Json& token, bool addNonExisting) override;
};

/// A phrase the speech recogniser listens for, with its accepted normalisations.
/// JSON: {"$type": "ZestLib.SpeechRecValue", "target": text, "normalizations": [texts]}.
class SpeechRecValue : public ValueBase {
public:
    std::optional<std::string> target;
    std::vector<std::string> normalizations;

    bool IsValid(const std::string&) override { return true; }
    Json Save() const override;

protected:
    void LoadInternal(const Json& token, bool addNonExisting) override;
};

/// Stands in for JSON whose kind could not be told; saves only its "$type" and is never valid.
class UnknownValueType : public ValueBase {
public:
    bool IsValid(const std::string&) override { return false; }
    Json Save() const override { return Json{{"$type", "ZestLib.UnknownValueType"}}; }

protected:
    void LoadInternal(const Json&, bool) override {}
};

} // namespace ZestLib
