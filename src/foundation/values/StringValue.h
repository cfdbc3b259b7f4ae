// StringValue: the text value kind.
#pragma once

#include "foundation/values/ValueBase.h"

#include <optional>
#include <string>
#include <vector>

namespace ZestLib {

/// JSON: a string or null. Loads the text of any scalar (numbers invariant, booleans True/False); JSON
/// null and tokens that are not scalars give null.
class StringValue : public ValueBase {
public:
    std::optional<std::string> value;

    void SetValue(std::string text) { value = std::move(text); }
    /// The words joined with single spaces.
    void SetPhrase(std::vector<std::string> words);

    bool IsValid(const std::string&) override { return true; }
    Json Save() const override;

protected:
    void LoadInternal(const Json& token, bool addNonExisting) override;
};

} // namespace ZestLib
