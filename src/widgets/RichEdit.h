#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QTextEdit>
#include <QTimer>

#include <utility>

#include "rtf/RtfDocument.h"

class QMenu;

namespace hl {

class CLinkHighlighter;

inline constexpr int kRichEditControlId = 1093;
inline constexpr int kRepaintDelayMs = 50;
inline constexpr int kCmdTextColour = 32854;
inline constexpr int kCmdBackgroundColour = 32855;
inline constexpr int kMaxLinkLength = 4096;

// The note body editor: a QTextEdit that holds bodies through our RTF codec, shows web and mail
// addresses as links (display only), opens them on a tap, and offers the formatting menu on a
// right click or a tap-and-hold. Made by CreateRichEdit.
class CRichEdit : public QTextEdit {
    Q_OBJECT
public:
    CRichEdit(QWidget* parent, bool readOnly);

    // The context menu for the current selection; the caller runs and deletes it. `at` is where
    // it was asked for, in screen coordinates (the colour popup opens there).
    QMenu* CreateContextMenu(QPoint at);
    void ShowContextMenu(QPoint at);

    // The character range [first, second) of the link under a viewport point, if there is one.
    std::pair<int, int> LinkRangeAt(QPoint viewportPos) const;

    void StartRepaintTimer();
    bool IsRepaintPending() const { return m_repaint.isActive(); }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QTimer m_repaint;
    CLinkHighlighter* m_links = nullptr;
};

// The toolkit every user of note bodies goes through.
QTextEdit* CreateRichEdit(QWidget* parent, bool readOnly);
// The application's one hidden read-only control, made on the first call and kept.
QTextEdit* CreatePlainTextHelper(QWidget* parent);
bool IsRtfText(const QString& text);
void SetRichText(QTextEdit* edit, const QString& text);
QString GetRichText(QTextEdit* edit);
QString RichToPlain(const QString& text);
// Opens the text of [start, end) (at most kMaxLinkLength characters) with the desktop's handler.
bool OpenLinkAt(QTextEdit* edit, int start, int end);

// Addresses shown as links: text starting with http://, https://, ftp://, file://, mailto: or www.
// up to the next blank, without trailing punctuation. Pairs of (start, length).
QList<std::pair<int, int>> FindLinks(const QString& text);

// The default character format of a new control: Tahoma, 10 points, not bold.
CharFormat DefaultCharFormat();

// Applies a picked colour (kAutoColour resets to the default) to the selection, or to what is
// typed next when nothing is selected.
void ApplyTextColour(QTextEdit* edit, ColourRef colour);
void ApplyBackgroundColour(QTextEdit* edit, ColourRef colour);
// The text or background colour at the selection, kAutoColour when none is set.
ColourRef SelectionTextColour(QTextEdit* edit);
ColourRef SelectionBackgroundColour(QTextEdit* edit);
// Runs the colour command (kCmdTextColour or kCmdBackgroundColour) with the popup at `at`.
void RunColourCommand(QTextEdit* edit, int command, QPoint at);

} // namespace hl
