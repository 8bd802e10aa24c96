/*
 * Shows a frameless popup window for picking a colour: an "Automatic" box on top, a grid of the
 * named colours, and a "Cancel" box below. The constructor sizes and places the window clear of
 * the screen edges, marks the entry matching the initial colour as chosen, and shows itself. Mouse
 * presses and arrow keys move the current entry, and ChangeCurrent keeps m_resultColour in step
 * with it. Release, Enter or Space ends through EndOk; Escape, a release outside or a close ends
 * as a cancel. Finish records the first result only, hides, emits Ended and exits DoModal's local
 * loop when one is waiting.
 */
#include "widgets/CColourPopup.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <optional>

#include "widgets/RichTextConvert.h"

namespace hl {

// Table order is grid order: entry i is drawn at row i / kColumns, column i % kColumns.
const CColourPopup::NamedColour CColourPopup::kColours[kColourCount] = {
    {"Black", MakeColour(0, 0, 0)},
    {"Brown", MakeColour(165, 42, 0)},
    {"Dark Olive Green", MakeColour(0, 64, 64)},
    {"Dark Green", MakeColour(0, 85, 0)},
    {"Dark Teal", MakeColour(0, 0, 94)},
    {"Dark blue", MakeColour(0, 0, 139)},
    {"Indigo", MakeColour(75, 0, 130)},
    {"Dark grey", MakeColour(40, 40, 40)},
    {"Dark red", MakeColour(139, 0, 0)},
    {"Orange", MakeColour(255, 104, 32)},
    {"Dark yellow", MakeColour(139, 139, 0)},
    {"Green", MakeColour(0, 147, 0)},
    {"Teal", MakeColour(56, 142, 142)},
    {"Blue", MakeColour(0, 0, 255)},
    {"Blue-grey", MakeColour(123, 123, 192)},
    {"Grey - 40", MakeColour(102, 102, 102)},
    {"Red", MakeColour(255, 0, 0)},
    {"Light orange", MakeColour(255, 173, 91)},
    {"Lime", MakeColour(50, 205, 50)},
    {"Sea green", MakeColour(60, 179, 113)},
    {"Aqua", MakeColour(127, 255, 212)},
    {"Light blue", MakeColour(125, 158, 192)},
    {"Violet", MakeColour(128, 0, 128)},
    {"Grey - 50", MakeColour(127, 127, 127)},
    {"Pink", MakeColour(255, 192, 203)},
    {"Gold", MakeColour(255, 215, 0)},
    {"Yellow", MakeColour(255, 255, 0)},
    {"Bright green", MakeColour(0, 255, 0)},
    {"Turquoise", MakeColour(64, 224, 208)},
    {"Skyblue", MakeColour(192, 255, 255)},
    {"Plum", MakeColour(72, 0, 72)},
    {"Light grey", MakeColour(192, 192, 192)},
    {"Rose", MakeColour(255, 228, 225)},
    {"Tan", MakeColour(210, 180, 140)},
    {"Light yellow", MakeColour(255, 255, 224)},
    {"Pale green ", MakeColour(152, 251, 152)},
    {"Pale turquoise", MakeColour(175, 238, 238)},
    {"Pale blue", MakeColour(104, 131, 139)},
    {"Lavender", MakeColour(230, 230, 250)},
    {"White", MakeColour(255, 255, 255)},
};

namespace {

// The width of a 3-D edge on the device this was designed for.
constexpr int kEdgeWidth = 2;
// The gap Layout keeps between the popup and the screen's right and bottom edges.
constexpr int kScreenClearance = 20;

// One ring of a 3-D edge: `topLeft` along the top and left sides, `bottomRight` along the others.
void DrawRing(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
    p.setPen(topLeft);
    p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
    p.setPen(bottomRight);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
}

// Light above and left, dark below and right: the ring of the current entry.
void RaisedInner(QPainter& p, const QRect& r, const QPalette& pal) {
    DrawRing(p, r, pal.color(QPalette::Light), pal.color(QPalette::Dark));
}

// The reverse of RaisedInner, used for the chosen entry while it is not current.
void SunkenOuter(QPainter& p, const QRect& r, const QPalette& pal) {
    DrawRing(p, r, pal.color(QPalette::Dark), pal.color(QPalette::Light));
}

// Two rings, Midlight/Shadow outside and RaisedInner one pixel in; paintEvent draws it last around
// the whole popup.
void RaisedEdge(QPainter& p, const QRect& r, const QPalette& pal) {
    DrawRing(p, r, pal.color(QPalette::Midlight), pal.color(QPalette::Shadow));
    RaisedInner(p, r.adjusted(1, 1, -1, -1), pal);
}

} // namespace

CColourPopup::CColourPopup(QPoint screenPos, ColourRef initial, QWidget* owner)
    : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint), m_initial(initial), m_resultColour(initial),
      m_owner(owner) {
    m_margin = kEdgeWidth;
    // With a margin of 2 the test reads 18 - 4 - 2 = 12, which is not below 5, so the box stays
    // 18; only wider margins would enlarge it to 2 * m_margin + 7.
    m_boxSize = 18;
    if (18 - 2 * m_margin - 2 < 5)
        m_boxSize = 2 * m_margin + 7;
    m_font = QFont(QStringLiteral("Tahoma"));
    m_font.setPixelSize(11);
    m_font.setWeight(QFont::Normal);
    m_font.setStyleHint(QFont::SansSerif);
    // Closing does not delete the popup, so m_result and m_resultColour can still be read after it
    // ends.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    // A window of its own, yet drawn in its owner's colours, and following them when they change.
    setAttribute(Qt::WA_WindowPropagation);
    setPalette(QPalette());

    Layout(screenPos);

    // A cell counts as chosen only when the initial value's top byte is zero and its low 24 bits
    // equal the cell's colour; any other non-automatic value marks the Cancel box as chosen.
    if (initial == kAutoColour) {
        m_chosen = kAutomaticBox;
    } else {
        m_chosen = kCancelBox;
        for (int i = 0; i < kColourCount; ++i)
            if (kColours[i].colour == (initial & 0xFFFFFFu) && (initial >> 24) == 0) {
                m_chosen = i;
                break;
            }
    }
    // A popup window takes the mouse and keyboard while it is shown.
    show();
    setFocus();
}

CColourPopup::~CColourPopup() {
    if (m_loop)
        m_loop->exit(kCancelled);
}

void CColourPopup::Layout(QPoint screenPos) {
    const QFontMetrics fm(m_font);
    // The boxes are as wide as the longer of the two labels plus margins, and the grid widens to
    // that when it is narrower.
    const int textWidth = std::max(fm.horizontalAdvance(tr("Automatic")), fm.horizontalAdvance(tr("Cancel")));
    const int w = textWidth + 2 * m_margin;
    const int h = fm.height() + 4 * m_margin + 2;

    int width = 2 * m_margin + kColumns * m_boxSize;
    int height = 2 * m_margin + kRows * m_boxSize;

    width = std::max(width, w);
    // The Automatic box spans y from m_margin to h + 2 * m_margin - 1, so its height is h +
    // m_margin; CellRect starts the grid one margin below it.
    m_automaticRect = QRect(QPoint(m_margin, m_margin), QPoint(width - m_margin - 1, h + 2 * m_margin - 1));
    height += 2 * m_margin + m_automaticRect.height();

    m_cancelRect = QRect(QPoint(m_margin, height), QPoint(width - m_margin - 1, height + m_margin + h - 1));
    height += 2 * m_margin + m_cancelRect.height();

    // Keep clear of the screen's right and bottom edges, and on the screen at the left.
    QRect window(screenPos, QSize(width, height));
    // Without any screen the window keeps the requested position.
    const QScreen* screen = QGuiApplication::screenAt(screenPos);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect s = screen->geometry();
        const int rightLimit = s.x() + s.width() - kScreenClearance;
        if (window.x() + window.width() > rightLimit)
            window.moveLeft(window.x() - (window.x() + window.width() - rightLimit));
        if (window.x() < s.x())
            window.moveLeft(s.x());
        const int bottomLimit = s.y() + s.height() - kScreenClearance;
        if (window.y() + window.height() > bottomLimit)
            window.moveTop(window.y() - (window.y() + window.height() - bottomLimit));
    }
    setFixedSize(window.size());
    move(window.topLeft());
}

// With a margin of 2 and boxes of 18, the cell at row r and column c starts at x 2 + 18c and y 4 +
// 18r + the Automatic box's height.
QRect CColourPopup::CellRect(int index) const {
    const int row = index / kColumns;
    const int column = index % kColumns;
    return QRect(m_margin + column * m_boxSize,
                 m_margin + row * m_boxSize + m_automaticRect.height() + m_margin, m_boxSize, m_boxSize);
}

// The cell or box under a client point, or kNone. Cells are taken where they are drawn.
int CColourPopup::IndexAt(QPoint pos) const {
    if (m_cancelRect.contains(pos))
        return kCancelBox;
    if (m_automaticRect.contains(pos))
        return kAutomaticBox;
    for (int i = 0; i < kColourCount; ++i)
        if (CellRect(i).contains(pos))
            return i;
    return kNone;
}

// The old area is repainted so its highlight goes away. Cancel restores the initial colour,
// Automatic gives kAutoColour and a cell gives its own colour; any other index changes neither the
// result nor the drawing.
void CColourPopup::ChangeCurrent(int index) {
    const int old = m_current;
    m_current = index;
    if (old != kNone)
        update(old == kCancelBox ? m_cancelRect : old == kAutomaticBox ? m_automaticRect : CellRect(old));
    if (index == kCancelBox) {
        m_resultColour = m_initial;
        update(m_cancelRect);
    } else if (index == kAutomaticBox) {
        m_resultColour = kAutoColour;
        update(m_automaticRect);
    } else if (index >= 0) {
        m_resultColour = kColours[index].colour;
        update(CellRect(index));
    }
}

// Landing on the Cancel box ends as a cancel; anything else ends as picked, with the colour
// ChangeCurrent last stored.
void CColourPopup::EndOk() {
    if (m_current == kCancelBox) {
        m_resultColour = m_initial;
        Finish(kCancelled);
        return;
    }
    if (m_current == kAutomaticBox)
        m_resultColour = kAutoColour;
    Finish(kPicked);
}

void CColourPopup::Cancel() {
    m_resultColour = m_initial;
    Finish(kCancelled);
}

// m_result stays 0 while the popup is open, so only the first end counts and later calls do
// nothing.
void CColourPopup::Finish(int result) {
    if (m_result != 0)
        return;
    m_result = result;
    hide(); // gives the mouse and keyboard back
    Q_EMIT Ended(result);
    if (m_loop)
        m_loop->exit(result);
}

// m_loop is set only while exec runs, which is how Finish knows whether a wait is to be ended; a
// loop that quits with no result counts as a cancel.
int CColourPopup::DoModal() {
    if (m_result != 0)
        return m_result;
    if (!isVisible())
        show();
    QEventLoop loop;
    m_loop = &loop;
    loop.exec();
    m_loop = nullptr;
    if (m_result == 0)
        m_result = kCancelled;
    return m_result;
}

// A press only moves the highlight; the choice is made on release.
void CColourPopup::mousePressEvent(QMouseEvent* event) {
    const int index = IndexAt(event->position().toPoint());
    if (index != kNone && index != m_current)
        ChangeCurrent(index);
    event->accept();
}

// Moves are swallowed, so dragging does not carry the highlight; it follows presses only.
void CColourPopup::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}

// A release anywhere inside the popup, even in a gap between cells, ends with the current entry: a
// press on a cell and a release beside it picks that cell.
void CColourPopup::mouseReleaseEvent(QMouseEvent* event) {
    if (rect().contains(event->position().toPoint()))
        EndOk();
    else
        Cancel();
    event->accept();
}

namespace {

// Where an arrow key moves the current cell or box; nullopt for keys that do not move it.
std::optional<int> MoveFrom(int cur, int key) {
    // Up or Left from the top row go to Automatic, and Down or Right past the last cell go to
    // Cancel; Automatic leads to cell 0 or to Cancel, and Cancel to Automatic or to the last cell,
    // so both boxes sit in a cycle. With nothing current, Down and Right start at Cancel, Up and
    // Left at Automatic.
    constexpr int A = CColourPopup::kAutomaticBox;
    constexpr int C = CColourPopup::kCancelBox;
    constexpr int N = CColourPopup::kNone;
    constexpr int last = CColourPopup::kColourCount - 1;
    constexpr int columns = CColourPopup::kColumns;
    switch (key) {
    case Qt::Key_Down:
        return cur == N ? C : cur == A ? 0 : cur == C ? A : cur + columns > last ? C : cur + columns;
    case Qt::Key_Up:
        return cur == N ? A : cur == A ? C : cur == C ? last : cur < columns ? A : cur - columns;
    case Qt::Key_Right:
        return cur == N ? C : cur == A ? 0 : cur == C ? A : cur == last ? C : cur + 1;
    case Qt::Key_Left:
        return cur == N ? A : cur == A ? C : cur == C ? last : cur == 0 ? A : cur - 1;
    default:
        return std::nullopt;
    }
}

} // namespace

void CColourPopup::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        EndOk();
        return;
    case Qt::Key_Escape:
        Cancel();
        return;
    default:
        break;
    }
    // Keys that are neither commit, cancel nor arrow go to the base class.
    if (const auto next = MoveFrom(m_current, event->key()))
        ChangeCurrent(*next);
    else
        QWidget::keyPressEvent(event);
}

void CColourPopup::closeEvent(QCloseEvent* event) {
    // Closed from outside (a tap elsewhere closes a popup): that is a cancel.
    Cancel();
    event->accept();
}

void CColourPopup::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    const QColor face = pal.color(QPalette::Button);
    p.setFont(m_font);

    // Chosen but not current fills the box with Midlight; the current entry gets a raised ring,
    // the chosen one a sunken ring.
    auto drawBox = [&](QRect r, int index, const QString& text, bool cancel) {
        p.fillRect(r, face);
        // The Cancel box opens with an etched line, dark over light, inset two margins from each
        // side.
        if (cancel) {
            p.setPen(pal.color(QPalette::Dark));
            p.drawLine(r.left() + 2 * m_margin, r.top(), r.right() - 2 * m_margin, r.top());
            p.setPen(pal.color(QPalette::Light));
            p.drawLine(r.left() + 2 * m_margin, r.top() + 1, r.right() - 2 * m_margin, r.top() + 1);
        }
        r.adjust(1, 1, -1, -1);
        const bool chosen = m_chosen == index;
        const bool current = m_current == index;
        p.fillRect(r, chosen && !current ? pal.color(QPalette::Midlight) : face);
        if (!cancel) {
            p.setPen(pal.color(QPalette::Dark));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r.adjusted(2 * m_margin, 2 * m_margin, -2 * m_margin - 1, -2 * m_margin - 1));
        }
        if (current)
            RaisedInner(p, r, pal);
        else if (chosen)
            SunkenOuter(p, r, pal);
        p.setPen(pal.color(QPalette::ButtonText));
        p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, text);
    };

    drawBox(m_automaticRect, kAutomaticBox, tr("Automatic"), false);
    for (int i = 0; i < kColourCount; ++i) {
        const QRect r = CellRect(i);
        const bool chosen = m_chosen == i;
        const bool current = m_current == i;
        // Cells use Light rather than Midlight for the chosen fill.
        p.fillRect(r, chosen && !current ? pal.color(QPalette::Light) : face);
        if (current)
            RaisedInner(p, r, pal);
        else if (chosen)
            SunkenOuter(p, r, pal);
        // With a margin of 2 and a box of 18 the swatch is 12 by 12; it shrinks by one more pixel
        // because a one-pixel outline is drawn outside the right and bottom edges.
        const QRect swatch = r.adjusted(m_margin + 1, m_margin + 1, -(m_margin + 1), -(m_margin + 1));
        p.setPen(pal.color(QPalette::Dark));
        p.setBrush(ToQColor(kColours[i].colour));
        p.drawRect(swatch.adjusted(0, 0, -1, -1));
    }
    drawBox(m_cancelRect, kCancelBox, tr("Cancel"), true);
    RaisedEdge(p, rect(), pal);
}

} // namespace hl
