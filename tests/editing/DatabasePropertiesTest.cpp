/*
 * Drives CDatabaseProperties and DialogUnits through real widgets on the offscreen QApplication.
 * One test checks the layout against the body's 5-pixel margins at several sizes. Another checks
 * how description line ends survive OK, and a third checks when cancelling asks first.
 * ScriptedPrompter stands in for message boxes, so an unexpected question fails the test.
 */
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>

#include "QtTestEnvironment.h"
#include "ScriptedPrompter.h"
#include "editing/DatabaseProperties.h"
#include "widgets/DialogUnits.h"
#include "widgets/SoftKeyBar.h"

namespace hl {
namespace {

TEST(DatabaseProperties, ResizingKeepsThePasswordRowOnTheBottomMarginAndStretchesTheBoxes) {
    test::ScriptedPrompter prompter;
    CDatabaseProperties dlg(prompter);
    EXPECT_EQ(dlg.windowTitle(), "Database Properties");
    EXPECT_EQ(dlg.PasswordEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dlg.RepeatEdit()->echoMode(), QLineEdit::Password);
    dlg.show();
    // The sizes grow and then shrink, so the layout is checked both ways; processEvents lets each
    // resize take effect before geometries are read.
    for (const QSize size : {QSize(240, 280), QSize(500, 400), QSize(320, 240)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        dlg.resize(size);
        QCoreApplication::processEvents();
        const QSize body = dlg.Body()->size();
        // QRect right() and bottom() are one less than the far edge, hence the +1 in the checks.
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
        // The description's bottom follows the password row, so the description is the box that
        // takes up height changes.
        EXPECT_EQ(description.bottom() + 1, password.top() - 3);
        EXPECT_LT(password.right(), repeat.left());
        for (const QLabel* label : {dlg.PasswordLabel(), dlg.RepeatLabel()}) {
            const QRect r = label->geometry();
            // Each label is centred on the password box, rounding down: a 24-pixel box with a
            // 16-pixel label gives a top of bottom - 4 - 16, leaving 4 pixels above and below.
            EXPECT_EQ(r.top(), bottom - (password.height() - r.height()) / 2 - r.height());
        }
        EXPECT_LT(dlg.PasswordLabel()->geometry().right(), password.left());
        EXPECT_LT(dlg.RepeatLabel()->geometry().right(), repeat.left());
    }
}

// Descriptions written elsewhere end their lines with CR LF: they come back unchanged when not
// edited, and keep their line ends when edited.
TEST(DatabaseProperties, TheDescriptionKeepsItsLineEnds) {
    struct Case {
        const char* what;
        QString given;
        int lines;     // as the editor shows them
        QString typed; // at the end of the description
        QString expected;
    };
    // A trailing CR LF leaves an empty last line, so "one\r\ntwo\r\n" shows 3 lines. New line
    // breaks follow the line end already in use, and a text with none gets LF.
    // QTextDocument::toPlainText turns no-break spaces into ordinary ones, so the U+00A0 cases
    // check that they still come back.
    const Case cases[] = {
        {"CR LF, unedited", "one\r\ntwo\r\n", 3, "", "one\r\ntwo\r\n"},
        {"CR LF, edited", "one\r\ntwo", 2, "\nthree", "one\r\ntwo\r\nthree"},
        {"LF, edited", "one\ntwo", 2, "\nthree", "one\ntwo\nthree"},
        {"one line, edited", "one", 1, "\ntwo", "one\ntwo"},
        {"a lone CR and a no-break space, unedited", "a\rb\u00a0c", 2, "", "a\rb\u00a0c"},
        {"a no-break space, edited", "a\u00a0b", 1, "c", "a\u00a0bc"},
    };
    test::ScriptedPrompter prompter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDatabaseProperties dlg(prompter);
        dlg.SetTexts("Title", c.given, "", "");
        dlg.show();
        // The editor shows one line break per line end.
        EXPECT_EQ(dlg.DescriptionEdit()->document()->blockCount(), c.lines);
        QTextCursor end(dlg.DescriptionEdit()->document());
        end.movePosition(QTextCursor::End);
        dlg.DescriptionEdit()->setTextCursor(end);
        // A newline is sent as the Return key, the way a user makes one.
        for (const QChar ch : c.typed) {
            if (ch == '\n')
                QTest::keyClick(dlg.DescriptionEdit(), Qt::Key_Return);
            else
                QTest::keyClicks(dlg.DescriptionEdit(), QString(ch));
        }
        dlg.SoftKeys()->Left()->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.Description(), c.expected);
    }
}

// A line end typed and then rubbed out leaves the texts as they were and must not ask, so the
// dialog has to compare texts rather than notice key presses.
TEST(DatabaseProperties, CancelAsksOnlyWhenATextWasChanged) {
    struct Case {
        const char* what;
        std::function<void(CDatabaseProperties&)> edit;
        bool asks;
    };
    const Case cases[] = {
        {"nothing", [](CDatabaseProperties&) {}, false},
        {"a line end typed and rubbed out",
         [](CDatabaseProperties& d) {
             QTest::keyClick(d.DescriptionEdit(), Qt::Key_Return);
             QTest::keyClick(d.DescriptionEdit(), Qt::Key_Backspace);
         },
         false},
        {"title", [](CDatabaseProperties& d) { QTest::keyClicks(d.TitleEdit(), "s"); }, true},
        {"description", [](CDatabaseProperties& d) { QTest::keyClicks(d.DescriptionEdit(), "more"); }, true},
        {"password", [](CDatabaseProperties& d) { d.PasswordEdit()->clear(); }, true},
        {"repeat", [](CDatabaseProperties& d) { QTest::keyClicks(d.RepeatEdit(), "x"); }, true},
    };
    test::ScriptedPrompter prompter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDatabaseProperties dlg(prompter);
        dlg.SetTexts("Ledger", "first\r\nsecond", "pw", "pw");
        dlg.show();
        c.edit(dlg);
        prompter.messages.clear();
        if (c.asks) {
            // Keep editing keeps the dialog and its texts; Discard closes it.
            prompter.answers = {MsgAnswer::Cancel, MsgAnswer::Discard};
            // Escape uses the first answer. The Right soft key click below asks again and gets
            // Discard, which is why two messages are expected when asks is set.
            QTest::keyClick(&dlg, Qt::Key_Escape);
            EXPECT_TRUE(dlg.isVisible());
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_EQ(prompter.messages[0].text, "Discard the changes to the database properties?");
            EXPECT_EQ(prompter.messages[0].buttons, MsgButtons::DiscardKeepEditing);
        }
        dlg.SoftKeys()->Right()->click();
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        EXPECT_EQ(prompter.messages.size(), c.asks ? 2u : 0u);
        prompter.ExpectDone();
    }
}

TEST(DialogUnits, ConvertWithTheAverageCharacterWidthAndHeight) {
    const DialogUnits du(6.0, 16);
    // du has 6 pixels per 4 units across and 16 per 8 down: X(4) is 6, Y(8) is 16, and a Rect
    // origin of 3 units is 4.5 pixels.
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
