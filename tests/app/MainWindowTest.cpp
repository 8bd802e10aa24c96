/*
 * Tests the main frame's layout and how it is remembered. A splitter shows a preview beside the
 * notes tree only when the window is wide enough. A double click in the preview opens the note's
 * property sheet. The window's place, size, maximised state and tree width go to the settings
 * store on close and come back on the next start. The fixture's helpers reach the frame's parts
 * through the application that AppFixture starts, and they process pending events after each
 * change so that layout has run before anything is checked.
 */
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QSplitter>
#include <QTextEdit>
#include <QTreeView>
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "editing/NotePropNotes.h"
#include "editing/NotePropSheet.h"
#include "views/NotesTreeModel.h"
#include "views/NotePreview.h"
#include "views/NotesView.h"

namespace hl::test {
namespace {

class MainWindowTest : public AppFixture {
protected:
    // Valid only after Start(); the frame belongs to the running application.
    CMainFrame& Frame() { return *m_app->Frame(); }
    // A dynamic_cast on a reference throws std::bad_cast if the frame's view is not the notes
    // tree.
    CNotesView& View() { return dynamic_cast<CNotesView&>(*Frame().View()); }
    CNotePreview& Preview() { return *Frame().Preview(); }
    void Resize(int width, int height) {
        Frame().resize(width, height);
        // A resize is applied through events, so processing them lets the splitter lay out before
        // the caller checks sizes.
        QCoreApplication::processEvents();
    }
    // Drags the handle between the tree and the preview by dx pixels, as a user does.
    void DragHandle(int dx) {
        // QSplitter never shows handle 0; handle 1 lies between the first and the second widget.
        QSplitterHandle* handle = Frame().Splitter()->handle(1);
        const QPoint from = handle->rect().center();
        auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
            // The global position is mapped from the handle, so the press, move and release agree
            // on where the pointer is.
            QMouseEvent event(type, at, handle->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(handle, &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, from + QPoint(dx, 0), Qt::LeftButton);
        // The release carries no buttons, because none are still held once it has happened.
        send(QEvent::MouseButtonRelease, from + QPoint(dx, 0), Qt::NoButton);
        QCoreApplication::processEvents();
    }
};

TEST_F(MainWindowTest, ThePreviewStandsBesideTheTreeFrom720PixelsOnAndGoesBelow) {
    Start();
    ASSERT_NE(Frame().Preview(), nullptr);
    QSplitter* splitter = Frame().Splitter();
    // The widths cross 720 in both directions. 719 hides the preview and 720 shows it, then 240
    // hides it again and 760 shows it again, so the switch works both ways.
    for (const auto& [width, shown] : {std::pair{480, false}, {719, false}, {720, true}, {800, true},
                                       {240, false}, {760, true}}) {
        Resize(width, 500);
        EXPECT_EQ(Preview().isVisible(), shown) << width;
        EXPECT_EQ(splitter->handle(1)->isVisible(), shown) << width;
        if (shown) {
            // Above 150 pixels, both the preview and the tree keep a usable share of the width.
            EXPECT_GT(Preview().width(), 150) << width;
            EXPECT_GT(View().width(), 150) << width;
        } else {
            // The tree alone fills the client, as on a phone.
            EXPECT_EQ(View().width(), splitter->width()) << width;
        }
    }
}

TEST_F(MainWindowTest, ADoubleClickInThePreviewOpensTheSheetAndOkShowsTheEdit) {
    // The database is made with two notes under the root, which the preview shows as "Note 0" and
    // the next.
    MakeDatabase(File("p.hlx"), "", "Preview", 2);
    Start({File("p.hlx")});
    Resize(800, 560);
    View().RebuildTree();
    View().Tree()->expandAll();
    // Row 0 under the root row gives the first note's id.
    const std::int32_t first = View().Model()->IdAt(View().Model()->index(0, 0, View().Model()->index(0, 0)));
    View().SelectItem(first);
    ASSERT_EQ(Preview().TitleLabel()->text(), "Note 0");

    // The sheet's handler renames the note and accepts it with the left soft key.
    m_prompter.dialogs = {[](QDialog& dialog) {
        auto& sheet = dynamic_cast<CNotePropSheet&>(dialog);
        sheet.NotesPage()->TitleEdit()->setText("Renamed");
        sheet.SoftKeys()->Left()->click();
    }};
    // Any point of the preview's body takes the double click; (5, 5) lies near its top-left
    // corner.
    QTest::mouseDClick(Preview().Body()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    m_prompter.ExpectDone();
    EXPECT_EQ(Preview().TitleLabel()->text(), "Renamed");
    EXPECT_EQ(Doc().Mgr().FindItem(first)->Title, u"Renamed");
    EXPECT_TRUE(Doc().IsModified());

    // Delete through the menu command: what is shown is never the deleted note.
    m_prompter.answers.push_back(MsgAnswer::Ok);
    // Delete asks first, and the queued Ok confirms it.
    Run(CommandId::Delete);
    EXPECT_EQ(Doc().Mgr().FindItem(first), nullptr);
    EXPECT_NE(Preview().TitleLabel()->text(), "Renamed");
    // After the delete, the preview follows the tree's new selection.
    EXPECT_EQ(Preview().ShownId(), View().SelectedId());
}

TEST_F(MainWindowTest, TheFirstRunKeepsTheHandheldProportionsCentred) {
    Start();
    const QRect available = Frame().screen()->availableGeometry();
    // With nothing stored, the window is 480 by 640, cut down in each dimension to the screen's
    // available area; on an area of 1280 by 600 it becomes 480 by 600.
    EXPECT_EQ(Frame().size(), QSize(480, 640).boundedTo(available.size()));
    EXPECT_EQ(Frame().geometry().center(), available.center());
    EXPECT_FALSE(Frame().isMaximized());
    EXPECT_FALSE(Preview().isVisible()) << "480 pixels is a tree only";
}

TEST_F(MainWindowTest, PlaceSizeAndTheTreesWidthComeBackAtTheNextRun) {
    Start();
    // At 760 pixels wide the window is past 720, so the preview shows and the handle can be
    // dragged.
    Frame().setGeometry(QRect(20, 30, 760, 500));
    QCoreApplication::processEvents();
    ASSERT_TRUE(Preview().isVisible());
    // The splitter's first size is the tree's width.
    const int before = Frame().Splitter()->sizes().constFirst();
    DragHandle(60);
    const int dragged = Frame().Splitter()->sizes().constFirst();
    ASSERT_NE(dragged, before) << "the drag did not move the handle";
    // Closing the frame is what writes the place, size and tree width to the store.
    ASSERT_TRUE(Frame().close());
    EXPECT_EQ(Read(m_store, settings::WindowTreeWidth), static_cast<std::uint32_t>(dragged));
    EXPECT_EQ(Read(m_store, settings::WindowWidth), 760u);
    // The left edge is stored as text.
    EXPECT_EQ(Read(m_store, settings::WindowLeft), u"20");

    // Destroying the application lets Start build a new frame that reads the same m_store.
    m_app.reset();
    Start();
    EXPECT_EQ(Frame().geometry(), QRect(20, 30, 760, 500));
    EXPECT_TRUE(Preview().isVisible());
    EXPECT_EQ(Frame().Splitter()->sizes().constFirst(), dragged);
}

TEST_F(MainWindowTest, AMaximisedWindowComesBackMaximisedAndAPlaceOffTheScreenIsPulledIn) {
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // This stored place lies far outside the primary screen's available area.
    Write(m_store, settings::WindowLeft, u"-3000");
    Write(m_store, settings::WindowTop, u"5000");
    Write(m_store, settings::WindowWidth, 700);
    Write(m_store, settings::WindowHeight, 400);
    Write(m_store, settings::WindowMaximized, 1);
    Start();
    EXPECT_TRUE(Frame().windowState().testFlag(Qt::WindowMaximized));
    // Unmaximised, it lies on the screen that is there.
    EXPECT_TRUE(available.contains(Frame().normalGeometry())) << Frame().normalGeometry().x();
    EXPECT_EQ(Frame().normalGeometry().size(), QSize(700, 400));
    ASSERT_TRUE(Frame().close());
    // The maximised flag is written back on close.
    EXPECT_EQ(Read(m_store, settings::WindowMaximized), 1u);
}

} // namespace
} // namespace hl::test
