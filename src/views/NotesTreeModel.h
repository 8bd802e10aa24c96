#pragma once

#include <QAbstractItemModel>
#include <QIcon>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace hl {

class NotesMgr;
struct NoteItem;

// The tree of the open database as the view shows it. It keeps, per shown item, the ordered
// children of the last rebuild and its own row among its siblings, so every index and parent
// is found in constant time. Operations patch it (append, remove, relabel); only a rebuild
// sorts. Labels, images and the bold state are read from the database by Id when asked for.
class CNotesTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // The sorted child Ids of an item (-1: the top level).
    using ChildSource = std::function<const std::vector<std::int32_t>&(std::int32_t parentId)>;

    explicit CNotesTreeModel(const NotesMgr& mgr, QObject* parent = nullptr);

    // A full clear and refill from the database, children grouped by parent in one pass.
    void Rebuild();
    // The same refill with the children taken from another source.
    void RebuildFrom(const ChildSource& children);

    QModelIndex IndexOf(std::int32_t id) const;
    // The Id an index shows, or -2 for an invalid index.
    std::int32_t IdAt(const QModelIndex& index) const;
    // Adds a row for the item as the last child of the shown item parentId; returns its index.
    QModelIndex AppendChild(std::int32_t parentId, std::int32_t id);
    // Removes the row of the item together with the rows below it.
    void RemoveRow(std::int32_t id);
    // The item's label, image or bold state changed.
    void Relabel(std::int32_t id);
    // The number of shown items.
    std::size_t Size() const { return m_nodes.size(); }
    // Calls visit with every shown Id in display order (an item, then the items under it, then
    // its next sibling), from the rows themselves; stops when visit returns false.
    void VisitInOrder(const std::function<bool(std::int32_t id)>& visit) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Node {
        std::int32_t id = -1;
        Node* parent = nullptr;
        int row = 0;
        std::vector<Node*> children;
    };

    Node* NodeOf(const QModelIndex& index) const;
    Node* FindNode(std::int32_t id) const;
    QModelIndex IndexOfNode(const Node* node) const;
    void Fill(const ChildSource& children);

    const NotesMgr& m_mgr;
    Node m_root; // the invisible top level, Id -1
    // Node-based: a node keeps its address while others are added.
    std::unordered_map<std::int32_t, Node> m_nodes;
};

// The text a tree item shows: the database title (with the note about a missing password) for
// the database item, else the item's title.
QString TreeLabel(const NotesMgr& mgr, const NoteItem& item);
// The icon of the tree's image numbering: the database picture, folder Icon + 1, note Icon + 17.
int TreeImage(const NoteItem& item);
QIcon TreeImageIcon(int image);
// The database item is the one whose parent is -1 (the item with Id 0).
bool IsDatabaseItem(const NoteItem& item);

} // namespace hl
