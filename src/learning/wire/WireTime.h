// WireTime: the date and time texts the app sends, stores and reads: ISO 8601 UTC, the US general form, file stamps.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <ratio>
#include <string>
#include <string_view>

namespace ZestLib {

/// 100-nanosecond steps, the finest a time travels in.
using TimeTicks = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;
/// A moment in UTC.
using UtcTime = std::chrono::time_point<std::chrono::system_clock, TimeTicks>;

/// A wall-clock reading in the device's time zone (or any broken-down time), to the second.
struct LocalDateTime {
    int year = 1;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;   // 0..23
    int minute = 0;
    int second = 0;
    bool operator==(const LocalDateTime&) const = default;
};

struct WireTime {
    /// The wall clock: the system's, or what the test clock gives while one is set.
    static UtcTime Now();
    /// Tests set the wall clock here; empty puts back the system's. Test worlds put back what they found.
    static void SetTestClock(std::function<UtcTime()> clock);
    static const std::function<UtcTime()>& TestClock();

    /// "2019-03-07T14:05:09.1234567Z": up to seven fraction digits, trailing zeros dropped, no point
    /// when the fraction is zero.
    static std::string FormatUtc(UtcTime time);

    /// ISO 8601 "yyyy-MM-ddTHH:mm[:ss[.fraction]][zone]". The zone is "Z", an offset "+HH:mm", "+HHmm"
    /// or "+HH" (or with "-"), or nothing, which reads as UTC. Any number of fraction digits is accepted;
    /// digits past the seventh are dropped. Nullopt for anything else, or a date or time out of range.
    static std::optional<UtcTime> ParseUtc(std::string_view text);

    /// The moment as the device's time zone shows it.
    static LocalDateTime ToLocal(UtcTime time);
    static LocalDateTime LocalNow() { return ToLocal(Now()); }

    /// The moment as local time with seven fraction digits and the zone's offset at that moment:
    /// "2024-05-01T08:30:00.1234567+02:00". ParseUtc reads it back.
    static std::string FormatLocalIso(UtcTime time);

    /// US English general date and time, whatever the device's language: "3/7/2019 2:05:09 PM"
    /// (month/day/year, then the 12-hour time with seconds and AM or PM).
    static std::string FormatUsGeneral(const LocalDateTime& time);

    /// File-name stamp "yyyy-dd-M--HH-mm-ss": four-digit year, two-digit day, month without a leading
    /// zero, two dashes, then the 24-hour time: 7 March 2019 14:05:09 gives "2019-07-3--14-05-09".
    static std::string FileStamp(const LocalDateTime& time);
};

} // namespace ZestLib
