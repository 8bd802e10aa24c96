#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "model/FindMatch.h"

namespace hl {

class NotesMgr;

// The search text of one Find, prepared once for the whole walk over the items.
class FindQuery {
public:
    explicit FindQuery(FindOptions options);

    const FindOptions& Options() const { return m_options; }
    // The text in the case the candidates are compared in.
    const std::u16string& Text() const { return m_text; }
    // The same text in the cache's compact form.
    std::string_view Key() const { return m_key; }

private:
    FindOptions m_options;
    std::u16string m_text;
    std::string m_key;
};

// What Find tests of each item, made once and kept, so that a search does not render every body
// again: the title and the visible plain text of the body, each as it stands and lower-cased. The
// texts are held compactly, each UTF-16 code unit as the bytes of its UTF-8 form (surrogates one by
// one), which keeps occurrences exact and makes Latin text cost one byte a character; a
// lower-cased form that equals the text is not stored. An entry is made on the item's first test
// and kept until the item changes (Invalidate) or the database is replaced (Clear).
class FindCache {
public:
    // Makes the entries of every item of the database that has none, spread over the cores.
    void Fill(const NotesMgr& db);
    // True after Fill until the next Clear; items added since are made on their first test.
    bool Filled() const { return m_filled; }

    // The Ids of the database's items that pass Find's item test, ascending. Items without an
    // entry get one. The entries are visited in Id order, as they lie in memory: a walk in the
    // tree's order over 100000 entries would wait on memory at every item.
    std::vector<std::int32_t> MatchingItems(const NotesMgr& db, const FindQuery& query);

    // The item's title or body changed, or the item was removed.
    void Invalidate(std::int32_t id);
    // The database was replaced as a whole.
    void Clear();

    std::size_t Entries() const { return m_entries.size(); }
    // The bytes of text the entries hold.
    std::size_t TextBytes() const;

private:
    struct Entry {
        // The title, the lower-cased title, the body and the lower-cased body, one after another.
        std::string bytes;
        std::uint32_t titleEnd = 0;
        std::uint32_t lowerTitleEnd = 0;
        std::uint32_t bodyEnd = 0;
    };
    static Entry MakeEntry(const NoteItem& item);
    static bool FieldMatches(std::string_view text, std::string_view lower, const FindQuery& query);
    static bool EntryMatches(const Entry& entry, const FindQuery& query);

    // In Id order, like the database's items, so that both are read side by side.
    std::map<std::int32_t, Entry> m_entries;
    bool m_filled = false;
};

// The compact form: each UTF-16 code unit as the one to three bytes of its UTF-8 form.
void AppendCompact(std::string& out, std::u16string_view text);
std::u16string FromCompact(std::string_view bytes);

} // namespace hl
