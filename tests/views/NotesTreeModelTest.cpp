/*
 * Tests the tree model that mirrors a NotesMgr. A full Rebuild sorts and nests the items, while
 * AppendChild, RemoveRow and Relabel patch single rows in place until the next Rebuild. Lines
 * walks the model depth first into readable strings and checks on every row that looking up the
 * row's id gives back the same index. Each test therefore also covers the model's id-to-index
 * lookup. Db wraps a fresh database and one fixed time so an item can be added in a single call.
 */
#include <QFont>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModelChecks.h"
#include "QtTestEnvironment.h"
#include "document/NotesDoc.h"
#include "model/NotesMgr.h"
#include "views/NotesTreeModel.h"
#include "widgets/Icons.h"

namespace {

using hl::CNotesTreeModel;
using hl::NotesMgr;

// The tree as "depth label" lines, depth first, as a person reads it.
std::vector<std::string> Lines(const CNotesTreeModel& model, const QModelIndex& parent = {}, int depth = 0) {
    std::vector<std::string> out;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        // IdAt and IndexOf must be inverses for every visible row. A lookup left stale by a patch
        // would fail here.
        EXPECT_EQ(model.IndexOf(model.IdAt(index)), index) << "row lookup of " << model.IdAt(index);
        std::string line = std::to_string(depth) + " " + index.data().toString().toStdString();
        // A bold font marks a note whose reminder is on.
        if (index.data(Qt::FontRole).value<QFont>().bold())
            line += " [bold]";
        out.push_back(line);
        const auto below = Lines(model, index, depth + 1);
        out.insert(out.end(), below.begin(), below.end());
    }
    return out;
}

struct Db {
    NotesMgr mgr;
    SYSTEMTIME now = hl::LocalNow();
    Db() { mgr.NewDatabase(); }
    std::int32_t Add(std::int32_t parent, const char16_t* title, bool folder, int icon = -1) {
        // A negative icon picks the default: 1 for a folder, 16 for a note.
        return mgr.AddItem(parent, icon < 0 ? (folder ? 1 : 16) : icon, folder, title, u"", u"", now);
    }
};

TEST(NotesTreeModel, ARebuildSortsFoldersFirstByTitleIgnoringCaseAndShowsOnlyWhatFoldersHold) {
    Db db;
    const auto zoo = db.Add(0, u"zoo", true);
    db.Add(0, u"Banana", false);
    const auto apple = db.Add(0, u"apple", false);
    const auto archive = db.Add(0, u"Archive", true);
    db.Add(zoo, u"Keys", false);
    const auto inner = db.Add(zoo, u"inner", true);
    db.Add(inner, u"deep", false);
    db.Add(apple, u"below a note", false); // notes show nothing below them
    db.Add(4242, u"orphan", false);        // no such parent
    db.mgr.FindItem(apple)->ReminderOn = 1;
    db.mgr.FindItem(archive)->ReminderOn = 1; // only notes turn bold

    CNotesTreeModel model(db.mgr);
    hl::test::CheckedModel checks(&model);
    model.Rebuild();
    // Folders come before notes at each level, and each group sorts by title ignoring case. So
    // Archive precedes zoo, inner precedes Keys, and apple precedes Banana. The child of a note
    // and the orphan do not appear, and the database item is the only depth-0 row.
    EXPECT_EQ(Lines(model), (std::vector<std::string>{
                                "0 Untitled (the password is not set)",
                                "1 Archive",
                                "1 zoo",
                                "2 inner",
                                "3 deep",
                                "2 Keys",
                                "1 apple [bold]",
                                "1 Banana",
                            }));

    db.mgr.Password = u"secret";
    db.mgr.Title = u"Household";
    model.Rebuild();
    // With a password and a title set, the database row shows the title instead of the untitled
    // label.
    EXPECT_EQ(Lines(model).front(), "0 Household");
}

TEST(NotesTreeModel, ImagesFollowTheTreesNumbering) {
    hl::NoteItem database;
    database.ParentId = -1;
    hl::NoteItem folder;
    folder.Icon = 5;
    hl::NoteItem note;
    note.IsFolder = 0;
    note.Icon = 79;
    // The database image is 0. Here folder icon 5 gives image 6 and note icon 79 gives 96, so the
    // two kinds are offset differently within one numbering. TreeImageIcon must map each number
    // back to the same cached icon.
    EXPECT_EQ(hl::TreeImage(database), 0);
    EXPECT_EQ(hl::TreeImage(folder), 6);
    EXPECT_EQ(hl::TreeImage(note), 96);
    EXPECT_EQ(hl::TreeImageIcon(0).cacheKey(), hl::DatabaseIcon().cacheKey());
    EXPECT_EQ(hl::TreeImageIcon(6).cacheKey(), hl::FolderIcon(5).cacheKey());
    EXPECT_EQ(hl::TreeImageIcon(96).cacheKey(), hl::NoteIcon(79).cacheKey());
}

TEST(NotesTreeModel, AnEmptyDatabaseShowsOnlyTheDatabaseItem) {
    Db db;
    CNotesTreeModel model(db.mgr);
    hl::test::CheckedModel checks(&model);
    model.Rebuild();
    EXPECT_EQ(Lines(model), std::vector<std::string>{"0 Untitled (the password is not set)"});
    // The database item holds nothing, so it has no children to expand.
    EXPECT_FALSE(model.hasChildren(model.index(0, 0)));
}

TEST(NotesTreeModel, PatchesKeepPlacesAndRowsUntilTheNextRebuildSorts) {
    Db db;
    const auto folder = db.Add(0, u"Cards", true);
    const auto a = db.Add(folder, u"a", false);
    const auto b = db.Add(folder, u"b", false);
    const auto c = db.Add(folder, u"c", false);
    CNotesTreeModel model(db.mgr);
    hl::test::CheckedModel checks(&model);
    model.Rebuild();

    // A new item goes last, whatever its title.
    const auto first = db.Add(folder, u"0 first", false);
    // Appended at row 3, after a, b and c, although "0 first" would sort first.
    const QModelIndex added = model.AppendChild(folder, first);
    EXPECT_EQ(added.row(), 3);
    EXPECT_EQ(model.IndexOf(first), added);

    // Removing a row moves the later siblings up; their lookups follow.
    model.RemoveRow(b);
    db.mgr.RemoveItem(b);
    EXPECT_EQ(model.IndexOf(b), QModelIndex());
    EXPECT_EQ(model.IndexOf(c).row(), 1);
    EXPECT_EQ(model.IndexOf(first).row(), 2);

    // A renamed item keeps its row; the label is the new one.
    db.mgr.FindItem(a)->Title = u"zz renamed";
    // Relabel changes only the text. "zz renamed" stays at row 0, though a sort would move it
    // last.
    model.Relabel(a);
    EXPECT_EQ(model.IndexOf(a).row(), 0);
    EXPECT_EQ(model.IndexOf(a).data().toString(), QStringLiteral("zz renamed"));

    // A folder's row goes with everything below it.
    const auto sub = db.Add(folder, u"sub", true);
    model.AppendChild(folder, sub);
    const auto subNote = db.Add(sub, u"inside", false);
    model.AppendChild(sub, subNote);
    // Removing the folder's row also removes the lookup of the note inside it.
    model.RemoveRow(sub);
    EXPECT_EQ(model.IndexOf(subNote), QModelIndex());
    db.mgr.RemoveItemTree(sub);

    // The rebuild restores the sorted order: "0 first", c, then "zz renamed"; b and the removed
    // folder are gone.
    model.Rebuild();
    EXPECT_EQ(Lines(model), (std::vector<std::string>{"0 Untitled (the password is not set)", "1 Cards",
                                                      "2 0 first", "2 c", "2 zz renamed"}));
}

TEST(NotesTreeModel, AnItemRemovedFromTheDatabaseBeforeTheRebuildShowsNothing) {
    Db db;
    const auto note = db.Add(0, u"gone", false);
    CNotesTreeModel model(db.mgr);
    hl::test::CheckedModel checks(&model);
    model.Rebuild();
    // Clear empties the manager without telling the model. The old row still resolves to an index,
    // but its data must be empty. After the rebuild even the database item is gone, leaving no
    // rows.
    db.mgr.Clear();
    EXPECT_FALSE(model.IndexOf(note).data().isValid());
    model.Rebuild();
    EXPECT_EQ(model.rowCount(), 0);
}

} // namespace
