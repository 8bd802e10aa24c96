/*
 * Keeps one open notes database: items in Items keyed by ascending Id and linked into a tree by
 * ParentId, templates in a vector, header fields, and a recent-files list kept in an optional
 * SettingsStore. The constructor loads the recent files, seeds the number generator and clears the
 * content. The destructor saves the recent files and wipes Password. Item and template ids come
 * from counters that only grow and skip ids in use, and RaiseCountersPastUsedIds lifts them above
 * the ids a loaded file holds.
 */
#include "model/NotesMgr.h"

#include <algorithm>
#include <chrono>
#include <unordered_map>
#include <unordered_set>

#include "model/Settings.h"
#include "model/TextUtil.h"
#include "storage/SecureWipe.h"

namespace hl {

namespace {
std::uint32_t TickCountMs() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
} // namespace

NotesMgr::NotesMgr(SettingsStore* store) : m_store(store) {
    m_placeholder.Name = u"No Data";
    LoadRecentFiles();
    // Seeded from the low 32 bits of a millisecond steady clock, before Clear draws the first
    // nonce from it.
    m_random = TickCountMs();
    Clear();
}

NotesMgr::~NotesMgr() {
    SaveRecentFiles();
    SecureWipe(Password);
}

std::uint16_t NotesMgr::NextRandom() {
    // A linear congruential generator giving 0..32767; it only feeds the nonce and the filler.
    m_random = m_random * 214013u + 2531011u;
    return static_cast<std::uint16_t>((m_random >> 16) & 0x7FFF);
}

void NotesMgr::Clear() {
    Dirty = false;
    Nonce = NextRandom();
    CheckWord = kCheckWord;
    Version = kStreamVersion;
    NextItemId = 0;
    Title.clear();
    Description.clear();
    Items.clear();
    Templates.clear();
    NextTemplateId = 0;
}

void NotesMgr::NewDatabase() {
    Clear();
    Title = u"Untitled";
    // A new database holds one top-level folder, with parent -1, and the built-in templates.
    AddItem(-1, 0, true, u"Untitled", u"", u"", LocalNow());
    CreateDefaultTemplates();
}

std::int32_t NotesMgr::AddItem(std::int32_t parentId, std::int32_t icon, bool isFolder, std::u16string title,
                               std::u16string text, std::u16string link, const SYSTEMTIME& lastEdited) {
    // A file may carry a counter at or below ids it already uses: skip those (and -1, the key
    // of the top level) so a new item never replaces a stored one. The counter only grows.
    while (NextItemId == 0xFFFFFFFFu || Items.count(static_cast<std::int32_t>(NextItemId)) != 0)
        ++NextItemId;
    NoteItem item;
    const auto id = static_cast<std::int32_t>(NextItemId);
    item.Id = id;
    item.ParentId = parentId;
    item.Icon = icon;
    item.IsFolder = isFolder ? 1 : 0;
    item.Title = std::move(title);
    item.Text = std::move(text);
    item.Link = std::move(link);
    item.LastEdited = lastEdited;
    Items.emplace(id, std::move(item));
    ++NextItemId;
    return id;
}

NoteItem* NotesMgr::FindItem(std::int32_t id) {
    auto it = Items.find(id);
    return it == Items.end() ? nullptr : &it->second;
}

const NoteItem* NotesMgr::FindItem(std::int32_t id) const {
    auto it = Items.find(id);
    return it == Items.end() ? nullptr : &it->second;
}

void NotesMgr::RemoveItem(std::int32_t id) {
    Items.erase(id);
}

std::vector<std::int32_t> NotesMgr::CollectSubtree(std::int32_t id) const {
    std::vector<std::int32_t> result;
    if (!FindItem(id))
        return result;
    // One pass groups children by parent; an explicit stack keeps deep trees off the call stack,
    // and the visited set stops at parent cycles a damaged file may contain.
    std::unordered_map<std::int32_t, std::vector<std::int32_t>> children;
    for (const auto& [itemId, item] : Items) {
        // An item that names itself as parent is not linked as its own child.
        if (itemId != item.ParentId)
            children[item.ParentId].push_back(itemId);
    }
    std::unordered_set<std::int32_t> visited;
    std::vector<std::int32_t> stack{id};
    while (!stack.empty()) {
        const std::int32_t current = stack.back();
        stack.pop_back();
        if (!visited.insert(current).second)
            continue;
        result.push_back(current);
        auto it = children.find(current);
        if (it != children.end())
            stack.insert(stack.end(), it->second.rbegin(), it->second.rend());
    }
    return result;
}

void NotesMgr::RemoveItemTree(std::int32_t id) {
    // The root is never removed, neither directly nor when a parent cycle in a damaged file
    // reaches it from the subtree.
    if (id == kRootId)
        return;
    for (std::int32_t victim : CollectSubtree(id)) {
        if (victim != kRootId)
            Items.erase(victim);
    }
}

NoteTemplate& NotesMgr::AddTemplate(std::int32_t id) {
    NoteTemplate tmpl;
    // -1 asks for a fresh id, found as in AddItem. Any other id is used as given, even when a
    // template already has it.
    if (id == -1) {
        auto used = [this](std::uint32_t candidate) {
            return std::any_of(Templates.begin(), Templates.end(), [candidate](const NoteTemplate& t) {
                return t.Id == static_cast<std::int32_t>(candidate);
            });
        };
        while (NextTemplateId == 0xFFFFFFFFu || used(NextTemplateId))
            ++NextTemplateId;
        tmpl.Id = static_cast<std::int32_t>(NextTemplateId++);
    } else
        tmpl.Id = id;
    Templates.push_back(std::move(tmpl));
    return Templates.back();
}

const NoteTemplate& NotesMgr::FindTemplate(std::int32_t id) {
    for (const auto& tmpl : Templates) {
        if (tmpl.Id == id)
            return tmpl;
    }
    // An unknown id returns the member placeholder, reset on each call to Id 0, "No Data" and no
    // captions.
    m_placeholder.Id = 0;
    m_placeholder.Name = u"No Data";
    m_placeholder.Captions = {};
    return m_placeholder;
}

std::u16string NotesMgr::TemplateCaption(const NoteTemplate& tmpl, int index) {
    if (index < 0 || index >= kFieldCount)
        return {};
    return tmpl.Captions[static_cast<std::size_t>(index)];
}

void NotesMgr::RemoveTemplate(std::size_t position) {
    if (position < Templates.size())
        Templates.erase(Templates.begin() + static_cast<std::ptrdiff_t>(position));
}

void NotesMgr::SortTemplatesByName() {
    // The sort is stable, so templates whose names are equal without case keep their order.
    std::stable_sort(Templates.begin(), Templates.end(), [](const NoteTemplate& a, const NoteTemplate& b) {
        return CompareNoCase(a.Name, b.Name) < 0;
    });
}

void NotesMgr::LoadRecentFiles() {
    if (!m_store)
        return;
    for (int slot = 0; slot < settings::RecentFileSlots; ++slot) {
        std::u16string path =
            m_store->ReadText(settings::RecentFilesSection, settings::RecentFileName(slot), u"");
        // Empty slots are skipped, so the loaded list closes gaps.
        if (!path.empty())
            RecentFiles.push_back(std::move(path));
    }
}

void NotesMgr::SaveRecentFiles() {
    if (!m_store)
        return;
    for (int slot = 0; slot < settings::RecentFileSlots; ++slot) {
        const auto index = static_cast<std::size_t>(slot);
        // Slots past the list are written empty, so older entries are cleared. Entries beyond the
        // slot count are not saved.
        m_store->WriteText(settings::RecentFilesSection, settings::RecentFileName(slot),
                           index < RecentFiles.size() ? RecentFiles[index] : std::u16string());
    }
}

void NotesMgr::AddRecentFile(const std::u16string& path) {
    // Linux file systems tell case apart: Notes.hlx and notes.hlx are two files, two entries.
    std::erase_if(RecentFiles, [&](const std::u16string& entry) { return entry == path; });
    RecentFiles.insert(RecentFiles.begin(), path);
}

void NotesMgr::RemoveRecentFile(std::size_t position) {
    if (position < RecentFiles.size())
        RecentFiles.erase(RecentFiles.begin() + static_cast<std::ptrdiff_t>(position));
}

void NotesMgr::RaiseCountersPastUsedIds() {
    // Only the largest item id counts, and only when it is not negative. With 41, the counter
    // becomes at least 42. Negative template ids are passed over.
    if (!Items.empty() && Items.rbegin()->first >= 0)
        NextItemId = std::max(NextItemId, static_cast<std::uint32_t>(Items.rbegin()->first) + 1);
    for (const auto& tmpl : Templates) {
        if (tmpl.Id >= 0)
            NextTemplateId = std::max(NextTemplateId, static_cast<std::uint32_t>(tmpl.Id) + 1);
    }
}

void NotesMgr::SwapContent(NotesMgr& other) noexcept {
    // Only the document content is swapped. RecentFiles, the store, the generator state, Password
    // and the placeholder stay with each manager.
    std::swap(Nonce, other.Nonce);
    std::swap(CheckWord, other.CheckWord);
    std::swap(Version, other.Version);
    std::swap(NextItemId, other.NextItemId);
    Title.swap(other.Title);
    Description.swap(other.Description);
    std::swap(NextTemplateId, other.NextTemplateId);
    Templates.swap(other.Templates);
    Items.swap(other.Items);
    std::swap(Dirty, other.Dirty);
}

} // namespace hl
