/*
 * Implements the modeless Find dialog and two free helpers. OnFind turns the controls into a
 * FindQuery, asks the FindCache for the Ids of matching items, then walks the tree's shown items
 * in display order and takes the first match after the selected item; m_passedSelection carries
 * over between calls, so a failed search starts from the top next time. FindDialogRect computes
 * where the dialog goes, and SelectOccurrence highlights the search text inside a note's title or
 * body editors.
 */
#include "editing/FindDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <optional>
#include <vector>

#include "model/NotesMgr.h"
#include "model/TextUtil.h"
#include "widgets/Prompter.h"
#include "widgets/SoftKeyBar.h"
#include "widgets/Strings.h"
#include "widgets/Utf16.h"

namespace hl {

namespace {

constexpr int kWidthDu = 160;
constexpr int kMarginDu = 4;   // around the controls
constexpr int kRowGapDu = 4;   // between rows
constexpr int kLabelGapDu = 3; // between a label and its box
// Combo indices are cast straight to FindScope, so the entries, taken from consecutive string ids,
// must follow the enum's order.
constexpr int kScopeCount = 3;

// The wait cursor for as long as a search runs.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    // The destructor undoes the override however the search block is left, early return or
    // exception alike, so the busy cursor does not stay behind.
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

CFindDlg::CFindDlg(FindTarget& tree, const NotesMgr& db, Prompter& prompter, QWidget* parent)
    : CSoftKeyDialog(parent, Str(ids::FindTitle), QSize(kWidthDu, 50)), m_tree(tree), m_db(db),
      m_prompter(prompter), m_textLabel(new QLabel(Str(ids::FindWhatLabel), Body())),
      m_text(new QLineEdit(Body())), m_scopeLabel(new QLabel(Str(ids::FindWhereLabel), Body())),
      m_scope(new QComboBox(Body())), m_matchCase(new QCheckBox(Str(ids::FindMatchCase), Body())),
      m_wholeWord(new QCheckBox(Str(ids::FindWholeWord), Body())) {
    // Modeless, so the tree stays usable while the dialog is open between searches.
    setModal(false);
    m_textLabel->setBuddy(m_text);
    m_scopeLabel->setBuddy(m_scope);
    for (int i = 0; i < kScopeCount; ++i)
        m_scope->addItem(Str(ids::ScopeTitleOnly + i));
    m_scope->setCurrentIndex(static_cast<int>(FindScope::TitleAndDescription));
    SoftKeys()->SetLeft(Str(ids::FindButton));
    setTabOrder(m_text, m_scope);
    setTabOrder(m_scope, m_matchCase);
    setTabOrder(m_matchCase, m_wholeWord);
    m_text->setFocus();
}

FindOptions CFindDlg::Options() const {
    FindOptions options;
    options.text = Trim(ToU16(m_text->text()));
    // Clamping makes a combo with no current item (index -1) read as the first scope rather than
    // an out-of-range enum value.
    options.scope = static_cast<FindScope>(std::clamp(m_scope->currentIndex(), 0, kScopeCount - 1));
    options.matchCase = m_matchCase->isChecked();
    options.wholeWord = m_wholeWord->isChecked();
    return options;
}

void CFindDlg::ShowDialog() {
    // Selecting the database item and clearing the flag makes the next Find begin at the top: the
    // walk passes the selection at the first shown item.
    m_tree.SelectFirstItem();
    m_passedSelection = false;
    // Placed only on the first showing; later showings leave the dialog where the user last had
    // it.
    if (!m_placed) {
        Place();
        m_placed = true;
    }
    show();
    raise();
    activateWindow();
    m_text->setFocus();
    m_text->selectAll();
}

void CFindDlg::accept() {
    OnFind();
}

bool CFindDlg::OnFind() {
    const FindQuery query(Options());
    // Options already trimmed the text, so a text of white space only counts as blank and the
    // search position is left unchanged.
    if (query.Text().empty())
        return false;
    std::optional<std::int32_t> found;
    {
        const WaitCursor wait;
        // The first search after a load renders every body once; later ones reuse the texts.
        if (!m_cache.Filled())
            m_cache.Fill(m_db);
        // The Ids come back sorted ascending, which the binary_search in the walk below depends
        // on.
        const std::vector<std::int32_t> matching = m_cache.MatchingItems(m_db, query);
        const std::int32_t selected = m_tree.SelectedItemId();
        // With nothing selected there is nothing to pass: the search starts at the top. Without
        // any match the walk would end having passed the selected item, as it is one of the tree's.
        if (selected < 0 || matching.empty())
            m_passedSelection = true;
        if (!matching.empty()) {
            // Example: shown order 1, 2, 3, 4, item 2 selected, matches {1, 3}: 1 is skipped
            // because the flag is still false, at 2 the flag turns on, and 3 matches and stops the
            // walk. With 3 selected and matches {1}, nothing matches after it, found stays empty
            // and the flag stays set, so the next Find returns 1.
            m_tree.VisitShownItems([&](std::int32_t id) {
                // The selected item is tested before its own Id sets the flag, so a walk never
                // returns the item it started from.
                if (m_passedSelection && std::binary_search(matching.begin(), matching.end(), id)) {
                    found = id;
                    return false;
                }
                if (id == selected)
                    m_passedSelection = true;
                return true;
            });
        }
    }
    if (!found) {
        // The flag stays set, so the next search tests every item from the top.
        m_prompter.Message(this, Str(ids::TextNotFound), MsgIcon::Stop);
        return false;
    }
    // Cleared so that the next Find searches after the item just shown, which ShowFoundItem
    // selects.
    m_passedSelection = false;
    m_tree.ShowFoundItem(*found, query.Options());
    return true;
}

int CFindDlg::BodyHeight() const {
    const DialogUnits& du = Units();
    const int edit = std::max(du.Y(12), m_text->sizeHint().height());
    const int combo = std::max(du.Y(12), m_scope->sizeHint().height());
    const int check = std::max(du.Y(10), m_matchCase->sizeHint().height());
    // Two margins, three rows and two row gaps; each row takes its design height or its widget's
    // size hint, whichever is larger.
    return 2 * du.Y(kMarginDu) + edit + combo + check + 2 * du.Y(kRowGapDu);
}

QSize CFindDlg::sizeHint() const {
    return {Units().X(kWidthDu), BodyHeight() + SoftKeys()->sizeHint().height()};
}

void CFindDlg::Place() {
    // The parent's screen is used so the dialog appears where the main window is; with no screen
    // at all the geometry is left alone.
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
    setGeometry(FindDialogRect(available, sizeHint(), IsHandheldScreen(screen),
                               over ? over->geometry().center() : available.center()));
}

QRect FindDialogRect(const QRect& available, QSize wanted, bool handheld, QPoint centre) {
    // boundedTo trims the wanted size to the available area, which keeps the clamp ranges below
    // from being inverted.
    QSize size = wanted.boundedTo(available.size());
    if (handheld) {
        size.setWidth(available.width());
        // bottom() + 1 is one past the last row, so the rectangle ends exactly at the available
        // bottom: available rows 0 to 319 and a height of 100 give a top of 220.
        return {QPoint(available.left(), available.bottom() + 1 - size.height()), size};
    }
    QRect rect(QPoint(0, 0), size);
    rect.moveCenter(centre);
    // Shifts the centred rectangle back inside the available area: with available x from 0 to 239,
    // width 200 and a centre at x 30, the left edge of about -70 is clamped to 0.
    rect.moveLeft(std::clamp(rect.left(), available.left(), available.right() + 1 - rect.width()));
    rect.moveTop(std::clamp(rect.top(), available.top(), available.bottom() + 1 - rect.height()));
    return rect;
}

void CFindDlg::LayoutBody(QSize size) {
    // Narrow screens narrow the margins; the boxes take what the labels leave.
    const DialogUnits du = Units().FittedTo(kWidthDu, size.width());
    const int margin = du.X(kMarginDu);
    const int right = size.width() - margin;
    // Both labels take the wider label's width, so the edit and the combo start at the same x.
    const int labelWidth = std::max(m_textLabel->sizeHint().width(), m_scopeLabel->sizeHint().width());
    const int boxLeft = margin + labelWidth + du.X(kLabelGapDu);
    const int boxWidth = std::max(0, right - boxLeft);

    int top = Units().Y(kMarginDu);
    const int edit = std::max(Units().Y(12), m_text->sizeHint().height());
    m_textLabel->setGeometry(margin, top, labelWidth, edit);
    m_text->setGeometry(boxLeft, top, boxWidth, edit);
    top += edit + Units().Y(kRowGapDu);

    const int combo = std::max(Units().Y(12), m_scope->sizeHint().height());
    m_scopeLabel->setGeometry(margin, top, labelWidth, combo);
    m_scope->setGeometry(boxLeft, top, boxWidth, combo);
    top += combo + Units().Y(kRowGapDu);

    const int check = std::max(Units().Y(10), m_matchCase->sizeHint().height());
    // The check boxes split the row in halves; a first box whose text is wider than half pushes
    // the second to its right, one label gap away.
    const int half = (right - margin) / 2;
    m_matchCase->setGeometry(margin, top, std::max(half, m_matchCase->sizeHint().width()), check);
    const int wholeLeft = std::max(margin + half, m_matchCase->geometry().right() + 1 + du.X(kLabelGapDu));
    m_wholeWord->setGeometry(wholeLeft, top, std::max(0, right - wholeLeft), check);
}

bool SelectOccurrence(const FindOptions& options, QLineEdit* title, QTextEdit* body) {
    if (options.text.empty())
        return false;
    const auto npos = std::u16string_view::npos;
    // The title is searched first unless the scope is description only; a null title editor is
    // skipped.
    if (title && options.scope != FindScope::DescriptionOnly) {
        const std::u16string text = ToU16(title->text());
        const std::size_t at = FindOccurrence(text, options.text, options.matchCase, options.wholeWord);
        if (at != npos) {
            title->setFocus();
            // The offsets count UTF-16 units, the same units QLineEdit's positions use, so the
            // match and its length can be passed as they are.
            title->setSelection(static_cast<int>(at), static_cast<int>(options.text.size()));
            return true;
        }
    }
    if (!body || options.scope == FindScope::TitleOnly)
        return false;
    // Positions of the plain text are positions of the document: each paragraph end is one
    // character in both.
    const std::u16string text = ToU16(body->document()->toPlainText());
    const std::size_t at = FindOccurrence(text, options.text, options.matchCase, options.wholeWord);
    if (at == npos)
        return false;
    QTextCursor cursor(body->document());
    cursor.setPosition(static_cast<int>(at));
    // Setting the position twice, the second time with KeepAnchor, selects exactly the matched
    // range.
    cursor.setPosition(static_cast<int>(at + options.text.size()), QTextCursor::KeepAnchor);
    body->setTextCursor(cursor);
    body->ensureCursorVisible();
    body->setFocus();
    return true;
}

} // namespace hl
