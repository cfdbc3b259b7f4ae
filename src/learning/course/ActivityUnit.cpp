/*
 * Finds the unit an activity is paired with and gives the pair equality, a hash and a readable
 * text.
 */
#include "learning/course/ActivityUnit.h"

namespace ZestLib {

const ZestLib::Unit* ActivityUnit::Unit() const {
    if (!Activity) return nullptr;
    for (const auto& u : Activity->Units)
        if (u.Number == UnitNumber) return &u;
    return nullptr;
}

bool ActivityUnit::Equals(const ActivityUnit& other) const {
    if (!Activity || !other.Activity) return false;
    return UnitNumber == other.UnitNumber && Activity->ID._value == other.Activity->ID._value;
}

// Unsigned arithmetic lets the product wrap instead of overflowing. Unit 2 contributes 166, which
// is the whole hash when there is no activity.
std::int32_t ActivityUnit::GetHashCode() const {
    const auto guidHash = static_cast<std::uint32_t>(Activity ? Activity->ID.GetHashCode() : 0);
    const auto unitPart = static_cast<std::uint32_t>(UnitNumber) * 83u;
    return static_cast<std::int32_t>(guidHash ^ unitPart);
}

std::string ActivityUnit::ToString() const {
    // A missing activity or ID leaves the ID part empty.
    const std::string id = Activity ? Activity->ID._value.value_or(std::string()) : std::string();
    return "Activity ID " + id + " Unit " + std::to_string(UnitNumber);
}

} // namespace ZestLib
