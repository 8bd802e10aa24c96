/*
 * Builds the about box's three labels as children of the dialog body and places them in dialog
 * units, with the name and version to the right of the icon.
 */
#include "app/AboutDlg.h"

#include <QLabel>

#include "widgets/Icons.h"
#include "widgets/SoftKeyBar.h"
#include "widgets/Strings.h"

namespace hl {

CAboutDlg::CAboutDlg(QWidget* parent)
    : CSoftKeyDialog(parent, Str(ids::AboutTitle), QSize(140, 56)), m_icon(new QLabel(Body())),
      m_name(new QLabel(Str(ids::AppTitle), Body())), m_version(new QLabel(Str(ids::AboutVersion), Body())) {
    m_icon->setPixmap(AppIcon().pixmap(32, 32));
    m_icon->setAlignment(Qt::AlignCenter);
    m_name->setFont(BoldFont(m_name->font()));
    SoftKeys()->SetRight(QString());
}

void CAboutDlg::LayoutBody(QSize size) {
    const DialogUnits& du = Units();
    const QRect icon = du.Rect(6, 8, 24, 24);
    m_icon->setGeometry(icon);
    const int left = icon.right() + du.X(6);
    // Labels span from just right of the icon to 4 units short of the edge, clamped at zero so a
    // very narrow body never gives negative widths.
    const int width = std::max(0, size.width() - left - du.X(4));
    m_name->setGeometry(left, du.Y(10), width, du.Y(10));
    m_version->setGeometry(left, du.Y(24), width, du.Y(10));
}

} // namespace hl
