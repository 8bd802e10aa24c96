/*
 * Property page that shows a note's template type in a combo box above one caption, edit and copy
 * button per field, with a scroll bar when the rows overflow. OnSetActive selects the item's
 * template and loads its field values, and OnKillActive checks the title and writes the type and
 * fields back. A type change goes through ApplySelection to RebuildRows or ShowUnknownTypeRows,
 * then FinishRebuild, Layout and PlaceControls. Those methods recompute every geometry from the
 * font's dialog units, the stacked or side-by-side mode and m_scrollPos. Copies made by button,
 * context menu or keyboard all go to m_clipboard or the shared SecretClipboard, and a button or
 * menu copy shows a timed report.
 */
#include "editing/NotePropData.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <memory>

#include "model/NotesMgr.h"
#include "model/TemplateRules.h"
#include "widgets/DialogUnits.h"
#include "widgets/Icons.h"
#include "widgets/Prompter.h"
#include "widgets/SecretClipboard.h"
#include "widgets/SoftKeyDialog.h"
#include "widgets/Strings.h"
#include "widgets/Utf16.h"

namespace hl {

namespace {

constexpr int kDataIconResource = 193;
constexpr int kMargin = 5;            // pixels around the page's controls
constexpr int kLineStep = 7;          // pixels per scroll line
constexpr int kCaptionDu = 60;        // width of a caption label
constexpr int kRowDu = 14;            // distance between rows
constexpr int kEditDu = 12;           // height of an edit box
constexpr int kMinEditWithCopy = 120; // pixels an edit box keeps before a row shows its copy button
constexpr int kMinEditDu = 80;        // narrower than caption plus this, captions go above their boxes
// Milliseconds the copy report stays up before the single-shot timer hides it.
constexpr int kStatusMs = 4000;

} // namespace

CNotePropData::CNotePropData(NotesMgr& db, NoteItem& item, bool folder, Prompter& prompter, QWidget* parent)
    : CNotePropPage(item, folder, Str(ids::PageData), IconByResource(kDataIconResource), parent), m_db(db),
      m_prompter(prompter), m_typeLabel(new QLabel(Str(ids::AccountTypeLabel), this)),
      m_types(new QComboBox(this)), m_scrollBar(new QScrollBar(Qt::Vertical, this)),
      m_status(new QLabel(this)), m_statusTimer(new QTimer(this)) {
    m_typeLabel->setBuddy(m_types);
    // The combo box is sized from a four-character minimum rather than its longest template name,
    // so long names do not widen the page.
    m_types->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_types->setMinimumContentsLength(4);
    QWidget* previous = m_types;
    for (int i = 0; i < kFieldCount; ++i) {
        Row& row = m_rows[static_cast<std::size_t>(i)];
        row.caption = new QLabel(this);
        row.edit = new QLineEdit(this);
        row.caption->setBuddy(row.edit);
        // A custom context menu lets ShowFieldMenu swap the standard Copy for the secret one.
        row.edit->setContextMenuPolicy(Qt::CustomContextMenu);
        // The filter scrolls focused boxes into sight and turns keyboard copy and cut into secret
        // copies.
        row.edit->installEventFilter(this);
        row.copy = new QToolButton(this);
        // When the icon theme has no copy icon, the button shows its caption text instead.
        const QIcon copyIcon = QIcon::fromTheme(QStringLiteral("edit-copy"));
        if (copyIcon.isNull())
            row.copy->setText(Str(ids::CopyField));
        else
            row.copy->setIcon(copyIcon);
        row.copy->setToolTip(Str(ids::CopyField));
        // The buttons take no focus, so the tab chain runs from the combo box through the edits
        // only.
        row.copy->setFocusPolicy(Qt::NoFocus);
        // Each lambda captures its row index by value, so every button and menu acts on its own
        // row.
        connect(row.copy, &QToolButton::clicked, this, [this, i] { CopyField(i); });
        connect(row.edit, &QLineEdit::customContextMenuRequested, this,
                [this, i](const QPoint& pos) { ShowFieldMenu(i, pos); });
        setTabOrder(previous, row.edit);
        previous = row.edit;
    }
    // The scroll bar's value is a pixel offset, and one line step moves the controls 7 pixels.
    m_scrollBar->setSingleStep(kLineStep);
    m_scrollBar->hide();
    connect(m_scrollBar, &QScrollBar::valueChanged, this, &CNotePropData::ScrollTo);

    // The copy report sits over the bottom of the page for a moment.
    m_status->setAutoFillBackground(true);
    m_status->setBackgroundRole(QPalette::ToolTipBase);
    m_status->setForegroundRole(QPalette::ToolTipText);
    m_status->setMargin(2);
    m_status->setWordWrap(true);
    m_status->hide();
    m_statusTimer->setSingleShot(true);
    connect(m_statusTimer, &QTimer::timeout, m_status, &QWidget::hide);
}

void CNotePropData::OnInitDialog() {
    Item().UpgradeIcon();
    FillList();
    m_typeLabel->setFont(BoldFont(m_typeLabel->font()));
    m_types->setFont(BoldFont(m_types->font()));
    // A pick of the entry already shown also arrives (activated); it must keep the boxes.
    connect(m_types, &QComboBox::currentIndexChanged, this, [this] { ApplySelection(); });
    // ApplySelection compares the index with m_lastIndex, so a re-pick of the entry already shown
    // leaves the boxes as they are.
    connect(m_types, &QComboBox::activated, this, [this] { ApplySelection(); });
    ApplySelection();
}

void CNotePropData::FillList() {
    // Blocking signals keeps the clear and refill from running ApplySelection on intermediate
    // indexes.
    const QSignalBlocker blocker(m_types);
    m_types->clear();
    // Each entry carries its template id as data, and the "none" entry carries 0; ApplySelection
    // looks up a template only for ids above 0.
    m_types->addItem(Str(ids::TypeNone), 0);
    // The database keeps the sorted order; the template list and the file show the same.
    m_db.SortTemplatesByName();
    for (const NoteTemplate& tmpl : m_db.Templates)
        m_types->addItem(FromU16(tmpl.Name), tmpl.Id);
    m_types->setCurrentIndex(0);
}

bool CNotePropData::OnSetActive() {
    const NoteItem& item = Item();
    // findData returns -1 for a TemplateId missing from the list, and setting that index leaves no
    // entry selected.
    const int index = m_types->findData(item.TemplateId);
    {
        const QSignalBlocker blocker(m_types);
        m_types->setCurrentIndex(index);
    }
    // The rows are rebuilt before the values are loaded below, because a rebuild clears every edit
    // box.
    if (index >= 0)
        ApplySelection();
    else
        ShowUnknownTypeRows();
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        Row& row = m_rows[i];
        // loaded keeps the exact stored value and shown keeps the edit's text after setText, so
        // OnKillActive can write an untouched field back unchanged.
        row.loaded = item.Fields[i];
        row.edit->setText(FromU16(row.loaded));
        // The cursor goes to the start so a long value shows its beginning.
        row.edit->setCursorPosition(0);
        row.shown = row.edit->text();
    }
    return true;
}

bool CNotePropData::OnKillActive() {
    NoteItem& item = Item();
    // Leaving the page is refused while the title fails TitleAccepted.
    if (!TitleAccepted(item.Title)) {
        m_prompter.Message(this, Str(ids::TitleEmpty), MsgIcon::Exclamation);
        return false;
    }
    // With no entry selected (a type the database does not hold) the stored id stays.
    if (const int index = m_types->currentIndex(); index >= 0)
        item.TemplateId = m_types->itemData(index).toInt();
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const Row& row = m_rows[i];
        const QString text = row.edit->text();
        item.Fields[i] = text == row.shown ? row.loaded : ToU16(text);
    }
    return true;
}

void CNotePropData::ApplySelection() {
    const int index = m_types->currentIndex();
    // With no entry selected, the rows stay as they are.
    if (index < 0)
        return;
    const int id = m_types->itemData(index).toInt();
    // Reselecting the type already shown keeps what the boxes hold.
    if (index != m_lastIndex)
        RebuildRows(id > 0 ? &m_db.FindTemplate(id) : nullptr);
    m_lastIndex = index;
    m_lastId = id;
}

// Every row is emptied; a row whose template caption is empty is hidden, as are all rows when
// there is no template.
void CNotePropData::RebuildRows(const NoteTemplate* tmpl) {
    for (int i = 0; i < kFieldCount; ++i) {
        Row& row = m_rows[static_cast<std::size_t>(i)];
        row.edit->clear();
        row.loaded.clear();
        row.shown.clear();
        const std::u16string caption = tmpl ? NotesMgr::TemplateCaption(*tmpl, i) : std::u16string();
        row.caption->setText(FromU16(caption));
        row.caption->setVisible(!caption.empty());
        row.edit->setVisible(!caption.empty());
    }
    FinishRebuild();
}

// All rows are shown with numbered placeholder captions, so the fields stored for a type the
// database lacks stay visible and editable.
void CNotePropData::ShowUnknownTypeRows() {
    for (int i = 0; i < kFieldCount; ++i) {
        Row& row = m_rows[static_cast<std::size_t>(i)];
        row.caption->setText(Str(ids::FieldPlaceholderCaption).arg(i + 1));
        row.caption->show();
        row.edit->show();
    }
    // Any entry the user picks now is a change of type.
    m_lastIndex = -1;
    m_lastId = -1;
    FinishRebuild();
}

void CNotePropData::FinishRebuild() {
    m_lastVisibleRow = -1;
    for (int i = 0; i < kFieldCount; ++i) {
        // isHidden is used rather than isVisible because the page may not be shown yet, and then
        // isVisible is false for every box.
        if (!m_rows[static_cast<std::size_t>(i)].edit->isHidden())
            m_lastVisibleRow = i;
    }
    m_rowHeight = m_lastVisibleRow >= 0 ? EditHeight() : 0;
    // Resetting the stored height forces Layout to recompute the scroll range for the new rows.
    m_innerHeight = 0; // lay out anew
    Layout();
}

int CNotePropData::EditHeight() const {
    // An edit box is 12 dialog units tall, or taller if its size hint asks for more.
    return std::max(DialogUnits(font()).Y(kEditDu), m_rows[0].edit->sizeHint().height());
}

int CNotePropData::RowTop(int row) const {
    const DialogUnits du(font());
    const int listBottom = ListTop() + std::max(du.Y(kEditDu), m_types->sizeHint().height());
    const int first = listBottom + du.Y(4);
    // Stacked rows are spaced caption plus edit plus 3 units apart; side-by-side rows at least 14
    // units apart. For example, with 14 units at 21 pixels and an 18-pixel edit, the pitch is 21
    // and row 2 starts 42 pixels below the first.
    const int pitch =
        m_stacked ? CaptionHeight() + EditHeight() + du.Y(3) : std::max(du.Y(kRowDu), EditHeight() + 2);
    return first + row * pitch;
}

int CNotePropData::ListTop() const {
    // Right under its label: the label's own height, not a fixed step, so no gap opens.
    return kMargin + m_typeLabel->sizeHint().height() + 2;
}

int CNotePropData::EditTop(int row) const {
    return RowTop(row) + (m_stacked ? CaptionHeight() : 0);
}

int CNotePropData::CaptionHeight() const {
    return m_rows[0].caption->sizeHint().height();
}

bool CNotePropData::WantsStackedRows() const {
    const DialogUnits du(font());
    // Rows stack when the inner width is under 140 dialog units, the 60-unit caption plus the
    // 80-unit edit minimum.
    return width() - 2 * kMargin < du.X(kCaptionDu + kMinEditDu);
}

void CNotePropData::resizeEvent(QResizeEvent* event) {
    CNotePropPage::resizeEvent(event);
    Layout();
}

void CNotePropData::Layout() {
    const int innerHeight = std::max(0, height() - 2 * kMargin);
    // A change of mode moves every row, so the scroll range must be recomputed even if the height
    // is unchanged.
    if (const bool stacked = WantsStackedRows(); stacked != m_stacked) {
        m_stacked = stacked;
        m_innerHeight = 0;
    }
    // The content bottom is the bottom of the last visible edit plus the margin, or 0 when no row
    // is shown.
    m_contentBottom = m_lastVisibleRow >= 0 ? EditTop(m_lastVisibleRow) + EditHeight() + kMargin : 0;
    if (innerHeight != m_innerHeight) {
        m_innerHeight = innerHeight;
        m_scrollPos = 0;
        // Blocking signals keeps setValue(0) from calling back into ScrollTo.
        const QSignalBlocker blocker(m_scrollBar);
        if (m_contentBottom > innerHeight) {
            // For example, content ending at 400 pixels on a 300-pixel inner height gives a range
            // of 0 to 105.
            m_scrollMax = m_contentBottom - innerHeight + kMargin;
            m_scrollBar->setRange(0, m_scrollMax);
            m_scrollBar->setPageStep(std::max(1, m_rowHeight));
            m_scrollBar->setValue(0);
            m_scrollBar->show();
        } else {
            m_scrollMax = 0;
            m_scrollBar->hide();
        }
    }
    // The right edges follow the width on every resize, not only when the height changes.
    PlaceControls();
}

void CNotePropData::PlaceControls() {
    const DialogUnits du(font());
    // A hidden bar takes no width, so the controls reach the page's right margin.
    const int barWidth = m_scrollBar->isHidden() ? 0 : m_scrollBar->sizeHint().width();
    m_scrollBar->setGeometry(width() - barWidth, 0, barWidth, height());
    const int right = width() - barWidth - kMargin;
    // Scrolling moves every control up by the scroll position; there is no viewport.
    const int dy = -m_scrollPos;

    m_typeLabel->setGeometry(kMargin, kMargin + dy, std::max(0, right - kMargin), ListTop() - kMargin - 2);
    const int listTop = ListTop();
    const int listHeight = std::max(du.Y(kEditDu), m_types->sizeHint().height());
    m_types->setGeometry(kMargin, listTop + dy, std::max(0, right - kMargin), listHeight);

    const int editHeight = EditHeight();
    // Side by side, a narrow page gives the caption at most two fifths of its width; stacked,
    // the caption and the box each take the whole width.
    const int captionWidth = m_stacked ? std::max(0, right - kMargin)
                                       : std::min(du.X(kCaptionDu), std::max(0, (right - kMargin) * 2 / 5));
    const int editLeft = m_stacked ? kMargin : kMargin + captionWidth + 2;
    for (int i = 0; i < kFieldCount; ++i) {
        Row& row = m_rows[static_cast<std::size_t>(i)];
        const int top = EditTop(i) + dy;
        row.caption->setGeometry(kMargin, RowTop(i) + dy, captionWidth,
                                 m_stacked ? CaptionHeight() : editHeight);
        const int copyWidth = std::max(row.copy->sizeHint().width(), editHeight);
        // The copy button shows only when the edit keeps at least 120 pixels beside it; otherwise
        // the edit runs to the right edge.
        const bool roomForCopy = right - editLeft - copyWidth - 2 >= kMinEditWithCopy;
        const int editRight = roomForCopy ? right - copyWidth - 2 : right;
        row.edit->setGeometry(editLeft, top, std::max(0, editRight - editLeft), editHeight);
        row.copy->setGeometry(right - copyWidth, top, copyWidth, editHeight);
        row.copy->setVisible(roomForCopy && !row.edit->isHidden());
    }
    // The report is not shifted by dy, so it stays at the bottom of the visible page and is raised
    // above the edits.
    const int statusHeight = m_status->heightForWidth(std::max(1, right - kMargin));
    m_status->setGeometry(kMargin, height() - kMargin - statusHeight, std::max(0, right - kMargin),
                          std::max(statusHeight, 0));
    m_status->raise();
}

void CNotePropData::ScrollTo(int position) {
    // The position is clamped to 0 through m_scrollMax, and an unchanged position does nothing.
    const int clamped = std::clamp(position, 0, m_scrollMax);
    if (clamped == m_scrollPos)
        return;
    m_scrollPos = clamped;
    {
        // When the bar itself called this, setValue repeats its value, and the blocker keeps a
        // focus-driven call from re-entering.
        const QSignalBlocker blocker(m_scrollBar);
        m_scrollBar->setValue(clamped);
    }
    PlaceControls();
}

void CNotePropData::wheelEvent(QWheelEvent* event) {
    // Wheel turns scroll the rows only while the bar is shown.
    if (m_scrollBar->isVisible())
        QApplication::sendEvent(m_scrollBar, event);
    else
        CNotePropPage::wheelEvent(event);
}

bool CNotePropData::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < kFieldCount; ++i) {
        QLineEdit* edit = m_rows[static_cast<std::size_t>(i)].edit;
        if (watched != edit)
            continue;
        if (event->type() == QEvent::FocusIn) {
            // A box reached with the keyboard is scrolled into sight.
            const int top = edit->y();
            const int bottom = edit->geometry().bottom() + kMargin;
            if (top < kMargin)
                ScrollTo(m_scrollPos - (kMargin - top));
            else if (bottom > height() - kMargin)
                ScrollTo(m_scrollPos + bottom - (height() - kMargin));
        } else if (event->type() == QEvent::KeyPress) {
            // The keyboard's copy and cut also mark what they take as a secret.
            auto* key = static_cast<QKeyEvent*>(event);
            const bool copy = key->matches(QKeySequence::Copy);
            const bool cut = key->matches(QKeySequence::Cut);
            // Only selected text in a normal-echo box is taken, and returning true consumes the
            // key so the box's own copy does not also run.
            if ((copy || cut) && edit->hasSelectedText() && edit->echoMode() == QLineEdit::Normal) {
                (m_clipboard ? *m_clipboard : SecretClipboard::Shared()).Copy(edit->selectedText());
                if (cut && !edit->isReadOnly())
                    edit->del();
                return true;
            }
        }
        break;
    }
    return CNotePropPage::eventFilter(watched, event);
}

void CNotePropData::ShowFieldMenu(int row, const QPoint& pos) {
    QLineEdit* edit = m_rows[static_cast<std::size_t>(row)].edit;
    // The menu is deleted when this method returns, and the new action with it, since the menu is
    // its parent.
    const std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
    // Our Copy takes the whole value and marks it as a secret; it replaces the plain one.
    auto* copy = new QAction(Str(ids::CopyField), menu.get());
    copy->setEnabled(!edit->text().isEmpty());
    QAction* plain = menu->findChild<QAction*>(QStringLiteral("edit-copy"));
    // Without the standard copy action, the secret Copy goes first; on an empty menu, a null
    // position appends it.
    QAction* before = plain ? plain : (menu->actions().isEmpty() ? nullptr : menu->actions().constFirst());
    menu->insertAction(before, copy);
    if (plain)
        menu->removeAction(plain);
    if (m_prompter.ExecMenu(*menu, edit->mapToGlobal(pos)) == copy)
        CopyField(row);
}

void CNotePropData::CopyField(int row) {
    const QString value = m_rows[static_cast<std::size_t>(row)].edit->text();
    // An empty value copies nothing and shows no report.
    if (value.isEmpty())
        return;
    (m_clipboard ? *m_clipboard : SecretClipboard::Shared()).Copy(value);
    m_status->setText(Str(ids::FieldCopied));
    // The controls are placed before showing the report, so its height fits the new text;
    // restarting the timer keeps it up after repeated copies.
    PlaceControls();
    m_status->show();
    m_status->raise();
    m_statusTimer->start(kStatusMs);
}

} // namespace hl
