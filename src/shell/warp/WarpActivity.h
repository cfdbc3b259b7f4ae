// WarpActivity and WarpSelection: one entry of the warp menu, and the remembered selection.
#pragma once

#include "foundation/helpers/Guid.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ZestLib {

struct WarpActivity {
    /// Unique within the menu.
    std::string InteractionCode;
    /// One per course activity with this interaction code; empty for the fixed entries.
    std::vector<Guid> InstanceIDs;

    std::string DisplayName() const;
};

struct WarpSelection {
    std::string InteractionCode;
    Guid ActivityID;
    std::int32_t UnitNumber = 0;

    /// Members in this order, the GUID in its lower-case hyphenated form.
    std::string ToJson() const;
    /// None for text that is not such an object or has a member of the wrong kind.
    static std::optional<WarpSelection> FromJson(std::string_view text);
};


} // namespace ZestLib
