/*
 * Converts between UTC moments counted in 100-nanosecond ticks and the date texts and broken-down
 * local times built from them. ParseUtc walks the text with one position that Digits, Expect and
 * Zone advance, and a valid result needs the whole text consumed. The formatters split a moment by
 * flooring, so moments before 1970 keep non-negative parts. Now and the test clock setter share
 * one function slot; the conversions depend only on their arguments and, for local time, the
 * device's time zone.
 */
#include "learning/wire/WireTime.h"

#include <fmt/format.h>

#include <ctime>
#include <functional>
#include <utility>

namespace ZestLib {

namespace {

using namespace std::chrono;

/// Reads exactly `count` decimal digits at `pos`.
bool Digits(std::string_view text, std::size_t& pos, std::size_t count, int& out) {
    // On failure neither pos nor out changes.
    if (pos + count > text.size()) return false;
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    pos += count;
    out = value;
    return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

/// "Z", "+HH:mm", "+HHmm", "+HH" or nothing; the offset east of UTC.
bool Zone(std::string_view text, std::size_t& pos, minutes& offset) {
    offset = minutes{0};
    if (pos == text.size()) return true;
    if (text[pos] == 'Z' || text[pos] == 'z') return ++pos == text.size();
    if (text[pos] != '+' && text[pos] != '-') return false;
    const int sign = text[pos++] == '-' ? -1 : 1;
    int h = 0, m = 0;
    if (!Digits(text, pos, 2, h)) return false;
    if (pos < text.size()) {
        // The result is ignored because the colon is optional: "+05:30" and "+0530" both give 330
        // minutes, and "-03" skips this block and gives -180.
        Expect(text, pos, ':');
        if (!Digits(text, pos, 2, m)) return false;
    }
    if (pos != text.size() || h > 14 || m > 59) return false;
    offset = minutes{sign * (h * 60 + m)};
    return true;
}

} // namespace

namespace {
std::function<UtcTime()>& TestClockSlot() {
    // A local static is built on first use, so code running during static initialisation can
    // already set or read the clock.
    static std::function<UtcTime()> clock;
    return clock;
}
} // namespace

UtcTime WireTime::Now() {
    if (const auto& clock = TestClockSlot()) return clock();
    return time_point_cast<TimeTicks>(system_clock::now());
}

void WireTime::SetTestClock(std::function<UtcTime()> clock) { TestClockSlot() = std::move(clock); }

const std::function<UtcTime()>& WireTime::TestClock() { return TestClockSlot(); }

std::string WireTime::FormatUtc(UtcTime time) {
    const auto day = floor<days>(time);
    const year_month_day ymd{day};
    const auto inDay = time - day;
    const auto h = duration_cast<hours>(inDay);
    const auto m = duration_cast<minutes>(inDay - h);
    const auto s = duration_cast<seconds>(inDay - h - m);
    long long fraction = (inDay - h - m - s).count();
    std::string out = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", static_cast<int>(ymd.year()),
                                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), h.count(),
                                  m.count(), s.count());
    if (fraction != 0) {
        // Padding to seven digits comes before trimming, as leading zeros carry the value: 50
        // ticks become "0000050" and then "000005". The fraction is not zero here, so a digit
        // remains.
        std::string digits = fmt::format("{:07}", fraction);
        digits.erase(digits.find_last_not_of('0') + 1);
        out += '.';
        out += digits;
    }
    out += 'Z';
    return out;
}

std::optional<UtcTime> WireTime::ParseUtc(std::string_view text) {
    std::size_t pos = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!Digits(text, pos, 4, y) || !Expect(text, pos, '-') || !Digits(text, pos, 2, mo) || !Expect(text, pos, '-') ||
        !Digits(text, pos, 2, d))
        return std::nullopt;
    if (pos >= text.size() || (text[pos] != 'T' && text[pos] != 't')) return std::nullopt;
    ++pos;
    if (!Digits(text, pos, 2, h) || !Expect(text, pos, ':') || !Digits(text, pos, 2, mi)) return std::nullopt;
    long long ticks = 0;
    if (pos < text.size() && text[pos] == ':') {
        ++pos;
        if (!Digits(text, pos, 2, s)) return std::nullopt;
        if (pos < text.size() && text[pos] == '.') {
            ++pos;
            std::size_t count = 0;
            for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++count)
                if (count < 7) ticks = ticks * 10 + (text[pos] - '0');
            if (count == 0) return std::nullopt;
            // Scales a short fraction up to ticks: ".5" gives 5 with count 1, and six more factors
            // of ten make 5000000. A fraction of seven or more digits skips this.
            for (; count < 7; ++count) ticks *= 10;
        }
    }
    minutes offset{};
    if (!Zone(text, pos, offset)) return std::nullopt;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // Catches what two digits can spell but a calendar or clock lacks, such as 30 February, month
    // 0 or hour 24; second 60 is refused too.
    if (!ymd.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    const auto local = sys_days{ymd} + hours{h} + minutes{mi} + seconds{s} + TimeTicks{ticks};
    // The offset is east of UTC, so it is subtracted: 08:30 at +02:00 is 06:30 UTC.
    return time_point_cast<TimeTicks>(local - offset);
}

LocalDateTime WireTime::ToLocal(UtcTime time) {
    const std::time_t t = static_cast<std::time_t>(floor<seconds>(time).time_since_epoch().count());
    std::tm tm{};
    // A failed conversion gives the default reading, 1 January of year 1 at midnight.
    if (!localtime_r(&t, &tm)) return {};
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string WireTime::FormatLocalIso(UtcTime time) {
    const auto whole = floor<seconds>(time);
    const std::time_t t = static_cast<std::time_t>(whole.time_since_epoch().count());
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return FormatUtc(time);
    const long offset = tm.tm_gmtoff / 60;
    // The sign is printed apart, so the parts must be positive: -210 minutes becomes "-03:30".
    const long absOffset = offset < 0 ? -offset : offset;
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:07}{}{:02}:{:02}", tm.tm_year + 1900, tm.tm_mon + 1,
                       tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, (time - whole).count(), offset < 0 ? '-' : '+',
                       absOffset / 60, absOffset % 60);
}

std::string WireTime::FormatUsGeneral(const LocalDateTime& t) {
    // Hours 0 and 12 both show as 12; 13 shows as 1.
    const int h12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    return fmt::format("{}/{}/{:04} {}:{:02}:{:02} {}", t.month, t.day, t.year, h12, t.minute, t.second,
                       t.hour < 12 ? "AM" : "PM");
}

std::string WireTime::FileStamp(const LocalDateTime& t) {
    return fmt::format("{:04}-{:02}-{}--{:02}-{:02}-{:02}", t.year, t.day, t.month, t.hour, t.minute, t.second);
}

} // namespace ZestLib
