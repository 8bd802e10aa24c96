/*
 * Drives the password dialog's on-screen keyboard with Qt test clicks and checks what the dialog
 * returns as the password. Each test builds a dialog and, if it needs to, reveals the keyboard by
 * clicking the toggle label. It then taps keys and accepts or rejects, reading the result back
 * through Password(). The keyboard-shown flag is static on CPasswordDlg and outlives any one
 * dialog. The fixture therefore resets it before and after each test, so no test inherits
 * another's keyboard state.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "editing/PasswordDlg.h"

namespace hl {
namespace {

class PasswordDlgTest : public ::testing::Test {
protected:
    // The flag is shared by every CPasswordDlg, so both ends of each test put it back to hidden.
    void SetUp() override { CPasswordDlg::SetKeyboardShown(false); }
    void TearDown() override { CPasswordDlg::SetKeyboardShown(false); }

    // A failed ASSERT here only returns from this helper, but it still marks the test failed. A
    // missing or hidden key is reported, not clicked.
    static void Tap(QAbstractButton* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // The label is the toggle: each click flips the static shown flag and the keyboard with it.
    static void TapLabel(CPasswordDlg& dlg) { QTest::mouseClick(dlg.ToggleLabel(), Qt::LeftButton); }
    // Opens a dialog with the keyboard shown.
    static void ShowKeyboard(CPasswordDlg& dlg) {
        // The dialog is shown first because Tap checks isVisible, which is false for keys of an
        // unshown dialog.
        dlg.show();
        // Clicking only when the flag is false matters, because a click while shown would hide the
        // keyboard again.
        if (!CPasswordDlg::KeyboardShown())
            TapLabel(dlg);
    }
    // Accepts directly rather than through a button, checks the result code and returns what the
    // dialog kept as the password.
    static QString Ok(CPasswordDlg& dlg) {
        dlg.accept();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        return dlg.Password();
    }
};

// With the keyboard hidden the box is an ordinary masked edit, so real keystrokes, '&' included,
// become the password.
TEST_F(PasswordDlgTest, OpensWithTheKeyboardHiddenAndTheBoxMasked) {
    CPasswordDlg dlg;
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), "Enter Password");
    EXPECT_EQ(dlg.ToggleLabel()->text(), "Show anti-keylogger keyboard  >>");
    EXPECT_TRUE(dlg.ToggleLabel()->font().bold());
    EXPECT_EQ(dlg.Edit()->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(dlg.Edit()->isEnabled());
    EXPECT_FALSE(dlg.CharKey('q')->isVisible());
    EXPECT_FALSE(dlg.CapsKey()->isVisible());
    QTest::keyClicks(dlg.Edit(), "typed&Pw");
    EXPECT_EQ(Ok(dlg), "typed&Pw");
}

TEST_F(PasswordDlgTest, KeysCarryTheirLabelsUnshiftedAndShifted) {
    CPasswordDlg dlg;
    ShowKeyboard(dlg);
    EXPECT_EQ(dlg.ToggleLabel()->text(), "Hide anti-keylogger keyboard  <<");
    // The two strings line up index by index: shifted[i] is the label of key normal[i] when
    // shifted. For example, index 0 maps '`' to '~' and index 13 maps '\\' to '|'.
    const QString normal = QStringLiteral("`1234567890-=\\qwertyuiop[]asdfghjkl;'zxcvbnm,./");
    const QString shifted = QStringLiteral("~!@#$%^&*()_+|QWERTYUIOP{}ASDFGHJKL:\"ZXCVBNM<>?");
    // Qt button text treats a single '&' as a mnemonic marker, so the key whose character is '&'
    // must carry "&&" to display one.
    auto label = [](QChar c) { return c == '&' ? QStringLiteral("&&") : QString(c); };
    for (qsizetype i = 0; i < normal.size(); ++i)
        EXPECT_EQ(dlg.CharKey(normal[i])->text(), label(normal[i])) << i;
    // Caps lock shifts every character key here, digits and punctuation included, not only
    // letters.
    Tap(dlg.CapsKey());
    for (qsizetype i = 0; i < normal.size(); ++i)
        EXPECT_EQ(dlg.CharKey(normal[i])->text(), label(shifted[i])) << i;
    EXPECT_EQ(dlg.CapsKey()->text(), "CAP");
    EXPECT_EQ(dlg.ShiftKey()->text(), "Shift");
    EXPECT_EQ(dlg.ClearKey()->text(), "Clear");
}

// Trace: 'a' enters a, Shift turns the next key upper ("B"), and after that tap the label falls
// back to "b". 'c' is then lower, giving "aBc".
TEST_F(PasswordDlgTest, ShiftActsForOneCharacter) {
    CPasswordDlg dlg;
    ShowKeyboard(dlg);
    Tap(dlg.CharKey('a'));
    Tap(dlg.ShiftKey());
    EXPECT_EQ(dlg.CharKey('b')->text(), "B");
    Tap(dlg.CharKey('b'));
    EXPECT_EQ(dlg.CharKey('b')->text(), "b");
    Tap(dlg.CharKey('c'));
    // The box shows one asterisk per tapped character, never the characters themselves.
    EXPECT_EQ(dlg.Edit()->text(), "***");
    EXPECT_EQ(Ok(dlg), "aBc");
}

// Trace: Caps makes '1' enter '!'. Shift on top of Caps leaves '2' labelled '@' and enters '@'.
// Shift then drops while Caps stays, so 'q' enters 'Q'. The result is "!@Q".
TEST_F(PasswordDlgTest, CapsLockShiftsDigitsAndShiftOnTopOfItChangesNoLabel) {
    CPasswordDlg dlg;
    ShowKeyboard(dlg);
    Tap(dlg.CapsKey());
    EXPECT_TRUE(dlg.CapsLock());
    Tap(dlg.CharKey('1'));
    Tap(dlg.ShiftKey());
    EXPECT_TRUE(dlg.ShiftOn());
    EXPECT_EQ(dlg.CharKey('2')->text(), "@");
    Tap(dlg.CharKey('2'));
    EXPECT_FALSE(dlg.ShiftOn());
    EXPECT_TRUE(dlg.CapsLock());
    Tap(dlg.CharKey('q'));
    EXPECT_EQ(Ok(dlg), "!@Q");
}

// Caps pressed while Shift is on replaces Shift rather than combining with it. A second Caps turns
// caps off, so 'z' stays lower: "XYz".
TEST_F(PasswordDlgTest, CapsWhileShiftIsOnTurnsShiftOffAndCapsOn) {
    CPasswordDlg dlg;
    ShowKeyboard(dlg);
    Tap(dlg.ShiftKey());
    Tap(dlg.CapsKey());
    EXPECT_FALSE(dlg.ShiftOn());
    EXPECT_TRUE(dlg.CapsLock());
    Tap(dlg.CharKey('x'));
    Tap(dlg.CharKey('y'));
    Tap(dlg.CapsKey());
    Tap(dlg.CharKey('z'));
    EXPECT_EQ(Ok(dlg), "XYz");
}

TEST_F(PasswordDlgTest, TheAmpersandKeyShowsOneAmpersandAndEntersOne) {
    CPasswordDlg dlg;
    ShowKeyboard(dlg);
    Tap(dlg.ShiftKey());
    QPushButton* seven = dlg.CharKey('7');
    // Shifted '7' is '&', doubled in the label for display; the tap still enters a single '&'.
    EXPECT_EQ(seven->text(), "&&");
    Tap(seven);
    EXPECT_EQ(Ok(dlg), "&");
}

TEST_F(PasswordDlgTest, ClearEmptiesTheEntryAndEveryTapLeavesTheFocusInTheBox) {
    CPasswordDlg dlg;
    ShowKeyboard(dlg);
    Tap(dlg.CharKey('a'));
    Tap(dlg.CharKey('b'));
    Tap(dlg.ClearKey());
    EXPECT_EQ(dlg.Edit()->text(), "");
    Tap(dlg.CharKey('c'));
    // NoFocus on every key means a tap never pulls focus away from the password box.
    for (QPushButton* key : {dlg.CharKey('c'), dlg.CapsKey(), dlg.ShiftKey(), dlg.ClearKey()})
        EXPECT_EQ(key->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(Ok(dlg), "c");
}

TEST_F(PasswordDlgTest, WhileTheKeyboardIsShownTypedTextNeverReachesThePassword) {
    CPasswordDlg dlg;
    ShowKeyboard(dlg);
    // While the keyboard is shown the box is disabled, so keystrokes sent to the box or to the
    // dialog are dropped; only taps count.
    EXPECT_FALSE(dlg.Edit()->isEnabled());
    QTest::keyClicks(dlg.Edit(), "typed");
    QTest::keyClicks(&dlg, "typed");
    Tap(dlg.CharKey('k'));
    EXPECT_EQ(dlg.Edit()->text(), "*");
    EXPECT_EQ(Ok(dlg), "k");
}

TEST_F(PasswordDlgTest, HidingTheKeyboardDiscardsWhatWasTapped) {
    CPasswordDlg dlg;
    ShowKeyboard(dlg);
    Tap(dlg.CharKey('a'));
    Tap(dlg.CharKey('b'));
    // Hiding the keyboard empties the box and enables it again for ordinary typing.
    TapLabel(dlg);
    EXPECT_FALSE(CPasswordDlg::KeyboardShown());
    EXPECT_TRUE(dlg.Edit()->isEnabled());
    EXPECT_EQ(dlg.Edit()->text(), "");
    EXPECT_EQ(Ok(dlg), "");
}

TEST_F(PasswordDlgTest, CancelLeavesNoPasswordAndTheShownFlagLastsForTheRun) {
    {
        // The inner scope destroys the first dialog, while the static shown flag survives it.
        CPasswordDlg dlg;
        ShowKeyboard(dlg);
        Tap(dlg.CharKey('a'));
        dlg.reject();
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        EXPECT_EQ(dlg.Password(), "");
    }
    // This dialog opens with the keyboard already shown, without any tap, because the flag
    // persisted.
    CPasswordDlg again;
    again.show();
    EXPECT_TRUE(again.CharKey('a')->isVisible());
    EXPECT_FALSE(again.Edit()->isEnabled());
    EXPECT_EQ(again.ToggleLabel()->text(), "Hide anti-keylogger keyboard  <<");
}

TEST_F(PasswordDlgTest, KeysFitOnAHandheldScreen) {
    CPasswordDlg dlg;
    ShowKeyboard(dlg);
    // processEvents lets the layout apply the resize before key geometries are read.
    dlg.resize(240, 300);
    QCoreApplication::processEvents();
    // Each of these keys must end within the dialog's width and stay wider than 8 pixels at the
    // small size.
    for (QAbstractButton* key : {dlg.CharKey('\\'), dlg.CharKey(']'), dlg.ClearKey()}) {
        const QRect r(key->mapTo(&dlg, QPoint(0, 0)), key->size());
        EXPECT_LE(r.right(), dlg.width()) << key->text().toStdString();
        EXPECT_GT(r.width(), 8);
    }
    // Neighbouring keys never overlap.
    const QRect q(dlg.CharKey('q')->geometry()), w(dlg.CharKey('w')->geometry());
    // QRect::right() is the last pixel inside the rectangle, so a strict less-than means the two
    // keys share no pixel.
    EXPECT_LT(q.right(), w.left());
}

} // namespace
} // namespace hl
