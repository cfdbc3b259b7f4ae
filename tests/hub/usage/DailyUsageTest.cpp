// The daily usage record's stored text, read back and refused.
#include "hub/usage/DailyUsage.h"

#include "learning/wire/WireJson.h"

#include "support/ScopedTimeZone.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace ZestLib;

namespace {

// The clock is fixed before the record is made, because its UsageDate comes from there: 06:30 UTC
// is written as 08:30+02:00 with all seven fraction digits. The float 0.1 has to appear as 0.1,
// without the digits a conversion to double would add.
TEST(DailyUsage, StoredTextHasTheFixedKeysAndReadsBackWithoutTheTotal) {
    testing_support::TestWorld w;
    testing_support::ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    const UtcTime at = *WireTime::ParseUtc("2024-05-01T06:30:00.1234567Z");
    WireTime::SetTestClock([at] { return at; });
    DailyUsage usage;
    usage.AddTime(90.5f);
    usage.UsageTimeSpentToday = 0.1f;
    usage.IncreaseFinishedActivityCount();
    usage.IncreaseFinishedActivityCount();
    usage.IncreaseFinishedReviewActivityCount();
    const std::string text = usage.ToJsonText();
    EXPECT_EQ(text, R"({"TimeSpentToday":90.5,"UsageTimeSpentToday":0.1,"RegularModeActivitiesCompletedToday":2,)"
                    R"("ReviewModeActivitiesCompletedToday":1,"UsageDate":"2024-05-01T08:30:00.1234567+02:00",)"
                    R"("TotalActivitiesCompletedToday":3})");

    const DailyUsage back = DailyUsage::Parse(text);
    EXPECT_EQ(back.ToJsonText(), text);
    EXPECT_TRUE(back.WasTrackingStartedToday());
    // The total is the sum, whatever the text says; names match in any case.
    const DailyUsage read = DailyUsage::Parse(
        R"({"regularmodeactivitiescompletedtoday":4,"TotalActivitiesCompletedToday":40,"UsageDate":"2024-04-30T23:59:59+02:00"})");
    EXPECT_EQ(read.TotalActivitiesCompletedToday(), 4);
    // The date lies one second before 1 May in local time, which is enough for the record not to
    // count as today's.
    EXPECT_FALSE(read.WasTrackingStartedToday());
}

// Values are not converted between kinds: the text "2", the value true and the fraction 2.5 are
// refused by throwing, so a caller has to catch and choose its own fallback.
TEST(DailyUsage, RecordsAndLimitsOfTheWrongShapeAreRefused) {
    for (const char* text : {"", "not json", "[1]", "7", R"({"UsageDate":"yesterday"})",
                             R"({"RegularModeActivitiesCompletedToday":"2"})", R"({"TimeSpentToday":true})"}) {
        SCOPED_TRACE(text);
        EXPECT_ANY_THROW(DailyUsage::Parse(text));
    }
    for (const char* text : {"five", "[]", R"({"DailyActivityLimit":2.5})", R"({"UnitLimit":"3"})"}) {
        SCOPED_TRACE(text);
        EXPECT_ANY_THROW(UsageLimits::Parse(text));
    }
    // An explicit null is accepted and reads as 0, and the names of the limits match in any case
    // too.
    const UsageLimits limits = UsageLimits::Parse(R"({"dailyActivityLimit":3,"UnitLimit":null})");
    EXPECT_EQ(limits.DailyActivityLimit, 3);
    EXPECT_EQ(limits.UnitLimit, 0);
}

} // namespace
