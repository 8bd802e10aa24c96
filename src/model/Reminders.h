#pragma once

#include <cstdint>

#include "model/SystemTime.h"

namespace hl {

// The bit of a weekday in ReminderDays (0 = Sunday ... 6 = Saturday); 0 for any other value.
std::uint32_t WeekdayBit(std::uint16_t dayOfWeek);

// The day of week (0 = Sunday) of a date of the Gregorian calendar.
std::uint16_t DayOfWeek(int year, int month, int day);

// Whether a date exists in the Gregorian calendar (years 1601 to 30827, as a stored time holds).
bool IsValidDate(int year, int month, int day);

} // namespace hl
