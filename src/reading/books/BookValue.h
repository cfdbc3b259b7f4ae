// BookValue: names a book of the course content and its reading mode, and checks the book's resources.
#pragma once

#include "foundation/values/ValueBase.h"

#include <optional>
#include <string>

namespace ZestLib {

/// JSON: {"$type": "ZestLib.BookValue", "BookName": text, "Mode": "Storybook" or "DecodableMVP"}.
/// A token that is not an object leaves the value as it is.
class BookValue : public ValueBase {
public:
    std::optional<std::string> BookName;
    std::string Mode = "Storybook";

    /// The book text must exist and be formed as "<page>:<text>" lines; outside "DecodableMVP" every
    /// word of every page needs its "Word_" audio. Every check runs and logs what it finds.
    bool IsValid(const std::string& context) override;
    Json Save() const override;

protected:
    void LoadInternal(const Json& token, bool addNonExisting) override;
};

} // namespace ZestLib
