/*
 * Converts clock readings and Unix second counts into the SYSTEMTIME record, and orders such
 * records by their calendar fields. Each conversion fills a std::tm through the POSIX reentrant
 * calls and passes it to FromTm, which adds 1900 to the year and 1 to the month. Two times within
 * the same minute compare equal.
 */
#include "model/SystemTime.h"

#include <chrono>

namespace hl {

namespace {
SYSTEMTIME FromTm(const std::tm& tm, std::uint16_t ms) {
    SYSTEMTIME t;
    t.wYear = static_cast<std::uint16_t>(tm.tm_year + 1900);
    t.wMonth = static_cast<std::uint16_t>(tm.tm_mon + 1);
    t.wDayOfWeek = static_cast<std::uint16_t>(tm.tm_wday);
    t.wDay = static_cast<std::uint16_t>(tm.tm_mday);
    t.wHour = static_cast<std::uint16_t>(tm.tm_hour);
    t.wMinute = static_cast<std::uint16_t>(tm.tm_min);
    t.wSecond = static_cast<std::uint16_t>(tm.tm_sec);
    t.wMilliseconds = ms;
    return t;
}
} // namespace

int CompareTime(const SYSTEMTIME& a, const SYSTEMTIME& b) {
    const std::uint16_t left[] = {a.wYear, a.wMonth, a.wDay, a.wHour, a.wMinute};
    const std::uint16_t right[] = {b.wYear, b.wMonth, b.wDay, b.wHour, b.wMinute};
    for (int i = 0; i < 5; ++i) {
        if (left[i] != right[i])
            return left[i] < right[i] ? -1 : 1;
    }
    return 0;
}

bool IsNever(const SYSTEMTIME& t) {
    // All eight fields are compared, so a record with any nonzero field, milliseconds included, is
    // not never.
    return t == SYSTEMTIME{};
}

SYSTEMTIME LocalNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    // Only the milliseconds within the current second are kept; the whole seconds go through
    // to_time_t.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    localtime_r(&secs, &tm);
    return FromTm(tm, static_cast<std::uint16_t>(ms));
}

bool UnixSecondsToLocal(std::int64_t seconds, SYSTEMTIME& out) {
    // 3001-01-01 00:00 UTC; anything later cannot be turned into a calendar time.
    constexpr std::int64_t kYear3001 = 32535216000LL;
    if (seconds < 0 || seconds >= kYear3001)
        return false;
    const std::time_t secs = static_cast<std::time_t>(seconds);
    std::tm tm{};
    // A time zone ahead of UTC can turn the last seconds before the limit into year 3001 local
    // time; the year test refuses those too.
    if (!localtime_r(&secs, &tm) || tm.tm_year + 1900 > 3000)
        return false;
    out = FromTm(tm, 0);
    return true;
}

SYSTEMTIME UnixSecondsToUtcCalendar(std::int64_t seconds) {
    const std::time_t secs = static_cast<std::time_t>(seconds);
    std::tm tm{};
    // A failed conversion yields the all-zero record, which IsNever reads as never.
    if (!gmtime_r(&secs, &tm))
        return SYSTEMTIME{};
    return FromTm(tm, 0);
}

} // namespace hl
