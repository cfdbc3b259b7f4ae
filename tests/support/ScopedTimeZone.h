// ScopedTimeZone: the device's time zone (TZ) set for one scope and put back after it.
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace testing_support {

/// POSIX zone texts need no zone database: "CET-1CEST,M3.5.0,M10.5.0/3" is Central European time with
/// its summer time, "UTC+05" five hours west of UTC.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const std::string& zone) {
        if (const char* old = std::getenv("TZ")) saved_ = old;
        Use(zone.c_str());
    }
    ~ScopedTimeZone() { Use(saved_ ? saved_->c_str() : nullptr); }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

    static void Use(const char* zone) {
        if (zone)
            setenv("TZ", zone, 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

} // namespace testing_support
