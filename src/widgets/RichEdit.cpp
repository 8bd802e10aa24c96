/*
 * Wraps QTextEdit as the note body editor and supplies the free functions the rest of the program
 * uses to load, save and convert bodies. Loading turns text into an RtfDocument (through ReadRtf
 * or PlainToDocument) and then into the QTextDocument through DocumentToQt. Saving goes back
 * through QtToDocument and WriteRtfBody. CLinkHighlighter, parented to the document, recolours
 * runs for the palette and marks the addresses that FindLinks finds; the same FindLinks drives
 * clicks and the pointer shape in CRichEdit. The context menu reads the selection's common format
 * from SelectedFragments and writes changes back by merging, or fragment by fragment for colours.
 */
#include "widgets/RichEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QGestureEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSyntaxHighlighter>
#include <QTapAndHoldGesture>
#include <QTextBlock>
#include <QUrl>

#include <functional>
#include <optional>
#include <vector>

#include "rtf/RichToPlain.h"
#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"
#include "widgets/CColourPopup.h"
#include "widgets/RichTextConvert.h"
#include "widgets/ThemeColours.h"

namespace hl {

// Shows detected addresses as links, and keeps every text readable under the desktop's colour
// scheme: the automatic colour is the palette's text colour (or black or white over a background
// of the run's own), and on a dark page an explicit colour too dark to read is drawn lighter.
// Highlighter formats live in the layout only, so the stored body never changes, and only edited
// blocks are looked at again.
class CLinkHighlighter : public QSyntaxHighlighter {
public:
    CLinkHighlighter(QTextDocument* doc, const QPalette& palette) : QSyntaxHighlighter(doc) { Take(palette); }

    // The colours follow a new palette; every block is drawn again.
    void SetPalette(const QPalette& palette) {
        Take(palette);
        rehighlight();
    }

protected:
    // Qt runs this for each block as it lays it out. First every fragment gets the colour it
    // should be shown in; then the characters of each link get the link colour and an underline on
    // top of that.
    void highlightBlock(const QString& text) override {
        const QTextBlock block = currentBlock();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat f = fragment.charFormat();
            // The run's own background, if it has one, is passed on, so the chosen text colour is
            // judged against it rather than against the page.
            std::optional<QColor> background;
            if (f.background().style() != Qt::NoBrush)
                background = f.background().color();
            const bool automatic = f.foreground().style() == Qt::NoBrush;
            const QColor shown = automatic ? AutomaticTextColour(m_palette, background)
                                           : ShownTextColour(f.foreground().color(), m_palette, background);
            // Automatic text on the page is drawn by the editor in the palette's text colour already.
            if (automatic ? shown == m_palette.color(QPalette::Text) : shown == f.foreground().color())
                continue;
            QTextCharFormat colour;
            colour.setForeground(shown);
            // setFormat takes offsets inside the block. A fragment at document position 120 in a
            // block starting at 100 is set from offset 20.
            setFormat(fragment.position() - block.position(), fragment.length(), colour);
        }
        const auto links = FindLinks(text);
        if (links.isEmpty())
            return;
        const QColor linkColour = LinkColour(m_palette);
        // format(i) is what this pass has already set for that character. Going one character at a
        // time keeps each character's own format as the base, where a single call over the range
        // would give every character the first one's format.
        for (const auto& [start, length] : links)
            for (int i = start; i < start + length; ++i) {
                QTextCharFormat link = format(i);
                link.setForeground(linkColour);
                link.setFontUnderline(true);
                setFormat(i, 1, link);
            }
    }

private:
    // The colours of an active window, whatever state the editor was in when the palette came.
    void Take(const QPalette& palette) {
        m_palette = palette;
        m_palette.setCurrentColorGroup(QPalette::Active);
    }

    QPalette m_palette;
};

namespace {

const QString kFace = QStringLiteral("Tahoma");
// The offered sizes in half points: 8, 10 and 12 points.
constexpr int kHalfPointSizes[] = {16, 20, 24};

// What the selection (or, without one, the typing format) has in common.
struct SelectionFormat {
    // The flags start true and the size starts at -1, so the first fragment sets them all. Each
    // later fragment can only turn a flag false, and a size that differs sets 0. With no fragment
    // at all, the values stay as they start.
    bool bold = true;
    bool italic = true;
    bool underline = true;
    int halfPoints = -1; // 0 when mixed
};

int HalfPoints(const QTextCharFormat& f, const QFont& base) {
    const double points = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : base.pointSizeF();
    // Rounded to whole half points, so 10.5 points gives 21. A format without a size of its own
    // takes the default font's size: 10 points gives 20.
    return static_cast<int>(std::lround(points * 2));
}

// The formats of the selected fragments with their ranges.
std::vector<std::pair<QTextCursor, QTextCharFormat>> SelectedFragments(QTextEdit* edit) {
    std::vector<std::pair<QTextCursor, QTextCharFormat>> out;
    const QTextCursor sel = edit->textCursor();
    const int start = sel.selectionStart();
    const int end = sel.selectionEnd();
    QTextDocument* doc = edit->document();
    // Walks the blocks from the one that holds the start, as long as they begin before the end,
    // and clips each fragment to [start, end). A fragment wholly outside gives fs >= fe and is
    // dropped. Selecting 5 to 12 over a fragment at 0..8 gives the slice 5..8.
    for (QTextBlock b = doc->findBlock(start); b.isValid() && b.position() < end; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const int fs = std::max(fr.position(), start);
            const int fe = std::min(fr.position() + fr.length(), end);
            if (fs >= fe)
                continue;
            QTextCursor c(doc);
            c.setPosition(fs);
            c.setPosition(fe, QTextCursor::KeepAnchor);
            out.emplace_back(c, fr.charFormat());
        }
    }
    return out;
}

SelectionFormat ReadSelectionFormat(QTextEdit* edit) {
    SelectionFormat s;
    const QFont base = edit->document()->defaultFont();
    auto take = [&](const QTextCharFormat& f) {
        s.bold = s.bold && f.fontWeight() >= QFont::DemiBold;
        s.italic = s.italic && f.fontItalic();
        s.underline = s.underline && f.fontUnderline();
        const int hp = HalfPoints(f, base);
        // Sizes 20, 20, 24 give 20, then 20, then 0. Once the size is 0 it stays 0.
        s.halfPoints = s.halfPoints < 0 || s.halfPoints == hp ? hp : 0;
    };
    if (edit->textCursor().hasSelection()) {
        for (const auto& [cursor, format] : SelectedFragments(edit))
            take(format);
    } else {
        take(edit->currentCharFormat());
    }
    return s;
}

// Changes the selection fragment by fragment (so properties can also be removed), or the format
// of what is typed next.
void ChangeSelection(QTextEdit* edit, const std::function<void(QTextCharFormat&)>& change) {
    if (!edit->textCursor().hasSelection()) {
        QTextCharFormat f = edit->currentCharFormat();
        change(f);
        edit->setCurrentCharFormat(f);
        return;
    }
    QTextCursor editBlock = edit->textCursor();
    // One edit block, so a change across many fragments is a single undo step.
    editBlock.beginEditBlock();
    for (auto& [cursor, format] : SelectedFragments(edit)) {
        change(format);
        // setCharFormat replaces the slice's whole format, which is what lets change remove a
        // property; a merge could only add one.
        cursor.setCharFormat(format);
    }
    editBlock.endEditBlock();
}

void MergeSelection(QTextEdit* edit, const QTextCharFormat& f) {
    // Properties that f does not set are left as they were, both on the selection and in the
    // typing format.
    edit->mergeCurrentCharFormat(f);
}

ColourRef SelectionColour(QTextEdit* edit, QTextFormat::Property property) {
    const QTextCursor c = edit->textCursor();
    QTextCharFormat f = edit->currentCharFormat();
    if (c.hasSelection()) {
        // With a selection, the colour of its first fragment stands for the whole selection. A
        // selection without fragments falls back to the typing format.
        const auto fragments = SelectedFragments(edit);
        if (!fragments.empty())
            f = fragments.front().second;
    }
    return FromBrush(f, property);
}

void ApplyColour(QTextEdit* edit, ColourRef colour, QTextFormat::Property property) {
    ChangeSelection(edit, [&](QTextCharFormat& f) {
        // Clearing the property leaves the run with no brush, so the highlighter draws it in the
        // automatic colour.
        if (colour == kAutoColour)
            f.clearProperty(property);
        else
            f.setProperty(property, QBrush(ToQColor(colour)));
    });
}

QTextCharFormat DefaultQtFormat() {
    return ToQtFormat(DefaultCharFormat());
}

QPointer<QTextEdit>& PlainTextHelper() {
    // A QPointer becomes null when its widget is destroyed, so the next CreatePlainTextHelper call
    // builds a new helper instead of handing back a dangling pointer.
    static QPointer<QTextEdit> helper;
    return helper;
}

} // namespace

CharFormat DefaultCharFormat() {
    CharFormat f;
    f.face = kFace.toStdU16String();
    f.halfPoints = 20;
    return f;
}

CRichEdit::CRichEdit(QWidget* parent, bool readOnly) : QTextEdit(parent) {
    setObjectName(QStringLiteral("richEdit"));
    setProperty("controlId", kRichEditControlId);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setReadOnly(readOnly);
    setUndoRedoEnabled(true);
    setAcceptRichText(true);
    setTabChangesFocus(false);
    setGeometry(0, 0, 1, 1);

    // Tahoma 10 points; the face name stays in the format even where another font is drawn.
    QFont font(kFace);
    font.setPointSize(10);
    font.setWeight(QFont::Normal);
    document()->setDefaultFont(font);
    // The typing format of a new, empty editor carries the face and size explicitly, so the first
    // text typed has them.
    setCurrentCharFormat(DefaultQtFormat());

    // The highlighter starts from the editor's palette as it is at this moment; changeEvent keeps
    // it current afterwards.
    m_links = new CLinkHighlighter(document(), palette());

    // Single-shot. Each StartRepaintTimer call restarts the delay, so calls that come close
    // together give one viewport update, kRepaintDelayMs after the last call.
    m_repaint.setSingleShot(true);
    m_repaint.setInterval(kRepaintDelayMs);
    connect(&m_repaint, &QTimer::timeout, this, [this] { viewport()->update(); });

    viewport()->grabGesture(Qt::TapAndHoldGesture);
    // Mouse tracking delivers mouseMoveEvent even when no button is pressed, which the pointer
    // change over links needs.
    viewport()->setMouseTracking(true);
}

void CRichEdit::changeEvent(QEvent* event) {
    // The base class handles the event first, so palette() already returns the new colours below.
    QTextEdit::changeEvent(event);
    // A new colour scheme (the desktop's, or one set on a parent) redraws the body in its colours.
    if (event->type() == QEvent::PaletteChange)
        m_links->SetPalette(palette());
}

void CRichEdit::StartRepaintTimer() {
    m_repaint.start();
}

std::pair<int, int> CRichEdit::LinkRangeAt(QPoint viewportPos) const {
    // Viewport points become document points by adding the scroll offsets. ExactHit gives -1 off
    // the text, and then there is no link.
    const QPoint docPos = viewportPos + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const int pos = document()->documentLayout()->hitTest(docPos, Qt::ExactHit);
    if (pos < 0)
        return {-1, -1};
    const QTextBlock block = document()->findBlock(pos);
    const int offset = pos - block.position();
    for (const auto& [start, length] : FindLinks(block.text()))
        if (offset >= start && offset <= start + length)
            return {block.position() + start, block.position() + start + length};
    return {-1, -1};
}

void CRichEdit::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const auto [start, end] = LinkRangeAt(event->position().toPoint());
        // A detected address opens, and the press is not passed on, so the caret does not move and
        // no selection starts.
        if (start >= 0) {
            OpenLinkAt(this, start, end);
            event->accept();
            return;
        }
        // A link kept from another producer's hyperlink field opens its target.
        const QString href = anchorAt(event->position().toPoint());
        // Hrefs that begin with '#' point inside the document, so they fall through to normal
        // editing.
        if (!href.isEmpty() && !href.startsWith(u'#')) {
            QDesktopServices::openUrl(QUrl::fromUserInput(href));
            event->accept();
            return;
        }
    }
    QTextEdit::mousePressEvent(event);
}

void CRichEdit::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const bool overLink = LinkRangeAt(pos).first >= 0 || !anchorAt(pos).isEmpty();
    viewport()->setCursor(overLink ? Qt::PointingHandCursor : Qt::IBeamCursor);
    QTextEdit::mouseMoveEvent(event);
}

void CRichEdit::contextMenuEvent(QContextMenuEvent* event) {
    ShowContextMenu(event->globalPos());
    event->accept();
}

bool CRichEdit::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Gesture) {
        auto* gestures = static_cast<QGestureEvent*>(event);
        // Every state of a tap-and-hold is accepted and kept from QTextEdit, but the menu opens
        // only once the gesture has finished.
        if (auto* hold = static_cast<QTapAndHoldGesture*>(gestures->gesture(Qt::TapAndHoldGesture))) {
            if (hold->state() == Qt::GestureFinished)
                ShowContextMenu(hold->position().toPoint());
            gestures->accept(hold);
            return true;
        }
    }
    return QTextEdit::viewportEvent(event);
}

// The soft keyboard rises with the focus of an editable control and goes with it.
void CRichEdit::focusInEvent(QFocusEvent* event) {
    QTextEdit::focusInEvent(event);
    if (!isReadOnly())
        QGuiApplication::inputMethod()->show();
}

void CRichEdit::focusOutEvent(QFocusEvent* event) {
    if (!isReadOnly())
        QGuiApplication::inputMethod()->hide();
    QTextEdit::focusOutEvent(event);
}

void CRichEdit::ShowContextMenu(QPoint at) {
    QMenu* menu = CreateContextMenu(at);
    // exec blocks until the menu closes, and triggered actions run inside it, so deleting the menu
    // afterwards cannot cut a handler short.
    menu->exec(at);
    delete menu;
}

QMenu* CRichEdit::CreateContextMenu(QPoint at) {
    auto* menu = new QMenu(this);
    // A read-only editor offers only Copy and Select All; the formatting entries need an editable
    // one.
    if (isReadOnly()) {
        connect(menu->addAction(tr("Copy")), &QAction::triggered, this, &QTextEdit::copy);
        connect(menu->addAction(tr("Select All")), &QAction::triggered, this, &QTextEdit::selectAll);
        return menu;
    }
    const SelectionFormat sel = ReadSelectionFormat(this);
    QMenu* formatting = menu->addMenu(tr("Formating"));
    QMenu* sizes = formatting->addMenu(tr("Font Size"));
    // An action group is exclusive by default, so at most one size is checked; a mixed size (0)
    // checks none.
    auto* sizeGroup = new QActionGroup(sizes);
    for (int halfPoints : kHalfPointSizes) {
        QAction* a = sizes->addAction(QString::number(halfPoints / 2));
        a->setCheckable(true);
        a->setChecked(sel.halfPoints == halfPoints);
        sizeGroup->addAction(a);
        // Only the size is merged, so the bold, colour and other properties of each selected run
        // stay as they were.
        connect(a, &QAction::triggered, this, [this, halfPoints] {
            QTextCharFormat f;
            f.setFontPointSize(halfPoints / 2.0);
            MergeSelection(this, f);
        });
    }
    formatting->addSeparator();
    auto addToggle = [&](const QString& text, bool has,
                         const std::function<void(QTextCharFormat&, bool)>& set) {
        QAction* a = formatting->addAction(text);
        a->setCheckable(true);
        a->setChecked(has);
        // The new value is the opposite of what the whole selection shares. If all of it is bold,
        // Bold makes it normal; if only part is bold, Bold makes all of it bold.
        connect(a, &QAction::triggered, this, [this, has, set] {
            QTextCharFormat f;
            set(f, !has);
            MergeSelection(this, f);
        });
    };
    addToggle(tr("Bold"), sel.bold,
              [](QTextCharFormat& f, bool on) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); });
    addToggle(tr("Italic"), sel.italic, [](QTextCharFormat& f, bool on) { f.setFontItalic(on); });
    addToggle(tr("Underline"), sel.underline, [](QTextCharFormat& f, bool on) { f.setFontUnderline(on); });
    formatting->addSeparator();
    QAction* textColour = formatting->addAction(tr("Text Colour"));
    textColour->setData(kCmdTextColour);
    connect(textColour, &QAction::triggered, this,
            [this, at] { RunColourCommand(this, kCmdTextColour, at); });
    QAction* background = formatting->addAction(tr("Background Colour"));
    background->setData(kCmdBackgroundColour);
    connect(background, &QAction::triggered, this,
            [this, at] { RunColourCommand(this, kCmdBackgroundColour, at); });

    menu->addSeparator();
    // Cut and Copy need a selection. Paste asks canPaste whether the clipboard holds something the
    // editor accepts.
    const bool hasSelection = textCursor().hasSelection();
    QAction* cut = menu->addAction(tr("Cut"));
    cut->setEnabled(hasSelection);
    connect(cut, &QAction::triggered, this, &QTextEdit::cut);
    QAction* copyAction = menu->addAction(tr("Copy"));
    copyAction->setEnabled(hasSelection);
    connect(copyAction, &QAction::triggered, this, &QTextEdit::copy);
    QAction* paste = menu->addAction(tr("Paste"));
    paste->setEnabled(canPaste());
    connect(paste, &QAction::triggered, this, &QTextEdit::paste);
    menu->addSeparator();
    connect(menu->addAction(tr("Select All")), &QAction::triggered, this, &QTextEdit::selectAll);
    return menu;
}

QTextEdit* CreateRichEdit(QWidget* parent, bool readOnly) {
    auto* edit = new CRichEdit(parent, readOnly);
    edit->show();
    return edit;
}

QTextEdit* CreatePlainTextHelper(QWidget* parent) {
    QPointer<QTextEdit>& helper = PlainTextHelper();
    // parent is used only when the helper is first made. Later calls return the kept helper,
    // whatever parent they pass.
    if (!helper) {
        helper = new CRichEdit(parent, true);
        helper->hide();
    }
    return helper;
}

bool IsRtfText(const QString& text) {
    // Only the first 10 characters are examined. The hl:: qualification picks the std::u16string
    // overload rather than calling this function again.
    return hl::IsRtfText(text.left(10).toStdU16String());
}

void SetRichText(QTextEdit* edit, const QString& text) {
    const std::u16string body = text.toStdU16String();
    const RtfDocument doc =
        hl::IsRtfText(body) ? ReadRtf(std::u16string_view(body)) : PlainToDocument(body, DefaultCharFormat());
    DocumentToQt(doc, edit->document());
    // The undo history is cleared, so the user cannot undo back to the body that was loaded
    // before.
    edit->document()->clearUndoRedoStacks();
    // Loading is no edit: the Notes page keeps an untouched body as it was stored.
    edit->document()->setModified(false);
    edit->moveCursor(QTextCursor::Start);
    // An empty body has no run to take a format from, so the typing format is set back to Tahoma
    // 10.
    if (text.isEmpty())
        edit->setCurrentCharFormat(DefaultQtFormat());
    // Only a CRichEdit has the timer; a plain QTextEdit passed in is loaded without the delayed
    // repaint.
    if (auto* rich = qobject_cast<CRichEdit*>(edit))
        rich->StartRepaintTimer();
}

QString GetRichText(QTextEdit* edit) {
    // Saving always goes through the document model, so a body that was loaded as plain text is
    // written back as RTF.
    return QString::fromStdU16String(WriteRtfBody(QtToDocument(edit->document()), kFace.toStdU16String()));
}

QString RichToPlain(const QString& text) {
    return QString::fromStdU16String(hl::RichToPlain(text.toStdU16String()));
}

bool OpenLinkAt(QTextEdit* edit, int start, int end) {
    QTextCursor c(edit->document());
    // Both ends are clamped into the document. characterCount includes the final paragraph mark,
    // so characterCount() - 1 is the last position.
    c.setPosition(std::clamp(start, 0, edit->document()->characterCount() - 1));
    c.setPosition(std::clamp(end, 0, edit->document()->characterCount() - 1), QTextCursor::KeepAnchor);
    const QString text = c.selectedText().left(kMaxLinkLength).trimmed();
    if (text.isEmpty())
        return false;
    const QUrl url = QUrl::fromUserInput(text);
    return url.isValid() && QDesktopServices::openUrl(url);
}

QList<std::pair<int, int>> FindLinks(const QString& text) {
    static const QRegularExpression re(
        QStringLiteral(R"((?<![\w.@/:-])(?:(?:https?|ftp|file)://|mailto:|www\.)[^\s<>"]+)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    static const QString trailing = QStringLiteral(".,;:!?)]}'\u2019\u201D");
    QList<std::pair<int, int>> links;
    if (!text.contains(u':') && !text.contains(QLatin1String("www."), Qt::CaseInsensitive))
        return links;
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        int length = static_cast<int>(m.capturedLength());
        while (length > 0 && trailing.contains(text[m.capturedStart() + length - 1]))
            --length;
        const QString link = text.mid(m.capturedStart(), length);
        static const QRegularExpression prefixOnly(
            QStringLiteral(R"(^(?:(?:https?|ftp|file)://|mailto:|www\.)$)"),
            QRegularExpression::CaseInsensitiveOption);
        if (length > 0 && !prefixOnly.match(link).hasMatch())
            links.append({static_cast<int>(m.capturedStart()), length});
    }
    return links;
}

void ApplyTextColour(QTextEdit* edit, ColourRef colour) {
    ApplyColour(edit, colour, QTextFormat::ForegroundBrush);
}

void ApplyBackgroundColour(QTextEdit* edit, ColourRef colour) {
    ApplyColour(edit, colour, QTextFormat::BackgroundBrush);
}

ColourRef SelectionTextColour(QTextEdit* edit) {
    return SelectionColour(edit, QTextFormat::ForegroundBrush);
}

ColourRef SelectionBackgroundColour(QTextEdit* edit) {
    return SelectionColour(edit, QTextFormat::BackgroundBrush);
}

void RunColourCommand(QTextEdit* edit, int command, QPoint at) {
    const bool text = command == kCmdTextColour;
    const ColourRef initial = text ? SelectionTextColour(edit) : SelectionBackgroundColour(edit);
    CColourPopup popup(at, initial, edit);
    // Any result other than kPicked leaves the text as it was.
    if (popup.DoModal() != CColourPopup::kPicked)
        return;
    if (text)
        ApplyTextColour(edit, popup.ResultColour());
    else
        ApplyBackgroundColour(edit, popup.ResultColour());
}

} // namespace hl
