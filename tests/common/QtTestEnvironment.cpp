/*
 * Gives each GUI test executable a private home. Before main, a static initializer makes a folder
 * under /tmp and points HOME and the XDG folders at it. A gtest global environment then creates
 * the one QApplication in SetUp, and in TearDown destroys it before deleting that folder.
 */
#include "QtTestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace hl::test {

namespace {

// Built on first call, so it exists whenever the initializer below or an accessor first uses it.
std::string& HomePath() {
    static std::string path;
    return path;
}

// Runs before main: the tests must never see the real home, and QSettings and QStandardPaths
// read these variables once.
const bool kEnvironmentReady = [] {
    char pattern[] = "/tmp/hl-gui-tests-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir)
        std::abort();
    HomePath() = dir;
    const std::string config = HomePath() + "/config";
    const std::string data = HomePath() + "/data";
    setenv("HOME", dir, 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    unsetenv("XDG_DOCUMENTS_DIR");
    return true;
}();

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "hl_gui_tests";
        static char* argv[] = {name, nullptr};
        // argc and argv are static because QApplication keeps using them for as long as it lives.
        m_app = new QApplication(argc, argv);
    }
    void TearDown() override {
        delete m_app;
        m_app = nullptr;
        QDir(QString::fromStdString(HomePath())).removeRecursively();
    }

private:
    QApplication* m_app = nullptr;
};

const auto* kQtEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace

QString TestHome() {
    return QString::fromStdString(HomePath());
}

QString ScreenshotDir() {
    return qEnvironmentVariable("HL_SCREENSHOT_DIR");
}

QString FreshDir(const QString& name) {
    QDir dir(TestHome() + QLatin1Char('/') + name);
    dir.removeRecursively();
    QDir().mkpath(dir.path());
    return dir.path();
}

} // namespace hl::test
