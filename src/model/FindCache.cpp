#include "model/FindCache.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <thread>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "model/NotesMgr.h"
#include "model/TextUtil.h"
#include "rtf/RichToPlain.h"

namespace hl {

namespace {

// Items per share of the parallel fill: small enough to balance uneven bodies.
constexpr std::size_t kFillChunk = 256;
// The largest scratch buffer a thread keeps between entries.
constexpr std::size_t kKeptBuffer = std::size_t(1) << 20;

// True when key occurs in haystack. Most items hold no occurrence, so the search first tests the
// key's first and last bytes at sixteen positions at once and compares only where both fit.
bool Contains(std::string_view haystack, std::string_view key) {
    const std::size_t k = key.size();
    if (k > haystack.size())
        return false;
    if (k < 2)
        return k == 0 || std::memchr(haystack.data(), key[0], haystack.size()) != nullptr;
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(key.front());
    const __m128i last = _mm_set1_epi8(key.back());
    const char* p = haystack.data();
    std::size_t i = 0;
    for (; i + k - 1 + 16 <= haystack.size(); i += 16) {
        const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + k - 1));
        auto mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(starts, first), _mm_cmpeq_epi8(ends, last))));
        while (mask != 0) {
            const auto at = static_cast<std::size_t>(__builtin_ctz(mask));
            if (std::memcmp(p + i + at + 1, key.data() + 1, k - 2) == 0)
                return true;
            mask &= mask - 1;
        }
    }
    // Fewer than sixteen starting positions are left.
    haystack.remove_prefix(i);
#endif
    return ::memmem(haystack.data(), haystack.size(), key.data(), key.size()) != nullptr;
}

} // namespace

namespace {

// Writes the compact form of one code unit; the caller has room for three bytes.
char* PutCompact(char* out, char16_t c) {
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

char* PutCompact(char* out, std::u16string_view text) {
    for (const char16_t c : text)
        out = PutCompact(out, c);
    return out;
}

// The lower-cased text in compact form, or nothing written when lower-casing changes nothing.
char* PutCompactLower(char* out, std::u16string_view text) {
    char* const start = out;
    bool changed = false;
    for (const char16_t c : text) {
        const char16_t lower =
            c < 0x80 ? (c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c) : ToLower(c);
        changed = changed || lower != c;
        out = PutCompact(out, lower);
    }
    return changed ? out : start;
}

} // namespace

void AppendCompact(std::string& out, std::u16string_view text) {
    const std::size_t used = out.size();
    out.resize(used + 3 * text.size());
    out.resize(static_cast<std::size_t>(PutCompact(out.data() + used, text) - out.data()));
}

std::u16string FromCompact(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out += static_cast<char16_t>(b);
            i += 1;
        } else if (b < 0xE0 && i + 1 < bytes.size()) {
            out += static_cast<char16_t>(((b & 0x1F) << 6) | (bytes[i + 1] & 0x3F));
            i += 2;
        } else if (i + 2 < bytes.size()) {
            out += static_cast<char16_t>(((b & 0x0F) << 12) | ((bytes[i + 1] & 0x3F) << 6) |
                                         (bytes[i + 2] & 0x3F));
            i += 3;
        } else {
            break; // only a cut sequence ends here; AppendCompact never writes one
        }
    }
    return out;
}

FindQuery::FindQuery(FindOptions options) : m_options(std::move(options)) {
    m_text = m_options.matchCase ? m_options.text : ToLower(m_options.text);
    AppendCompact(m_key, m_text);
}

FindCache::Entry FindCache::MakeEntry(const NoteItem& item) {
    Entry entry;
    const std::u16string plain = RichToPlain(item.Text);
    // Written first into a buffer of each thread, with room for both forms of both texts at three
    // bytes a code unit, so that the entry is allocated once at its size.
    thread_local std::string buffer;
    const std::size_t room = 6 * (item.Title.size() + plain.size());
    if (buffer.size() < room)
        buffer.resize(room);
    char* const start = buffer.data();
    char* out = PutCompact(start, item.Title);
    entry.titleEnd = static_cast<std::uint32_t>(out - start);
    out = PutCompactLower(out, item.Title);
    entry.lowerTitleEnd = static_cast<std::uint32_t>(out - start);
    out = PutCompact(out, plain);
    entry.bodyEnd = static_cast<std::uint32_t>(out - start);
    out = PutCompactLower(out, plain);
    entry.bytes.assign(start, out);
    // The buffer of an unusually long body is not kept.
    if (buffer.size() > kKeptBuffer)
        std::string().swap(buffer);
    return entry;
}

void FindCache::Fill(const NotesMgr& db) {
    std::vector<const NoteItem*> missing;
    for (const auto& [id, item] : db.Items)
        if (!m_entries.contains(id))
            missing.push_back(&item);
    std::vector<Entry> made(missing.size());
    // Rendering the bodies is the whole cost; the items are independent and only read.
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::atomic<bool> failed{false};
    auto work = [&] {
        try {
            for (;;) {
                const std::size_t begin = next.fetch_add(kFillChunk);
                if (begin >= missing.size() || failed)
                    return;
                const std::size_t end = std::min(missing.size(), begin + kFillChunk);
                for (std::size_t i = begin; i < end; ++i)
                    made[i] = MakeEntry(*missing[i]);
            }
        } catch (...) {
            if (!failed.exchange(true))
                failure = std::current_exception();
        }
    };
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t helpers = std::min(cores, missing.size() / kFillChunk + 1) - 1;
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < helpers; ++i)
        threads.emplace_back(work);
    work();
    for (std::thread& thread : threads)
        thread.join();
    if (failure)
        std::rethrow_exception(failure);
    // Ascending Ids: after the first search after a load every one goes at the end.
    for (std::size_t i = 0; i < missing.size(); ++i)
        m_entries.emplace_hint(m_entries.end(), missing[i]->Id, std::move(made[i]));
    m_filled = true;
}

bool FindCache::FieldMatches(std::string_view text, std::string_view lower, const FindQuery& query) {
    const bool matchCase = query.Options().matchCase;
    // An empty lower-cased form means the text has no capitals.
    const std::string_view candidate = matchCase || lower.empty() ? text : lower;
    // The compact form keeps occurrences exact, so a miss here is a miss.
    if (!Contains(candidate, query.Key()))
        return false;
    if (!query.Options().wholeWord)
        return true;
    return FindOccurrenceSameCase(FromCompact(candidate), query.Text(), true) != std::u16string_view::npos;
}

bool FindCache::EntryMatches(const Entry& entry, const FindQuery& query) {
    const std::string_view bytes = entry.bytes;
    const FindScope scope = query.Options().scope;
    if (scope != FindScope::DescriptionOnly &&
        FieldMatches(bytes.substr(0, entry.titleEnd),
                     bytes.substr(entry.titleEnd, entry.lowerTitleEnd - entry.titleEnd), query))
        return true;
    return scope != FindScope::TitleOnly &&
           FieldMatches(bytes.substr(entry.lowerTitleEnd, entry.bodyEnd - entry.lowerTitleEnd),
                        bytes.substr(entry.bodyEnd), query);
}

std::vector<std::int32_t> FindCache::MatchingItems(const NotesMgr& db, const FindQuery& query) {
    std::vector<std::int32_t> found;
    if (query.Text().empty())
        return found;
    auto entry = m_entries.begin();
    for (const auto& [id, item] : db.Items) {
        // Entries of items that are gone are passed over.
        while (entry != m_entries.end() && entry->first < id)
            ++entry;
        if (entry == m_entries.end() || entry->first != id)
            entry = m_entries.emplace_hint(entry, id, MakeEntry(item));
        if (EntryMatches(entry->second, query))
            found.push_back(id);
        ++entry;
    }
    return found;
}

void FindCache::Invalidate(std::int32_t id) {
    m_entries.erase(id);
}

void FindCache::Clear() {
    m_entries.clear();
    m_filled = false;
}

std::size_t FindCache::TextBytes() const {
    std::size_t total = 0;
    for (const auto& [id, entry] : m_entries)
        total += entry.bytes.capacity();
    return total;
}

} // namespace hl
