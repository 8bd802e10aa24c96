/*
 * Builds the password prompt: a masked edit box plus an optional on-screen keyboard of four rows
 * of character keys, with Caps, Shift and Clear. When the keyboard is shown, the edit box is
 * disabled. Each key tap adds its character to a private buffer and only a star to the box. When
 * the keyboard is hidden, the user types into the box directly. Shift applies to one tap and Caps
 * stays until tapped again; both only choose which of a key's two characters is used. OK takes the
 * password from the buffer or from the box, depending on the mode, and the destructor wipes every
 * holder of typed text.
 */
#include "editing/PasswordDlg.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>

#include "widgets/Strings.h"

namespace hl {

namespace {

// One row of keys. The unshifted and shifted characters are matched by position, so both strings
// must be the same length; left and top place the row's first key.
struct RowSpec {
    const char16_t* normal;
    const char16_t* shifted;
    int left; // dialog units
    int top;
};

// Key i of a row sits at left + i * kKeyPitch. For the first row's 14 keys from 4 du, the last
// starts at 4 + 13 * 11 = 147 and ends at 157, inside the 161-du width.
constexpr RowSpec kRows[] = {
    {u"`1234567890-=\\", u"~!@#$%^&*()_+|", 4, 43},
    {u"qwertyuiop[]", u"QWERTYUIOP{}", 16, 57},
    {u"asdfghjkl;'", u"ASDFGHJKL:\"", 23, 71},
    {u"zxcvbnm,./", u"ZXCVBNM<>?", 26, 85},
};
constexpr int kKeyWidth = 10;
constexpr int kKeyHeight = 12;
constexpr int kKeyPitch = 11;
constexpr int kDialogWidthDu = 161;

// A single "&" on a button marks an access key; "&&" shows one.
QString KeyLabel(QChar c) {
    return c == QLatin1Char('&') ? QStringLiteral("&&") : QString(c);
}

// Used on the buffer, the box text and the password whenever the entry is cleared and when the
// dialog is destroyed.
void Wipe(QString& text) {
    text.fill(QChar(0));
    text.clear();
}

} // namespace

// Shared by every instance, so the next password dialog in the run opens in the mode the last one
// was left in.
bool CPasswordDlg::s_keyboardShown = false;

void CClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    // Emits only when the release lands inside the label, so a press dragged off it does not count
    // as a tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT Clicked();
    QLabel::mouseReleaseEvent(event);
}

CPasswordDlg::CPasswordDlg(QWidget* parent)
    : CSoftKeyDialog(parent, Str(ids::EnterPasswordTitle), QSize(kDialogWidthDu, 100)),
      m_label(new QLabel(Str(ids::EnterPasswordLabel), Body())), m_edit(new QLineEdit(Body())),
      m_toggle(new CClickableLabel(Body())), m_caps(new QPushButton(Str(ids::KeyCaps), Body())),
      m_shift(new QPushButton(Str(ids::KeyShift), Body())),
      m_clear(new QPushButton(Str(ids::KeyClear), Body())) {
    m_edit->setEchoMode(QLineEdit::Password);
    m_toggle->setFont(BoldFont(m_toggle->font()));
    m_toggle->setCursor(Qt::PointingHandCursor);
    connect(m_toggle, &CClickableLabel::Clicked, this, &CPasswordDlg::OnToggle);

    for (const RowSpec& row : kRows) {
        // Records where this row's keys begin in m_keys before adding them; LayoutBody uses these
        // starts to find each row's span.
        m_rowStarts.append(m_keys.size());
        const QString normal = QString::fromUtf16(row.normal);
        const QString shifted = QString::fromUtf16(row.shifted);
        for (qsizetype i = 0; i < normal.size(); ++i)
            m_keys.append({new QPushButton(Body()), normal[i], shifted[i]});
    }
    // Each lambda captures its own copy of the key's info, which is all OnCharKey needs.
    for (const CharKeyInfo& key : std::as_const(m_keys))
        connect(key.button, &QPushButton::clicked, this, [this, key] { OnCharKey(key); });
    connect(m_caps, &QPushButton::clicked, this, [this] {
        // Toggling Caps drops any pending Shift.
        m_shiftOn = false;
        m_capsLock = !m_capsLock;
        LabelKeys();
        m_edit->setFocus();
    });
    connect(m_shift, &QPushButton::clicked, this, [this] {
        m_shiftOn = !m_shiftOn;
        LabelKeys();
        m_edit->setFocus();
    });
    connect(m_clear, &QPushButton::clicked, this, [this] {
        ClearEntry();
        m_edit->setFocus();
    });
    for (QPushButton* button : Body()->findChildren<QPushButton*>()) {
        // Taps must leave the focus in the edit box, and no key is a default button.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
    }

    // Both run after every key exists: the first shows or hides the keys and empties the entry,
    // the second gives the keys their texts.
    ApplyKeyboardVisibility();
    LabelKeys();
}

CPasswordDlg::~CPasswordDlg() {
    Wipe(m_buffer);
    Wipe(m_editText);
    Wipe(m_password);
}

QPushButton* CPasswordDlg::CharKey(QChar unshifted) const {
    for (const CharKeyInfo& key : m_keys)
        if (key.normal == unshifted)
            return key.button;
    return nullptr;
}

void CPasswordDlg::ClearEntry() {
    Wipe(m_editText);
    Wipe(m_buffer);
    m_edit->clear();
}

void CPasswordDlg::ApplyKeyboardVisibility() {
    // Switching mode empties the entry, so text typed in one mode never carries into the other.
    ClearEntry();
    // With the keyboard shown, the box only displays stars; the characters live in m_buffer.
    m_edit->setEnabled(!s_keyboardShown);
    m_edit->setFocus();
    m_toggle->setText(Str(s_keyboardShown ? ids::HideKeyboard : ids::ShowKeyboard));
    // One batched update for all keys.
    Body()->setUpdatesEnabled(false);
    for (const CharKeyInfo& key : std::as_const(m_keys))
        key.button->setVisible(s_keyboardShown);
    for (QPushButton* button : {m_caps, m_shift, m_clear})
        button->setVisible(s_keyboardShown);
    Body()->setUpdatesEnabled(true);
}

void CPasswordDlg::LabelKeys() {
    const bool shifted = m_capsLock || m_shiftOn;
    for (const CharKeyInfo& key : std::as_const(m_keys))
        key.button->setText(KeyLabel(shifted ? key.shifted : key.normal));
}

void CPasswordDlg::OnCharKey(const CharKeyInfo& key) {
    // Caps and Shift both select the shifted character; neither inverts the other.
    m_buffer += (m_capsLock || m_shiftOn) ? key.shifted : key.normal;
    if (s_keyboardShown) {
        m_editText += QLatin1Char('*');
        m_edit->setText(m_editText);
    }
    // Shift covers one character: after the tap it turns off and the labels go back to unshifted,
    // unless Caps is on.
    if (m_shiftOn) {
        m_shiftOn = false;
        LabelKeys();
    }
    m_edit->setFocus();
}

void CPasswordDlg::OnToggle() {
    s_keyboardShown = !s_keyboardShown;
    ApplyKeyboardVisibility();
}

bool CPasswordDlg::OnOK() {
    m_editText = m_edit->text();
    // In keyboard mode the box holds only stars, so the password comes from the buffer; otherwise
    // it is what was typed in the box.
    m_password = s_keyboardShown ? m_buffer : m_editText;
    return true;
}

void CPasswordDlg::LayoutBody(QSize size) {
    // On a narrow screen the rows of keys are narrowed to fit rather than cut off.
    const DialogUnits du = Units().FittedTo(kDialogWidthDu, size.width());
    // The edit box and the toggle stretch from their design left edge to 3 du from the body's
    // right edge.
    const int right = size.width() - du.X(3);
    // A label is never cut short by a font wider than the layout's.
    const QRect label = du.Rect(3, 5, 54, 8);
    m_label->setGeometry(label.left(), label.top(), std::max(label.width(), m_label->sizeHint().width()),
                         label.height());
    m_edit->setGeometry(
        QRect(du.Rect(3, 15, 154, 13).topLeft(), QPoint(right, du.Rect(3, 15, 154, 13).bottom())));
    m_toggle->setGeometry(
        QRect(du.Rect(3, 31, 154, 10).topLeft(), QPoint(right, du.Rect(3, 31, 154, 10).bottom())));
    for (qsizetype row = 0; row < m_rowStarts.size(); ++row) {
        const int first = m_rowStarts[row];
        // A row ends where the next one begins; the last row ends at the key count.
        const int end = row + 1 < m_rowStarts.size() ? m_rowStarts[row + 1] : m_keys.size();
        for (int i = first; i < end; ++i)
            m_keys[i].button->setGeometry(
                du.Rect(kRows[row].left + (i - first) * kKeyPitch, kRows[row].top, kKeyWidth, kKeyHeight));
    }
    m_caps->setGeometry(du.Rect(3, 71, 19, 12));
    m_shift->setGeometry(du.Rect(3, 85, 22, 12));
    m_clear->setGeometry(du.Rect(136, 85, 21, 12));
}

} // namespace hl
