/*
 * Turns a day's usage record into JSON text and back, and reads the limits reply by the same
 * rules. Both parsers go through ParseObject, so text that is not a JSON object fails before a
 * field is read; the fields then overwrite the defaults of a fresh value.
 */
#include "hub/usage/DailyUsage.h"

#include "foundation/values/ValueJson.h"
#include "learning/wire/WireFields.h"
#include "learning/wire/WireJson.h"

namespace ZestLib {

namespace {

engine::Json ParseObject(std::string_view text, std::string_view source) {
    engine::Json j = engine::ParseOutsideJsonOrThrow(text, source);
    if (!j.is_object()) throw WireFormatError(std::string(source) + " is not a JSON object");
    return j;
}

} // namespace

// Compares calendar dates, not elapsed time: a record begun at 23:50 is no longer today's at
// 00:10, twenty minutes later.
bool DailyUsage::WasTrackingStartedToday() const {
    const LocalDateTime started = WireTime::ToLocal(UsageDate);
    const LocalDateTime today = WireTime::LocalNow();
    return started.year == today.year && started.month == today.month && started.day == today.day;
}

std::string DailyUsage::ToJsonText() const {
    engine::Json j = engine::Json::object();
    j["TimeSpentToday"] = ValueJson::FromSingle(TimeSpentToday);
    j["UsageTimeSpentToday"] = ValueJson::FromSingle(UsageTimeSpentToday);
    j["RegularModeActivitiesCompletedToday"] = RegularModeActivitiesCompletedToday;
    j["ReviewModeActivitiesCompletedToday"] = ReviewModeActivitiesCompletedToday;
    j["UsageDate"] = WireTime::FormatLocalIso(UsageDate);
    j["TotalActivitiesCompletedToday"] = TotalActivitiesCompletedToday();
    return j.dump();
}

DailyUsage DailyUsage::Parse(std::string_view text) {
    const engine::Json j = ParseObject(text, "the daily usage record");
    // Starts with zero counts and the current time, so a text without UsageDate passes for a
    // record of today.
    DailyUsage usage;
    WireJson::Read(j, "TimeSpentToday", usage.TimeSpentToday);
    WireJson::Read(j, "UsageTimeSpentToday", usage.UsageTimeSpentToday);
    WireJson::Read(j, "RegularModeActivitiesCompletedToday", usage.RegularModeActivitiesCompletedToday);
    WireJson::Read(j, "ReviewModeActivitiesCompletedToday", usage.ReviewModeActivitiesCompletedToday);
    WireFields::ReadTime(j, "UsageDate", usage.UsageDate);
    return usage;
}

UsageLimits UsageLimits::Parse(std::string_view text) {
    const engine::Json j = ParseObject(text, "the usage limits");
    // A limit the reply leaves out stays 0, which DailyUsageManager takes as not set.
    UsageLimits limits;
    WireJson::Read(j, "DailyActivityLimit", limits.DailyActivityLimit);
    WireJson::Read(j, "UnitLimit", limits.UnitLimit);
    return limits;
}

} // namespace ZestLib
