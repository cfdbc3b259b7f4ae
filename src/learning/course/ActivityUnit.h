// ActivityUnit and ActivityIDUnit: an activity paired with the unit it is played in.
#pragma once

#include "foundation/helpers/Guid.h"
#include "learning/course/CourseRecords.h"

#include <cstdint>
#include <string>

namespace ZestLib {

/// One step of an activity sequence. The activity points into a loaded course, which lives for the
/// rest of the process.
class ActivityUnit {
public:
    ActivityUnit() = default;
    ActivityUnit(const ZestLib::Activity* activity, int unitNumber) : UnitNumber(unitNumber), Activity(activity) {}

    int UnitNumber = 0;
    const ZestLib::Activity* Activity = nullptr;

    /// The activity's first unit numbered UnitNumber; null when it has none (or there is no activity).
    const ZestLib::Unit* Unit() const;

    /// Equal unit numbers and equal activity ID texts (letter case counts); never equal without activities.
    bool Equals(const ActivityUnit& other) const;
    /// The hash of the activity's GUID XOR (UnitNumber × 83), in 32-bit arithmetic.
    std::int32_t GetHashCode() const;
    /// "Activity ID {id} Unit {n}".
    std::string ToString() const;

    friend bool operator==(const ActivityUnit& a, const ActivityUnit& b) { return a.Equals(b); }
};

/// The activity ID and unit number passed on when an activity completes.
struct ActivityIDUnit {
    Guid ActivityID;
    int UnitNumber = 0;
    bool operator==(const ActivityIDUnit&) const = default;
};

} // namespace ZestLib

template <>
struct std::hash<ZestLib::ActivityUnit> {
    std::size_t operator()(const ZestLib::ActivityUnit& u) const noexcept { return static_cast<std::uint32_t>(u.GetHashCode()); }
};
