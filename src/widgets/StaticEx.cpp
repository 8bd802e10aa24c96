#include "widgets/StaticEx.h"

#include <QPainter>

namespace hl {

CStaticEx::CStaticEx(QWidget* parent) : QWidget(parent) {
    // The control paints every pixel itself: the background, then the picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CStaticEx::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(backgroundRole()));
    if (!m_icon.isNull())
        painter.drawPixmap(QPoint(0, 0), m_icon);
}

} // namespace hl
