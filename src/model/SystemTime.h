#pragma once

#include <cstdint>
#include <ctime>

// The calendar time record of the file format: local wall-clock time, all zero meaning never.
struct SYSTEMTIME {
    std::uint16_t wYear = 0;
    std::uint16_t wMonth = 0;     // 1-12
    std::uint16_t wDayOfWeek = 0; // 0 = Sunday
    std::uint16_t wDay = 0;
    std::uint16_t wHour = 0;
    std::uint16_t wMinute = 0;
    std::uint16_t wSecond = 0;
    std::uint16_t wMilliseconds = 0;

    // Field-by-field identity (all eight fields); use CompareTime for the calendar order.
    friend bool operator==(const SYSTEMTIME&, const SYSTEMTIME&) = default;
};

namespace hl {

// Orders by year, month, day, hour and minute; day of week, seconds and milliseconds take no part.
int CompareTime(const SYSTEMTIME& a, const SYSTEMTIME& b);
inline bool TimeEqual(const SYSTEMTIME& a, const SYSTEMTIME& b) {
    return CompareTime(a, b) == 0;
}
inline bool TimeBefore(const SYSTEMTIME& a, const SYSTEMTIME& b) {
    return CompareTime(a, b) < 0;
}

bool IsNever(const SYSTEMTIME& t);
SYSTEMTIME LocalNow();

// Seconds since 1970-01-01 00:00 UTC to local calendar time. False when the count lies before
// 1970 or after the year 3000, or the platform cannot convert it.
bool UnixSecondsToLocal(std::int64_t seconds, SYSTEMTIME& out);

// A file system time (a time_t) as calendar time without time-zone adjustment (UTC fields).
SYSTEMTIME UnixSecondsToUtcCalendar(std::int64_t seconds);

} // namespace hl
