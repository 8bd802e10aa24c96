// The reminder rules of NotesMgr: when one item is due, and the scan over the whole database.
#include "model/Reminders.h"

#include <array>

#include "model/NotesMgr.h"

namespace hl {

namespace {

// Field-by-field comparison of unsigned 16-bit calendar values, most significant first.
template <std::size_t N>
int CompareFields(const std::array<std::uint16_t, N>& a, const std::array<std::uint16_t, N>& b) {
    for (std::size_t i = 0; i < N; ++i) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

std::array<std::uint16_t, 2> HourMinute(const SYSTEMTIME& t) {
    return {t.wHour, t.wMinute};
}

std::array<std::uint16_t, 3> DayHourMinute(const SYSTEMTIME& t) {
    return {t.wDay, t.wHour, t.wMinute};
}

std::array<std::uint16_t, 4> MonthDayHourMinute(const SYSTEMTIME& t) {
    return {t.wMonth, t.wDay, t.wHour, t.wMinute};
}

bool SameDay(const SYSTEMTIME& a, const SYSTEMTIME& b) {
    return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay;
}

bool SameMonth(const SYSTEMTIME& a, const SYSTEMTIME& b) {
    return a.wYear == b.wYear && a.wMonth == b.wMonth;
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

} // namespace

std::uint32_t WeekdayBit(std::uint16_t dayOfWeek) {
    if (dayOfWeek == 0)
        return 0x00000010u; // Sunday
    if (dayOfWeek > 6)
        return 0;
    // Monday holds the highest digit, each following day the next one down.
    return 0x10000000u >> (4 * (dayOfWeek - 1));
}

std::uint16_t DayOfWeek(int year, int month, int day) {
    // Sakamoto's method for the Gregorian calendar.
    static constexpr int kOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 3)
        year -= 1;
    const int dow = (year + year / 4 - year / 100 + year / 400 + kOffsets[month - 1] + day) % 7;
    return static_cast<std::uint16_t>(dow);
}

bool IsValidDate(int year, int month, int day) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1601 || year > 30827 || month < 1 || month > 12 || day < 1)
        return false;
    const int last = month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
    return day <= last;
}

bool NotesMgr::IsReminderDue(NoteItem& item, const SYSTEMTIME& now) {
    const SYSTEMTIME& r = item.ReminderTime;
    const SYSTEMTIME& last = item.ReminderLastFired;
    bool due = false;
    switch (item.ReminderKind) {
    case ReminderOnce:
        due = CompareTime(now, r) >= 0 && CompareTime(last, r) < 0;
        break;
    case ReminderDaily:
    case ReminderWeekly: // the weekday is the scan's business
        due = CompareFields(HourMinute(now), HourMinute(r)) >= 0 && !SameDay(last, now);
        break;
    case ReminderMonthly:
        due = CompareFields(DayHourMinute(now), DayHourMinute(r)) >= 0 && !SameMonth(last, now);
        break;
    case ReminderYearly:
        due = CompareFields(MonthDayHourMinute(now), MonthDayHourMinute(r)) >= 0 && last.wYear != now.wYear;
        break;
    default:
        return false;
    }
    // The stamp is what keeps the reminder quiet for the rest of its period.
    if (due)
        item.ReminderLastFired = now;
    return due;
}

std::vector<std::int32_t> NotesMgr::CheckReminders(const SYSTEMTIME& now) {
    const std::uint32_t today = WeekdayBit(now.wDayOfWeek);
    std::vector<std::int32_t> due;
    for (auto& [id, item] : Items) { // a map: ascending Id
        if (item.ReminderOn == 0)
            continue;
        // A weekly reminder off its days is not checked at all, so its stamp stays.
        if (item.ReminderKind == ReminderWeekly && (item.ReminderDays & today) == 0)
            continue;
        if (IsReminderDue(item, now))
            due.push_back(id);
    }
    return due;
}

} // namespace hl
