/*
 * Unit tests for the notes database manager and its item type. They pin what Clear keeps and
 * resets, what NewDatabase builds (one root folder and a fixed set of templates), and how item and
 * template ids are handed out past ids already stored. They also cover how subtrees are collected
 * and removed, when a write-back clears the reminder stamp, how times compare, and how the
 * recent-file list is loaded, reordered and saved. Each test builds its own NotesMgr, so no state
 * crosses tests. The recent-file tests scope a NotesMgr in a block so that its destruction has
 * written the list back to the in-memory store before the store is read.
 */
#include <gtest/gtest.h>

#include "model/NotesMgr.h"
#include "model/Settings.h"

using namespace hl;

// Clear drops items, templates, title and both id counters, but the password and recent-file list
// set before it survive; Version and CheckWord return to fixed values rather than to zero.
TEST(NotesMgr, ClearKeepsPasswordAndRecentFiles) {
    NotesMgr db;
    db.NewDatabase();
    db.Password = u"secret";
    db.RecentFiles = {u"/a.hlx"};
    db.Title = u"T";
    // Setting the flag first is what lets the IsModified check below prove that Clear resets it.
    db.SetModified(true);
    db.Clear();
    EXPECT_TRUE(db.Items.empty());
    EXPECT_TRUE(db.Templates.empty());
    EXPECT_EQ(db.Version, 7u);
    EXPECT_EQ(db.CheckWord, 777);
    EXPECT_EQ(db.NextItemId, 0u);
    EXPECT_EQ(db.NextTemplateId, 0u);
    EXPECT_TRUE(db.Title.empty());
    EXPECT_FALSE(db.IsModified());
    EXPECT_EQ(db.Password, u"secret");
    EXPECT_EQ(db.RecentFiles, std::vector<std::u16string>{u"/a.hlx"});
}

TEST(NotesMgr, NewDatabaseHasRootAndDefaultTemplates) {
    NotesMgr db;
    db.NewDatabase();
    EXPECT_EQ(db.Title, u"Untitled");
    // The root is stored at key 0, and ParentId -1 marks it as top level.
    ASSERT_EQ(db.Items.size(), 1u);
    const NoteItem& root = db.Items.at(0);
    EXPECT_EQ(root.ParentId, -1);
    EXPECT_EQ(root.Icon, 0);
    EXPECT_EQ(root.IsFolder, 1);
    EXPECT_EQ(root.Title, u"Untitled");
    EXPECT_TRUE(root.Text.empty());
    EXPECT_TRUE(root.Link.empty());
    // The templates keep a fixed order that is not sorted by Id, and the loop pins each position;
    // so Templates[2] is the template with Id 1 that FindTemplate(1) returns later.
    ASSERT_EQ(db.Templates.size(), 16u);
    const std::int32_t ids[] = {9, 10, 1, 11, 3, 8, 2, 15, 12, 16, 7, 6, 14, 5, 13, 4};
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_EQ(db.Templates[i].Id, ids[i]) << i;
    EXPECT_EQ(db.Templates[2].Name, u"Credit card");
    EXPECT_EQ(db.Templates[2].Captions[6], u"Card Type:");
    EXPECT_EQ(db.Templates[3].Name, u"Driver's License");
    EXPECT_EQ(db.Templates[15].Captions[4], u"E-mail used:");
    // Captions a template does not use are empty strings.
    EXPECT_TRUE(db.Templates[15].Captions[5].empty());
    // After NewDatabase the counter sits at 50, above the default ids. AddTemplate(-1) draws its
    // id from the counter, so it gets 50 and leaves 51; neither step sets the modified flag.
    EXPECT_EQ(db.NextTemplateId, 50u);
    EXPECT_EQ(db.AddTemplate(-1).Id, 50);
    EXPECT_EQ(db.NextTemplateId, 51u);
    EXPECT_FALSE(db.IsModified());
}

TEST(NotesMgr, AddItemHandsOutConsecutiveIdsAndKeepsExisting) {
    NotesMgr db;
    db.NewDatabase();
    const SYSTEMTIME t{2026, 1, 4, 2, 3, 4, 0, 0};
    // After NewDatabase the root holds id 0, so these two calls get 1 and 2.
    const auto a = db.AddItem(0, 5, false, u"a", u"body", u"link", t);
    const auto b = db.AddItem(0, -1, true, u"b", u"", u"", t);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    const NoteItem* item = db.FindItem(a);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Title, u"a");
    EXPECT_EQ(item->LastEdited, t);
    EXPECT_EQ(item->ReminderKind, 2);
    // A new item gets reminder kind 2 and all seven weekday bits: 0x11111110 is the OR of the
    // WeekdayBit values checked in the reminder tests.
    EXPECT_EQ(item->ReminderDays, 0x11111110u);
    EXPECT_EQ(item->Link, u"link");

    // An unknown id yields nullptr, not a new entry.
    EXPECT_EQ(db.FindItem(999), nullptr);
}

TEST(NotesMgr, AddItemSkipsIdsInUse) {
    // A counter at or below stored ids (older writers left such files): the new item takes the
    // next free id, the stored ones stay, and the counter never goes back.
    struct Case {
        std::uint32_t next;
        std::int32_t expectedId;
        std::uint32_t expectedNext;
    } cases[] = {
        {0, 3, 4},            // 0, 1 and 2 are taken
        {1, 3, 4},
        {3, 3, 4},            // free: taken as it is
        {7, 7, 8},            // a gap stays a gap
        {0xFFFFFFFFu, 3, 4},  // never -1, the top level's key; on past the used ids
    };
    // Each case rebuilds the database so that ids 0, 1 and 2 are taken before the counter is
    // forced.
    for (const auto& c : cases) {
        NotesMgr db;
        db.NewDatabase();
        const SYSTEMTIME t{2026, 1, 4, 2, 3, 4, 0, 0};
        db.AddItem(0, 1, true, u"folder", u"", u"", t);
        db.AddItem(1, 16, false, u"inside", u"", u"", t);
        db.NextItemId = c.next;
        const auto id = db.AddItem(0, 16, false, u"new", u"", u"", t);
        EXPECT_EQ(id, c.expectedId) << c.next;
        EXPECT_EQ(db.NextItemId, c.expectedNext) << c.next;
        EXPECT_EQ(db.FindItem(id)->Title, u"new") << c.next;
        // No item lands at key -1, and the three stored items keep their content, so AddItem never
        // overwrites an existing entry.
        EXPECT_EQ(db.Items.count(-1), 0u) << c.next;
        EXPECT_EQ(db.FindItem(0)->IsFolder, 1) << c.next;
        EXPECT_EQ(db.FindItem(1)->Title, u"folder") << c.next;
        EXPECT_EQ(db.FindItem(2)->Title, u"inside") << c.next;
    }

    NotesMgr db;
    db.NewDatabase();
    // Counter 9 hits a used id, and ids 9 through 16 are all taken, so the search stops at 17 and
    // the counter moves one past it to 18.
    db.NextTemplateId = 9; // the default set uses 1..16
    EXPECT_EQ(db.AddTemplate(-1).Id, 17);
    EXPECT_EQ(db.NextTemplateId, 18u);
}

TEST(NotesMgr, RemoveItemTreeTakesDescendantsButNeverRoot) {
    NotesMgr db;
    db.NewDatabase();
    const SYSTEMTIME t = LocalNow();
    const auto folder = db.AddItem(0, 1, true, u"f", u"", u"", t);
    const auto sub = db.AddItem(folder, 1, true, u"s", u"", u"", t);
    const auto deep = db.AddItem(sub, 16, false, u"d", u"", u"", t);
    const auto sibling = db.AddItem(0, 16, false, u"keep", u"", u"", t);
    const auto inner = db.AddItem(folder, 16, false, u"n", u"", u"", t);

    // The start id comes first, and the subtree holds the folder, its subfolder, the subfolder's
    // note and the folder's direct note; the sibling under the root is left out.
    const auto subtree = db.CollectSubtree(folder);
    EXPECT_EQ(subtree.front(), folder);
    EXPECT_EQ(subtree.size(), 4u);

    db.RemoveItemTree(folder);
    for (auto id : {folder, sub, deep, inner})
        EXPECT_EQ(db.FindItem(id), nullptr) << id;
    EXPECT_NE(db.FindItem(sibling), nullptr);

    // Asking to remove the root does nothing.
    db.RemoveItemTree(kRootId);
    EXPECT_NE(db.FindItem(kRootId), nullptr);
}

// The items are inserted directly without a root. Because 1 and 2 parent each other, the walk has
// to return each id once and end.
TEST(NotesMgr, CollectSubtreeSurvivesParentCycles) {
    NotesMgr db;
    NoteItem a, b;
    a.Id = 1;
    a.ParentId = 2;
    b.Id = 2;
    b.ParentId = 1;
    db.Items[1] = a;
    db.Items[2] = b;
    const auto ids = db.CollectSubtree(1);
    EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 2}));
}

TEST(NotesMgr, FindTemplateFallsBackToPlaceholder) {
    NotesMgr db;
    db.NewDatabase();
    EXPECT_EQ(db.FindTemplate(1).Name, u"Credit card");
    // FindTemplate returns a reference, so any unknown id (0 or 12345) gets a shared placeholder
    // with Id 0, the name "No Data" and only empty captions, rather than null.
    const NoteTemplate& none = db.FindTemplate(0);
    EXPECT_EQ(none.Id, 0);
    EXPECT_EQ(none.Name, u"No Data");
    for (const auto& c : none.Captions)
        EXPECT_TRUE(c.empty());
    EXPECT_EQ(db.FindTemplate(12345).Name, u"No Data");

    const NoteTemplate& card = db.FindTemplate(1);
    EXPECT_EQ(NotesMgr::TemplateCaption(card, 0), u"Cardholder name:");
    // Index 7 and a negative index both give empty text instead of failing.
    EXPECT_TRUE(NotesMgr::TemplateCaption(card, 7).empty());
    EXPECT_TRUE(NotesMgr::TemplateCaption(card, -1).empty());
}

TEST(NotesMgr, SortTemplatesByNameIgnoresCase) {
    NotesMgr db;
    // Without NewDatabase only these three templates exist, each with the explicit id passed in.
    db.AddTemplate(1).Name = u"beta";
    db.AddTemplate(2).Name = u"Alpha";
    db.AddTemplate(3).Name = u"gamma";
    db.SortTemplatesByName();
    EXPECT_EQ(db.Templates[0].Name, u"Alpha");
    EXPECT_EQ(db.Templates[1].Name, u"beta");
    EXPECT_EQ(db.Templates[2].Name, u"gamma");
    // RemoveTemplate takes a position, not an Id: 1 removes "beta", which sits second after
    // sorting, so "gamma" moves into position 1.
    db.RemoveTemplate(1);
    db.RemoveTemplate(17); // out of range: nothing
    ASSERT_EQ(db.Templates.size(), 2u);
    EXPECT_EQ(db.Templates[1].Name, u"gamma");
}

// Copying an item duplicates its attachment buffer (1 MiB of 0xAB), so writes to one copy never
// show in the other.
TEST(NoteItem, CopiesAreDeep) {
    NoteItem stored;
    stored.Id = 7;
    stored.ParentId = 3;
    stored.AttachData.emplace(1 << 20, std::uint8_t{0xAB});
    stored.AttachSize = 1 << 20;

    NoteItem copy = stored;
    (*copy.AttachData)[0] = 0;
    EXPECT_EQ((*stored.AttachData)[0], 0xAB);
    EXPECT_NE(copy.AttachData->data(), stored.AttachData->data());

    NoteItem target;
    target.Id = 1;
    target.ParentId = 2;
    // ContentCopyFrom takes over content and a separate attachment buffer, but the target keeps
    // its own Id and ParentId.
    target.ContentCopyFrom(stored);
    EXPECT_EQ(target.Id, 1);
    EXPECT_EQ(target.ParentId, 2);
    EXPECT_EQ(target.AttachSize, 1u << 20);
    EXPECT_NE(target.AttachData->data(), stored.AttachData->data());

    // ClearAttachment resets the buffer, the name, the size and the time, the last to the never
    // value.
    target.ClearAttachment();
    EXPECT_FALSE(target.AttachData.has_value());
    EXPECT_TRUE(target.AttachName.empty());
    EXPECT_EQ(target.AttachSize, 0u);
    EXPECT_TRUE(IsNever(target.AttachTime));
}

TEST(NoteItem, UpgradeIconGivesDefaults) {
    NoteItem folder, note, chosen;
    note.IsFolder = 0;
    chosen.Icon = 5;
    // An untouched item counts as a folder by default and gets icon 1; a note gets 16; an icon
    // already chosen stays. These are the same values the other tests pass to AddItem.
    folder.UpgradeIcon();
    note.UpgradeIcon();
    chosen.UpgradeIcon();
    EXPECT_EQ(folder.Icon, 1);
    EXPECT_EQ(note.Icon, 16);
    EXPECT_EQ(chosen.Icon, 5);
}

// WriteBackItem copies the edited item into the stored one. It clears ReminderLastFired only when
// the reminder kind, the days or the time to the minute changed; seconds do not count. Under the
// time-only rule, only the time counts.
TEST(NoteItem, WriteBackZeroesLastFiredOnlyWhenReminderChanges) {
    const SYSTEMTIME fired{2026, 5, 1, 1, 8, 0, 0, 0};
    struct Case {
        const char* name;
        void (*edit)(NoteItem&);
        bool timeOnly;
        bool zeroed;
    } cases[] = {
        {"title", [](NoteItem& i) { i.Title = u"new"; }, false, false},
        {"kind", [](NoteItem& i) { i.ReminderKind = 4; }, false, true},
        {"days", [](NoteItem& i) { i.ReminderDays = 0x10000000; }, false, true},
        {"minute", [](NoteItem& i) { i.ReminderTime.wMinute += 1; }, false, true},
        {"seconds only", [](NoteItem& i) { i.ReminderTime.wSecond += 1; }, false, false},
        {"kind, time-only rule", [](NoteItem& i) { i.ReminderKind = 4; }, true, false},
        {"time, time-only rule", [](NoteItem& i) { i.ReminderTime.wHour += 1; }, true, true},
    };
    for (const auto& c : cases) {
        NoteItem stored;
        stored.ReminderLastFired = fired;
        NoteItem edited = stored;
        // Both sides carry the same stamp, so any clearing comes from WriteBackItem's comparison
        // and not from the copy.
        edited.ReminderLastFired = fired;
        c.edit(edited);
        WriteBackItem(stored, edited, c.timeOnly);
        EXPECT_EQ(IsNever(stored.ReminderLastFired), c.zeroed) << c.name;
    }
}

TEST(SystemTime, ComparesCalendarFieldsOnly) {
    SYSTEMTIME a{2026, 3, 2, 10, 12, 30, 5, 100};
    SYSTEMTIME b = a;
    b.wDayOfWeek = 6;
    b.wSecond = 59;
    b.wMilliseconds = 999;
    // CompareTime looks at year, month, day, hour and minute only, so a different weekday, second
    // or millisecond still compares equal.
    EXPECT_EQ(CompareTime(a, b), 0);
    b.wMinute = 31;
    EXPECT_LT(CompareTime(a, b), 0);
    b = a;
    b.wYear = 2025;
    b.wMonth = 12;
    // The year is compared first, so an earlier year with a larger month still compares lower.
    EXPECT_GT(CompareTime(a, b), 0);
    // An all-zero time counts as never.
    EXPECT_TRUE(IsNever(SYSTEMTIME{}));
    EXPECT_FALSE(IsNever(a));
}

TEST(RecentFiles, LoadCloseUpSaveAndAddComparingExactly) {
    MemorySettingsStore store;
    store.WriteText(u"RecentFiles", u"File0", u"");
    store.WriteText(u"RecentFiles", u"File1", u"/docs/one.hlx");
    {
        // Loading skips the empty File0 and closes up, so File1's path becomes the first entry.
        NotesMgr db(&store);
        EXPECT_EQ(db.RecentFiles, std::vector<std::u16string>{u"/docs/one.hlx"});
    }
    // On destruction the list is written from File0, and File1 to File6 are kept as empty entries.
    EXPECT_EQ(store.ReadText(u"RecentFiles", u"File0", u"x"), u"/docs/one.hlx");
    for (int i = 1; i < 7; ++i) {
        EXPECT_TRUE(store.Has(u"RecentFiles", settings::RecentFileName(i)));
        EXPECT_EQ(store.ReadText(u"RecentFiles", settings::RecentFileName(i), u"x"), u"");
    }

    // Two spellings are two files on a case-sensitive file system; the same path moves up.
    NotesMgr db;
    db.RecentFiles = {u"/a", u"/b", u"/My Documents/A.HLX", u"/d"};
    // Paths compare exactly, so a different case is added at the front as a new entry; adding an
    // existing path moves it to the front without duplicating it.
    db.AddRecentFile(u"/my documents/a.hlx");
    EXPECT_EQ(db.RecentFiles, (std::vector<std::u16string>{u"/my documents/a.hlx", u"/a", u"/b",
                                                           u"/My Documents/A.HLX", u"/d"}));
    db.AddRecentFile(u"/My Documents/A.HLX");
    EXPECT_EQ(db.RecentFiles, (std::vector<std::u16string>{u"/My Documents/A.HLX", u"/my documents/a.hlx",
                                                           u"/a", u"/b", u"/d"}));
    // RemoveRecentFile takes a position in the list.
    db.RemoveRecentFile(1);
    EXPECT_EQ(db.RecentFiles, (std::vector<std::u16string>{u"/My Documents/A.HLX", u"/a", u"/b", u"/d"}));
}

TEST(RecentFiles, OnlySevenMostRecentAreStored) {
    MemorySettingsStore store;
    {
        NotesMgr db(&store);
        // Each file goes to the front, so the list ends as /f9 down to /f1.
        for (char16_t c = u'1'; c <= u'9'; ++c)
            db.AddRecentFile(std::u16string(u"/f") + c);
        EXPECT_EQ(db.RecentFiles.size(), 9u);
    }
    // Memory keeps all nine entries, but only the first seven are stored: File0 holds /f9, File6
    // holds /f3, and no File7 exists.
    EXPECT_EQ(store.ReadText(u"RecentFiles", u"File0", u""), u"/f9");
    EXPECT_EQ(store.ReadText(u"RecentFiles", u"File6", u""), u"/f3");
    EXPECT_FALSE(store.Has(u"RecentFiles", u"File7"));
}
