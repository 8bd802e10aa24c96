// hushledger-bench find [--notes N]: saves the load benchmark's database (100000 notes in 10000
// folders, ~1 KB RTF bodies), opens it as the application does, and presses "Find" in the find
// dialog of the notes tree for a word that no item holds (Title and Description, Match case off):
// the first time (the item texts are rendered then) and again (median of several). The
// reference is grep -F -i -c over a file of the same plain texts, timed in the same run.
#ifdef HL_BENCH_GUI

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <vector>

#include "Bench.h"
#include "BenchPrompter.h"
#include "NotesGenerator.h"
#include "document/NotesDoc.h"
#include "editing/FindDlg.h"
#include "model/NotesMgr.h"
#include "model/TextUtil.h"
#include "rtf/RichToPlain.h"
#include "views/NotesView.h"
#include "widgets/Prompter.h"

extern char** environ;

namespace {

constexpr const char* kAbsentWord = "quixotic";
constexpr int kWarmRuns = 7;

// The processor time of this thread, and of the children waited for: on a machine that others
// share, these show what the wall-clock times include of waiting for a core.
double CpuSeconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double ThreadCpuSeconds() {
    return CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
}

double ChildrenCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One run of grep as a shell would start it, output discarded; its time in seconds.
double TimeGrep(const std::string& file) {
    std::vector<std::string> args = {"grep", "-F", "-i", "-c", kAbsentWord, file};
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStrings = {"LC_ALL=C", "PATH=/usr/bin:/bin"};
    std::vector<char*> envp;
    envp.reserve(envStrings.size() + 1);
    for (std::string& entry : envStrings)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "grep", &actions, nullptr, argv.data(), envp.data()) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds = bench::SecondsSince(start);
    posix_spawn_file_actions_destroy(&actions);
    // grep -c exits 1 when nothing matched, which is what the word is chosen for.
    return WIFEXITED(status) && WEXITSTATUS(status) == 1 ? seconds : -1;
}

int Run(const std::vector<std::string>& args) {
    long notes = 100000;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--notes" && i + 1 < args.size())
            notes = std::atol(args[++i].c_str());
    }
    if (notes < 10) {
        std::fprintf(stderr, "--notes must be at least 10\n");
        return 64;
    }
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "hushledger-bench";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);

    const QString file = home.path() + "/find.hlx";
    const std::u16string password = u"bench password";
    {
        hl::NotesMgr db;
        bench::GenerateNotes(db, notes);
        db.Password = password;
        db.Save(file.toStdString());
    }

    BenchPrompter prompter(hl::MsgAnswer::Ok);
    hl::CNotesDoc doc(nullptr, prompter);
    doc.Mgr().Password = password;
    if (!doc.OpenDocument(file)) {
        std::fprintf(stderr, "find: the database did not open\n");
        return 1;
    }
    hl::CNotesView view(doc, nullptr);
    view.resize(480, 640);
    view.show();
    view.RebuildTree();
    view.RunCommand(hl::CommandId::Find);
    hl::CFindDlg& dialog = *view.FindDialog();
    dialog.TextEdit()->setText(QString::fromLatin1(kAbsentWord));
    dialog.ScopeList()->setCurrentIndex(static_cast<int>(hl::FindScope::TitleAndDescription));
    QApplication::processEvents();

    bool found = false;
    const double coldCpuStart = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double cold = bench::BestOf(1, [&] { found = dialog.OnFind(); });
    // All threads: the first search renders the bodies on every core.
    const double coldCpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - coldCpuStart;
    std::vector<double> warm;
    std::vector<double> warmCpu;
    for (int i = 0; i < kWarmRuns; ++i) {
        const double cpu = ThreadCpuSeconds();
        warm.push_back(bench::BestOf(1, [&] { found = found || dialog.OnFind(); }));
        warmCpu.push_back(ThreadCpuSeconds() - cpu);
    }
    if (found || prompter.messages != kWarmRuns + 1) {
        std::fprintf(stderr, "find: the absent word was found\n");
        return 1;
    }

    // The same texts for grep: each item's title and the plain text of its body.
    const std::string plainFile = (home.path() + "/plain.txt").toStdString();
    std::size_t plainUnits = 0;
    {
        std::ofstream out(plainFile, std::ios::binary);
        for (const auto& [id, item] : doc.Mgr().Items) {
            const std::u16string plain = hl::RichToPlain(item.Text);
            plainUnits += item.Title.size() + plain.size();
            out << hl::ToUtf8(item.Title) << '\n' << hl::ToUtf8(plain) << '\n';
        }
    }
    std::vector<double> grep;
    std::vector<double> grepCpu;
    for (int i = 0; i < kWarmRuns; ++i) {
        const double cpu = ChildrenCpuSeconds();
        const double seconds = TimeGrep(plainFile);
        grepCpu.push_back(ChildrenCpuSeconds() - cpu);
        if (seconds < 0) {
            std::fprintf(stderr, "find: grep did not run as expected\n");
            return 1;
        }
        grep.push_back(seconds);
    }

    // The search works: a word the generator writes is found.
    dialog.TextEdit()->setText(QStringLiteral("zürich"));
    if (!dialog.OnFind()) {
        std::fprintf(stderr, "find: a word the bodies hold was not found\n");
        return 1;
    }

    const std::string suffix = notes == 100000 ? "_100k" : "_" + std::to_string(notes);
    bench::Print(("find_cold_seconds" + suffix).c_str(), cold);
    bench::Print(("find_warm_seconds" + suffix).c_str(), Median(warm));
    bench::Print(("grep_seconds" + suffix).c_str(), Median(grep));
    bench::Print("find_warm_ratio_vs_grep", Median(warm) / Median(grep));
    bench::Print("find_cold_cpu_seconds_all_threads", coldCpu);
    bench::Print("find_warm_cpu_seconds", Median(warmCpu));
    bench::Print("grep_cpu_seconds", Median(grepCpu));
    bench::Print("find_cache_mb", static_cast<double>(dialog.Cache().TextBytes()) / 1e6);
    bench::Print("plain_text_utf16_mb", static_cast<double>(plainUnits) * 2 / 1e6);
    return 0;
}

const bench::Register kRegister("find", Run);

} // namespace

#endif
