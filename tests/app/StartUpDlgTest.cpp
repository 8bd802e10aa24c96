/*
 * Drives the start-up chooser dialog inside a started application. It covers which folder and
 * files the dialog lists, how the path box, row activation, Browse, Recent and Create new behave,
 * and how its layout follows its size. Most tests first write the start folder into the settings
 * store under settings::StartUpPath, then create files and build the dialog through Chooser. The
 * prompter supplies file choices, menu choices and dialog answers in the order queued, and records
 * the messages shown. A separate test covers the size and time formats used in the list.
 */
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "app/StartUpDlg.h"
#include "widgets/DisplayFormats.h"

namespace hl::test {
namespace {

// Makes a file of exactly size filler bytes, so the listed size is known; a failed ASSERT_TRUE
// here returns only from this helper, not from the calling test.
void WriteBytes(const QString& path, qsizetype size) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(size, 'z'));
}

// Collects one column's text from every top-level row in display order, so a whole listing
// compares in one expectation.
QStringList Column(const QTreeWidget& list, int column) {
    QStringList texts;
    for (int row = 0; row < list.topLevelItemCount(); ++row)
        texts << list.topLevelItem(row)->text(column);
    return texts;
}

class StartUpDlgTest : public AppFixture {
protected:
    // The dialog needs the running frame as its parent, so every test starts the application with
    // no file and stops if that fails.
    void SetUp() override {
        AppFixture::SetUp();
        Start();
        ASSERT_TRUE(m_started);
    }
    // The dialog is shown without a modal loop, so tests can drive it directly; the owning pointer
    // destroys it when the test ends.
    std::unique_ptr<CStartUpDlg> Chooser() {
        auto dlg = std::make_unique<CStartUpDlg>(Doc(), m_store, m_app->Frame());
        dlg->show();
        return dlg;
    }
};

// With no start folder stored, the chooser lists the Documents folder below the test home, and the
// Recent button starts disabled.
TEST_F(StartUpDlgTest, FirstStartListsTheDocumentsFolder) {
    const QString documents = TestHome() + "/Documents";
    QDir().mkpath(documents);
    MakeDatabase(documents + "/mine.hlx", "", "Mine");
    auto dlg = Chooser();
    EXPECT_EQ(dlg->windowTitle(), "Tarnwicke Hushledger");
    EXPECT_EQ(dlg->PathEdit()->text(), documents);
    EXPECT_EQ(Column(*dlg->FileList(), 0), QStringList{"mine.hlx"});
    EXPECT_FALSE(dlg->RecentButton()->isEnabled());
    EXPECT_EQ(dlg->SoftKeys()->Left()->text(), "Create new");
    EXPECT_EQ(dlg->SoftKeys()->Right()->text(), "Browse");
}

// Only regular files ending in .hlx are listed: notes.txt, d.hlx.bak and the folder named
// folder.hlx are all left out.
TEST_F(StartUpDlgTest, ListsOnlyDatabaseFilesWithTheirSizes) {
    Write(m_store, settings::StartUpPath, ToU16(m_dir));
    WriteBytes(File("b1024.hlx"), 1024);
    WriteBytes(File("a1023.hlx"), 1023);
    WriteBytes(File("c2047.hlx"), 2047);
    WriteBytes(File("notes.txt"), 10);
    WriteBytes(File("d.hlx.bak"), 10);
    QDir().mkpath(File("folder.hlx"));
    auto dlg = Chooser();
    const QTreeWidget& list = *dlg->FileList();
    EXPECT_EQ(list.headerItem()->text(0), "Name");
    EXPECT_EQ(list.headerItem()->text(1), "Size");
    EXPECT_EQ(list.headerItem()->text(2), "Modified");
    EXPECT_EQ(Column(list, 0), (QStringList{"a1023.hlx", "b1024.hlx", "c2047.hlx"}));
    // Below 1024 the size shows in bytes; from 1024 up it shows in whole Kb rounded down, so 2047
    // bytes reads as 1 Kb.
    EXPECT_EQ(Column(list, 1), (QStringList{"1023 B", "1 Kb", "1 Kb"}));
    const std::time_t modified = QFileInfo(File("a1023.hlx")).lastModified().toSecsSinceEpoch();
    EXPECT_EQ(list.topLevelItem(0)->text(2), FormatFileTime(modified));
    EXPECT_FALSE(list.topLevelItem(0)->icon(0).isNull());
}

// Kb is the byte count divided by 1024 with the remainder dropped: 5u << 20 is 5242880 bytes, so
// 5120 Kb, and 4294967295 gives 4194303 Kb.
TEST(DisplayFormats, SizesAndTimes) {
    const std::pair<std::uint32_t, QString> sizes[] = {
        {0, "0 B"},     {1023, "1023 B"},      {1024, "1 Kb"},
        {2047, "1 Kb"}, {5u << 20, "5120 Kb"}, {4294967295u, "4194303 Kb"}};
    for (const auto& [size, text] : sizes)
        EXPECT_EQ(FormatFileSize(size), text) << size;
    // 12-hour clock, AM/PM, then the locale's date.
    std::tm tm{};
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 11;
    tm.tm_mday = 6;
    tm.tm_hour = 15;
    tm.tm_min = 7;
    // A tm_isdst of -1 lets mktime work out daylight saving itself, so the local 15:07 is kept
    // whatever the season.
    tm.tm_isdst = -1;
    const QString text = FormatFileTime(std::mktime(&tm));
    EXPECT_TRUE(text.startsWith("03:07 PM, ")) << text.toStdString();
    // December 6 2026 is expected to appear as 12/06/26 in the date part.
    EXPECT_TRUE(text.contains("12/06/26")) << text.toStdString();
    // A stored time reads the same as the moment it names; "never" reads as nothing.
    SYSTEMTIME stored;
    stored.wYear = 2026;
    stored.wMonth = 12;
    stored.wDay = 6;
    stored.wHour = 15;
    stored.wMinute = 7;
    EXPECT_EQ(FormatSystemTime(stored), text);
    EXPECT_EQ(FormatSystemTime(SYSTEMTIME{}), QString());
}

// Each keystroke is stored in the settings and the folder is relisted at once. After "/su" no such
// folder exists and the list is empty; after "b" the file in sub appears.
TEST_F(StartUpDlgTest, EveryChangeOfThePathIsKeptAndListed) {
    Write(m_store, settings::StartUpPath, ToU16(m_dir));
    QDir().mkpath(File("sub"));
    WriteBytes(File("sub/x.hlx"), 5);
    auto dlg = Chooser();
    EXPECT_TRUE(Column(*dlg->FileList(), 0).isEmpty());
    QTest::keyClicks(dlg->PathEdit(), "/su");
    EXPECT_EQ(Read(m_store, settings::StartUpPath), ToU16(m_dir + "/su"));
    EXPECT_TRUE(Column(*dlg->FileList(), 0).isEmpty());
    QTest::keyClicks(dlg->PathEdit(), "b");
    EXPECT_EQ(Read(m_store, settings::StartUpPath), ToU16(m_dir + "/sub"));
    EXPECT_EQ(Column(*dlg->FileList(), 0), QStringList{"x.hlx"});
}

// Sorted by name without regard to case, as the tree is; a header tap does not re-sort.
TEST_F(StartUpDlgTest, TheListStaysSortedByNameWithoutRegardToCase) {
    Write(m_store, settings::StartUpPath, ToU16(m_dir));
    WriteBytes(File("Zeta.hlx"), 10);
    WriteBytes(File("apple.hlx"), 3000);
    WriteBytes(File("Banana.hlx"), 2000);
    WriteBytes(File("banana.hlx"), 1);
    auto dlg = Chooser();
    QTreeWidget& list = *dlg->FileList();
    // Waits until the dialog is on screen, so the header sections have real positions to click.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    const QStringList sorted{"apple.hlx", "Banana.hlx", "banana.hlx", "Zeta.hlx"};
    EXPECT_EQ(Column(list, 0), sorted);
    QHeaderView& header = *list.header();
    // Each section gets two clicks, one per sort direction if a click sorted, and the order must
    // stay the same after each pair.
    for (int column : {1, 2, 0}) {
        SCOPED_TRACE(column);
        // Five pixels into the section and halfway down the header falls inside that section.
        const QPoint at(header.sectionViewportPosition(column) + 5, header.height() / 2);
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(Column(list, 0), sorted);
    }
}

// Enter in the path box lists the folder typed there, or opens the file typed there.
TEST_F(StartUpDlgTest, EnterInThePathBoxListsTheFolderOrOpensTheFile) {
    Write(m_store, settings::StartUpPath, ToU16(m_dir));
    QDir().mkpath(File("sub"));
    auto dlg = Chooser();
    dlg->PathEdit()->setFocus();
    dlg->PathEdit()->setText(File("sub"));
    // A file that appeared since the last keystroke is listed.
    MakeDatabase(File("sub/late.hlx"), "", "Late");
    // Return with a folder in the box lists it again, picking up the file made after the text was
    // set. The dialog stays open and no document is opened.
    QTest::keyClick(dlg->PathEdit(), Qt::Key_Return);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(Column(*dlg->FileList(), 0), QStringList{"late.hlx"});
    EXPECT_EQ(Doc().Mgr().Title, u"Untitled");

    dlg->PathEdit()->setText(File("sub/late.hlx"));
    // Keypad Enter carries KeypadModifier and acts like Return; with a file path in the box it
    // opens that file and accepts the dialog.
    QTest::keyClick(dlg->PathEdit(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(Doc().Mgr().Title, u"Late");
    EXPECT_EQ(Doc().Path(), File("sub/late.hlx"));
    // The next start lists the file's folder.
    EXPECT_EQ(Read(m_store, settings::StartUpPath), ToU16(File("sub")));
}

TEST_F(StartUpDlgTest, OpeningARowOpensTheDatabaseAndCloses) {
    // The trailing slash stored here is what produces the doubled slash in the path checked at the
    // end.
    Write(m_store, settings::StartUpPath, ToU16(m_dir + "/"));
    MakeDatabase(File("one.hlx"), "", "One");
    auto dlg = Chooser();
    ASSERT_EQ(dlg->FileList()->topLevelItemCount(), 1);
    QTreeWidgetItem* row = dlg->FileList()->topLevelItem(0);
    // Emitting itemActivated directly runs the handler that a double-click or Enter on the row
    // would run.
    Q_EMIT dlg->FileList()->itemActivated(row, 0);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(Doc().Mgr().Title, u"One");
    // The folder and the name are joined as they stand.
    EXPECT_EQ(Doc().Path(), m_dir + "//one.hlx");
}

TEST_F(StartUpDlgTest, AnErrorWhileOpeningKeepsTheChooserOpen) {
    Write(m_store, settings::StartUpPath, ToU16(m_dir));
    // Three bytes cannot load as a database. The dialog shows a stop message naming the file,
    // stays open and leaves the untitled document loaded.
    WriteBytes(File("broken.hlx"), 3);
    auto dlg = Chooser();
    dlg->OpenRow(0);
    ASSERT_EQ(m_prompter.messages.size(), 1u);
    EXPECT_EQ(m_prompter.messages[0].icon, MsgIcon::Stop);
    EXPECT_TRUE(m_prompter.messages[0].text.contains(File("broken.hlx")))
        << m_prompter.messages[0].text.toStdString();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(Doc().Mgr().Title, u"Untitled");
}

TEST_F(StartUpDlgTest, ACancelledPasswordIsNoErrorAndCloses) {
    Write(m_store, settings::StartUpPath, ToU16(m_dir));
    MakeDatabase(File("locked.hlx"), "pw", "Locked");
    auto dlg = Chooser();
    // The queued handler cancels the password dialog; the chooser then closes with no message, and
    // the document stays untitled.
    m_prompter.dialogs = {CancelDialog()};
    dlg->OpenRow(0);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(m_prompter.messages.empty());
    EXPECT_EQ(Doc().Mgr().Title, u"Untitled");
    m_prompter.ExpectDone();
}

TEST_F(StartUpDlgTest, BrowseOpensTheChosenFile) {
    MakeDatabase(File("elsewhere.hlx"), "", "Elsewhere");
    auto dlg = Chooser();
    // The first Browse gets an empty path and leaves the chooser open; the second gets the file
    // and opens it.
    m_prompter.openFiles = {QString(), File("elsewhere.hlx")};
    dlg->SoftKeys()->Right()->click();
    EXPECT_TRUE(dlg->isVisible());
    dlg->SoftKeys()->Right()->click();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(Doc().Mgr().Title, u"Elsewhere");
    m_prompter.ExpectDone();
}

// Nine entries are stored, and the menu offers the first seven, numbered from 1. Picking the
// missing first entry reports it and drops it from the list, so a second pick of entry 1 opens
// good.hlx.
TEST_F(StartUpDlgTest, RecentFilesOffersTheFirstSevenAndDropsOneThatFails) {
    MakeDatabase(File("good.hlx"), "", "Good");
    auto& recent = Doc().Mgr().RecentFiles;
    recent.clear();
    recent.push_back(ToU16(File("gone.hlx")));
    recent.push_back(ToU16(File("good.hlx")));
    for (int i = 0; i < 7; ++i)
        recent.push_back(ToU16(File(QString("more%1 & co.hlx").arg(i))));
    auto dlg = Chooser();
    ASSERT_TRUE(dlg->RecentButton()->isEnabled());

    m_prompter.menuChoices = {0};
    dlg->RecentButton()->click();
    ASSERT_EQ(m_prompter.menus.size(), 1u);
    const QStringList& entries = m_prompter.menus[0];
    ASSERT_EQ(entries.size(), 7);
    EXPECT_EQ(entries[0], "1. " + File("gone.hlx"));
    // Entry 7 is more4, since gone and good take the first two places; its & is doubled so Qt menu
    // text shows it rather than reading a shortcut marker.
    EXPECT_EQ(entries[6], "7. " + File("more4 && co.hlx"));
    ASSERT_EQ(m_prompter.messages.size(), 1u);
    EXPECT_EQ(m_prompter.messages[0].text, File("gone.hlx") + " was not found.");
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(recent.front(), ToU16(File("good.hlx")));

    m_prompter.menuChoices = {0};
    dlg->RecentButton()->click();
    EXPECT_EQ(m_prompter.menus[1][0], "1. " + File("good.hlx"));
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(Doc().Mgr().Title, u"Good");
    m_prompter.ExpectDone();
}

// Create new closes the chooser and leaves the start-up document as it was, untitled with a single
// item.
TEST_F(StartUpDlgTest, CreateNewClosesWithoutOpening) {
    auto dlg = Chooser();
    dlg->SoftKeys()->Left()->click();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(Doc().Title(), "Untitled");
    EXPECT_EQ(Doc().Mgr().Items.size(), 1u);
}

TEST_F(StartUpDlgTest, TheLayoutFollowsTheSize) {
    auto dlg = Chooser();
    for (const QSize size : {QSize(240, 300), QSize(800, 600)}) {
        dlg->resize(size);
        QCoreApplication::processEvents();
        const QWidget* body = dlg->Body();
        const QRect button = dlg->RecentButton()->geometry();
        const QRect path = dlg->PathEdit()->geometry();
        const QRect list = dlg->FileList()->geometry();
        // QRect::right() is left() + width() - 1, so right() + 1 is the first pixel past the
        // widget; each edge checked keeps a 3-pixel gap.
        EXPECT_EQ(button.right() + 1, body->width() - 3);
        EXPECT_EQ(path.right() + 1, button.left() - 3);
        EXPECT_EQ(list.left(), 3);
        EXPECT_EQ(list.right() + 1, body->width() - 3);
        EXPECT_EQ(list.bottom() + 1, body->height() - 3);
        EXPECT_GT(path.width(), 20);
    }
}

} // namespace
} // namespace hl::test
