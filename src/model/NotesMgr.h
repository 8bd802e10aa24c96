#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "model/NoteItem.h"
#include "model/NoteTemplate.h"

namespace hl {

class SettingsStore;
class StreamWriter;
class StreamReader;

inline constexpr std::uint16_t kCheckWord = 777;
inline constexpr std::uint32_t kStreamVersion = 7;
inline constexpr std::int32_t kRootId = 0;

// The whole open database, in memory. Plain data and the operations on it.
class NotesMgr {
public:
    // With a store, the recent-files list is read now and written back on destruction.
    explicit NotesMgr(SettingsStore* store = nullptr);
    ~NotesMgr();
    NotesMgr(const NotesMgr&) = delete;
    NotesMgr& operator=(const NotesMgr&) = delete;

    std::uint16_t Nonce = 0;
    std::uint16_t CheckWord = kCheckWord;
    std::uint32_t Version = kStreamVersion;
    std::uint32_t NextItemId = 0;
    std::u16string Title;
    std::u16string Description;
    std::uint32_t NextTemplateId = 0;
    std::vector<NoteTemplate> Templates;
    std::map<std::int32_t, NoteItem> Items;
    bool Dirty = false;
    std::u16string Password;
    std::vector<std::u16string> RecentFiles;

    // Empties the database; Password and RecentFiles stay.
    void Clear();
    // The starter content of a new database: title "Untitled", the root folder, default templates.
    void NewDatabase();

    // Hands out NextItemId, skipping ids already in use, so an existing item is never replaced.
    std::int32_t AddItem(std::int32_t parentId, std::int32_t icon, bool isFolder, std::u16string title,
                         std::u16string text, std::u16string link, const SYSTEMTIME& lastEdited);
    NoteItem* FindItem(std::int32_t id);
    const NoteItem* FindItem(std::int32_t id) const;
    void RemoveItem(std::int32_t id);
    // The item's Id followed, depth first, by the Ids of all its descendants.
    std::vector<std::int32_t> CollectSubtree(std::int32_t id) const;
    // Removes an item with all its descendants; the root is never removed.
    void RemoveItemTree(std::int32_t id);

    // id -1 takes the next free NextTemplateId; any other id is used as given.
    NoteTemplate& AddTemplate(std::int32_t id);
    const NoteTemplate& FindTemplate(std::int32_t id);
    static std::u16string TemplateCaption(const NoteTemplate& tmpl, int index);
    void RemoveTemplate(std::size_t position);
    void CreateDefaultTemplates();
    // Sorts Templates by Name without regard to case (the file keeps this order).
    void SortTemplatesByName();

    bool IsModified() const { return Dirty; }
    void SetModified(bool modified) { Dirty = modified; }

    // Both raise FileError (or WrongPassword from Load) instead of returning false.
    // A failed Load leaves the database as it was.
    bool Load(const std::filesystem::path& path);
    bool Save(const std::filesystem::path& path);

    // The database stream: Store writes version 7; Load reads versions 1 to 7 into this object.
    void Store(StreamWriter& out);
    void LoadStream(StreamReader& in);

    // Entries hold a path's bytes as PathToText gives them (TextToPath opens the file again),
    // compared exactly.
    void LoadRecentFiles();
    void SaveRecentFiles();
    void AddRecentFile(const std::u16string& path);
    void RemoveRecentFile(std::size_t position);

    // Whether an item's reminder is due at now (local time); a due item's ReminderLastFired
    // becomes now. Seconds never count.
    static bool IsReminderDue(NoteItem& item, const SYSTEMTIME& now);
    // The Ids of the enabled items whose reminders are due at now, in ascending Id order, their
    // stamps set. A weekly reminder is only checked on its weekdays. The modified flag stays.
    std::vector<std::int32_t> CheckReminders(const SYSTEMTIME& now);

    // Pseudo-random value 0..32767 (nonce and header filler).
    std::uint16_t NextRandom();

private:
    // Raises NextItemId and NextTemplateId past the largest ids in use (a loaded file may carry
    // counters that older writers left behind).
    void RaiseCountersPastUsedIds();
    void SwapContent(NotesMgr& other) noexcept;

    SettingsStore* m_store = nullptr;
    std::uint32_t m_random = 1;
    NoteTemplate m_placeholder;
};

} // namespace hl
