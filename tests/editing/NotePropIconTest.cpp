/*
 * Checks the Icons page of the note property sheet: which icon set its grid offers for a folder or
 * a note, where the grid sits, how the selected icon is drawn, and when the picked icon reaches
 * the item. Each test builds a sheet over a working item and a scripted prompter, then switches to
 * the Icons page with ShowIcons. The page keeps its choice to itself until it is left or OK is
 * pressed; only then does the item's Icon change. The fixture's TearDown requires the prompter to
 * have used up every scripted answer.
 */
#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include "QtTestEnvironment.h"
#include "ScriptedPrompter.h"
#include "editing/NotePropIcon.h"
#include "editing/NotePropNotes.h"
#include "editing/NotePropSheet.h"
#include "model/NotesMgr.h"
#include "widgets/CIconsList.h"
#include "widgets/Icons.h"
#include "widgets/SoftKeyBar.h"
#include "widgets/StaticEx.h"

namespace {

using hl::CNotePropSheet;
using hl::NoteItem;

// The sheet's Icons page, shown.
hl::CNotePropIcon& ShowIcons(CNotePropSheet& sheet) {
    // Finds the Icons page by type rather than by index, because a folder sheet and a note sheet
    // put it at different tab positions; it activates the first match and throws if no page has
    // that type.
    for (int i = 0; i < sheet.PageCount(); ++i) {
        if (auto* page = qobject_cast<hl::CNotePropIcon*>(sheet.Page(i))) {
            EXPECT_TRUE(sheet.SetActivePage(i));
            return *page;
        }
    }
    throw std::logic_error("no Icons page");
}

class NotePropIconTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.NewDatabase();
        item.Title = u"Item";
    }
    void TearDown() override { prompter.ExpectDone(); }

    hl::NotesMgr db;
    NoteItem item;
    hl::test::ScriptedPrompter prompter;
};

// Each case pairs a selected index with the set it must come from, so the folder case uses index 7
// and the note case index 70, which lies far down the grid.
TEST_F(NotePropIconTest, AFolderPicksFromTheFolderIconsAndANoteFromTheNoteIcons) {
    const struct {
        bool folder;
        int icon;
        int count;
        QIcon (*set)(int);
    } cases[] = {{true, 7, hl::FolderIconCount, hl::FolderIcon},
                 {false, 70, hl::NoteIconCount, hl::NoteIcon}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder ? "folder" : "note");
        item.Icon = c.icon;
        CNotePropSheet sheet(db, item, c.folder, prompter);
        sheet.resize(240, 320);
        sheet.show();
        hl::CNotePropIcon& page = ShowIcons(sheet);
        QApplication::processEvents();
        hl::CIconsList& grid = *page.IconsList();
        EXPECT_EQ(grid.ImageCount(), c.count);
        EXPECT_EQ(grid.GetSelection(), c.icon);
        // The grid fills the page less 5 pixels on every side.
        EXPECT_EQ(grid.geometry(), page.rect().adjusted(5, 5, -5, -5));
        // The selected icon is in view even far down the list.
        EXPECT_TRUE(grid.viewport()->rect().contains(grid.CellRect(c.icon)));
        // It is drawn from the set over the highlight.
        const QImage drawn =
            grid.viewport()->grab().toImage().copy(grid.CellRect(c.icon).adjusted(3, 3, -3, -3));
        // The expected cell is the highlight colour with the set's icon at 32 by 32 pixels and
        // scale 1.0 painted at its top-left corner; the grabbed cell is first inset by 3 pixels on
        // each side before the two images are compared.
        QImage expected(drawn.size(), drawn.format());
        expected.fill(grid.palette().color(QPalette::Highlight));
        QPainter(&expected).drawPixmap(0, 0, c.set(c.icon).pixmap(QSize(32, 32), 1.0));
        EXPECT_EQ(drawn, expected);
        // Rejecting before the next case closes this sheet, so the next iteration builds its own
        // sheet over the same item.
        sheet.reject();
    }
}

TEST_F(NotePropIconTest, TheChoiceIsStoredOnLeavingThePageAndOnOk) {
    item.Icon = 20;
    CNotePropSheet sheet(db, item, false, prompter);
    sheet.resize(240, 320);
    sheet.show();
    hl::CNotePropIcon& page = ShowIcons(sheet);
    QApplication::processEvents();
    hl::CIconsList& grid = *page.IconsList();
    grid.verticalScrollBar()->setValue(0);
    // Scrolling to the top first puts cell 3 in view, because the page had scrolled the grid to
    // show the preselected icon 20.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(3).center());
    EXPECT_EQ(item.Icon, 20); // not before the page is left

    // Back on the Notes page the picture shows the new icon.
    ASSERT_TRUE(sheet.SetActivePage(0));
    // Activating another page makes the Icons page store its selection, so the item changes from
    // 20 to 3 at this point.
    EXPECT_EQ(item.Icon, 3);
    EXPECT_EQ(sheet.NotesPage()->IconPicture()->GetIcon().toImage(),
              hl::NoteIcon(3).pixmap(QSize(32, 32), sheet.devicePixelRatioF()).toImage());

    // OK while the Icons page shows stores what it shows.
    ShowIcons(sheet);
    // Returning to the page shows the stored selection again, so the Right arrow moves the
    // selection from 3 to 4 and OK must store that 4.
    EXPECT_EQ(grid.GetSelection(), 3);
    QTest::keyClick(&grid, Qt::Key_Right);
    sheet.SoftKeys()->Left()->click();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(item.Icon, 4);
}

} // namespace
