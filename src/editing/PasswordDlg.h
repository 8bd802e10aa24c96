#pragma once

#include <QLabel>
#include <QVector>

#include "widgets/SoftKeyDialog.h"

class QLineEdit;
class QPushButton;

namespace hl {

// A label that reports taps.
class CClickableLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
Q_SIGNALS:
    void Clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// Asks for the database password, in a masked box or on an on-screen keyboard whose taps are
// collected here and never pass through the edit box or the input method.
class CPasswordDlg : public CSoftKeyDialog {
    Q_OBJECT
public:
    explicit CPasswordDlg(QWidget* parent = nullptr);
    ~CPasswordDlg() override;

    // The entered password, valid after OK.
    QString Password() const { return m_password; }

    // The keyboard is shown or hidden for the rest of the run as the user last left it.
    static bool KeyboardShown() { return s_keyboardShown; }
    static void SetKeyboardShown(bool shown) { s_keyboardShown = shown; }

    QLineEdit* Edit() const { return m_edit; }
    CClickableLabel* ToggleLabel() const { return m_toggle; }
    // The character key in row order: its unshifted character (e.g. 'a', '7', '`').
    QPushButton* CharKey(QChar unshifted) const;
    QPushButton* CapsKey() const { return m_caps; }
    QPushButton* ShiftKey() const { return m_shift; }
    QPushButton* ClearKey() const { return m_clear; }
    bool CapsLock() const { return m_capsLock; }
    bool ShiftOn() const { return m_shiftOn; }

protected:
    bool OnOK() override;
    void LayoutBody(QSize size) override;

private:
    struct CharKeyInfo {
        QPushButton* button;
        QChar normal;
        QChar shifted;
    };

    void ApplyKeyboardVisibility();
    void LabelKeys();
    void ClearEntry();
    void OnCharKey(const CharKeyInfo& key);
    void OnToggle();

    static bool s_keyboardShown;

    QLabel* m_label;
    QLineEdit* m_edit;
    CClickableLabel* m_toggle;
    QVector<CharKeyInfo> m_keys;
    QVector<int> m_rowStarts; // index of each row's first key in m_keys
    QPushButton* m_caps;
    QPushButton* m_shift;
    QPushButton* m_clear;
    bool m_capsLock = false;
    bool m_shiftOn = false;
    QString m_buffer;
    QString m_editText;
    QString m_password;
};

} // namespace hl
