#include "widgets/SoftKeyDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>

#include "widgets/SoftKeyBar.h"
#include "widgets/Strings.h"

namespace hl {

CSoftKeyDialog::CSoftKeyDialog(QWidget* parent, const QString& title, QSize sizeDu)
    : QDialog(parent), m_body(new QWidget(this)), m_softKeys(new SoftKeyBar(this)), m_units(font()),
      m_sizeDu(sizeDu) {
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_body, 1);
    layout->addWidget(m_softKeys);
    m_body->installEventFilter(this);
    m_softKeys->SetLeft(Str(ids::Ok));
    m_softKeys->SetRight(Str(ids::Cancel));
    connect(m_softKeys, &SoftKeyBar::LeftClicked, this, &CSoftKeyDialog::accept);
    connect(m_softKeys, &SoftKeyBar::RightClicked, this, &CSoftKeyDialog::reject);
}

QSize CSoftKeyDialog::sizeHint() const {
    QSize size = m_units.Size(m_sizeDu.width(), m_sizeDu.height());
    size.rheight() += m_softKeys->sizeHint().height();
    return size;
}

void CSoftKeyDialog::accept() {
    if (OnOK())
        QDialog::accept();
}

void CSoftKeyDialog::reject() {
    // A dialog that already ended has nothing left to ask about.
    if (!isVisible() || OnCancel())
        QDialog::reject();
}

void CSoftKeyDialog::keyPressEvent(QKeyEvent* event) {
    // A multi-line box keeps its Enter for new lines; everywhere else Enter is OK.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QWidget* focus = focusWidget();
        if (!qobject_cast<QTextEdit*>(focus) && !qobject_cast<QPlainTextEdit*>(focus)) {
            accept();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

void CSoftKeyDialog::showEvent(QShowEvent* event) {
    // Sized by its layout in dialog units; a dialog that does not fit the screen fills it and
    // re-lays its controls, as on a handheld.
    if (const QScreen* screen = this->screen(); screen && !testAttribute(Qt::WA_Resized)) {
        const QRect available = screen->availableGeometry();
        const QSize wanted = sizeHint();
        if (IsHandheldScreen(screen) || wanted.width() > available.width() ||
            wanted.height() > available.height())
            setGeometry(available);
        else
            resize(wanted);
    }
    QDialog::showEvent(event);
}

void CSoftKeyDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // A new font (the desktop's text size changed) gives new dialog units: the controls follow it.
    if (event->type() == QEvent::FontChange) {
        m_units = DialogUnits(font());
        updateGeometry();
        // A hidden dialog is laid out when it is shown.
        if (isVisible())
            LayoutBody(m_body->size());
    }
}

bool CSoftKeyDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_body && event->type() == QEvent::Resize)
        LayoutBody(m_body->size());
    return QDialog::eventFilter(watched, event);
}

bool IsHandheldScreen(const QScreen* screen) {
    if (!screen)
        return false;
    const QSize available = screen->availableGeometry().size();
    return available.width() < 640 || available.height() < 480;
}

void FitApplicationFont(const QScreen* screen, int widestDialogDu) {
    if (!screen)
        return;
    const int available = screen->availableGeometry().width();
    QFont font = QApplication::font();
    const int needed = DialogUnits(font).X(widestDialogDu);
    if (needed <= available || font.pointSizeF() <= 0)
        return;
    // Shrink in half points until the widest dialog fits, but keep the text readable.
    qreal size = font.pointSizeF();
    while (size > 6.0 && DialogUnits(font).X(widestDialogDu) > available) {
        size -= 0.5;
        font.setPointSizeF(size);
    }
    QApplication::setFont(font);
}

QFont BoldFont(const QFont& font) {
    QFont bold(font);
    bold.setWeight(QFont::Bold);
    return bold;
}

} // namespace hl
