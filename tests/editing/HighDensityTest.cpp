/*
 * Checks that the note property sheet's Notes page shows a note's icon at the screen's device
 * pixel ratio. The test opens the sheet for a plain note with icon 20 and compares the pixmap's
 * logical and physical sizes. It then grabs the picture control and compares its pixels with the
 * same icon drawn directly at that ratio.
 */
#include <QApplication>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include "ScriptedPrompter.h"
#include "editing/NotePropNotes.h"
#include "editing/NotePropSheet.h"
#include "model/NotesMgr.h"
#include "widgets/Icons.h"
#include "widgets/StaticEx.h"

// Runs with the others and again alone with QT_SCALE_FACTOR=2 (device pixel ratio 2).
namespace {

TEST(HighDensity, TheNotesPageShowsTheIconWithTheScreensPixels) {
    hl::NotesMgr db;
    db.NewDatabase();
    hl::test::ScriptedPrompter prompter;
    hl::NoteItem item;
    item.IsFolder = 0;
    item.Icon = 20;
    hl::CNotePropSheet sheet(db, item, false, prompter);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    const qreal ratio = qApp->devicePixelRatio();
    hl::CStaticEx* picture = sheet.NotesPage()->IconPicture();
    const QPixmap icon = picture->GetIcon();
    EXPECT_EQ(icon.deviceIndependentSize(), QSizeF(32, 32));
    EXPECT_EQ(icon.size(), QSize(32, 32) * ratio);
    // Drawn one to one: the control's pixels are the picture's.
    const QImage drawn = picture->grab(QRect(0, 0, 32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage own = hl::NoteIcon(20).pixmap(QSize(32, 32), ratio).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(drawn.size(), own.size());
    int same = 0;
    // Only fully opaque reference pixels are counted, so edges blended with the background cannot
    // fail the test. At ratio 2 both images are 64 by 64, and more than 1024 pixels must match.
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x)
            same += qAlpha(own.pixel(x, y)) == 255 && drawn.pixel(x, y) == own.pixel(x, y);
    EXPECT_GT(same, own.width() * own.height() / 4);
    sheet.reject();
    prompter.ExpectDone();
}

} // namespace
