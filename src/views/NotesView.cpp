#include "views/NotesView.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFile>
#include <QGestureEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTapAndHoldGesture>
#include <QTreeView>
#include <QVBoxLayout>
#include <optional>

#include "document/NotesDoc.h"
#include "editing/NotePropNotes.h"
#include "editing/AttachmentFlow.h"
#include "editing/NotePropSheet.h"
#include "model/NotesMgr.h"
#include "views/NotesTreeModel.h"
#include "views/ReminderScan.h"
#include "widgets/Prompter.h"
#include "widgets/RichEdit.h"
#include "widgets/Strings.h"

// The resources live in a static library, whose registration the linker would drop unless
// something refers to it.
static void InitNoteResources() {
    Q_INIT_RESOURCE(notes);
}

namespace hl {

namespace {

// The context menus by item kind; an empty entry is a separator.
using MenuTable = std::initializer_list<std::optional<CommandId>>;
const MenuTable kNoteMenu = {
    CommandId::OpenItem, std::nullopt,      CommandId::Cut, CommandId::Copy,
    std::nullopt,        CommandId::Delete, std::nullopt,   CommandId::DatabaseProperties};
const MenuTable kFolderMenu = {CommandId::OpenItem, std::nullopt,         CommandId::Paste,
                               std::nullopt,        CommandId::NewFolder, CommandId::NewNote,
                               CommandId::Delete,   std::nullopt,         CommandId::DatabaseProperties};
const MenuTable kDatabaseMenu = {CommandId::OpenItem,
                                 std::nullopt,
                                 CommandId::Paste,
                                 std::nullopt,
                                 CommandId::NewNote,
                                 std::nullopt,
                                 CommandId::DatabaseProperties,
                                 CommandId::EditTemplates};

constexpr int kNoSelection = -2;

} // namespace

QString NewNoteText() {
    InitNoteResources();
    QFile file(QStringLiteral(":/notes/255.rtf"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The resource is bytes of the Western code page.
    return QString::fromLatin1(file.readAll());
}

CNotesView::CNotesView(CNotesDoc& doc, CommandDispatcher* dispatcher, QWidget* parent)
    : CViewBase(doc, parent), m_dispatcher(dispatcher), m_tree(new QTreeView(this)),
      m_model(new CNotesTreeModel(doc.Mgr(), this)),
      m_reminders(new CReminderScan(
          doc, this,
          // The alerts wait for the tree of a new database, and never cover an open sheet.
          [this] { return m_sheetOpen || m_stale || m_refresh.isActive(); },
          // A note edited from the alerts: its label, and what Find keeps of it, follow.
          [this](std::int32_t id) {
              m_model->Relabel(id);
              ItemsChanged({id});
          })) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);
    setFocusProxy(m_tree);

    m_tree->setModel(m_model);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setUniformRowHeights(true);
    m_tree->setIconSize(QSize(16, 16));
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setDragDropMode(QAbstractItemView::NoDragDrop);
    m_tree->setDragEnabled(false);
    // A double tap opens the item; it does not also fold it behind the sheet.
    m_tree->setExpandsOnDoubleClick(false);
    m_tree->setContextMenuPolicy(Qt::DefaultContextMenu);
    m_tree->installEventFilter(this);
    m_tree->viewport()->installEventFilter(this);
    m_tree->viewport()->grabGesture(Qt::TapAndHoldGesture);
    // A file dropped on a note is attached to it.
    m_tree->viewport()->setAcceptDrops(true);

    connect(m_tree, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            Dispatch(CommandId::OpenItem);
    });
    connect(m_tree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CViewBase::SelectionChanged);

    m_refresh.setSingleShot(true);
    m_refresh.setInterval(kRefreshDelayMs);
    connect(&m_refresh, &QTimer::timeout, this, [this] {
        // A rebuild under an open sheet would take away the selection the sheet's opener uses.
        if (m_sheetOpen)
            m_refresh.start();
        else
            RebuildTree();
    });
    // The shared hidden control that turns bodies into plain text lives with the tree.
    CreatePlainTextHelper(m_tree);
    OnUpdate();
}

void CNotesView::OnUpdate() {
    // Until the rebuild the rows may name items of the database that was replaced: no command
    // acts on them.
    m_stale = true;
    // The database was replaced or changed as a whole: Find renders its texts anew.
    if (m_find)
        m_find->Cache().Clear();
    m_found.reset();
    // Starting it again restarts the delay, so a burst of updates rebuilds once.
    m_refresh.start();
    // A database just opened or made may hold reminders that fell due meanwhile.
    m_reminders->StartPeriod();
    m_reminders->Request();
}

bool CNotesView::event(QEvent* event) {
    // The window activation reaches the view through its window.
    if (event->type() == QEvent::WindowActivate)
        m_reminders->Request();
    return CViewBase::event(event);
}

void CNotesView::RebuildTree() {
    m_refresh.stop();
    m_stale = false;
    m_model->Rebuild();
    const QModelIndex first = m_model->index(0, 0);
    if (first.isValid())
        m_tree->expand(first);
    m_tree->selectionModel()->clear();
    Q_EMIT SelectionChanged();
}

std::int32_t CNotesView::SelectedId() const {
    if (m_stale)
        return kNoSelection;
    const QModelIndexList rows = m_tree->selectionModel()->selectedRows();
    return rows.isEmpty() ? kNoSelection : m_model->IdAt(rows.constFirst());
}

void CNotesView::SelectItem(std::int32_t id) {
    const QModelIndex index = m_model->IndexOf(id);
    if (!index.isValid())
        return;
    m_tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
    m_tree->scrollTo(index);
}

CNotesView::Kind CNotesView::SelectedKind() const {
    const NoteItem* item = Doc().Mgr().FindItem(SelectedId());
    if (!item)
        return Kind::None;
    if (IsDatabaseItem(*item))
        return Kind::Database;
    return item->IsFolder != 0 ? Kind::Folder : Kind::Note;
}

bool CNotesView::HandlesCommand(CommandId id) const {
    switch (id) {
    case CommandId::OpenItem:
    case CommandId::NewFolder:
    case CommandId::NewNote:
    case CommandId::Cut:
    case CommandId::Copy:
    case CommandId::Paste:
    case CommandId::Delete:
    case CommandId::Find:
    case CommandId::FindAlt:
    case CommandId::FindNext:
        return true;
    default:
        return false;
    }
}

bool CNotesView::CommandEnabled(CommandId id) const {
    const Kind kind = SelectedKind();
    switch (id) {
    case CommandId::Cut:
    case CommandId::Copy:
        return kind == Kind::Note;
    case CommandId::Paste:
        return (kind == Kind::Folder || kind == Kind::Database) && Doc().Clipboard() != nullptr;
    case CommandId::OpenItem:
        return kind != Kind::None;
    case CommandId::Delete:
        return kind != Kind::Database;
    default:
        return true;
    }
}

void CNotesView::RunCommand(CommandId id) {
    switch (id) {
    case CommandId::OpenItem:
        OnOpen();
        break;
    case CommandId::NewFolder:
        OnNewItem(true);
        break;
    case CommandId::NewNote:
        OnNewItem(false);
        break;
    case CommandId::Cut:
        OnCut();
        break;
    case CommandId::Copy:
        OnCopy();
        break;
    case CommandId::Paste:
        OnPaste();
        break;
    case CommandId::Delete:
        OnDelete();
        break;
    case CommandId::Find:
    case CommandId::FindAlt:
        OnFind();
        break;
    case CommandId::FindNext:
        OnFindNext();
        break;
    default:
        break;
    }
}

void CNotesView::Dispatch(CommandId id) {
    if (m_dispatcher) {
        m_dispatcher->Execute(id);
    } else if (HandlesCommand(id)) {
        RunCommand(id);
    } else if (Doc().HandlesCommand(id)) {
        Doc().RunCommand(id);
    }
}

bool CNotesView::RunSheet(NoteItem& item, bool folder, const FindOptions* occurrence) {
    CNotePropSheet sheet(Doc().Mgr(), item, folder, Doc().Prompts(), this);
    if (occurrence && sheet.NotesPage())
        sheet.NotesPage()->ShowOccurrence(*occurrence);
    m_sheetOpen = true;
    const bool ok = Doc().Prompts().Exec(sheet) == QDialog::Accepted;
    m_sheetOpen = false;
    return ok;
}

void CNotesView::OnOpen() {
    const std::int32_t id = SelectedId();
    NotesMgr& mgr = Doc().Mgr();
    const NoteItem* stored = mgr.FindItem(id);
    if (!stored)
        return;
    if (IsDatabaseItem(*stored)) {
        Dispatch(CommandId::DatabasePropertiesFromOpen);
        return;
    }
    NoteItem copy = *stored;
    // Opening what Find just selected shows the occurrence it found.
    const FindOptions* occurrence = m_found && m_found->id == id ? &m_found->options : nullptr;
    if (!RunSheet(copy, copy.IsFolder != 0, occurrence))
        return;
    NoteItem* target = mgr.FindItem(id);
    if (!target)
        return;
    // A changed reminder fires anew; the item keeps its place until the next rebuild.
    WriteBackItem(*target, copy);
    ItemsChanged({id});
    m_model->Relabel(id);
    Doc().SetModified(true);
}

void CNotesView::AddUnder(std::int32_t target, const NoteItem& content, bool folder) {
    NotesMgr& mgr = Doc().Mgr();
    const std::int32_t id = mgr.AddItem(target, content.Icon, folder, {}, {}, {}, content.LastEdited);
    mgr.FindItem(id)->ContentCopyFrom(content);
    ItemsChanged({id});
    m_model->AppendChild(target, id);
    m_tree->expand(m_model->IndexOf(target));
    SelectItem(id);
    Doc().SetModified(true);
}

void CNotesView::OnNewItem(bool folder) {
    NoteItem fresh;
    fresh.Title = ToU16(Str(folder ? ids::NewFolderTitle : ids::NewNoteTitle));
    if (!folder)
        fresh.Text = ToU16(NewNoteText());
    if (!RunSheet(fresh, folder))
        return;
    // What the user wrote is never dropped: with nothing selected (after start-up, Open, New or
    // a rebuild) it goes under the database item, as if that were selected.
    if (m_stale)
        RebuildTree();
    const NoteItem* selected = Doc().Mgr().FindItem(SelectedId());
    if (!selected)
        selected = Doc().Mgr().FindItem(kRootId);
    if (!selected)
        return;
    AddUnder(selected->IsFolder != 0 ? selected->Id : selected->ParentId, fresh, folder);
}

void CNotesView::OnCopy() {
    if (SelectedKind() != Kind::Note)
        return;
    Doc().SetClipboard(Doc().Mgr().FindItem(SelectedId()));
}

void CNotesView::OnCut() {
    if (SelectedKind() != Kind::Note)
        return;
    const std::int32_t id = SelectedId();
    Doc().SetClipboard(Doc().Mgr().FindItem(id));
    ItemsChanged({id});
    m_model->RemoveRow(id);
    Doc().Mgr().RemoveItem(id);
    Doc().SetModified(true);
}

void CNotesView::OnPaste() {
    const Kind kind = SelectedKind();
    const NoteItem* clip = Doc().Clipboard();
    if ((kind != Kind::Folder && kind != Kind::Database) || !clip)
        return;
    // Each paste is an independent copy: a new Id and its own attachment bytes.
    AddUnder(SelectedId(), *clip, false);
}

void CNotesView::OnDelete() {
    const Kind kind = SelectedKind();
    if (kind == Kind::None || kind == Kind::Database)
        return;
    const std::int32_t id = SelectedId();
    const QString question = Str(kind == Kind::Note ? ids::ConfirmDeleteNote : ids::ConfirmDeleteFolder);
    if (Doc().Prompts().Message(this, question, MsgIcon::Question, MsgButtons::OkCancel) != MsgAnswer::Ok)
        return;
    ItemsChanged(Doc().Mgr().CollectSubtree(id));
    m_model->RemoveRow(id);
    Doc().Mgr().RemoveItemTree(id);
    Doc().SetModified(true);
}
void CNotesView::ItemsChanged(const std::vector<std::int32_t>& ids) {
    if (!m_find)
        return;
    for (std::int32_t id : ids)
        m_find->Cache().Invalidate(id);
}

void CNotesView::RebuildIfDue() {
    if (m_stale)
        RebuildTree();
}

void CNotesView::OnFind() {
    if (!m_find) {
        m_find = new CFindDlg(*this, Doc().Mgr(), Doc().Prompts(), this);
        m_find->installEventFilter(this);
    }
    m_find->ShowDialog();
}

void CNotesView::OnFindNext() {
    if (m_find)
        m_find->OnFind();
    else
        OnFind();
}

void CNotesView::VisitShownItems(const std::function<bool(std::int32_t id)>& visit) {
    RebuildIfDue();
    m_model->VisitInOrder(visit);
}

std::int32_t CNotesView::SelectedItemId() {
    RebuildIfDue();
    return SelectedId();
}

void CNotesView::SelectFirstItem() {
    RebuildIfDue();
    SelectItem(m_model->IdAt(m_model->index(0, 0)));
}

void CNotesView::ShowFoundItem(std::int32_t id, const FindOptions& options) {
    const QModelIndex index = m_model->IndexOf(id);
    if (!index.isValid())
        return;
    // The item's folders open down to it.
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        m_tree->expand(parent);
    FitTreeAboveFindDialog();
    SelectItem(id);
    m_found = FoundItem{id, options};
    // Where the dialog stands over the middle of the tree, the row moves to a part that it
    // leaves free.
    if (!m_find || !m_find->isVisible())
        return;
    const QRect dialog = m_find->frameGeometry();
    auto covered = [&] {
        const QRect row = m_tree->visualRect(index);
        return QRect(m_tree->viewport()->mapToGlobal(row.topLeft()), row.size()).intersects(dialog);
    };
    for (auto hint : {QAbstractItemView::PositionAtTop, QAbstractItemView::PositionAtBottom}) {
        if (!covered())
            break;
        m_tree->scrollTo(index, hint);
    }
}

void CNotesView::FitTreeAboveFindDialog() {
    int hidden = 0;
    if (m_find && m_find->isVisible()) {
        const QRect dialog = m_find->frameGeometry();
        const QRect area(mapToGlobal(QPoint(0, 0)), size());
        if (dialog.intersects(area) && dialog.top() > area.top() && dialog.bottom() >= area.bottom())
            hidden = area.bottom() + 1 - dialog.top();
    }
    if (layout()->contentsMargins().bottom() == hidden)
        return;
    layout()->setContentsMargins(0, 0, 0, hidden);
    layout()->activate();
}


std::int32_t CNotesView::DropTargetAt(QPoint viewportPos) const {
    if (m_stale || m_sheetOpen)
        return kNoSelection;
    const QModelIndex index = m_tree->indexAt(viewportPos);
    const NoteItem* item = index.isValid() ? Doc().Mgr().FindItem(m_model->IdAt(index)) : nullptr;
    // Only notes keep files: a folder's sheet has no page to show one.
    return item && item->IsFolder == 0 && !IsDatabaseItem(*item) ? item->Id : kNoSelection;
}

bool CNotesView::AttachDroppedFile(QPoint viewportPos, const QString& path) {
    const std::int32_t id = DropTargetAt(viewportPos);
    if (id == kNoSelection)
        return false;
    SelectItem(id);
    // The questions run a modal loop: work on a copy and look the note up again afterwards.
    NoteItem copy = *Doc().Mgr().FindItem(id);
    if (!AttachFile(copy, path, Doc().Prompts(), this, true))
        return false;
    NoteItem* stored = Doc().Mgr().FindItem(id);
    if (!stored)
        return false;
    stored->AttachName = std::move(copy.AttachName);
    stored->AttachSize = copy.AttachSize;
    stored->AttachTime = copy.AttachTime;
    stored->AttachData = std::move(copy.AttachData);
    // What shows the note (the preview) follows.
    m_model->Relabel(id);
    Doc().SetModified(true);
    return true;
}

void CNotesView::ContextMenuAt(QPoint viewportPos, QPoint globalPos) {
    const QModelIndex index = m_tree->indexAt(viewportPos);
    if (!index.isValid())
        return;
    SelectItem(m_model->IdAt(index));
    const Kind kind = SelectedKind();
    if (kind == Kind::None)
        return;
    const MenuTable& table = kind == Kind::Database ? kDatabaseMenu
                             : kind == Kind::Folder ? kFolderMenu
                                                    : kNoteMenu;
    QMenu menu(this);
    for (const std::optional<CommandId>& id : table) {
        if (!id) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(CommandText(*id));
        action->setData(static_cast<int>(*id));
        // Only Paste is greyed here, and only for an empty clipboard.
        if (*id == CommandId::Paste)
            action->setEnabled(Doc().Clipboard() != nullptr);
    }
    QAction* chosen = Doc().Prompts().ExecMenu(menu, globalPos);
    if (chosen && chosen->isEnabled() && chosen->data().isValid())
        Dispatch(static_cast<CommandId>(chosen->data().toInt()));
}

bool CNotesView::eventFilter(QObject* watched, QEvent* event) {
    if (m_find && watched == m_find) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
            FitTreeAboveFindDialog();
            break;
        default:
            break;
        }
        return CViewBase::eventFilter(watched, event);
    }
    if (watched == m_tree && event->type() == QEvent::ContextMenu) {
        // The menu key: the menu of the selected item, over its row.
        const QModelIndex index = m_model->IndexOf(SelectedId());
        if (index.isValid()) {
            const QPoint at = m_tree->visualRect(index).center();
            ContextMenuAt(at, m_tree->viewport()->mapToGlobal(at));
        }
        return true;
    }
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                Dispatch(CommandId::OpenItem);
                return true;
            case Qt::Key_Delete:
                Dispatch(CommandId::Delete);
                return true;
            default:
                break;
            }
        }
    } else if (watched == m_tree->viewport()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            const bool oneFile = !DroppedFile(drag->mimeData()).isEmpty();
            // Entering takes any one file, so that the moves over the rows are reported; a move
            // takes it only over a note.
            if (oneFile && (event->type() == QEvent::DragEnter ||
                            DropTargetAt(drag->position().toPoint()) != kNoSelection)) {
                drag->setDropAction(Qt::CopyAction);
                drag->accept();
            } else {
                drag->ignore();
            }
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QString path = DroppedFile(drop->mimeData());
            if (!path.isEmpty() && DropTargetAt(drop->position().toPoint()) != kNoSelection) {
                drop->setDropAction(Qt::CopyAction);
                drop->accept();
                AttachDroppedFile(drop->position().toPoint(), path);
            }
            return true;
        }
        default:
            break;
        }
        if (event->type() == QEvent::ContextMenu) {
            auto* menu = static_cast<QContextMenuEvent*>(event);
            ContextMenuAt(menu->pos(), menu->globalPos());
            return true;
        }
        if (event->type() == QEvent::Gesture) {
            auto* gestures = static_cast<QGestureEvent*>(event);
            if (auto* hold = static_cast<QTapAndHoldGesture*>(gestures->gesture(Qt::TapAndHoldGesture))) {
                if (hold->state() == Qt::GestureFinished) {
                    const QPoint global = hold->position().toPoint();
                    ContextMenuAt(m_tree->viewport()->mapFromGlobal(global), global);
                }
                gestures->accept(hold);
                return true;
            }
        }
    }
    return CViewBase::eventFilter(watched, event);
}

} // namespace hl
