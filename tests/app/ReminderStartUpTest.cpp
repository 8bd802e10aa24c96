/*
 * Checks that reminders already due in a saved database appear once, in one alert dialog, when the
 * program starts with that file. It also checks that reactivating the window raises no second
 * dialog. The database is saved in an inner scope, before Start opens the file. A queued dialog
 * handler collects the alert rows and rejects the dialog.
 */
#include <QApplication>
#include <QListWidget>
#include <gtest/gtest.h>

#include "TestTime.h"
#include "AppFixture.h"
#include "editing/ReminderAlerts.h"
#include "views/NotesView.h"
#include "views/ReminderScan.h"

namespace hl::test {
namespace {

TEST_F(AppFixture, AReminderThatFellDueWhileTheProgramWasClosedIsShownOnceAfterStartUp) {
    {
        NotesMgr mgr;
        mgr.NewDatabase();
        auto add = [&](const char16_t* title, std::int32_t kind, SYSTEMTIME time) {
            const std::int32_t id = mgr.AddItem(kRootId, 16, false, title, u"", u"", LocalNow());
            NoteItem& item = *mgr.FindItem(id);
            item.ReminderOn = 1;
            item.ReminderKind = kind;
            item.ReminderTime = time;
        };
        add(u"Passport renewal", ReminderOnce, At(2020, 5, 1, 9, 0));
        // The far-future reminder must stay quiet, while the 2020 one and the daily one begun in
        // 2020 are both already due.
        add(u"Next century", ReminderOnce, At(2999, 1, 1, 0, 0));
        add(u"Every morning", ReminderDaily, At(2020, 1, 1, 0, 0));
        mgr.Save(ToFsPath(File("due.hlx")));
    }
    QStringList shown;
    m_prompter.dialogs.push_back([&](QDialog& dialog) {
        auto& alerts = dynamic_cast<CReminderAlerts&>(dialog);
        EXPECT_TRUE(m_app->Frame()->isVisible());
        for (int i = 0; i < alerts.List()->count(); ++i)
            shown << alerts.List()->item(i)->text();
        alerts.reject();
    });
    Start({File("due.hlx")});
    ASSERT_TRUE(m_started);
    auto* view = dynamic_cast<CNotesView*>(m_app->Frame()->View());
    ASSERT_NE(view, nullptr);
    // The alert may appear after Start returns, so the test waits up to five seconds for the
    // handler to have run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 5000));
    EXPECT_EQ(shown, (QStringList{"Passport renewal", "Every morning"}));
    // Showing due reminders alone must not mark the document modified.
    EXPECT_FALSE(Doc().IsModified());

    // The window coming back to the front scans again: nothing new is due.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(view, &activate);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view->Reminders().IsPending(); }, 3000));
    EXPECT_EQ(m_prompter.dialogTitles.size(), 1u);
    m_prompter.ExpectDone();
}

} // namespace
} // namespace hl::test
