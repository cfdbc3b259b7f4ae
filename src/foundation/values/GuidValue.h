// GuidValue: the GUID value kind.
#pragma once

#include "foundation/helpers/StringyGuid.h"
#include "foundation/values/ValueBase.h"

#include <string>

namespace ZestLib {

/// JSON: a string with the GUID's "D" text, or null for the empty GUID. Loads any scalar whose text is a
/// GUID in a standard form; anything else gives the empty GUID.
class GuidValue : public ValueBase {
public:
    StringyGuid value;

    bool IsRequired() const { return isRequired_; }
    void SetIsRequired(bool required) { isRequired_ = required; }
    void SetValue(StringyGuid guid) { value = std::move(guid); }
    void Clear() { value = StringyGuid{}; }
    /// The held GUID is not the empty GUID.
    bool IsValidGuid() const { return !value.ToGuid().IsEmpty(); }

    /// False (logged, and reported to MediaIssues) for an empty GUID that is required.
    bool IsValid(const std::string& context) override;
    Json Save() const override;

protected:
    void LoadInternal(const Json& token, bool) override;

private:
    bool isRequired_ = true;
};

} // namespace ZestLib
