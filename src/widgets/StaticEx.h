#pragma once

#include <QPixmap>
#include <QWidget>

namespace hl {

// Shows one picture at its own size in the top-left corner over the background colour. Setting
// the picture only stores it; the owner calls update() to have it drawn.
class CStaticEx : public QWidget {
    Q_OBJECT
public:
    explicit CStaticEx(QWidget* parent = nullptr);

    void SetIcon(const QPixmap& icon) { m_icon = icon; }
    const QPixmap& GetIcon() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_icon;
};

} // namespace hl
