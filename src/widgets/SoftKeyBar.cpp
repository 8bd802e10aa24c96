/*
 * Builds a bar of two push buttons side by side, each hidden until it is given text. SetLeft and
 * SetRight set a key's text and optional menu, and clicks are re-sent as the bar's LeftClicked and
 * RightClicked signals.
 */
#include "widgets/SoftKeyBar.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>

namespace hl {

namespace {

void Configure(QPushButton* key, const QString& text, QMenu* menu) {
    key->setText(text);
    key->setMenu(menu);
    // Empty text hides the key, so a window can show just one soft key.
    key->setVisible(!text.isEmpty());
}

} // namespace

SoftKeyBar::SoftKeyBar(QWidget* parent)
    : QWidget(parent), m_left(new QPushButton(this)), m_right(new QPushButton(this)) {
    setObjectName(QStringLiteral("SoftKeyBar"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(4);
    for (QPushButton* key : {m_left, m_right}) {
        // The keys act on the window; they never take the focus from its controls.
        key->setFocusPolicy(Qt::NoFocus);
        // In a dialog the key then never becomes the default button that Enter would press.
        key->setAutoDefault(false);
        // Expanding lets the visible keys share the bar's width.
        key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        key->setVisible(false);
        layout->addWidget(key);
    }
    connect(m_left, &QPushButton::clicked, this, &SoftKeyBar::LeftClicked);
    connect(m_right, &QPushButton::clicked, this, &SoftKeyBar::RightClicked);
}

void SoftKeyBar::SetLeft(const QString& text, QMenu* menu) {
    Configure(m_left, text, menu);
}

void SoftKeyBar::SetRight(const QString& text, QMenu* menu) {
    Configure(m_right, text, menu);
}

} // namespace hl
