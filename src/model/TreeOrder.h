#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "model/NotesMgr.h"

namespace hl {

// Sibling order of the tree: folders before notes, then titles without regard to case;
// equal titles keep ascending Id order.
bool TreeLess(const NoteItem& a, const NoteItem& b);

// The children of every item, sorted, built in one pass over the items grouped by parent
// (never one scan of all items per folder).
class TreeIndex {
public:
    explicit TreeIndex(const NotesMgr& db);

    // Sorted child Ids of the item (or of -1, the top level). Empty when there are none.
    const std::vector<std::int32_t>& Children(std::int32_t parentId) const;

    struct Row {
        std::int32_t id;
        int depth;
    };
    // Depth-first display order from the top level: each item, then (for folders) its children.
    std::vector<Row> Flatten() const;

private:
    const NotesMgr& m_db;
    std::unordered_map<std::int32_t, std::vector<std::int32_t>> m_children;
};

} // namespace hl
