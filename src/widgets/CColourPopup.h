#pragma once

#include <QEventLoop>
#include <QFont>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include "rtf/RtfDocument.h"

namespace hl {

// The pop-up palette of 40 colours with an "Automatic" box above and a "Cancel" box below. It is
// run modally at a screen point and holds the mouse and keyboard while it is open.
class CColourPopup : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColourCount = 40;
    static constexpr int kColumns = 8;
    static constexpr int kRows = (kColourCount + kColumns - 1) / kColumns;
    static constexpr int kNone = -1;
    static constexpr int kCancelBox = -2;
    static constexpr int kAutomaticBox = -3;
    static constexpr int kPicked = 1;
    static constexpr int kCancelled = 2;

    struct NamedColour {
        const char* name;
        ColourRef colour;
    };
    static const NamedColour kColours[kColourCount];

    CColourPopup(QPoint screenPos, ColourRef initial, QWidget* owner);
    ~CColourPopup() override;

    // Shows the popup and waits for the pick: kPicked (read ResultColour) or kCancelled.
    int DoModal();
    bool IsRunning() const { return m_result == 0; }
    int Result() const { return m_result; }
    ColourRef ResultColour() const { return m_resultColour; }
    int CurrentIndex() const { return m_current; }
    int ChosenIndex() const { return m_chosen; }

    // Client rectangles, for painting, hit tests and tests.
    QRect CellRect(int index) const;
    QRect AutomaticRect() const { return m_automaticRect; }
    QRect CancelRect() const { return m_cancelRect; }
    int BoxSize() const { return m_boxSize; }
    int Margin() const { return m_margin; }

Q_SIGNALS:
    void Ended(int result);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Layout(QPoint screenPos);
    int IndexAt(QPoint clientPos) const;
    void ChangeCurrent(int index);
    void EndOk();
    void Cancel();
    void Finish(int result);

    int m_boxSize = 18;
    int m_margin = 2;
    int m_current = kNone;
    int m_chosen = kNone;
    ColourRef m_initial;
    ColourRef m_resultColour;
    int m_result = 0;
    QFont m_font;
    QRect m_automaticRect;
    QRect m_cancelRect;
    QPointer<QWidget> m_owner;
    QEventLoop* m_loop = nullptr;
};

} // namespace hl
