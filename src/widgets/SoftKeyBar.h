#pragma once

#include <QWidget>

class QMenu;
class QPushButton;

namespace hl {

// The two soft keys at the bottom of every window and dialog. Each key is a button or, when it
// is given a menu, a drop-down that opens that menu.
class SoftKeyBar : public QWidget {
    Q_OBJECT
public:
    explicit SoftKeyBar(QWidget* parent = nullptr);

    void SetLeft(const QString& text, QMenu* menu = nullptr);
    void SetRight(const QString& text, QMenu* menu = nullptr);

    QPushButton* Left() const { return m_left; }
    QPushButton* Right() const { return m_right; }

Q_SIGNALS:
    void LeftClicked();
    void RightClicked();

private:
    QPushButton* m_left;
    QPushButton* m_right;
};

} // namespace hl
