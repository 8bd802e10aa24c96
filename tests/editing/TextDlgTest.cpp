/*
 * Tests the single-line name dialog: it shows the preset text, returns typed text only on OK, and
 * keeps the edit box a fixed margin inside the right edge at several widths.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "editing/TextDlg.h"
#include "widgets/SoftKeyBar.h"

namespace {

TEST(TextDlgTest, ShowsThePresetTextAndGivesBackWhatWasTypedOnlyOnOk) {
    // The same typing runs twice, once accepted and once cancelled. Cancelling leaves Text() at
    // the preset.
    for (const bool ok : {true, false}) {
        hl::CTextDlg dialog;
        dialog.SetText(QStringLiteral("notes.hlx"));
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Enter Name"));
        EXPECT_EQ(dialog.Label()->text(), QStringLiteral("Enter name:"));
        EXPECT_TRUE(dialog.Label()->font().bold());
        EXPECT_EQ(dialog.Edit()->text(), QStringLiteral("notes.hlx"));

        dialog.Edit()->clear();
        QTest::keyClicks(dialog.Edit(), QStringLiteral("  other.hlx "));
        if (ok)
            dialog.SoftKeys()->Left()->click();
        else
            dialog.SoftKeys()->Right()->click();
        EXPECT_EQ(dialog.result(), ok ? QDialog::Accepted : QDialog::Rejected);
        // No check and no trimming: an empty or spaced name is the caller's business.
        EXPECT_EQ(dialog.Text(), ok ? QStringLiteral("  other.hlx ") : QStringLiteral("notes.hlx"));
    }
}

TEST(TextDlgTest, TheEditBoxEndsFivePixelsInsideTheRightEdgeAtEveryWidth) {
    hl::CTextDlg dialog;
    dialog.show();
    for (const int width : {240, 480, 900}) {
        dialog.resize(width, 200);
        QCoreApplication::processEvents();
        const QWidget* body = dialog.Edit()->parentWidget();
        // QRect::right() is the last pixel inside, so right() + 1 must equal the body width less
        // 5.
        EXPECT_EQ(dialog.Edit()->geometry().right() + 1, body->width() - 5) << width;
        EXPECT_GT(dialog.Edit()->width(), 0);
    }
}

} // namespace
