#pragma once

#include <cstdint>
#include <functional>

#include "model/FindCache.h"
#include "widgets/SoftKeyDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTextEdit;

namespace hl {

class NotesMgr;
class Prompter;

// What the find dialog needs of the tree it searches; the notes view provides it.
class FindTarget {
public:
    virtual ~FindTarget() = default;
    // Calls visit with the Id of every shown item in display order: an item, then the items
    // under it (expanded or not), then its next sibling. Stops when visit returns false.
    virtual void VisitShownItems(const std::function<bool(std::int32_t id)>& visit) = 0;
    // The Id of the selected item, or a negative value when nothing is selected.
    virtual std::int32_t SelectedItemId() = 0;
    // Selects the first item of the top level, the database item.
    virtual void SelectFirstItem() = 0;
    // Expands the item's parent, selects the item and brings it into view; `options` found it.
    virtual void ShowFoundItem(std::int32_t id, const FindOptions& options) = 0;
};

// The modeless Find dialog: each Find selects the next folder or note, in the tree's order after
// the selected item, whose title or body holds the text. Made once by the tree view and kept; its
// text, scope and options stay between showings. Cancel and closing only hide it.
class CFindDlg : public CSoftKeyDialog {
    Q_OBJECT
public:
    CFindDlg(FindTarget& tree, const NotesMgr& db, Prompter& prompter, QWidget* parent = nullptr);

    // The Find command: selects the database item, so that the search starts from the top, and
    // shows the dialog.
    void ShowDialog();
    // The "Find" button: selects the next match, or says that there is none. False when nothing
    // was found or the text is blank.
    bool OnFind();

    // The options as the controls hold them, the text without surrounding white space.
    FindOptions Options() const;
    bool PassedSelection() const { return m_passedSelection; }
    // Plain texts of the items, kept between searches. The tree view drops an item's entry when
    // the item changes, and all of them when the database is replaced.
    FindCache& Cache() { return m_cache; }

    QLineEdit* TextEdit() const { return m_text; }
    QComboBox* ScopeList() const { return m_scope; }
    QCheckBox* MatchCaseBox() const { return m_matchCase; }
    QCheckBox* WholeWordBox() const { return m_wholeWord; }

    QSize sizeHint() const override;
    // Enter and the "Find" soft key search; the dialog stays open.
    void accept() override;

protected:
    void LayoutBody(QSize size) override;

private:
    // Puts the dialog where it leaves the tree in sight: centred over the window on a desktop,
    // across the lower part of a handheld's screen.
    void Place();
    int BodyHeight() const;

    FindTarget& m_tree;
    const NotesMgr& m_db;
    Prompter& m_prompter;
    QLabel* m_textLabel;
    QLineEdit* m_text;
    QLabel* m_scopeLabel;
    QComboBox* m_scope;
    QCheckBox* m_matchCase;
    QCheckBox* m_wholeWord;
    FindCache m_cache;
    bool m_passedSelection = false;
    bool m_placed = false;
};

// Where the find dialog goes: on a handheld's screen across its bottom, as wide as the screen and
// as high as it needs, so that the tree above stays in sight; elsewhere centred on `centre`,
// inside the available area.
QRect FindDialogRect(const QRect& available, QSize wanted, bool handheld, QPoint centre);

// Selects the first occurrence of the search in a note's editors, as the last Find saw it: in the
// title when the scope includes it and it holds one, else in the body, scrolled into view. False
// when neither holds one.
bool SelectOccurrence(const FindOptions& options, QLineEdit* title, QTextEdit* body);

} // namespace hl
