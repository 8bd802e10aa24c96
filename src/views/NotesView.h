#pragma once

#include <QTimer>
#include <cstdint>
#include <optional>
#include <vector>

#include "document/ViewBase.h"
#include "editing/FindDlg.h"

class QTreeView;

namespace hl {

class CNotesTreeModel;
class CReminderScan;
class CommandDispatcher;
struct NoteItem;

// The time from a change of the whole database to the rebuild of the tree.
inline constexpr int kRefreshDelayMs = 300;

// The tree of folders and notes under the database item, and the item commands: Open, New
// Folder, New Note, Cut, Copy, Paste and Delete. Each command changes the database and patches
// the tree; a change of the whole database rebuilds the tree, sorted, once the refresh timer runs
// out.
class CNotesView : public CViewBase, public FindTarget {
    Q_OBJECT
public:
    // Commands the view does not handle itself (Database Properties from a context menu) go
    // through the router, or straight to the document without one.
    CNotesView(CNotesDoc& doc, CommandDispatcher* dispatcher, QWidget* parent = nullptr);

    void OnUpdate() override;
    bool HandlesCommand(CommandId id) const override;
    bool CommandEnabled(CommandId id) const override;
    void RunCommand(CommandId id) override;

    QTreeView* Tree() const { return m_tree; }
    CNotesTreeModel* Model() const { return m_model; }
    const QTimer& RefreshTimer() const { return m_refresh; }
    // The reminder scan: after every open and New, every 20 seconds, and when the window
    // becomes active again.
    CReminderScan& Reminders() const { return *m_reminders; }

    // Clears and refills the tree: only the database item is expanded, nothing is selected.
    void RebuildTree();
    // The Id of the selected item, or -2 when nothing is selected or a rebuild is due.
    std::int32_t SelectedId() const;
    void SelectItem(std::int32_t id);
    // The context menu of the item at a point of the tree's viewport, as a tap-and-hold or a
    // right click asks for it; nothing when no item is there.
    void ContextMenuAt(QPoint viewportPos, QPoint globalPos);

    void OnOpen();
    void OnNewItem(bool folder);
    void OnCopy();
    void OnCut();
    void OnPaste();
    void OnDelete();
    // Attaches a file to the note at a point of the tree's viewport, as dropping it there does;
    // true when the note's attachment was replaced.
    bool AttachDroppedFile(QPoint viewportPos, const QString& path);
    // Find shows the kept find dialog (made the first time); Find Next presses its "Find", or
    // acts as Find while there is no dialog yet.
    void OnFind();
    void OnFindNext();
    // The find dialog, or nullptr before the first Find.
    CFindDlg* FindDialog() const { return m_find; }

    void VisitShownItems(const std::function<bool(std::int32_t id)>& visit) override;
    std::int32_t SelectedItemId() override;
    void SelectFirstItem() override;
    void ShowFoundItem(std::int32_t id, const FindOptions& options) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    enum class Kind { None, Database, Folder, Note };
    Kind SelectedKind() const;
    // Runs a command as if it came from a menu of this window.
    void Dispatch(CommandId id);
    // Shows the property sheet on a working item; true after OK.
    // With `occurrence`, the sheet opens with that search's first occurrence selected.
    bool RunSheet(NoteItem& item, bool folder, const FindOptions* occurrence = nullptr);
    // Adds a copy of the content as the last child of target, shows it selected and marks the
    // database modified.
    void AddUnder(std::int32_t target, const NoteItem& content, bool folder);
    // The note at a point of the viewport that a file may be dropped on, or -2.
    std::int32_t DropTargetAt(QPoint viewportPos) const;
    // The texts Find keeps of these items are out of date.
    void ItemsChanged(const std::vector<std::int32_t>& ids);
    // Find works on the tree as the database now is: a rebuild that is due runs first.
    void RebuildIfDue();
    // While the find dialog stands over the lower part of the tree (as on a phone), the tree
    // ends above it, so that every item can be scrolled into sight.
    void FitTreeAboveFindDialog();

    CommandDispatcher* m_dispatcher;
    QTreeView* m_tree;
    CNotesTreeModel* m_model;
    QTimer m_refresh;
    CReminderScan* m_reminders;
    bool m_stale = false;
    bool m_sheetOpen = false;
    CFindDlg* m_find = nullptr;
    // The item the last Find selected, and what it searched for.
    struct FoundItem {
        std::int32_t id;
        FindOptions options;
    };
    std::optional<FoundItem> m_found;
};

// The body of a new note: the rich text of resource 255.
QString NewNoteText();

} // namespace hl
