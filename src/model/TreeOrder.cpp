#include "model/TreeOrder.h"

#include <algorithm>
#include <unordered_set>

#include "model/TextUtil.h"

namespace hl {

bool TreeLess(const NoteItem& a, const NoteItem& b) {
    const bool aFolder = a.IsFolder != 0;
    const bool bFolder = b.IsFolder != 0;
    if (aFolder != bFolder)
        return aFolder;
    const int c = CompareNoCase(a.Title, b.Title);
    if (c != 0)
        return c < 0;
    return a.Id < b.Id;
}

TreeIndex::TreeIndex(const NotesMgr& db) : m_db(db) {
    // Sorting pointers keeps the comparisons free of look-ups by Id.
    std::unordered_map<std::int32_t, std::vector<const NoteItem*>> groups;
    groups.reserve(db.Items.size() / 4 + 1);
    for (const auto& [id, item] : db.Items)
        groups[item.ParentId].push_back(&item);
    m_children.reserve(groups.size());
    for (auto& [parent, items] : groups) {
        std::sort(items.begin(), items.end(),
                  [](const NoteItem* x, const NoteItem* y) { return TreeLess(*x, *y); });
        std::vector<std::int32_t>& ids = m_children[parent];
        ids.reserve(items.size());
        for (const NoteItem* item : items)
            ids.push_back(item->Id);
    }
}

const std::vector<std::int32_t>& TreeIndex::Children(std::int32_t parentId) const {
    static const std::vector<std::int32_t> none;
    auto it = m_children.find(parentId);
    return it == m_children.end() ? none : it->second;
}

std::vector<TreeIndex::Row> TreeIndex::Flatten() const {
    std::vector<Row> rows;
    rows.reserve(m_db.Items.size());
    // Explicit stack: the depth of the tree comes from the file. The parent links come from the
    // file too: an item whose Id is -1 (the top level's key) or a cycle through it would lead the
    // walk back to where it was, so every item is shown at most once.
    std::unordered_set<std::int32_t> seen;
    seen.reserve(m_db.Items.size());
    std::vector<Row> stack;
    const auto& top = Children(-1);
    for (auto it = top.rbegin(); it != top.rend(); ++it)
        stack.push_back({*it, 0});
    while (!stack.empty()) {
        const Row row = stack.back();
        stack.pop_back();
        if (!seen.insert(row.id).second)
            continue;
        rows.push_back(row);
        const NoteItem* item = m_db.FindItem(row.id);
        // The children of -1 are the top level, already on the way: item -1 shows as a leaf.
        if (!item || item->IsFolder == 0 || row.id == -1)
            continue;
        const auto& kids = Children(row.id);
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            if (seen.count(*it) == 0)
                stack.push_back({*it, row.depth + 1});
        }
    }
    return rows;
}

} // namespace hl
