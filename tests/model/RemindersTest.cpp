/*
 * Tests when a note's reminder counts as due, the weekday bit layout and calendar helpers, and the
 * database-wide reminder scan. IsReminderDue is run against a table with one row per rule. When it
 * reports an item, it also stamps that item with the scan time, so a second call at the same time
 * says no. CheckReminders walks the items in id order, skips disabled reminders and weekly
 * reminders whose weekday bit is off, and returns the ids that are due. It changes only the stamps
 * and never marks the database modified. The rows show the rules: a once reminder fires when its
 * minute has passed and it has not fired since that minute. A daily or weekly reminder fires once
 * per day from its time of day, whatever its date. A monthly reminder fires once per month from
 * its day and time, and a yearly one once per year from its month, day and time.
 */
#include <gtest/gtest.h>

#include "TestTime.h"
#include "model/NotesMgr.h"
#include "model/Reminders.h"

using namespace hl;

namespace {

// A local time with its real day of week, and milliseconds that comparisons must ignore.
SYSTEMTIME At(int year, int month, int day, int hour, int minute, int second = 0) {
    // The shared helper supplies the real day of week for the date.
    SYSTEMTIME t = hl::test::At(year, month, day, hour, minute, second);
    t.wMilliseconds = 250;
    return t;
}

// All fields are zero, which IsNever treats as never fired.
const SYSTEMTIME kNever{};

// One table row: the reminder kind, the stored reminder time, the last-fired stamp, the scan time,
// and whether the item is due.
struct DueCase {
    const char* name;
    std::int32_t kind;
    SYSTEMTIME reminder;
    SYSTEMTIME lastFired;
    SYSTEMTIME now;
    bool due;
};

// 2026-03-10 is a Tuesday.
const DueCase kDueCases[] = {
    {"once before its minute", ReminderOnce, At(2026, 3, 10, 9, 30), kNever, At(2026, 3, 10, 9, 29, 59),
     false},
    {"once at its minute", ReminderOnce, At(2026, 3, 10, 9, 30), kNever, At(2026, 3, 10, 9, 30, 0), true},
    {"once, seconds ignored", ReminderOnce, At(2026, 3, 10, 9, 30, 45), kNever, At(2026, 3, 10, 9, 30, 0),
     true},
    {"once at the end of its minute", ReminderOnce, At(2026, 3, 10, 9, 30), kNever,
     At(2026, 3, 10, 9, 30, 59), true},
    {"once days later", ReminderOnce, At(2026, 3, 10, 9, 30), kNever, At(2026, 4, 1, 0, 0), true},
    {"once already fired", ReminderOnce, At(2026, 3, 10, 9, 30), At(2026, 3, 10, 9, 30, 12),
     At(2026, 3, 11, 9, 30), false},
    {"once with a stamp older than its time", ReminderOnce, At(2026, 3, 10, 10, 0), At(2026, 3, 10, 9, 30),
     At(2026, 3, 10, 10, 0), true},
    {"daily before its time", ReminderDaily, At(2026, 3, 17, 8, 0), kNever, At(2026, 3, 10, 7, 59), false},
    {"daily dated next week is due today", ReminderDaily, At(2026, 3, 17, 8, 0), kNever,
     At(2026, 3, 10, 8, 0), true},
    {"daily fired today", ReminderDaily, At(2026, 3, 10, 8, 0), At(2026, 3, 10, 8, 0), At(2026, 3, 10, 20, 0),
     false},
    {"daily fired yesterday", ReminderDaily, At(2026, 3, 10, 8, 0), At(2026, 3, 9, 8, 0),
     At(2026, 3, 10, 8, 1), true},
    {"daily fired on the same day a month ago", ReminderDaily, At(2026, 3, 10, 8, 0), At(2026, 2, 10, 8, 0),
     At(2026, 3, 10, 8, 0), true},
    {"weekly follows the daily rule", ReminderWeekly, At(2026, 1, 1, 8, 0), At(2026, 3, 9, 8, 0),
     At(2026, 3, 10, 8, 0), true},
    {"weekly fired today", ReminderWeekly, At(2026, 1, 1, 8, 0), At(2026, 3, 10, 8, 5), At(2026, 3, 10, 9, 0),
     false},
    {"monthly before its day", ReminderMonthly, At(2025, 1, 10, 12, 0), At(2026, 2, 10, 12, 0),
     At(2026, 3, 9, 23, 59), false},
    {"monthly at its time", ReminderMonthly, At(2025, 1, 10, 12, 0), At(2026, 2, 10, 12, 0),
     At(2026, 3, 10, 12, 0), true},
    {"monthly late scan catches up", ReminderMonthly, At(2025, 1, 10, 12, 0), At(2026, 2, 10, 12, 0),
     At(2026, 3, 20, 9, 0), true},
    {"monthly fired this month", ReminderMonthly, At(2025, 1, 10, 12, 0), At(2026, 3, 10, 12, 0),
     At(2026, 3, 31, 23, 0), false},
    {"monthly fired in the same month last year", ReminderMonthly, At(2025, 1, 10, 12, 0),
     At(2025, 3, 10, 12, 0), At(2026, 3, 10, 12, 0), true},
    {"monthly 31st in a 30-day month", ReminderMonthly, At(2026, 1, 31, 12, 0), At(2026, 3, 31, 12, 0),
     At(2026, 4, 30, 23, 59), false},
    {"monthly 31st on the 31st", ReminderMonthly, At(2026, 1, 31, 12, 0), At(2026, 3, 31, 12, 0),
     At(2026, 5, 31, 12, 0), true},
    {"monthly 31st before noon", ReminderMonthly, At(2026, 1, 31, 12, 0), At(2026, 3, 31, 12, 0),
     At(2026, 5, 31, 11, 59), false},
    {"yearly 29 February on 28 February of a common year", ReminderYearly, At(2024, 2, 29, 9, 0),
     At(2025, 3, 1, 0, 0), At(2026, 2, 28, 23, 59), false},
    {"yearly 29 February due from 1 March", ReminderYearly, At(2024, 2, 29, 9, 0), At(2025, 3, 1, 0, 0),
     At(2026, 3, 1, 0, 0), true},
    {"yearly fired this year", ReminderYearly, At(2024, 2, 29, 9, 0), At(2026, 3, 1, 0, 0),
     At(2026, 12, 31, 23, 59), false},
    {"yearly on its day before its time", ReminderYearly, At(2020, 7, 4, 18, 30), kNever,
     At(2026, 7, 4, 18, 29), false},
    {"yearly on its day at its time", ReminderYearly, At(2020, 7, 4, 18, 30), kNever, At(2026, 7, 4, 18, 30),
     true},
    // Fields compare unsigned: a damaged hour of 0xFFFF lies after every real one.
    {"daily with a damaged hour", ReminderDaily, At(2026, 3, 10, 0xFFFF, 0), kNever, At(2026, 3, 10, 23, 59),
     false},
    {"once with a damaged year", ReminderOnce, At(0xFFFF, 1, 1, 0, 0), kNever, At(2026, 3, 10, 9, 0), false},
    {"an unknown kind", 5, At(2026, 3, 10, 9, 0), kNever, At(2026, 3, 10, 9, 0), false},
    {"a negative kind", -1, At(2026, 3, 10, 9, 0), kNever, At(2026, 3, 10, 9, 0), false},
};

} // namespace

// Worked row, "monthly late scan catches up": the reminder is on day 10 at noon and last fired the
// month before. A scan on day 20 at 9:00 is due, because day 20 is past day 10, so the earlier
// hour no longer matters. A 31st reminder in a 30-day month never comes due in that month.
TEST(Reminders, DueRuleAndStamp) {
    for (const DueCase& c : kDueCases) {
        SCOPED_TRACE(c.name);
        NoteItem item(At(2026, 1, 1, 0, 0));
        // The reminder is switched on, so only the kind, the times and the stamp decide each row.
        item.ReminderOn = 1;
        item.ReminderKind = c.kind;
        item.ReminderTime = c.reminder;
        item.ReminderLastFired = c.lastFired;
        // IsReminderDue takes the item by reference because a positive answer also writes the
        // stamp checked on the next line.
        EXPECT_EQ(NotesMgr::IsReminderDue(item, c.now), c.due);
        // A reported item carries now, all eight fields; one not reported keeps its stamp.
        EXPECT_EQ(item.ReminderLastFired, c.due ? c.now : c.lastFired);
        // Once reported, the same scan time never reports it again.
        EXPECT_FALSE(NotesMgr::IsReminderDue(item, c.now));
    }
}

TEST(Reminders, WeekdayBitsAndCalendar) {
    // Day 0 (Sunday) maps to 0x10, and Monday to Friday take the nibbles from 0x10000000 down to
    // 0x1000. Saturday gets 0x100, and a day outside 0 to 6 gets no bit.
    const std::uint32_t expected[] = {0x10,       0x10000000, 0x01000000, 0x00100000,
                                      0x00010000, 0x00001000, 0x100};
    std::uint32_t all = 0;
    for (std::uint16_t day = 0; day < 7; ++day) {
        EXPECT_EQ(WeekdayBit(day), expected[day]) << day;
        all |= WeekdayBit(day);
    }
    EXPECT_EQ(all, kAllWeekdays);
    EXPECT_EQ(WeekdayBit(7), 0u);

    // DayOfWeek counts 0 for Sunday through 6 for Saturday, the same index WeekdayBit takes.
    EXPECT_EQ(DayOfWeek(2026, 3, 10), 2);  // Tuesday
    EXPECT_EQ(DayOfWeek(2024, 2, 29), 4);  // Thursday
    EXPECT_EQ(DayOfWeek(2000, 1, 1), 6);   // Saturday
    EXPECT_EQ(DayOfWeek(1601, 1, 1), 1);   // Monday
    EXPECT_EQ(DayOfWeek(2026, 12, 13), 0); // Sunday
    EXPECT_TRUE(IsValidDate(2024, 2, 29));
    // Leap years follow the Gregorian rule: 2000 is divisible by 400 and so is a leap year, while
    // 1900 is a century year that is not.
    EXPECT_TRUE(IsValidDate(2000, 2, 29));
    EXPECT_FALSE(IsValidDate(2026, 2, 29));
    EXPECT_FALSE(IsValidDate(1900, 2, 29));
    EXPECT_FALSE(IsValidDate(2026, 4, 31));
    EXPECT_FALSE(IsValidDate(2026, 13, 1));
    // Month and day zero are rejected.
    EXPECT_FALSE(IsValidDate(0, 0, 0));
}

TEST(Reminders, ScanReportsDueItemsInIdOrderAndSkipsWeeklyOffDays) {
    NotesMgr db;
    db.NewDatabase();
    auto add = [&](const char16_t* title, std::int32_t kind, std::int32_t on) {
        const std::int32_t id = db.AddItem(kRootId, 16, false, title, u"", u"", At(2026, 1, 1, 0, 0));
        NoteItem& item = *db.FindItem(id);
        item.ReminderOn = on;
        item.ReminderKind = kind;
        item.ReminderTime = At(2026, 3, 1, 8, 0);
        item.ReminderLastFired = kNever;
        return id;
    };
    const std::int32_t daily = add(u"daily", ReminderDaily, 1);
    const std::int32_t mondays = add(u"mondays", ReminderWeekly, 1);
    const std::int32_t off = add(u"off", ReminderDaily, 0);
    const std::int32_t tuesdays = add(u"tuesdays", ReminderWeekly, 1);
    const std::int32_t once = add(u"once", ReminderOnce, 1);
    // This item allows only Monday and last fired on the Monday a week before the scan; the next
    // item allows only Tuesday.
    db.FindItem(mondays)->ReminderDays = 0x10000000;
    db.FindItem(mondays)->ReminderLastFired = At(2026, 3, 2, 8, 0); // a Monday
    db.FindItem(tuesdays)->ReminderDays = 0x01000000;
    // Adding items may set the flag, so it is cleared here; the check after the scan then shows
    // that the scan itself leaves it clear.
    db.SetModified(false);

    // The scan falls 30 seconds past the 8:00 reminder time. The "once" item is due because its
    // time, earlier in the month, has passed.
    const SYSTEMTIME tuesday = At(2026, 3, 10, 8, 0, 30);
    EXPECT_EQ(db.CheckReminders(tuesday), (std::vector<std::int32_t>{daily, tuesdays, once}));
    // On a Tuesday the weekday test drops this item before the due rule runs, so its stamp stays.
    EXPECT_EQ(db.FindItem(mondays)->ReminderLastFired, At(2026, 3, 2, 8, 0)); // not even checked
    EXPECT_EQ(db.FindItem(off)->ReminderLastFired, kNever);
    EXPECT_EQ(db.FindItem(daily)->ReminderLastFired, tuesday);
    EXPECT_FALSE(db.IsModified());
    // Each fired once for its period.
    EXPECT_TRUE(db.CheckReminders(At(2026, 3, 10, 23, 59)).empty());

    // Next Monday: the daily and the Monday reminders, not the Tuesday one or the fired once.
    EXPECT_EQ(db.CheckReminders(At(2026, 3, 16, 9, 0)), (std::vector<std::int32_t>{daily, mondays}));
    // A weekly reminder with no day checked never fires.
    db.FindItem(mondays)->ReminderDays = 0;
    // With no weekday bit set, the weekly item is skipped every day.
    EXPECT_EQ(db.CheckReminders(At(2026, 3, 23, 9, 0)), std::vector<std::int32_t>{daily});
}
