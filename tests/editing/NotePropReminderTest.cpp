/*
 * Checks the Reminder page of the note property sheet: what it shows for an item, which controls
 * it enables for each state of the enable box and each reminder kind, and what it writes back into
 * the item. Read gathers every control into a Shown record so that a single comparison covers the
 * page's whole state. PageOn loads a page directly in the order the sheet uses (initialise, show,
 * activate) so that tests can call OnKillActive and OnSetActive themselves. The last test feeds
 * times the pickers cannot display and checks that the page keeps them until the user picks a new
 * date.
 */
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimeEdit>
#include <gtest/gtest.h>

#include "TestTime.h"
#include "QtTestEnvironment.h"
#include "ScriptedPrompter.h"
#include "editing/NotePropReminder.h"
#include "editing/NotePropSheet.h"
#include "model/NotesMgr.h"
#include "model/Reminders.h"
#include "widgets/SoftKeyBar.h"

namespace {

using hl::CNotePropReminder;
using hl::NoteItem;

using hl::test::At;

// What the page shows, as one comparable record.
struct Shown {
    // Whether the enable box is checked.
    bool on;
    QDate date;
    QTime time;
    int kind; // the checked radio button, -1 for none
    std::uint32_t days;
    // True only when both pickers and the time label are all enabled.
    bool pickersEnabled;
    bool kindsEnabled;
    bool daysEnabled;
};

// The three enabled flags start true and each loop ANDs in every button, so a single disabled
// control makes its flag false.
Shown Read(const CNotePropReminder& page) {
    Shown s{page.EnableBox()->isChecked(),
            page.DatePicker()->date(),
            page.TimePicker()->time(),
            -1,
            0,
            page.TimePicker()->isEnabled() && page.DatePicker()->isEnabled() && page.TimeLabel()->isEnabled(),
            true,
            true};
    // Five kind buttons are read; if more than one were checked, the highest index would win.
    for (int kind = 0; kind < 5; ++kind) {
        if (page.KindButton(kind)->isChecked())
            s.kind = kind;
        s.kindsEnabled = s.kindsEnabled && page.KindButton(kind)->isEnabled();
    }
    for (int day = 0; day < 7; ++day) {
        // Each weekday owns one hexadecimal digit, starting with day 0 in the top digit: day 0
        // gives 0x10000000 and day 6 gives 0x00000010, so all seven days give 0x11111110 and the
        // lowest digit is never set.
        if (page.DayBox(day)->isChecked())
            s.days |= 0x10000000u >> (4 * day);
        s.daysEnabled = s.daysEnabled && page.DayBox(day)->isEnabled();
    }
    return s;
}

// The page of a working item, shown and loaded as the sheet does it.
struct PageOn {
    // The page is built with false as its second argument, the value the note tests also pass to
    // the sheet constructor.
    explicit PageOn(NoteItem& item) : page(item, false) {
        page.EnsureInitialised();
        page.show();
        page.OnSetActive();
    }
    CNotePropReminder page;
};

} // namespace

// A fresh item goes through the whole sheet so that the Reminder page is tested with its tab
// label, tab icon and fonts as the sheet sets them up.
TEST(NotePropReminder, AFreshNoteShowsItsCreationTimeAndTheEnablingRulesFollowTheTaps) {
    hl::NotesMgr db;
    db.NewDatabase();
    hl::test::ScriptedPrompter prompter;
    NoteItem fresh; // made now: the reminder time is its creation time
    fresh.Title = u"New Note";
    hl::CNotePropSheet sheet(db, fresh, false, prompter);
    sheet.show();
    // The Reminder tab is found by its text; if no tab matches, tab stays at -1 and the assertion
    // below stops the test.
    int tab = -1;
    for (int i = 0; i < sheet.Tabs()->count(); ++i)
        if (sheet.Tabs()->tabText(i) == QStringLiteral("Reminder"))
            tab = i;
    ASSERT_GE(tab, 0);
    EXPECT_FALSE(sheet.Tabs()->tabIcon(tab).isNull());
    ASSERT_TRUE(sheet.SetActivePage(tab));
    auto& page = dynamic_cast<CNotePropReminder&>(*sheet.Page(tab));
    EXPECT_TRUE(page.TimeLabel()->font().bold());
    EXPECT_FALSE(page.TimePicker()->displayFormat().contains(QLatin1Char('s'))); // no seconds
    EXPECT_TRUE(page.DatePicker()->displayFormat().contains(QStringLiteral("yyyy")));

    // A fresh item's reminder time is its creation time, so the pickers must show that date and
    // that hour and minute.
    const SYSTEMTIME& made = fresh.ReminderTime;
    Shown s = Read(page);
    EXPECT_FALSE(s.on);
    EXPECT_EQ(s.date, QDate(made.wYear, made.wMonth, made.wDay));
    EXPECT_EQ(s.time, QTime(made.wHour, made.wMinute));
    EXPECT_EQ(s.kind, hl::ReminderWeekly);
    // The default mask has all seven weekdays checked.
    EXPECT_EQ(s.days, 0x11111110u);
    EXPECT_FALSE(s.pickersEnabled);
    EXPECT_FALSE(s.kindsEnabled);
    EXPECT_FALSE(s.daysEnabled);

    page.EnableBox()->click();
    s = Read(page);
    EXPECT_TRUE(s.pickersEnabled && s.kindsEnabled && s.daysEnabled);
    // The weekdays only apply while Weekly is chosen; switching away keeps their values.
    page.KindButton(hl::ReminderDaily)->click();
    // With Daily chosen, the weekday boxes are disabled but keep their checks, which is why the
    // mask is still 0x11111110.
    s = Read(page);
    EXPECT_TRUE(s.pickersEnabled && s.kindsEnabled);
    EXPECT_FALSE(s.daysEnabled);
    EXPECT_EQ(s.days, 0x11111110u);
    page.KindButton(hl::ReminderWeekly)->click();
    EXPECT_TRUE(Read(page).daysEnabled);
    // Day 6 lives in the 0x00000010 digit, so unchecking it turns 0x11111110 into 0x11111100.
    page.DayBox(6)->click(); // Sunday off
    page.EnableBox()->click();
    s = Read(page);
    EXPECT_FALSE(s.pickersEnabled || s.kindsEnabled || s.daysEnabled);
    page.EnableBox()->click();

    // OK stores every control, enabled or not; the stored time has no seconds.
    sheet.SoftKeys()->Left()->click();
    ASSERT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(fresh.ReminderOn, 1);
    EXPECT_EQ(fresh.ReminderKind, hl::ReminderWeekly);
    // The mask is stored even though it was edited while the boxes were enabled and the reminder
    // was then switched off and back on: 0x11111110 without Sunday's 0x10 digit.
    EXPECT_EQ(fresh.ReminderDays, 0x11111100u);
    EXPECT_TRUE(hl::TimeEqual(fresh.ReminderTime, made));
    EXPECT_EQ(fresh.ReminderTime.wSecond, 0);
    EXPECT_EQ(fresh.ReminderTime.wMilliseconds, 0);
    EXPECT_EQ(fresh.ReminderTime.wDayOfWeek, made.wDayOfWeek);
    prompter.ExpectDone();
}

TEST(NotePropReminder, ActivationShowsTheItemAndDeactivationStoresThePickersAndTheMask) {
    NoteItem item(At(2026, 1, 1, 0, 0));
    item.ReminderOn = 1;
    item.ReminderKind = hl::ReminderMonthly;
    item.ReminderTime = At(2026, 3, 10, 21, 5);
    // Monday is the 0x10000000 digit and Wednesday the 0x00100000 digit; the lowest digit belongs
    // to no weekday box.
    item.ReminderDays = 0x10100001u; // Monday, Wednesday and a stray lowest digit
    PageOn on(item);
    CNotePropReminder& page = on.page;
    Shown s = Read(page);
    EXPECT_TRUE(s.on);
    EXPECT_EQ(s.date, QDate(2026, 3, 10));
    EXPECT_EQ(s.time, QTime(21, 5));
    EXPECT_EQ(s.kind, hl::ReminderMonthly);
    // The stray lowest digit is not shown, because no box maps to it.
    EXPECT_EQ(s.days, 0x10100000u);
    EXPECT_TRUE(s.pickersEnabled && s.kindsEnabled);
    EXPECT_FALSE(s.daysEnabled);

    page.DatePicker()->setDate(QDate(2027, 2, 28));
    page.TimePicker()->setTime(QTime(7, 45));
    // Weekly is chosen only for a moment, so that the Friday box is enabled and can be clicked;
    // Yearly then disables the boxes again.
    page.KindButton(hl::ReminderWeekly)->click();
    page.DayBox(4)->click(); // Friday on
    page.KindButton(hl::ReminderYearly)->click();
    ASSERT_TRUE(page.OnKillActive());
    SYSTEMTIME expected = At(2027, 2, 28, 7, 45);
    EXPECT_EQ(expected.wDayOfWeek, 0); // a Sunday
    EXPECT_EQ(item.ReminderTime, expected);
    EXPECT_EQ(item.ReminderKind, hl::ReminderYearly);
    // Monday, Wednesday and Friday (0x00001000) add up to 0x10101000; the stray digit is not
    // written back, because the mask is rebuilt from the boxes.
    EXPECT_EQ(item.ReminderDays, 0x10101000u);
    EXPECT_EQ(item.ReminderOn, 1);

    // A kind the page does not know checks no button and stays as it is.
    item.ReminderKind = 9;
    // The item is copied so that the new page loads kind 9 while the first page stays bound to the
    // original item.
    NoteItem other = item;
    PageOn fresh(other);
    EXPECT_EQ(Read(fresh.page).kind, -1);
    EXPECT_FALSE(Read(fresh.page).daysEnabled);
    ASSERT_TRUE(fresh.page.OnKillActive());
    EXPECT_EQ(other.ReminderKind, 9);
}

TEST(NotePropReminder, ATimeThePickersCannotShowIsKeptUntilTheUserPicksAnother) {
    struct Case {
        const char* what;
        SYSTEMTIME stored;
    };
    // Month 13 is set by hand after building a valid time, so the test value is exactly that
    // single bad field.
    SYSTEMTIME month13 = At(2026, 12, 1, 9, 0);
    month13.wMonth = 13;
    const Case cases[] = {
        {"all zero", SYSTEMTIME{}},
        {"month 13", month13},
        {"hour 25", At(2026, 3, 10, 25, 0)},
        {"30 February", At(2026, 2, 30, 9, 0)},
        {"after the pickers' last year", At(12000, 1, 1, 9, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NoteItem item(At(2026, 1, 1, 0, 0));
        item.ReminderTime = c.stored;
        // The two readings taken around construction bound the moment the pickers fall back to.
        const SYSTEMTIME before = hl::LocalNow();
        PageOn on(item);
        const SYSTEMTIME after = hl::LocalNow();
        // The pickers show when the page was made.
        const QDateTime shown(on.page.DatePicker()->date(), on.page.TimePicker()->time());
        // The bounds are cut to whole minutes because the time picker has no seconds.
        EXPECT_GE(shown, QDateTime(QDate(before.wYear, before.wMonth, before.wDay),
                                   QTime(before.wHour, before.wMinute)));
        EXPECT_LE(shown,
                  QDateTime(QDate(after.wYear, after.wMonth, after.wDay), QTime(after.wHour, after.wMinute)));

        // Leaving without touching them keeps the damaged value, twice over.
        on.page.EnableBox()->click();
        // Enabling the reminder shows the page now has state to store; the unreadable stored time
        // must still come back unchanged next to ReminderOn set to 1.
        ASSERT_TRUE(on.page.OnKillActive());
        EXPECT_EQ(item.ReminderTime, c.stored);
        EXPECT_EQ(item.ReminderOn, 1);
        on.page.OnSetActive();
        ASSERT_TRUE(on.page.OnKillActive());
        EXPECT_EQ(item.ReminderTime, c.stored);

        // A picked date replaces it, with the time the picker shows.
        on.page.OnSetActive();
        // 29 February 2028 is a valid leap day, so this date is one the pickers accept; the stored
        // time then takes the hour and minute the time picker still shows.
        on.page.DatePicker()->setDate(QDate(2028, 2, 29));
        const QTime time = on.page.TimePicker()->time();
        ASSERT_TRUE(on.page.OnKillActive());
        EXPECT_EQ(item.ReminderTime, At(2028, 2, 29, time.hour(), time.minute()));
    }
}
