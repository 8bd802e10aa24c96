/*
 * Tests the reminder alert dialog, which lists due notes and opens a note's property sheet for the
 * selected one. The fixture makes two notes with one-time reminders at 9:30 and marks both as
 * fired one minute later. ScriptedPrompter receives every modal dialog and message: queued steps
 * act on each opened sheet, queued answers reply to questions, and TearDown requires all of them
 * to be used. The tests check list order, that opening needs a selection, and that a write-back
 * clears the fired stamp only when the reminder time changed, emitting ItemChanged once per write.
 */
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include "TestTime.h"
#include "QtTestEnvironment.h"
#include "ScriptedPrompter.h"
#include "editing/NotePropNotes.h"
#include "editing/NotePropReminder.h"
#include "editing/NotePropSheet.h"
#include "editing/ReminderAlerts.h"
#include "model/NotesMgr.h"
#include "widgets/SoftKeyBar.h"

namespace {

using hl::CNotePropSheet;
using hl::CReminderAlerts;
using hl::NoteItem;
using hl::test::ScriptedPrompter;

using hl::test::At;

// A dynamic_cast to a reference throws std::bad_cast if the prompted dialog is some other type, so
// a step run against the wrong dialog fails the test.
CNotePropSheet& AsSheet(QDialog& dialog) {
    return dynamic_cast<CNotePropSheet&>(dialog);
}

// The sheet's Reminder page, shown.
hl::CNotePropReminder& ReminderPage(CNotePropSheet& sheet) {
    // Walks the pages and activates the first one that is a reminder page. Throwing when there is
    // none spares callers a null check.
    for (int i = 0; i < sheet.PageCount(); ++i) {
        if (auto* page = dynamic_cast<hl::CNotePropReminder*>(sheet.Page(i))) {
            EXPECT_TRUE(sheet.SetActivePage(i));
            return *page;
        }
    }
    throw std::runtime_error("no Reminder page");
}

class ReminderAlertsTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.NewDatabase();
        for (const char16_t* title : {u"Dentist", u"Rent"}) {
            const std::int32_t id = db.AddItem(0, 16, false, title, u"body", u"", At(2026, 1, 1, 0, 0));
            NoteItem& item = *db.FindItem(id);
            // Each item gets a one-time reminder and a fired stamp, so the tests can see whether
            // opening keeps or clears that stamp.
            item.ReminderOn = 1;
            item.ReminderKind = hl::ReminderOnce;
            item.ReminderTime = At(2026, 3, 10, 9, 30);
            item.ReminderLastFired = fired;
            ids.push_back(id);
        }
    }
    void TearDown() override { prompter.ExpectDone(); }

    // One minute after the reminder time, so both items count as already fired; later checks
    // compare against this exact value.
    const SYSTEMTIME fired = At(2026, 3, 10, 9, 31);
    hl::NotesMgr db;
    ScriptedPrompter prompter;
    std::vector<std::int32_t> ids;
};

TEST_F(ReminderAlertsTest, ListsTheDueItemsAndOpensNothingWithoutASelection) {
    // The ids are passed in reverse to show that the list keeps the given order.
    CReminderAlerts alerts(db, {ids[1], ids[0]}, prompter);
    alerts.show();
    EXPECT_EQ(alerts.windowTitle(), QStringLiteral("Reminder"));
    EXPECT_EQ(alerts.SoftKeys()->Left()->text(), QStringLiteral("Open"));
    EXPECT_EQ(alerts.SoftKeys()->Right()->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(alerts.OpenButton()->text(), QStringLiteral("Open"));
    EXPECT_EQ(alerts.findChild<QLabel*>()->text(), QStringLiteral("Reminder:"));
    // In the order given, not sorted.
    ASSERT_EQ(alerts.List()->count(), 2);
    EXPECT_EQ(alerts.List()->item(0)->text(), QStringLiteral("Rent"));
    EXPECT_EQ(alerts.List()->item(1)->text(), QStringLiteral("Dentist"));

    // With no row selected, both Open buttons do nothing: no sheet is prompted and the dialog
    // stays open.
    alerts.SoftKeys()->Left()->click();
    alerts.OpenButton()->click();
    EXPECT_TRUE(prompter.dialogTitles.empty());
    EXPECT_TRUE(alerts.isVisible());
    alerts.SoftKeys()->Right()->click();
    EXPECT_FALSE(alerts.isVisible());
    EXPECT_EQ(alerts.result(), QDialog::Rejected);
}

TEST_F(ReminderAlertsTest, OpenWritesBackAndClearsTheStampOnlyWhenTheTimeChanged) {
    CReminderAlerts alerts(db, ids, prompter);
    QSignalSpy changed(&alerts, &CReminderAlerts::ItemChanged);
    alerts.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&alerts));

    // A new time through the page's picker: the stamp is cleared so that it fires again.
    alerts.List()->setCurrentRow(0);
    // The step runs while the sheet is modal. Only the date moves to 11 March; the assertion below
    // shows the 9:30 time part is kept.
    prompter.dialogs.push_back([](QDialog& dialog) {
        CNotePropSheet& sheet = AsSheet(dialog);
        EXPECT_EQ(sheet.WorkingItem().Title, u"Dentist");
        ReminderPage(sheet).DatePicker()->setDate(QDate(2026, 3, 11));
        sheet.SoftKeys()->Left()->click();
    });
    alerts.SoftKeys()->Left()->click();
    const NoteItem& dentist = *db.FindItem(ids[0]);
    EXPECT_TRUE(hl::TimeEqual(dentist.ReminderTime, At(2026, 3, 11, 9, 30)));
    EXPECT_TRUE(hl::IsNever(dentist.ReminderLastFired));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<std::int32_t>(), ids[0]);

    // Kind, weekdays and title changed, time kept: the stamp stays; the list keeps its text.
    alerts.List()->setCurrentRow(1);
    // This first sheet changes fields but is cancelled, so the item must stay as it was and no
    // ItemChanged is emitted.
    prompter.dialogs.push_back([](QDialog& dialog) {
        CNotePropSheet& sheet = AsSheet(dialog);
        sheet.WorkingItem().ReminderKind = hl::ReminderDaily;
        sheet.WorkingItem().ReminderDays = 0x10000000;
        sheet.reject(); // Cancel first: nothing changes
    });
    // TearDown requires this answer to be consumed, so cancelling the edited sheet raises exactly
    // one question, answered with Discard.
    prompter.answers.push_back(hl::MsgAnswer::Discard);
    alerts.OpenButton()->click();
    EXPECT_EQ(db.FindItem(ids[1])->ReminderKind, hl::ReminderOnce);
    EXPECT_EQ(changed.count(), 1);
    prompter.dialogs.push_back([](QDialog& dialog) {
        CNotePropSheet& sheet = AsSheet(dialog);
        sheet.WorkingItem().ReminderKind = hl::ReminderDaily;
        sheet.WorkingItem().ReminderDays = 0x10000000;
        sheet.NotesPage()->TitleEdit()->setText(QStringLiteral("Rent (paid)"));
        sheet.SoftKeys()->Left()->click();
    });
    // A double tap on the entry opens it too: a press and release, then the double click.
    const QRect row = alerts.List()->visualItemRect(alerts.List()->item(1));
    // Clearing the selection makes the click itself select row 1, so the open runs through the
    // double-click path rather than a prior selection.
    alerts.List()->clearSelection();
    QTest::mouseClick(alerts.List()->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(alerts.List()->viewport(), Qt::LeftButton, {}, row.center());
    const NoteItem& rent = *db.FindItem(ids[1]);
    EXPECT_EQ(rent.ReminderKind, hl::ReminderDaily);
    EXPECT_EQ(rent.ReminderDays, 0x10000000u);
    // The reminder time did not change, so the fired stamp is left exactly as set.
    EXPECT_EQ(rent.ReminderLastFired, fired);
    EXPECT_EQ(rent.Title, u"Rent (paid)");
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(alerts.List()->count(), 2);
    // The row keeps the text it was built with, even though the note's title is now "Rent (paid)".
    EXPECT_EQ(alerts.List()->item(1)->text(), QStringLiteral("Rent"));
    EXPECT_TRUE(alerts.isVisible());
    alerts.reject();
}

} // namespace
