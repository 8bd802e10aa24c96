// hushledger-bench startup: time from process start to the main window's first paint, on the
// offscreen platform, with no database and with a 10000-note database named on the command line.
// Each measurement is a fresh child process (this program again), so loading and start-up are
// counted as a user meets them.
#ifdef HL_BENCH_GUI

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "Bench.h"
#include "BenchPrompter.h"
#include "app/NotesApp.h"
#include "document/NotesDoc.h"
#include "model/NotesMgr.h"
#include "widgets/Prompter.h"

namespace {

// Seconds since this process started, from the kernel's record of its start.
double SecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    // Field 22 (starttime, in clock ticks since boot) follows the command name in parentheses.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22; ++i)
        fields >> field;
    const double started = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - started;
}

// Notes the first paint of the main window or any of its children.
class FirstPaint : public QObject {
public:
    double seconds = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (seconds < 0 && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window()->inherits("hl::CMainFrame")) {
            seconds = SecondsSinceProcessStart();
            QCoreApplication::exit(0);
        }
        return false;
    }
};

// The child: starts the application as main() does and prints the time of the first paint.
int Child(const std::vector<std::string>& args) {
    int argc = 1;
    char name[] = "hushledger";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    FirstPaint paint;
    application.installEventFilter(&paint);
    if (!hl::PrepareApplication())
        return 1;
    BenchPrompter prompter(hl::MsgAnswer::Cancel);
    hl::CNotesApp::Options options;
    options.prompter = &prompter;
    hl::CNotesApp app(options);
    QStringList arguments;
    if (!args.empty())
        arguments << QString::fromStdString(args[0]);
    if (!app.InitInstance(arguments))
        return 1;
    // The platform may deliver the first expose, and so the first paint, from the event loop.
    if (paint.seconds < 0) {
        QTimer::singleShot(10000, &application, [] { QCoreApplication::exit(1); });
        QApplication::exec();
    }
    if (paint.seconds < 0)
        return 1;
    std::printf("%.6f\n", paint.seconds);
    return 0;
}

double RunChild(const std::string& self, const std::string& file) {
    std::string command = "'" + self + "' startup-child";
    if (!file.empty())
        command += " '" + file + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    double seconds = -1;
    if (std::fscanf(pipe, "%lf", &seconds) != 1)
        seconds = -1;
    return pclose(pipe) == 0 ? seconds : -1;
}

int Startup(const std::vector<std::string>& args) {
    int runs = 5;
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--runs")
            runs = std::max(1, std::atoi(args[i + 1].c_str()));

    // A home of its own: the run writes settings and the file association there.
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    const std::string dir = home.path().toStdString();
    setenv("HOME", dir.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);

    // 10000 notes in 100 folders, saved without a password so no prompt interrupts the open.
    const std::string file = dir + "/10k.hlx";
    {
        hl::NotesMgr db;
        db.NewDatabase();
        const SYSTEMTIME now = hl::LocalNow();
        std::vector<std::int32_t> folders;
        for (int f = 0; f < 100; ++f)
            folders.push_back(db.AddItem(hl::kRootId, -1, true, u"Folder", u"", u"", now));
        for (int n = 0; n < 10000; ++n)
            db.AddItem(folders[static_cast<std::size_t>(n % 100)], -1, false, u"Note",
                       u"{\\rtf1\\ansi A note body of modest length.\\par}", u"", now);
        db.Save(file);
    }

    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return 2;
    self[length] = 0;
    double empty = 1e300, tenK = 1e300;
    for (int i = 0; i < runs; ++i) {
        const double e = RunChild(self, "");
        const double t = RunChild(self, file);
        if (e < 0 || t < 0) {
            std::fprintf(stderr, "the start-up child failed\n");
            return 1;
        }
        empty = std::min(empty, e);
        tenK = std::min(tenK, t);
    }
    bench::Print("startup_empty_seconds", empty);
    bench::Print("startup_10k_seconds", tenK);
    return 0;
}

const bench::Register kStartup("startup", Startup);
const bench::Register kStartupChild("startup-child", Child);

} // namespace

#endif // HL_BENCH_GUI
