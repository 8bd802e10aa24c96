#include <gtest/gtest.h>

#include "model/FindCache.h"
#include "model/NotesMgr.h"
#include "model/TextUtil.h"
#include "rtf/RichToPlain.h"

using namespace hl;

namespace {

// Texts with every width of the compact form, caseless scripts, and surrogates paired and alone.
const std::u16string kTexts[] = {
    u"",
    u"Bank account",
    u"ÄRGER über Straße",
    u"Привет, МИР",
    u"日本語のテキスト",
    u"smile \U0001F600 ok",
    std::u16string(u"lone ") + char16_t(0xD83D) + u" high",
    std::u16string(u"lone ") + char16_t(0xDE00) + u" low",
    u"\u0080\u07FF\u0800\uFFFF",
};

} // namespace

TEST(FindCache, CompactFormRoundTrips) {
    for (const std::u16string& text : kTexts) {
        std::string bytes;
        AppendCompact(bytes, text);
        EXPECT_EQ(FromCompact(bytes), text) << ToUtf8(text);
    }
}

// The cache must answer exactly as the item test on freshly rendered bodies does.
TEST(FindCache, AgreesWithTheItemTestOnRenderedBodies) {
    NotesMgr db;
    db.NewDatabase();
    const SYSTEMTIME t = LocalNow();
    for (const std::u16string& title : kTexts)
        db.AddItem(0, 16, false, title, u"plain: " + title, u"", t);
    const std::u16string rich[] = {
        u"{\\rtf1\\ansi Savings at the {\\b BANK}\\par banking is over}",
        u"{\\rtf1\\ansi caf\\'e9 na\\u239?ve\\par}",
        u"{\\rtf1 all lower case, no capitals}",
        u"{\\rtf1\\ansi {\\*\\hidden-destination bank}visible}",
    };
    for (const std::u16string& body : rich)
        db.AddItem(0, 1, true, u"Folder", body, u"", t);
    const std::u16string searches[] = {
        u"bank",    u"BANK",       u"Bank",  u"ärger", u"straße",   u"мир",
        u"本語",    u"\U0001F600", u"café",  u"naïve", u"capitals", u"lower",
        u"visible", u"account",    u"plain", u"a",     u"Folder",   std::u16string(1, char16_t(0xD83D))};

    FindCache cache;
    cache.Fill(db);
    EXPECT_TRUE(cache.Filled());
    EXPECT_EQ(cache.Entries(), db.Items.size());
    for (const std::u16string& what : searches) {
        for (int scope = 0; scope < 3; ++scope) {
            for (int flags = 0; flags < 4; ++flags) {
                FindOptions options;
                options.text = what;
                options.scope = static_cast<FindScope>(scope);
                options.matchCase = flags & 1;
                options.wholeWord = flags & 2;
                std::vector<std::int32_t> expected;
                for (const auto& [id, item] : db.Items)
                    if (ItemMatches(item, options, RichToPlain))
                        expected.push_back(id);
                EXPECT_EQ(cache.MatchingItems(db, FindQuery(options)), expected)
                    << ToUtf8(what) << " scope " << scope << " flags " << flags;
            }
        }
    }
}

TEST(FindCache, EntriesLiveUntilTheItemChangesAndCostAboutThePlainTextOnce) {
    NotesMgr db;
    db.NewDatabase();
    const SYSTEMTIME t = LocalNow();
    const std::int32_t note = db.AddItem(0, 16, false, u"Groceries", u"{\\rtf1 Milk and bread}", u"", t);
    FindOptions options;
    options.text = u"milk";
    const std::vector<std::int32_t> none;
    const std::vector<std::int32_t> justNote{note};
    FindCache cache;
    EXPECT_EQ(cache.MatchingItems(db, FindQuery(options)), justNote);
    EXPECT_EQ(cache.Entries(), db.Items.size()); // made on their first test
    EXPECT_FALSE(cache.Filled());

    // The kept text answers until the item is said to have changed.
    db.FindItem(note)->Text = u"{\\rtf1 Kiwi}";
    EXPECT_EQ(cache.MatchingItems(db, FindQuery(options)), justNote);
    cache.Invalidate(note);
    EXPECT_EQ(cache.MatchingItems(db, FindQuery(options)), none);

    // Items added later are tested; the entries of removed ones are passed over.
    const std::int32_t added = db.AddItem(0, 16, false, u"Milk run", u"", u"", t);
    EXPECT_EQ(cache.MatchingItems(db, FindQuery(options)), std::vector<std::int32_t>{added});
    db.RemoveItem(added);
    EXPECT_EQ(cache.MatchingItems(db, FindQuery(options)), none);
    // Blank search text matches nothing.
    EXPECT_EQ(cache.MatchingItems(db, FindQuery(FindOptions{})), none);

    cache.Clear();
    EXPECT_FALSE(cache.Filled());
    EXPECT_EQ(cache.Entries(), 0u);

    // Latin text with capitals: the text and its lower-cased form together take no more than the
    // UTF-16 text alone; a text without capitals is kept once.
    const std::u16string body(2000, u'a');
    db.FindItem(note)->Title = u"T";
    db.FindItem(note)->Text = u"Mixed Case " + body;
    cache.Fill(db);
    EXPECT_TRUE(cache.Filled());
    const std::size_t mixed = cache.TextBytes();
    EXPECT_LE(mixed, db.Items.size() * 64 + 2 * (body.size() + 11) + 16);
    cache.Clear();
    db.FindItem(note)->Text = u"lower case " + body;
    cache.Fill(db);
    EXPECT_LT(cache.TextBytes() + body.size() / 2, mixed);
}
