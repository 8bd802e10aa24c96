/*
 * Tests text matching for find, the UTF-8 and path text conversions of TextUtil, and how TreeIndex
 * orders a NotesMgr's items into a tree. The find tests call TextMatches and ItemMatches directly,
 * passing a counting renderer to see when a body is turned into plain text. The tree tests build a
 * database either through NotesMgr::AddItem or by writing NoteItem entries straight into Items.
 * They then compare the rows of Flatten by id and depth.
 */
#include <gtest/gtest.h>

#include "model/FindMatch.h"
#include "model/TextUtil.h"
#include "model/TreeOrder.h"

using namespace hl;

// With wholeWord, a hit needs a space, punctuation or the text end on both sides, so a hyphen or
// bracket counts as a boundary. For "aaa" the hit at 0 is rejected and the one at 1 starts inside
// it, so none is left. Case folding maps one letter to one, so ß never equals SS. An empty
// candidate or empty search never matches.
TEST(FindMatch, TextTestTable) {
    struct Case {
        const char16_t* candidate;
        const char16_t* what;
        bool matchCase, wholeWord, expected;
    } cases[] = {
        {u"Bank", u"bank", false, false, true},
        {u"Bank", u"bank", true, false, false},
        {u"Bank", u"Bank", true, false, true},
        {u"Bank account", u"ban", false, true, false},
        {u"Bank account", u"bank", false, true, true},
        {u"bank-card", u"bank", false, true, true},
        {u"(bank)", u"bank", false, true, true},
        {u"banking", u"bank", false, true, false},
        // The first occurrence is inside a word; a later one counts.
        {u"banking bank", u"bank", false, true, true},
        // Occurrences starting inside a rejected one are not considered.
        {u"aaa", u"aa", false, true, false},
        {u"ÄRGER über", u"ärger", false, true, true},
        {u"Straße", u"STRASSE", false, false, false},
        {u"", u"x", false, false, false},
        {u"abc", u"", false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextMatches(c.candidate, c.what, c.matchCase, c.wholeWord), c.expected)
            << ToUtf8(c.candidate) << " / " << ToUtf8(c.what);
    }
}

TEST(FindMatch, ScopeDecidesWhatIsTested) {
    NoteItem item;
    item.Title = u"Groceries";
    item.Text = u"{\\rtf1 milk}";
    // renders counts the calls to the plain-text renderer, so the test can see that TitleOnly, and
    // a match already found in the title, never render the body.
    int renders = 0;
    auto plain = [&](const std::u16string& body) {
        ++renders;
        return body == u"{\\rtf1 milk}" ? std::u16string(u"milk") : body;
    };
    FindOptions o;
    o.text = u"milk";
    o.scope = FindScope::TitleOnly;
    EXPECT_FALSE(ItemMatches(item, o, plain));
    EXPECT_EQ(renders, 0);
    o.scope = FindScope::DescriptionOnly;
    EXPECT_TRUE(ItemMatches(item, o, plain));
    o.scope = FindScope::TitleAndDescription;
    EXPECT_TRUE(ItemMatches(item, o, plain));
    o.text = u"rtf1"; // markup is not visible text
    EXPECT_FALSE(ItemMatches(item, o, plain));
    o.text = u"grocer";
    renders = 0;
    EXPECT_TRUE(ItemMatches(item, o, plain));
    EXPECT_EQ(renders, 0); // a title match needs no body rendering
}

TEST(TextUtil, TrimAndUtf8RoundTrip) {
    EXPECT_EQ(Trim(u" \t bank \n"), u"bank");
    EXPECT_EQ(Trim(u"   "), u"");
    const std::u16string s = u"Grüße \u20AC \U0001F600";
    EXPECT_EQ(FromUtf8(ToUtf8(s)), s);
    // A byte that starts no valid UTF-8 sequence becomes U+FFFD, and a lone surrogate is written
    // as the UTF-8 of U+FFFD. Such input is lost in this round trip; PathToText below keeps it.
    EXPECT_EQ(FromUtf8("\xFF"
                       "a"),
              u"\uFFFD"
              u"a");
    EXPECT_EQ(ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(TextUtil, PathTextKeepsEveryByte) {
    struct Case {
        const char* what;
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"UTF-8", "/home/j\xC3\xBCrgen/\xE2\x82\xAC \xF0\x9F\x98\x80.hlx",
         u"/home/j\u00fcrgen/\u20ac \U0001F600.hlx"},
        {"Latin-1", "/tmp/caf\xE9.hlx", u"/tmp/caf\xDCE9.hlx"},
        {"overlong", "\xC0\xAF", u"\xDCC0\xDCAF"},
        {"encoded surrogate", "\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},
        {"cut sequence", "\xE2\x82/", u"\xDCE2\xDC82/"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},
        {"stray byte before valid", "\xFF\xC3\xA9", u"\xDCFF\u00e9"},
    };
    // Each byte outside valid UTF-8 becomes a lone low surrogate holding that byte, 0xE9 giving
    // U+DCE9, and TextToPath turns it back into the same byte. So only the valid UTF-8 case is
    // free of lone surrogates.
    for (const auto& c : cases) {
        EXPECT_EQ(PathToText(c.bytes), c.text) << c.what;
        EXPECT_EQ(TextToPath(c.text), c.bytes) << c.what;
        EXPECT_EQ(HasLoneSurrogate(c.text), std::string(c.what) != "UTF-8") << c.what;
    }
    // Text that never came from bytes converts as UTF-8 does.
    const std::u16string text = u"Gr\u00fc\u00dfe \U0001F600";
    EXPECT_EQ(TextToPath(text), ToUtf8(text));
}

TEST(TreeIndex, FoldersFirstTitlesIgnoringCaseDepthFirst) {
    NotesMgr db;
    db.NewDatabase();
    const SYSTEMTIME t = LocalNow();
    const auto banana = db.AddItem(0, 16, false, u"Banana", u"", u"", t);
    const auto apple = db.AddItem(0, 16, false, u"apple", u"", u"", t);
    const auto zoo = db.AddItem(0, 1, true, u"zoo", u"", u"", t);
    const auto inner = db.AddItem(zoo, 16, false, u"inner", u"", u"", t);
    const auto archive = db.AddItem(0, 1, true, u"Archive", u"", u"", t);
    db.AddItem(12345, 16, false, u"orphan", u"", u"", t); // parent does not exist: not shown
    const auto underNote = db.AddItem(apple, 16, false, u"child of a note", u"", u"", t);

    // Children lists folders before notes, each group by title ignoring case: Archive, zoo, then
    // apple, Banana. Flatten starts with the root at depth 0 and descends only into folders. The
    // note under apple is therefore absent from the rows, though Children(apple) still lists it.
    // The item with a missing parent appears in neither.
    TreeIndex tree(db);
    EXPECT_EQ(tree.Children(0), (std::vector<std::int32_t>{archive, zoo, apple, banana}));
    const auto rows = tree.Flatten();
    std::vector<std::int32_t> ids;
    std::vector<int> depths;
    for (const auto& r : rows) {
        ids.push_back(r.id);
        depths.push_back(r.depth);
    }
    EXPECT_EQ(ids, (std::vector<std::int32_t>{0, archive, zoo, inner, apple, banana}));
    EXPECT_EQ(depths, (std::vector<int>{0, 1, 1, 2, 1, 1}));
    EXPECT_EQ(tree.Children(apple), std::vector<std::int32_t>{underNote});
}

TEST(TreeIndex, CraftedParentLinksShowEachItemOnceAndEnd) {
    struct Node {
        std::int32_t id, parent;
        bool folder;
        const char16_t* title;
    };
    struct Case {
        const char* shape;
        std::vector<Node> nodes;
        std::vector<std::int32_t> ids;
        std::vector<int> depths;
    } cases[] = {
        {"a cycle through -1",
         {{0, -1, true, u"root"}, {-1, 0, true, u"loop"}, {1, 0, false, u"note"}, {9, -1, true, u"top"}},
         {0, -1, 1, 9},
         {0, 1, 1, 0}},
        {"an item that is its own parent",
         {{0, -1, true, u"root"}, {3, 3, true, u"self"}, {4, 3, false, u"under self"}},
         {0},
         {0}},
        {"a root that is its own parent", {{0, 0, true, u"root"}, {1, 0, false, u"note"}}, {}, {}},
        {"a two-item cycle",
         {{0, -1, true, u"root"}, {1, 2, true, u"a"}, {2, 1, true, u"b"}, {5, 0, false, u"kept"}},
         {0, 5},
         {0, 1}},
        {"a two-item cycle through the root",
         {{0, 1, true, u"root"}, {1, 0, true, u"a"}, {2, -1, false, u"top note"}},
         {2},
         {0}},
        {"no root", {{1, 0, false, u"orphan"}, {2, 1, false, u"deeper"}}, {}, {}},
        {"a root that is a note", {{0, -1, false, u"root"}, {1, 0, true, u"hidden"}}, {0}, {0}},
    };
    // The expected rows show that an item whose parent is -1 is listed at depth 0 and that no item
    // is listed twice. Items reachable from no such top item, as in a cycle that does not meet
    // one, are left out. In the first case -1 is only a folder under root, so it is shown once
    // there and 9 stays at depth 0.
    for (const auto& c : cases) {
        NotesMgr db;
        for (const Node& n : c.nodes) {
            NoteItem item;
            item.Id = n.id;
            item.ParentId = n.parent;
            item.IsFolder = n.folder ? 1 : 0;
            item.Title = n.title;
            db.Items[n.id] = item;
        }
        std::vector<std::int32_t> ids;
        std::vector<int> depths;
        for (const auto& row : TreeIndex(db).Flatten()) {
            ids.push_back(row.id);
            depths.push_back(row.depth);
        }
        EXPECT_EQ(ids, c.ids) << c.shape;
        EXPECT_EQ(depths, c.depths) << c.shape;
    }
}
