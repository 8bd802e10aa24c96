// hushledger-bench tree: rebuilds the notes tree model for generated databases of 10000 and
// 100000 items (one folder per ten notes, nested at random), once with the children grouped by
// parent in one pass and once with one scan of all items per folder, and prints both times and
// their ratio. Then, in a window on the offscreen platform with the 100000 items open, the time of
// what a user waits for: the view's rebuild, expanding the largest folder, opening a note and
// closing its sheet with OK, and deleting a folder. Last, selection moves per second through the
// largest folder's notes (each with a formatted body), with the preview pane beside the tree and
// without it.
#ifdef HL_BENCH_GUI

#include <QApplication>
#include <QTextEdit>
#include <QDialog>
#include <QTemporaryDir>
#include <QTreeView>
#include <cstdlib>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "Bench.h"
#include "BenchPrompter.h"
#include "document/NotesDoc.h"
#include "model/NotesMgr.h"
#include "model/TreeOrder.h"
#include "views/NotePreview.h"
#include "views/NotesTreeModel.h"
#include "views/NotesView.h"
#include "widgets/Prompter.h"

namespace {

constexpr const char16_t* kWords[] = {u"Bank",  u"account",   u"café",   u"PIN",    u"login",  u"Zürich",
                                      u"mail",  u"web",       u"card",   u"alarm",  u"garage", u"ёлка",
                                      u"Train", u"insurance", u"doctor", u"router", u"wifi",   u"Tax"};

void Generate(hl::NotesMgr& db, int items, unsigned seed) {
    db.NewDatabase();
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> word(0, static_cast<int>(std::size(kWords)) - 1);
    std::vector<std::int32_t> folders{hl::kRootId};
    const SYSTEMTIME now = hl::LocalNow();
    for (int i = 1; i < items; ++i) {
        const bool folder = i % 11 == 0;
        std::uniform_int_distribution<std::size_t> pick(0, folders.size() - 1);
        std::u16string title = kWords[word(rng)];
        title += u' ';
        title += kWords[word(rng)];
        title += u' ';
        const std::string number = std::to_string(rng() % 1000);
        title.append(number.begin(), number.end());
        const std::int32_t id = db.AddItem(folders[pick(rng)], folder ? 1 : 16, folder, title, u"", u"", now);
        if (folder)
            folders.push_back(id);
    }
}

// The straightforward way: every folder scans all items for its children.
struct NaiveChildren {
    const hl::NotesMgr& db;
    std::vector<const hl::NoteItem*> found;
    std::vector<std::int32_t> ids;

    const std::vector<std::int32_t>& operator()(std::int32_t parentId) {
        found.clear();
        for (const auto& [id, item] : db.Items)
            if (item.ParentId == parentId)
                found.push_back(&item);
        std::sort(found.begin(), found.end(),
                  [](const hl::NoteItem* a, const hl::NoteItem* b) { return hl::TreeLess(*a, *b); });
        ids.clear();
        for (const hl::NoteItem* item : found)
            ids.push_back(item->Id);
        return ids;
    }
};

// Depth-first Ids of the model, to check that both ways build the same tree.
std::vector<std::int32_t> Walk(const hl::CNotesTreeModel& model) {
    std::vector<std::int32_t> out;
    std::vector<QModelIndex> stack{QModelIndex()};
    while (!stack.empty()) {
        const QModelIndex parent = stack.back();
        stack.pop_back();
        if (parent.isValid())
            out.push_back(model.IdAt(parent));
        for (int row = model.rowCount(parent) - 1; row >= 0; --row)
            stack.push_back(model.index(row, 0, parent));
    }
    return out;
}

bool Measure(int items, const char* tag) {
    hl::NotesMgr db;
    Generate(db, items, 20261213u + static_cast<unsigned>(items));
    hl::CNotesTreeModel ours(db);
    hl::CNotesTreeModel naive(db);
    const double oursSeconds = bench::BestOf(5, [&] { ours.Rebuild(); });
    const double naiveSeconds = bench::BestOf(1, [&] {
        NaiveChildren children{db, {}, {}};
        naive.RebuildFrom(std::ref(children));
    });
    if (Walk(ours) != Walk(naive) || ours.Size() != db.Items.size()) {
        std::fprintf(stderr, "tree: the two rebuilds differ for %d items\n", items);
        return false;
    }
    const std::string prefix = "tree_rebuild_";
    bench::Print((prefix + "seconds_" + tag).c_str(), oursSeconds);
    bench::Print((prefix + "naive_seconds_" + tag).c_str(), naiveSeconds);
    bench::Print((prefix + "ratio_vs_naive_" + tag).c_str(), naiveSeconds / oursSeconds);
    return true;
}

// Shows each sheet, lets it paint, and closes it with OK; answers OK to every question.
class OkPrompter : public BenchPrompter {
public:
    OkPrompter() : BenchPrompter(hl::MsgAnswer::Ok) {}
    int Exec(QDialog& dialog) override {
        dialog.show();
        QApplication::processEvents();
        dialog.accept();
        return dialog.result();
    }
};

// Moves the selection down the notes one by one, painting tree and preview after each move, first
// with the preview shown and then with it hidden; the moves per second of both.
std::pair<double, double> MeasureSelectionMoves(hl::CNotesView& view, const std::vector<std::int32_t>& notes) {
    constexpr int kMoves = 1000;
    if (notes.empty())
        return {0.0, 0.0};
    const std::u16string body = u"{\\rtf1\\ansi{\\fonttbl{\\f0 Tahoma;}}\\f0 Account {\\b number} 1234 5678 "
                                u"and {\\i https://bank.example/login}\\par PIN in the safe.\\par "
                                u"{\\ul Second} paragraph of the note.}";
    for (std::int32_t id : notes)
        if (hl::NoteItem* item = view.Doc().Mgr().FindItem(id); item && !item->IsFolder)
            item->Text = body;
    hl::CNotePreview preview(view);
    preview.resize(800, 640);
    auto movesPerSecond = [&](bool shown) {
        preview.setVisible(shown);
        QApplication::processEvents();
        const auto start = std::chrono::steady_clock::now();
        for (int move = 0; move < kMoves; ++move) {
            view.SelectItem(notes[static_cast<std::size_t>(move) % notes.size()]);
            view.repaint();
            if (shown)
                preview.repaint();
        }
        const double seconds = bench::SecondsSince(start);
        // The pane must really have shown the last note, or the figure measures nothing.
        if (shown && (preview.ShownId() != notes[(kMoves - 1) % notes.size()] ||
                      preview.Body()->toPlainText().isEmpty()))
            return 0.0;
        return kMoves / seconds;
    };
    const double shown = std::max(movesPerSecond(true), movesPerSecond(true));
    const double hidden = std::max(movesPerSecond(false), movesPerSecond(false));
    return {shown, hidden};
}

bool MeasureWindow(int items) {
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "hushledger-bench";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);

    OkPrompter prompter;
    hl::CNotesDoc doc(nullptr, prompter);
    Generate(doc.Mgr(), items, 20261213u + static_cast<unsigned>(items));
    hl::CNotesView view(doc, nullptr);
    view.resize(480, 640);
    view.show();
    QApplication::processEvents();

    const double rebuild = bench::BestOf(3, [&] {
        view.RebuildTree();
        view.repaint();
    });
    // The folder with the most children.
    hl::TreeIndex index(doc.Mgr());
    std::int32_t largest = hl::kRootId;
    std::size_t most = 0;
    for (const auto& [id, item] : doc.Mgr().Items) {
        if (id != hl::kRootId && item.IsFolder && index.Children(id).size() > most) {
            most = index.Children(id).size();
            largest = id;
        }
    }
    const QModelIndex folder = view.Model()->IndexOf(largest);
    const double expand = bench::BestOf(3, [&] {
        view.Tree()->collapse(folder);
        view.Tree()->expand(folder);
        view.Tree()->scrollTo(view.Model()->index(0, 0, folder));
        view.repaint();
    });
    const std::int32_t note = index.Children(largest).empty() ? -1 : index.Children(largest).front();
    view.SelectItem(note);
    const double open = bench::BestOf(3, [&] {
        view.OnOpen();
        view.repaint();
    });
    const auto [withPreview, withoutPreview] = MeasureSelectionMoves(view, index.Children(largest));

    view.SelectItem(largest);
    const auto before = doc.Mgr().Items.size();
    const double remove = bench::BestOf(1, [&] {
        view.OnDelete();
        view.repaint();
    });
    if (note < 0 || doc.Mgr().Items.size() >= before || withPreview <= 0) {
        std::fprintf(stderr, "tree: the window measurements did not run\n");
        return false;
    }
    bench::Print("tree_view_rebuild_seconds_100k", rebuild);
    bench::Print("tree_expand_folder_seconds_100k", expand);
    bench::Print("tree_open_note_and_ok_seconds_100k", open);
    bench::Print("tree_delete_folder_seconds_100k", remove);
    bench::Print("tree_select_moves_per_second_preview_100k", withPreview);
    bench::Print("tree_select_moves_per_second_tree_only_100k", withoutPreview);
    bench::Print("tree_select_preview_cost_ratio", withoutPreview / withPreview);
    return true;
}

int Run(const std::vector<std::string>& args) {
    // --window-only skips the comparison with the straightforward rebuild, which takes a while.
    const bool windowOnly = std::find(args.begin(), args.end(), "--window-only") != args.end();
    if (!windowOnly && (!Measure(10000, "10k") || !Measure(100000, "100k")))
        return 1;
    return MeasureWindow(100000) ? 0 : 1;
}

const bench::Register kRegister("tree", Run);

} // namespace

#endif
