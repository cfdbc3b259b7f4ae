// The wire formats: member look-up, times, enumerations and letter case.
#include "learning/course/ProgressRecords.h"
#include "learning/wire/WireEnum.h"
#include "learning/wire/WireJson.h"
#include "learning/wire/WireText.h"
#include "learning/wire/WireTime.h"

#include "support/ScopedTimeZone.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace ZestLib;
using engine::Json;
using namespace std::chrono;

namespace {

// Builds a UtcTime from calendar fields plus a number of ticks. A tick is 100 ns, so ticks =
// 5000000 adds half a second. The cast to TimeTicks comes before the addition so that both sides
// have the same resolution.
UtcTime At(int y, unsigned mo, unsigned d, int h, int mi, int s, long long ticks = 0) {
    return time_point_cast<TimeTicks>(sys_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} + seconds{s}) + TimeTicks{ticks};
}

} // namespace

TEST(WireJson, MemberLookupPrefersTheExactNameThenIgnoresCase) {
    // "code" is written before "Code", which decides what a name matching neither exactly should
    // find.
    const Json j = Json::parse(R"({"code": "lower", "Code": "exact", "NAME": "upper", "Empty": null, "Kelvin": "k"})");
    struct Case {
        const char* name;
        const char* expected; // nullptr: not found
    };
    // "CODE" fits two members only by folding, and the one written first wins, hence "lower". The
    // KELVIN SIGN literal is split because the 'e' after it would otherwise be read as another
    // digit of the hex escape.
    const Case cases[] = {
        {"Code", "exact"}, {"code", "lower"}, {"CODE", "lower"}, {"name", "upper"}, {"Missing", nullptr},
        {"\xE2\x84\xAA" "elvin", "k"}, // KELVIN SIGN folds to 'k'
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const Json* m = WireJson::FindMember(j, k.name);
        if (!k.expected) {
            EXPECT_EQ(m, nullptr);
        } else {
            // ASSERT rather than EXPECT, because the next line dereferences the pointer.
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(*m, k.expected);
        }
    }
    // A member holding null is still found by FindMember, while ValueOf reports it as if it were
    // absent.
    EXPECT_NE(WireJson::FindMember(j, "Empty"), nullptr);
    EXPECT_EQ(WireJson::ValueOf(j, "empty"), nullptr);
    // A value that is not an object has no members, so the look-up yields nullptr instead of
    // throwing.
    EXPECT_EQ(WireJson::FindMember(Json::array(), "Code"), nullptr);
}

TEST(WireJson, TypedReadersKeepDefaultsAndRejectWrongKinds) {
    // 3000000000 is above the largest 32-bit int, 2147483647, so "big" is a number of the right
    // kind that still cannot be stored.
    const Json j = Json::parse(R"({"n": 7, "f": 2.0, "big": 3000000000, "t": "x", "nul": null, "g": "{A1000000-0000-0000-0000-000000000001}"})");
    int n = -1;
    WireJson::Read(j, "N", n);
    EXPECT_EQ(n, 7);
    // A fraction of zero is accepted for an int. The 2 differs from the 7 read before, so a read
    // that did nothing would show.
    WireJson::Read(j, "f", n);
    EXPECT_EQ(n, 2);
    // Null and absent members both leave the target alone, so n keeps the 2 from the previous
    // read.
    WireJson::Read(j, "nul", n);
    WireJson::Read(j, "absent", n);
    EXPECT_EQ(n, 2);
    EXPECT_THROW(WireJson::Read(j, "big", n), WireFormatError);
    EXPECT_THROW(WireJson::Read(j, "t", n), WireFormatError);
    std::optional<std::string> text;
    // Numbers are not turned into text, even where the target is optional.
    EXPECT_THROW(WireJson::Read(j, "n", text), WireFormatError);
    Guid g;
    // Braces and upper-case digits are accepted on reading. ToString gives the plain lower-case
    // form.
    WireJson::Read(j, "g", g);
    EXPECT_EQ(g.ToString(), "a1000000-0000-0000-0000-000000000001");
    EXPECT_THROW(WireJson::Read(j, "t", g), WireFormatError);
}

TEST(WireTime, UtcTextsRoundTrip) {
    struct Case {
        UtcTime time;
        const char* text;
    };
    // The fraction is written without trailing zeros and left out when zero: 5000000 ticks become
    // ".5", a single tick ".0000001". The 1969 case has a negative count since the epoch, where
    // rounding towards zero instead of down would give the wrong second.
    const Case cases[] = {
        {At(2019, 3, 7, 14, 5, 9), "2019-03-07T14:05:09Z"},
        {At(2019, 3, 7, 14, 5, 9, 1234567), "2019-03-07T14:05:09.1234567Z"},
        {At(2019, 3, 7, 14, 5, 9, 5000000), "2019-03-07T14:05:09.5Z"},
        {At(2020, 2, 29, 0, 0, 0, 1), "2020-02-29T00:00:00.0000001Z"},
        {At(1969, 12, 31, 23, 59, 59, 9990000), "1969-12-31T23:59:59.999Z"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        EXPECT_EQ(WireTime::FormatUtc(k.time), k.text);
        EXPECT_EQ(WireTime::ParseUtc(k.text), k.time);
    }
}

TEST(WireTime, ParsingAcceptsZonesAndAnyFraction) {
    const UtcTime t = At(2019, 3, 7, 14, 5, 9);
    struct Case {
        const char* text;
        std::optional<UtcTime> expected;
    };
    // An offset is subtracted to reach UTC: 16:05:09 at +02:00 and 09:35:09 at -0430 are both
    // 14:05:09, and 00:05:09 at +10 falls on the day before. Digits after the seventh are cut, not
    // rounded, so .123456789 gives 1234567 ticks. The refused texts include a day that does not
    // exist, hour 24, a space for the T, a dot without digits, a one-digit offset and a trailing
    // space.
    const Case cases[] = {
        {"2019-03-07T14:05:09", t}, // no zone reads as UTC
        {"2019-03-07T14:05:09z", t},
        {"2019-03-07T16:05:09+02:00", t},
        {"2019-03-07T09:35:09-0430", t},
        {"2019-03-08T00:05:09+10", t},
        {"2019-03-07T14:05:09.000000000000Z", t},
        {"2019-03-07T14:05:09.123456789Z", t + TimeTicks{1234567}},
        {"2019-03-07T14:05", At(2019, 3, 7, 14, 5, 0)},
        {"2019-02-29T14:05:09Z", std::nullopt},
        {"2019-03-07T24:00:00Z", std::nullopt},
        {"2019-03-07 14:05:09Z", std::nullopt},
        {"2019-03-07T14:05:09.Z", std::nullopt},
        {"2019-03-07T14:05:09+2", std::nullopt},
        {"2019-03-07T14:05:09Z ", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        EXPECT_EQ(WireTime::ParseUtc(k.text), k.expected);
    }
}

TEST(WireTime, LocalTextsUseTheFixedForms) {
    struct Case {
        LocalDateTime time;
        const char* usGeneral;
        const char* fileStamp;
    };
    // The file stamp puts the two-digit day before the unpadded month, so 7 March gives
    // "2019-07-3" and names do not sort by date. In the general form hour 0 is 12 AM and hour 12
    // is 12 PM.
    const Case cases[] = {
        {{2019, 3, 7, 14, 5, 9}, "3/7/2019 2:05:09 PM", "2019-07-3--14-05-09"},
        {{2021, 12, 25, 0, 0, 1}, "12/25/2021 12:00:01 AM", "2021-25-12--00-00-01"},
        {{2021, 1, 1, 12, 30, 0}, "1/1/2021 12:30:00 PM", "2021-01-1--12-30-00"},
        {{2021, 1, 1, 11, 59, 59}, "1/1/2021 11:59:59 AM", "2021-01-1--11-59-59"},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(WireTime::FormatUsGeneral(k.time), k.usGeneral);
        EXPECT_EQ(WireTime::FileStamp(k.time), k.fileStamp);
    }
}

TEST(WireTime, LocalTimeFollowsTheDeviceZone) {
    const char* old = std::getenv("TZ");
    // The text is copied before setenv, which may invalidate the pointer from getenv. Afterwards
    // old only tells whether the variable was set at all.
    const std::string saved = old ? old : "";
    setenv("TZ", "UTC-02", 1); // POSIX sign: two hours east of UTC
    // Makes the C library take up the changed variable. It is called again after the old value is
    // back, so that later tests do not keep this zone.
    tzset();
    EXPECT_EQ(WireTime::ToLocal(At(2019, 3, 7, 12, 5, 9)), (LocalDateTime{2019, 3, 7, 14, 5, 9}));
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(WireTime, LocalIsoTextCarriesTheOffsetOfItsMomentAndReadsBack) {
    struct Case {
        const char* zone;
        UtcTime time;
        const char* text;
    };
    // A POSIX rule, which needs no zone database: one hour east of UTC, two in summer, from the
    // last Sunday of March at 2:00 to the last Sunday of October at 3:00.
    const char* berlin = "CET-1CEST,M3.5.0,M10.5.0/3";
    // Unlike FormatUtc, this form keeps all seven fraction digits, even zeros. In the second case
    // 02:00 less 5:30 is 20:30 on the previous day, so the date must move too.
    const Case cases[] = {
        {"UTC-02", At(2024, 5, 1, 6, 30, 0, 1234567), "2024-05-01T08:30:00.1234567+02:00"},
        {"UTC+05:30", At(2024, 5, 1, 2, 0, 0), "2024-04-30T20:30:00.0000000-05:30"},
        // Either side of the spring change: 01:59:59 winter time, then 03:00:00 summer time.
        {berlin, At(2024, 3, 31, 0, 59, 59), "2024-03-31T01:59:59.0000000+01:00"},
        {berlin, At(2024, 3, 31, 1, 0, 0), "2024-03-31T03:00:00.0000000+02:00"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        testing_support::ScopedTimeZone zone(k.zone);
        EXPECT_EQ(WireTime::FormatLocalIso(k.time), k.text);
        // The offset in the text is enough to get the moment back, on both sides of the clock
        // change.
        EXPECT_EQ(WireTime::ParseUtc(k.text), k.time);
    }
}

TEST(WireTime, TheTestClockStandsInForTheWallClockUntilTheWorldGoes) {
    const UtcTime fixed = At(2024, 5, 1, 6, 30, 0);
    {
        // The world must end before the last two checks, since its destruction is what removes the
        // test clock.
        testing_support::TestWorld w;
        WireTime::SetTestClock([fixed] { return fixed; });
        EXPECT_EQ(WireTime::Now(), fixed);
        testing_support::ScopedTimeZone zone("UTC-02");
        // LocalNow goes through the test clock as well: 06:30 UTC is 08:30 two hours east.
        EXPECT_EQ(WireTime::LocalNow(), (LocalDateTime{2024, 5, 1, 8, 30, 0}));
    }
    EXPECT_FALSE(WireTime::TestClock());
    EXPECT_GT(WireTime::Now(), fixed);
}

TEST(WireEnum, NumbersByDefaultNamesForResultCodeAndStartContext) {
    // ToNumber gives the number even for an enumeration whose JSON form is its name.
    EXPECT_EQ(WireEnum<StartedActivityContext>::ToNumber(StartedActivityContext::Beehive), Json(3));
    EXPECT_EQ(Json(ActivityResultCode::SKP), Json("SKP"));
    EXPECT_EQ(Json(StartedActivityContext::Warp), Json("Warp"));
    struct Case {
        Json json;
        std::optional<StartedActivityContext> expected;
    };
    // Reading takes a name in either case or a number. An unknown name, a boolean and null yield
    // no value rather than an exception.
    const Case cases[] = {
        {"Review", StartedActivityContext::Review}, {"review", StartedActivityContext::Review},
        {4, StartedActivityContext::Review},        {"Nope", std::nullopt},
        {true, std::nullopt},                       {Json(), std::nullopt},
    };
    for (const auto& k : cases) EXPECT_EQ(WireEnum<StartedActivityContext>::Read(k.json), k.expected) << k.json.dump();
    // Converting through get has no way to return "nothing", so here an unknown name throws.
    EXPECT_THROW((void)Json("Nope").get<ActivityResultCode>(), std::invalid_argument);
}

TEST(WireRecords, CompletedActivityTravelsWithNamesAndUtcText) {
    CompletedActivity done{At(2019, 3, 7, 14, 5, 9, 5000000), ActivityResultCode::SKP, std::nullopt};
    const Json j = done;
    // Members keep the order in which they are written, and a missing rating is sent as null
    // instead of being left out.
    EXPECT_EQ(j.dump(), R"({"CompletedAt":"2019-03-07T14:05:09.5Z","ResultCode":"SKP","Rating":null})");
    // Reads back what another sender might write: a member name in different case, an offset
    // (16:05:09.5 at +02:00 is 14:05:09.5 UTC) and a whole number for the float rating.
    const auto back = Json::parse(R"({"completedAt":"2019-03-07T16:05:09.5+02:00","ResultCode":"SKP","Rating":1})").get<CompletedActivity>();
    EXPECT_EQ(back.CompletedAt, done.CompletedAt);
    EXPECT_EQ(back.ResultCode, ActivityResultCode::SKP);
    EXPECT_EQ(back.Rating, 1.0f);
    // The 1 comes out as "1.0" because Result is a floating-point number, and an empty Guid is
    // written as zeros, not null.
    EXPECT_EQ(Json(CompleteEncounter{1, Guid{}}).dump(), R"({"Result":1.0,"EncounterID":"00000000-0000-0000-0000-000000000000"})");
}

TEST(WireText, InvariantUpperCaseAndFolding) {
    struct Case {
        const char* text;
        const char* upper;
        const char* folded;
    };
    // The sigma row shows why folding is not plain lower-casing: final and ordinary sigma must
    // meet in one form. The sharp s stays a single letter, never "SS". Its literals are split so
    // that the following E is not taken into the hex escape.
    const Case cases[] = {
        {"demo", "DEMO", "demo"},
        {"K9-mwp-x1", "K9-MWP-X1", "k9-mwp-x1"},
        {"i\xC3\xA9", "I\xC3\x89", "i\xC3\xA9"},            // é -> É, no dotted capital I
        {"\xCF\x82", "\xCE\xA3", "\xCF\x83"},               // final sigma: upper Σ, folds to σ
        {"stra\xC3\x9F" "e", "STRA\xC3\x9F" "E", "stra\xC3\x9F" "e"}, // ß keeps its one-to-one mapping
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        EXPECT_EQ(WireText::ToUpperInvariant(k.text), k.upper);
        EXPECT_EQ(WireText::CaseFold(k.text), k.folded);
        EXPECT_TRUE(WireText::EqualsIgnoreCase(k.upper, k.text));
    }
    // A prefix is not a match, and neither is a text of equal length that differs in its last
    // letter.
    EXPECT_FALSE(WireText::EqualsIgnoreCase("demo", "dem"));
    EXPECT_FALSE(WireText::EqualsIgnoreCase("DEMO", "demp"));
}
