/*
 * A one-line text dialog: SetText fills the edit box and selects all of it, so typing replaces the
 * old text. OnOK copies the box into m_text for Text(). LayoutBody places the label and box in
 * dialog units from Units().FittedTo.
 */
#include "editing/TextDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "widgets/Strings.h"

namespace hl {

namespace {

constexpr int kWidthDu = 140;
constexpr int kMargin = 5; // pixels between the edit box and the client area's right edge

} // namespace

CTextDlg::CTextDlg(QWidget* parent)
    : CSoftKeyDialog(parent, Str(ids::EnterNameTitle), QSize(kWidthDu, 40)),
      m_label(new QLabel(Str(ids::EnterNameLabel), Body())), m_edit(new QLineEdit(Body())) {
    m_label->setFont(BoldFont(m_label->font()));
    m_label->setBuddy(m_edit);
    m_edit->setFocus();
}

void CTextDlg::SetText(const QString& text) {
    m_text = text;
    m_edit->setText(text);
    m_edit->selectAll();
}

bool CTextDlg::OnOK() {
    m_text = m_edit->text();
    return true;
}

void CTextDlg::LayoutBody(QSize size) {
    const DialogUnits du = Units().FittedTo(kWidthDu, size.width());
    const QRect label = du.Rect(4, 4, 130, 8);
    // The label is never smaller than its size hint, even when the dialog-unit rectangle is.
    m_label->setGeometry(label.left(), label.top(), std::max(label.width(), m_label->sizeHint().width()),
                         std::max(label.height(), m_label->sizeHint().height()));
    const QRect edit = du.Rect(4, 15, 130, 12);
    const int height = std::max(edit.height(), m_edit->sizeHint().height());
    // The box stretches to 5 pixels short of the body's right edge rather than keeping its
    // dialog-unit width. std::max holds it at 0 when the body is narrower than that.
    m_edit->setGeometry(edit.left(), edit.top(), std::max(0, size.width() - kMargin - edit.left()), height);
}

} // namespace hl
