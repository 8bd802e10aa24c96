#include "editing/TextDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "widgets/Strings.h"

namespace hl {

namespace {
constexpr int kMargin = 5; // pixels inside the client area's right edge
} // namespace

CTextDlg::CTextDlg(QWidget* parent)
    : CSoftKeyDialog(parent, Str(ids::EnterNameTitle), QSize(160, 36)),
      m_label(new QLabel(Str(ids::EnterNameLabel), Body())), m_edit(new QLineEdit(Body())) {
    m_label->setFont(BoldFont(m_label->font()));
    m_edit->setFocus();
}

void CTextDlg::SetText(const QString& text) {
    m_edit->setText(text);
    m_edit->selectAll();
}

QString CTextDlg::Text() const {
    return m_edit->text();
}

void CTextDlg::LayoutBody(QSize size) {
    const QRect label = Units().Rect(3, 3, 100, 8);
    m_label->setGeometry(label.left(), label.top(), std::max(label.width(), m_label->sizeHint().width()),
                         label.height());
    const QRect edit = Units().Rect(3, 14, 154, 12);
    m_edit->setGeometry(edit.left(), edit.top(), std::max(0, size.width() - kMargin - edit.left()),
                        edit.height());
}

} // namespace hl
