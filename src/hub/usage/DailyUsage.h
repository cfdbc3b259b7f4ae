// DailyUsage: one student's usage of the app for one local day, as stored in its artifact; UsageLimits: the reply of the limits.
#pragma once

#include "engine/reflect/Json.h"
#include "learning/wire/WireTime.h"

#include <string>
#include <string_view>

namespace ZestLib {

/// JSON: {"TimeSpentToday", "UsageTimeSpentToday", "RegularModeActivitiesCompletedToday",
/// "ReviewModeActivitiesCompletedToday", "UsageDate" (local time with its offset),
/// "TotalActivitiesCompletedToday"}; the total is written for the server and ignored when read.
struct DailyUsage {
    float TimeSpentToday = 0;
    float UsageTimeSpentToday = 0;
    int RegularModeActivitiesCompletedToday = 0;
    int ReviewModeActivitiesCompletedToday = 0;
    UtcTime UsageDate = WireTime::Now();

    int TotalActivitiesCompletedToday() const {
        return RegularModeActivitiesCompletedToday + ReviewModeActivitiesCompletedToday;
    }
    /// UsageDate falls on today's local date, so a day ends at local midnight.
    bool WasTrackingStartedToday() const;

    virtual ~DailyUsage() = default;
    virtual void IncreaseFinishedActivityCount() { ++RegularModeActivitiesCompletedToday; }
    void IncreaseFinishedReviewActivityCount() { ++ReviewModeActivitiesCompletedToday; }
    void AddTime(float seconds) { TimeSpentToday += seconds; }

    std::string ToJsonText() const;
    /// Throws on text that is not JSON, on a value that is not an object and on a member of the wrong
    /// kind (WireFormatError); absent members keep a new record's values.
    static DailyUsage Parse(std::string_view text);
};

/// The reply of GET "/student/{0}/usage-limit/{1}".
struct UsageLimits {
    int DailyActivityLimit = 0;
    int UnitLimit = 0;

    /// As DailyUsage::Parse.
    static UsageLimits Parse(std::string_view text);
};

} // namespace ZestLib
