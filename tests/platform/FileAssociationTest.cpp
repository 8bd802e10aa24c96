/*
 * Tests the desktop integration. It writes a MIME package, a desktop entry and an icon under an
 * XDG data folder and then runs the refresh tools. WriteFileAssociation is driven through an
 * AssociationSetup whose runTool callback records tool names and arguments instead of running
 * them. It reports how many files it wrote and whether every step finished, leaves files with
 * unchanged content alone, and stops at the first failing step. Exec-line quoting is checked
 * against the desktop entry format and, when it is installed, against desktop-file-validate. The
 * written files must match the shipped resource files apart from the Exec line.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "QtTestEnvironment.h"
#include "platform/FileAssociation.h"

namespace hl {
namespace {

// Returns an empty array if the file can't be opened, so a missing file compares as empty.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FileAssociationTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_setup.dataHome = test::FreshDir("assoc-data");
        // The path contains a space, so the Exec line must quote it.
        m_setup.programPath = "/opt/Hush Ledger/bin/hushledger";
        m_setup.iconPng = QByteArray("\x89PNG fake icon bytes", 20);
        // Only the program's file name and its arguments are kept, so the checks don't depend on
        // where the tool is installed.
        m_setup.runTool = [this](const QString& program, const QStringList& args) {
            m_tools.emplace_back(QFileInfo(program).fileName(), args);
        };
    }
    QString MimeFile() const { return m_setup.dataHome + "/mime/packages/hushledger.xml"; }
    QString DesktopFile() const { return m_setup.dataHome + "/applications/hushledger.desktop"; }
    QString IconFile() const { return m_setup.dataHome + "/icons/hicolor/48x48/apps/hushledger.png"; }
    // A regular file where a folder must go makes that step fail, whoever runs the tests.
    void BlockFolder(const QString& relative) {
        QFile file(m_setup.dataHome + "/" + relative);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Looks the tool up on PATH. The writer's tool calls depend on what is installed, so the
    // expected list is built the same way.
    static bool Has(const QString& tool) { return !QStandardPaths::findExecutable(tool).isEmpty(); }

    AssociationSetup m_setup;
    std::vector<std::pair<QString, QStringList>> m_tools;
};

TEST_F(FileAssociationTest, WritesTheMimePackageTheDesktopEntryAndTheIcon) {
    const AssociationResult result = WriteFileAssociation(m_setup);
    EXPECT_TRUE(result.complete);
    // All three files are new on the first run.
    EXPECT_EQ(result.written, 3);

    const QByteArray mime = ReadAll(MimeFile());
    EXPECT_TRUE(mime.contains("<mime-type type=\"application/x-hushledger\">")) << mime.constData();
    EXPECT_TRUE(mime.contains("<glob pattern=\"*.hlx\"/>"));
    EXPECT_TRUE(mime.contains("<comment>Hushledger Database File</comment>"));

    const QByteArray desktop = ReadAll(DesktopFile());
    EXPECT_TRUE(desktop.startsWith("[Desktop Entry]\n")) << desktop.constData();
    EXPECT_TRUE(desktop.contains("\nExec=\"/opt/Hush Ledger/bin/hushledger\" %f\n")) << desktop.constData();
    EXPECT_TRUE(desktop.contains("\nMimeType=application/x-hushledger;\n"));
    EXPECT_TRUE(desktop.contains("\nType=Application\n"));
    EXPECT_TRUE(desktop.contains("\nName=Tarnwicke Hushledger\n"));

    EXPECT_EQ(ReadAll(IconFile()), m_setup.iconPng);

    std::vector<std::pair<QString, QStringList>> expected;
    if (Has("update-mime-database"))
        expected.emplace_back("update-mime-database", QStringList{m_setup.dataHome + "/mime"});
    if (Has("update-desktop-database"))
        expected.emplace_back("update-desktop-database", QStringList{m_setup.dataHome + "/applications"});
    EXPECT_EQ(m_tools, expected);
}

TEST_F(FileAssociationTest, UnchangedFilesAreNotRewrittenAndOnlyWhatChangedIsRefreshed) {
    WriteFileAssociation(m_setup);
    m_tools.clear();
    // The timestamp is kept to show that the later runs leave the MIME file alone.
    const QDateTime mimeTime = QFileInfo(MimeFile()).lastModified();

    AssociationResult again = WriteFileAssociation(m_setup);
    EXPECT_TRUE(again.complete);
    // Same setup, same content: nothing is written and no tool runs.
    EXPECT_EQ(again.written, 0);
    EXPECT_TRUE(m_tools.empty());

    // The program moved: only the desktop entry changes.
    m_setup.programPath = "/usr/local/bin/hushledger";
    again = WriteFileAssociation(m_setup);
    EXPECT_EQ(again.written, 1);
    EXPECT_TRUE(ReadAll(DesktopFile()).contains("\nExec=\"/usr/local/bin/hushledger\" %f\n"));
    EXPECT_EQ(QFileInfo(MimeFile()).lastModified(), mimeTime);
    // Any tool that runs after the program moved is the desktop database refresh.
    for (const auto& [tool, args] : m_tools)
        EXPECT_EQ(tool, "update-desktop-database");
}

TEST_F(FileAssociationTest, StopsSilentlyAtTheFirstFailure) {
    struct Case {
        const char* blocked;
        bool mime, desktop, icon;
    };
    // The steps run in order mime, desktop entry, icon: blocking a folder leaves only the files
    // from earlier steps, and the result reports the run as incomplete.
    for (const Case& c : {Case{"mime", false, false, false}, Case{"applications", true, false, false},
                          Case{"icons", true, true, false}}) {
        SCOPED_TRACE(c.blocked);
        // A new folder for each case, so files from the previous case can't satisfy the checks.
        m_setup.dataHome = test::FreshDir("assoc-blocked");
        BlockFolder(c.blocked);
        const AssociationResult result = WriteFileAssociation(m_setup);
        EXPECT_FALSE(result.complete);
        EXPECT_EQ(QFile::exists(MimeFile()), c.mime);
        EXPECT_EQ(QFile::exists(DesktopFile()), c.desktop);
        EXPECT_EQ(QFile::exists(IconFile()), c.icon);
    }
}

TEST(DesktopExecLine, QuotesThePathAsTheDesktopEntryFormatAsks) {
    const std::pair<QString, QString> cases[] = {
        {"/usr/bin/hushledger", R"("/usr/bin/hushledger" %f)"},
        {"/home/a b/hushledger", R"("/home/a b/hushledger" %f)"},
        {R"(/x/"q"/h)", R"("/x/\\"q\\"/h" %f)"},
        {"/x/$HOME/`h`", R"("/x/\\$HOME/\\`h\\`" %f)"},
        {R"(/x\y/h)", R"("/x\\\\y/h" %f)"},
        {"/x/100%/h", R"("/x/100%%/h" %f)"},
    };
    for (const auto& [path, exec] : cases)
        EXPECT_EQ(DesktopExecLine(path), exec) << path.toStdString();
}

TEST(DesktopExecLine, TheDesktopToolsAcceptTheEntry) {
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    if (validator.isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed";
    const QString dir = test::FreshDir("assoc-validate");
    QFile file(dir + "/hushledger.desktop");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A path with a space, quotes and $ tests the escaping against the real validator.
    file.write(DesktopEntry("/opt/a \"b\" $c/hushledger"));
    file.close();
    QProcess process;
    process.start(validator, {file.fileName()});
    // Waits up to ten seconds for the validator.
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardOutput().constData();
}

TEST(DesktopExecLine, TheInstalledEntryDiffersFromTheWrittenOneOnlyInItsExecLine) {
    // The shipped entry runs a bare program name. Once the written Exec line is replaced with it,
    // the two must match byte for byte, and the MIME XML must match the shipped file exactly.
    const QByteArray installed = ReadAll(QStringLiteral(HL_TEST_DATA_DIR "/../resources/hushledger.desktop"));
    ASSERT_FALSE(installed.isEmpty());
    QByteArray written = DesktopEntry("/usr/bin/hushledger");
    written.replace("Exec=\"/usr/bin/hushledger\" %f", "Exec=hushledger %f");
    EXPECT_EQ(written, installed);
    const QByteArray mime = ReadAll(QStringLiteral(HL_TEST_DATA_DIR "/../resources/mime/hushledger.xml"));
    EXPECT_EQ(MimePackageXml(), mime);
}

TEST(RegisterFileAssociation, WritesUnderXdgDataHome) {
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    // The variable must point under the test home, so the recursive delete below only ever clears
    // test data.
    ASSERT_TRUE(dataHome.startsWith(test::TestHome()));
    QDir(dataHome).removeRecursively();
    // Empty icon bytes are passed.
    RegisterFileAssociation(QByteArray());
    EXPECT_TRUE(QFile::exists(dataHome + "/mime/packages/hushledger.xml"));
    const QByteArray desktop = ReadAll(dataHome + "/applications/hushledger.desktop");
    // The entry points at the running test binary.
    EXPECT_TRUE(desktop.contains("Exec=\"" + QCoreApplication::applicationFilePath().toUtf8() + "\" %f"));
}

} // namespace
} // namespace hl
