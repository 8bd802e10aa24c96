/*
 * Presents the NotesMgr items as a Qt tree model made of Node records keyed by Id, each holding
 * its parent, its row and its ordered children, whose addresses back the model indexes. Rebuild or
 * RebuildFrom refills every node inside a model reset, and AppendChild, RemoveRow and Relabel
 * patch single rows with the matching begin/end calls or dataChanged. data reads the label, icon
 * and bold state from the database by Id on each request, so a node holds no copy of them. The
 * free functions compute the label and the image number, which the preview pane uses too.
 */
#include "views/NotesTreeModel.h"

#include <QFont>
#include <QIcon>
#include <QWidget>

#include "document/NotesDoc.h"
#include "model/NotesMgr.h"
#include "model/TreeOrder.h"
#include "widgets/Icons.h"
#include "widgets/Strings.h"

namespace hl {

namespace {
// Image 0 is the database, 1 to 16 are folders and 17 upward are notes, so a folder Icon of 3
// becomes image 4 and a note Icon of 2 becomes image 19; a folder Icon keeps its meaning only from
// 0 to 15.
constexpr int kFirstFolderImage = 1;
constexpr int kFirstNoteImage = 17;
} // namespace

bool IsDatabaseItem(const NoteItem& item) {
    return item.ParentId == -1;
}

QString TreeLabel(const NotesMgr& mgr, const NoteItem& item) {
    if (!IsDatabaseItem(item))
        return FromU16(item.Title);
    QString label = FromU16(mgr.Title);
    if (mgr.Password.empty())
        label += Str(ids::PasswordNotSet);
    return label;
}

int TreeImage(const NoteItem& item) {
    if (IsDatabaseItem(item))
        return 0;
    return item.IsFolder != 0 ? item.Icon + kFirstFolderImage : item.Icon + kFirstNoteImage;
}

QIcon TreeImageIcon(int image) {
    if (image == 0)
        return DatabaseIcon();
    // Any number below 17 other than 0 is read back as a folder image.
    if (image < kFirstNoteImage)
        return FolderIcon(image - kFirstFolderImage);
    return NoteIcon(image - kFirstNoteImage);
}

CNotesTreeModel::CNotesTreeModel(const NotesMgr& mgr, QObject* parent)
    : QAbstractItemModel(parent), m_mgr(mgr) {}

void CNotesTreeModel::Rebuild() {
    // The lambda returns references into tree, which lives until RebuildFrom returns.
    const TreeIndex tree(m_mgr);
    RebuildFrom([&tree](std::int32_t parentId) -> const std::vector<std::int32_t>& {
        return tree.Children(parentId);
    });
}

void CNotesTreeModel::RebuildFrom(const ChildSource& children) {
    // The reset brackets the refill, because clearing m_nodes frees every node that existing
    // indexes point to.
    beginResetModel();
    Fill(children);
    endResetModel();
}

void CNotesTreeModel::Fill(const ChildSource& children) {
    m_nodes.clear();
    m_nodes.reserve(m_mgr.Items.size());
    m_root.children.clear();
    // Explicit stack: the depth of the tree comes from the file. Each item has one parent, so a
    // walk down from the top level meets every shown item once.
    std::vector<Node*> pending{&m_root};
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        // The root asks with its Id of -1 for the top level.
        const std::vector<std::int32_t>& ids = children(node->id);
        node->children.reserve(ids.size());
        for (std::int32_t id : ids) {
            const NoteItem* item = m_mgr.FindItem(id);
            // Skips Ids with no item and an item listed as its own child.
            if (!item || id == node->id)
                continue;
            auto [it, added] = m_nodes.try_emplace(id);
            // An Id met a second time, through a loop in the data or a second parent, is skipped,
            // so each item shows once and the walk ends.
            if (!added)
                continue;
            Node& child = it->second;
            child.id = id;
            child.parent = node;
            // A node's row is always its position in its parent's children, which index and parent
            // rely on.
            child.row = static_cast<int>(node->children.size());
            node->children.push_back(&child);
            // Only folders (the database item included) show what lies below them.
            if (item->IsFolder != 0)
                pending.push_back(&child);
        }
    }
}

void CNotesTreeModel::VisitInOrder(const std::function<bool(std::int32_t id)>& visit) const {
    // Explicit stack, children pushed last first so that they come out in row order.
    std::vector<const Node*> pending(m_root.children.rbegin(), m_root.children.rend());
    while (!pending.empty()) {
        const Node* node = pending.back();
        pending.pop_back();
        if (!visit(node->id))
            return;
        pending.insert(pending.end(), node->children.rbegin(), node->children.rend());
    }
}

CNotesTreeModel::Node* CNotesTreeModel::FindNode(std::int32_t id) const {
    auto it = m_nodes.find(id);
    // The const_cast hands out a mutable Node for createIndex from const model methods.
    return it == m_nodes.end() ? nullptr : const_cast<Node*>(&it->second);
}

CNotesTreeModel::Node* CNotesTreeModel::NodeOf(const QModelIndex& index) const {
    if (!index.isValid())
        return const_cast<Node*>(&m_root);
    return static_cast<Node*>(index.internalPointer());
}

QModelIndex CNotesTreeModel::IndexOfNode(const Node* node) const {
    if (!node || node == &m_root)
        return {};
    return createIndex(node->row, 0, const_cast<Node*>(node));
}

QModelIndex CNotesTreeModel::IndexOf(std::int32_t id) const {
    return IndexOfNode(FindNode(id));
}

std::int32_t CNotesTreeModel::IdAt(const QModelIndex& index) const {
    return index.isValid() ? NodeOf(index)->id : -2;
}

QModelIndex CNotesTreeModel::AppendChild(std::int32_t parentId, std::int32_t id) {
    Node* parent = parentId == -1 ? &m_root : FindNode(parentId);
    // An unknown parent or an Id already shown leaves the model unchanged and returns an invalid
    // index.
    if (!parent || FindNode(id))
        return {};
    const int row = static_cast<int>(parent->children.size());
    beginInsertRows(IndexOfNode(parent), row, row);
    Node& child = m_nodes[id];
    child.id = id;
    child.parent = parent;
    child.row = row;
    parent->children.push_back(&child);
    endInsertRows();
    return IndexOfNode(&child);
}

void CNotesTreeModel::RemoveRow(std::int32_t id) {
    Node* node = FindNode(id);
    if (!node)
        return;
    Node* parent = node->parent;
    const int row = node->row;
    beginRemoveRows(IndexOfNode(parent), row, row);
    parent->children.erase(parent->children.begin() + row);
    // Later siblings move up one row to keep rows equal to positions: removing row 1 of four
    // renumbers rows 2 and 3 to 1 and 2.
    for (std::size_t i = static_cast<std::size_t>(row); i < parent->children.size(); ++i)
        parent->children[i]->row = static_cast<int>(i);
    std::vector<Node*> doomed{node};
    while (!doomed.empty()) {
        Node* gone = doomed.back();
        doomed.pop_back();
        // The children are queued before the erase, because erasing destroys the node together
        // with its list of children.
        doomed.insert(doomed.end(), gone->children.begin(), gone->children.end());
        m_nodes.erase(gone->id);
    }
    endRemoveRows();
}

void CNotesTreeModel::Relabel(std::int32_t id) {
    const QModelIndex index = IndexOf(id);
    if (index.isValid())
        Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::DecorationRole, Qt::FontRole});
}

QModelIndex CNotesTreeModel::index(int row, int column, const QModelIndex& parent) const {
    const Node* node = NodeOf(parent);
    // A single column; rows outside the parent's children give an invalid index.
    if (column != 0 || row < 0 || row >= static_cast<int>(node->children.size()))
        return {};
    return createIndex(row, 0, node->children[static_cast<std::size_t>(row)]);
}

QModelIndex CNotesTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid())
        return {};
    return IndexOfNode(NodeOf(child)->parent);
}

int CNotesTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return static_cast<int>(NodeOf(parent)->children.size());
}

int CNotesTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

bool CNotesTreeModel::hasChildren(const QModelIndex& parent) const {
    return rowCount(parent) > 0;
}

QVariant CNotesTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    // Between a change of the whole database and the rebuild an Id may name nothing.
    const NoteItem* item = m_mgr.FindItem(NodeOf(index)->id);
    if (!item)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return TreeLabel(m_mgr, *item);
    case Qt::DecorationRole:
        return TreeImageIcon(TreeImage(*item));
    case Qt::FontRole:
        // Bold marks a note with its reminder on; a folder is never bold.
        if (item->IsFolder == 0 && item->ReminderOn != 0) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::UserRole:
        // UserRole carries the item's Id.
        return item->Id;
    default:
        return {};
    }
}

Qt::ItemFlags CNotesTreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace hl
