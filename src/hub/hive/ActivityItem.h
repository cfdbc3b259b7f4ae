// ActivityItem: one entry of the beehive's replay list: a mini-game, a played activity or a book.
#pragma once

#include "engine/reflect/Json.h"
#include "foundation/helpers/Guid.h"

#include <string>

struct ActivityItem {
    std::string InteractionCode;
    std::string ThumbnailName;
    /// The unit's parameters; null for the fixed games.
    engine::Json Arguments;
    /// 0 for the fixed games.
    int UnitNumber = 0;
    /// Empty for the fixed games.
    ZestLib::Guid ActivityID;

    bool operator==(const ActivityItem&) const = default;
};
