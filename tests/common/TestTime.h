#pragma once

#include "model/Reminders.h"
#include "model/SystemTime.h"

namespace hl::test {

// A local time as the tests write it, with its real day of week (0 for a date that does not exist).
inline SYSTEMTIME At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    SYSTEMTIME t;
    t.wYear = static_cast<std::uint16_t>(year);
    t.wMonth = static_cast<std::uint16_t>(month);
    t.wDayOfWeek = IsValidDate(year, month, day) ? DayOfWeek(year, month, day) : 0;
    t.wDay = static_cast<std::uint16_t>(day);
    t.wHour = static_cast<std::uint16_t>(hour);
    t.wMinute = static_cast<std::uint16_t>(minute);
    t.wSecond = static_cast<std::uint16_t>(second);
    return t;
}

} // namespace hl::test
