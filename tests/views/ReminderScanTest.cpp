/*
 * Tests that reminder scans of the notes view show an alerts dialog for reminders that are due,
 * wait while a modal dialog or the note's property sheet is open, record when each reminder fired,
 * and keep notes with a reminder bold in the tree. The fixture builds a new document with four
 * reminders and gives the view a clock that reads a field the test sets by hand. The scripted
 * prompter answers each dialog with the next queued step and records its title. Tests wait for
 * scans to settle between steps, and teardown requires that no scan is pending before it calls
 * ExpectDone on the prompter.
 */
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QTimerEvent>
#include <gtest/gtest.h>

#include "TestTime.h"
#include "QtTestEnvironment.h"
#include "ScriptedPrompter.h"
#include "document/NotesDoc.h"
#include "editing/NotePropReminder.h"
#include "editing/NotePropSheet.h"
#include "editing/ReminderAlerts.h"
#include "model/NotesMgr.h"
#include "model/Reminders.h"
#include "views/NotesTreeModel.h"
#include "views/NotesView.h"
#include "views/ReminderScan.h"
#include "widgets/SoftKeyBar.h"

namespace {

using hl::CReminderAlerts;
using hl::NoteItem;
using hl::test::ScriptedPrompter;

using hl::test::At;

// Gathers the alerts list's item texts in row order, so one comparison checks both the entries and
// their order.
QStringList Entries(const CReminderAlerts& alerts) {
    QStringList texts;
    for (int i = 0; i < alerts.List()->count(); ++i)
        texts << alerts.List()->item(i)->text();
    return texts;
}

// An alerts step that checks the list and closes it with Cancel.
ScriptedPrompter::DialogStep ExpectAlerts(QStringList expected) {
    // The lambda captures the expected texts by value because it runs later, when the prompter
    // shows the dialog. A reference dynamic_cast throws std::bad_cast if the dialog is of another
    // type, which fails the test.
    return [expected](QDialog& dialog) {
        auto& alerts = dynamic_cast<CReminderAlerts&>(dialog);
        EXPECT_EQ(Entries(alerts), expected);
        alerts.SoftKeys()->Right()->click();
    };
}

class ReminderScanTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc.NewDocument();
        // Scans read the fixture's `now`, so a test moves the time a scan sees by assigning to it.
        view.Reminders().SetClock([this] { return now; });
        // The scan of the view's first update finds nothing yet.
        view.RebuildTree();
        // Letting the first scan finish here keeps it from taking a dialog step that a test queues
        // later.
        WaitForScans();
        // Tuesday 10 March 2026, 09:30. The higher Id comes first in the alphabet.
        rent = Add(u"Rent", hl::ReminderOnce, At(2026, 3, 10, 9, 30), hl::kAllWeekdays);
        dentist = Add(u"Dentist", hl::ReminderDaily, At(2026, 3, 1, 9, 0), hl::kAllWeekdays);
        later = Add(u"Later", hl::ReminderOnce, At(2026, 3, 10, 10, 0), hl::kAllWeekdays);
        // Because of Gym's weekday mask it does not fall due on the fixture's Tuesday, and the
        // first test checks this.
        gym = Add(u"Gym", hl::ReminderWeekly, At(2026, 3, 1, 9, 0), 0x10000000); // Mondays
        view.resize(240, 320);
        view.show();
    }
    void TearDown() override {
        // Nothing may be left waiting for the next test.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !view.Reminders().IsPending(); }, 3000));
        prompter.ExpectDone();
    }

    // Creates a note with a fixed creation time, switches its reminder on with the given kind,
    // time and weekday mask, and returns the new Id.
    std::int32_t Add(const char16_t* title, std::int32_t kind, SYSTEMTIME time, std::uint32_t days) {
        const std::int32_t id = doc.Mgr().AddItem(0, 16, false, title, u"body", u"", At(2026, 1, 1, 0, 0));
        NoteItem& item = *doc.Mgr().FindItem(id);
        item.ReminderOn = 1;
        item.ReminderKind = kind;
        item.ReminderTime = time;
        item.ReminderDays = days;
        return id;
    }
    // Waits up to 3 s for no pending and no running scan. A timeout is reported through EXPECT,
    // but the test goes on.
    void WaitForScans() {
        EXPECT_TRUE(QTest::qWaitFor(
            [this] { return !view.Reminders().IsPending() && !view.Reminders().IsRunning(); }, 3000));
    }
    const NoteItem& Item(std::int32_t id) { return *doc.Mgr().FindItem(id); }

    SYSTEMTIME now = At(2026, 3, 10, 9, 30);
    ScriptedPrompter prompter;
    // Members are built in declaration order, so the prompter exists before the document that
    // holds it, and the document exists before the view.
    hl::CNotesDoc doc{nullptr, prompter};
    hl::CNotesView view{doc, nullptr};
    std::int32_t rent = 0, dentist = 0, later = 0, gym = 0;
};

TEST_F(ReminderScanTest, AfterAnOpenTheAlertsFollowTheTreeAndOpenClearsTheStampOfAChangedTime) {
    view.OnUpdate(); // as after an open or New
    QApplication::processEvents();
    // The tree of the new database comes first.
    EXPECT_TRUE(prompter.dialogTitles.empty());
    EXPECT_TRUE(view.RefreshTimer().isActive());

    // At 09:30 the due reminders are Rent (09:30) and the daily Dentist. Later (10:00) and Gym are
    // not due. The Left key opens the selected note's sheet, the second queued step, and the list
    // still has both rows afterwards.
    prompter.dialogs.push_back([&](QDialog& dialog) {
        EXPECT_FALSE(view.RefreshTimer().isActive());
        auto& alerts = dynamic_cast<CReminderAlerts&>(dialog);
        EXPECT_EQ(Entries(alerts), (QStringList{"Rent", "Dentist"}));
        // Another scan meanwhile waits: one alerts dialog at a time.
        view.Reminders().Request();
        QTest::qWait(3 * hl::kReminderRetryMs);
        EXPECT_TRUE(view.Reminders().IsPending());

        alerts.List()->setCurrentRow(0);
        alerts.SoftKeys()->Left()->click();
        EXPECT_EQ(alerts.List()->count(), 2);
        alerts.SoftKeys()->Right()->click();
    });
    prompter.dialogs.push_back([](QDialog& dialog) {
        auto& sheet = dynamic_cast<hl::CNotePropSheet&>(dialog);
        for (int i = 0; i < sheet.PageCount(); ++i) {
            if (auto* page = dynamic_cast<hl::CNotePropReminder*>(sheet.Page(i))) {
                ASSERT_TRUE(sheet.SetActivePage(i));
                page->TimePicker()->setTime(QTime(10, 15));
            }
        }
        sheet.SoftKeys()->Left()->click();
    });
    WaitForScans();
    // The scan requested during the alerts runs once both dialogs have closed. It shows nothing at
    // 09:30, because Rent now falls at 10:15 and Dentist has already fired today.
    EXPECT_EQ(prompter.dialogTitles, (std::vector<QString>{"Reminder", "Note"}));
    EXPECT_TRUE(hl::IsNever(Item(rent).ReminderLastFired)); // its time changed
    EXPECT_TRUE(hl::TimeEqual(Item(rent).ReminderTime, At(2026, 3, 10, 10, 15)));
    EXPECT_EQ(Item(dentist).ReminderLastFired, now);
    EXPECT_TRUE(hl::IsNever(Item(gym).ReminderLastFired)); // not its day
    // The modified flag comes from the time edited on the sheet. The second test shows that a scan
    // alone leaves it clear.
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(view.Model()->IndexOf(rent).data(Qt::FontRole).value<QFont>().bold());

    // At 10:15 the twenty-second timer finds the moved reminder and the one for 10:00; the
    // daily one fired today already.
    const QTimer& period = view.Reminders().PeriodTimer();
    EXPECT_TRUE(period.isActive());
    EXPECT_EQ(period.interval(), 20000);
    now = At(2026, 3, 10, 10, 15);
    prompter.dialogs.push_back(ExpectAlerts({"Rent", "Later"}));
    // Sending a QTimerEvent with the timer's own id makes the QTimer time out at once instead of
    // after 20 s. The const_cast is needed because PeriodTimer returns a const reference.
    QTimerEvent tick(period.timerId());
    QApplication::sendEvent(const_cast<QTimer*>(&period), &tick);
    WaitForScans();
    EXPECT_EQ(prompter.dialogTitles.size(), 3u);
    EXPECT_EQ(Item(later).ReminderLastFired, now);
}

TEST_F(ReminderScanTest, AScanWaitsForAnOpenDialogOrSheetAndDoesNotMarkTheDatabaseModified) {
    view.RebuildTree();
    // Window activation asks for a scan; a modal dialog holds it back until it closes.
    QDialog modal;
    modal.setModal(true);
    modal.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &modal);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&view, &activate);
    QTest::qWait(3 * hl::kReminderRetryMs);
    EXPECT_TRUE(prompter.dialogTitles.empty());
    EXPECT_TRUE(view.Reminders().IsPending());
    EXPECT_TRUE(hl::IsNever(Item(rent).ReminderLastFired));
    prompter.dialogs.push_back(ExpectAlerts({"Rent", "Dentist"}));
    modal.hide();
    WaitForScans();
    EXPECT_EQ(prompter.dialogTitles, std::vector<QString>{"Reminder"});
    EXPECT_EQ(Item(rent).ReminderLastFired, now);
    // Writing ReminderLastFired during a scan does not set the document's modified flag.
    EXPECT_FALSE(doc.IsModified());

    // The same under the tree's own sheet; afterwards only what fell due since is shown.
    now = At(2026, 3, 10, 10, 0);
    // Opening Gym's sheet with the OpenItem command gives the second prompter title, "Note". The
    // scan requested inside the sheet step must not add a third title before the sheet is
    // rejected.
    view.SelectItem(gym);
    prompter.dialogs.push_back([&](QDialog& dialog) {
        view.Reminders().Request();
        QTest::qWait(3 * hl::kReminderRetryMs);
        EXPECT_EQ(prompter.dialogTitles.size(), 2u);
        dialog.reject();
    });
    // At 10:00 only Later is new: Rent and Dentist were stamped at 09:30, and Gym is still not
    // due.
    prompter.dialogs.push_back(ExpectAlerts({"Later"}));
    view.RunCommand(hl::CommandId::OpenItem);
    WaitForScans();
    EXPECT_EQ(prompter.dialogTitles, (std::vector<QString>{"Reminder", "Note", "Reminder"}));
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(ReminderScanTest, ANoteWhoseReminderIsSwitchedOffOnThePageIsNoLongerBold) {
    view.RebuildTree();
    // Bold is read from the model's FontRole data for the note's index.
    auto bold = [this](std::int32_t id) {
        return view.Model()->IndexOf(id).data(Qt::FontRole).value<QFont>().bold();
    };
    ASSERT_TRUE(bold(gym));
    view.SelectItem(gym);
    prompter.dialogs.push_back([](QDialog& dialog) {
        auto& sheet = dynamic_cast<hl::CNotePropSheet&>(dialog);
        for (int i = 0; i < sheet.PageCount(); ++i) {
            if (auto* page = dynamic_cast<hl::CNotePropReminder*>(sheet.Page(i))) {
                ASSERT_TRUE(sheet.SetActivePage(i));
                page->EnableBox()->click();
            }
        }
        sheet.SoftKeys()->Left()->click();
    });
    view.RunCommand(hl::CommandId::OpenItem);
    // The model loses the bold font as soon as the sheet closes, with no rebuild. The rebuild that
    // follows checks that the state persists.
    EXPECT_EQ(Item(gym).ReminderOn, 0);
    EXPECT_FALSE(bold(gym));
    view.RebuildTree();
    EXPECT_FALSE(bold(gym));
    EXPECT_TRUE(bold(rent));
}

} // namespace
