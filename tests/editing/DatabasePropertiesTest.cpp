#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include "ScriptedPrompter.h"
#include "editing/DatabaseProperties.h"
#include "widgets/DialogUnits.h"

namespace hl {
namespace {

TEST(DatabaseProperties, ResizingKeepsThePasswordRowOnTheBottomMarginAndStretchesTheBoxes) {
    test::ScriptedPrompter prompter;
    CDatabaseProperties dlg(prompter);
    EXPECT_EQ(dlg.windowTitle(), "Database Properties");
    EXPECT_EQ(dlg.PasswordEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dlg.RepeatEdit()->echoMode(), QLineEdit::Password);
    dlg.show();
    for (const QSize size : {QSize(240, 280), QSize(500, 400), QSize(320, 240)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        dlg.resize(size);
        QCoreApplication::processEvents();
        const QSize body = dlg.Body()->size();
        const int right = body.width() - 5;
        const int bottom = body.height() - 5;
        const QRect title = dlg.TitleEdit()->geometry();
        const QRect description = dlg.DescriptionEdit()->geometry();
        const QRect password = dlg.PasswordEdit()->geometry();
        const QRect repeat = dlg.RepeatEdit()->geometry();
        EXPECT_EQ(title.right() + 1, right);
        EXPECT_EQ(password.bottom() + 1, bottom);
        EXPECT_EQ(repeat.bottom() + 1, bottom);
        EXPECT_EQ(repeat.width(), password.width());
        EXPECT_EQ(description.right() + 1, right);
        EXPECT_EQ(description.bottom() + 1, password.top() - 3);
        EXPECT_LT(password.right(), repeat.left());
        for (const QLabel* label : {dlg.PasswordLabel(), dlg.RepeatLabel()}) {
            const QRect r = label->geometry();
            EXPECT_EQ(r.top(), bottom - (password.height() - r.height()) / 2 - r.height());
        }
        EXPECT_LT(dlg.PasswordLabel()->geometry().right(), password.left());
        EXPECT_LT(dlg.RepeatLabel()->geometry().right(), repeat.left());
    }
}

TEST(DialogUnits, ConvertWithTheAverageCharacterWidthAndHeight) {
    const DialogUnits du(6.0, 16);
    EXPECT_EQ(du.X(4), 6);
    EXPECT_EQ(du.Y(8), 16);
    EXPECT_EQ(du.Rect(3, 4, 20, 20), QRect(5, 8, 30, 40)); // 4.5 rounds to 5; the width keeps the far edge
    EXPECT_EQ(du.Size(160, 115), QSize(240, 230));
    // Narrowed to a screen: 161 units into 200 pixels; heights stay.
    const DialogUnits fitted = du.FittedTo(161, 200);
    EXPECT_LE(fitted.X(161), 200);
    EXPECT_GE(fitted.X(161), 199);
    EXPECT_EQ(fitted.Y(8), 16);
    EXPECT_EQ(du.FittedTo(100, 200).X(100), du.X(100));
}

} // namespace
} // namespace hl
