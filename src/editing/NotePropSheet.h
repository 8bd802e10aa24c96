#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "model/NoteItem.h"
#include "widgets/SoftKeyDialog.h"

class QStackedWidget;
class QTabBar;

namespace hl {

class CNotePropPage;
class CNotePropNotes;
class NotesMgr;
class Prompter;

// The pages of the sheet, in the order of the tab icons.
enum class NotePage { Notes, Data, Icons, Reminder, File };

// The pages the sheet offers, in tab order: a folder's Notes and Icons; a note's Notes, Data,
// Icons, Reminder and File. A page that is not built yet is left out.
std::vector<NotePage> SheetPages(bool folder);

// The one editor of a folder or a note. It works on a working item that the opener owns and
// writes back after OK; Cancel throws the working item away, after asking when the user changed
// something. The visible page is asked to accept before the sheet closes with OK or shows
// another tab.
class CNotePropSheet : public CSoftKeyDialog {
    Q_OBJECT
public:
    CNotePropSheet(NotesMgr& db, NoteItem& item, bool folder, Prompter& prompter, QWidget* parent = nullptr);
    ~CNotePropSheet() override;

    // Adds a page as the last tab; the sheet owns it.
    void AddPage(CNotePropPage* page);
    int PageCount() const { return static_cast<int>(m_pages.size()); }
    CNotePropPage* Page(int index) const { return m_pages.at(static_cast<std::size_t>(index)); }
    int ActiveIndex() const { return m_active; }
    CNotePropNotes* NotesPage() const { return m_notes; }
    // The item the pages edit; the opener owns it.
    NoteItem& WorkingItem() const { return m_item; }
    QTabBar* Tabs() const { return m_tabs; }

    // Shows another tab, as a tap on it does. False when the visible page refuses to be left.
    bool SetActivePage(int index);

protected:
    bool OnOK() override;
    bool OnCancel() override;
    void LayoutBody(QSize size) override;
    void showEvent(QShowEvent* event) override;

private:
    class PagePrompter;
    // The working item as it would be if the visible page wrote its controls back now; the
    // working item itself is left as it was. `refused` is set when the page would not be left
    // as it stands (a question it could not ask silently, an empty title).
    NoteItem WrittenBack(bool* refused = nullptr);

    Prompter& m_prompter;
    // The pages' prompter: silent while the sheet looks at what a page would write back.
    std::unique_ptr<PagePrompter> m_pagePrompter;
    NoteItem& m_item;
    // What the pages write back when the user has changed nothing (the time stamped, the body
    // stored as rich text); Cancel asks only when the working item differs from it.
    std::optional<NoteItem> m_unchanged;
    bool m_refusedUnchanged = false; // the page as loaded would not be left silently either
    QTabBar* m_tabs;
    QStackedWidget* m_stack;
    std::vector<CNotePropPage*> m_pages;
    CNotePropNotes* m_notes = nullptr;
    int m_active = -1;
};

} // namespace hl
