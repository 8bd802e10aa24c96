/*
 * Installs a per-user file association by writing up to three files under a data home: a
 * shared-mime-info package and a desktop entry, both read from compiled-in Qt resources, and an
 * optional icon. WriteFileAssociation runs the steps in a fixed order through WriteIfChanged,
 * which compares the existing file with the new bytes and writes only when they differ. A
 * cache-refresh tool runs only after its file actually changed. RegisterFileAssociation fills the
 * setup from the running program and the environment and ignores the result.
 */
#include "platform/FileAssociation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

// The static library's resources are registered by hand, outside any namespace as Qt asks.
static void InitAssociationResourcesOnce() {
    Q_INIT_RESOURCE(app);
}

namespace hl {

namespace {

void InitAssociationResources() {
    // The static local's initializer runs only once, even with concurrent callers, so the
    // resources are registered before the first read and never again.
    static const bool done = (InitAssociationResourcesOnce(), true);
    (void)done;
}

QByteArray ReadResource(const QString& path) {
    InitAssociationResources();
    QFile file(path);
    // A missing resource gives an empty array, which WriteFileAssociation treats as nothing to
    // install.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

enum class WriteOutcome { Unchanged, Written, Failed };

WriteOutcome WriteIfChanged(const QString& dir, const QString& name, const QByteArray& content) {
    if (!QDir().mkpath(dir))
        return WriteOutcome::Failed;
    const QString path = dir + QLatin1Char('/') + name;
    QFile existing(path);
    // An absent or unreadable file falls through to the write. Equal bytes leave the file
    // untouched, so no cache refresh follows.
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == content)
        return WriteOutcome::Unchanged;
    existing.close();
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
    // short write keeps the old file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        return WriteOutcome::Failed;
    return WriteOutcome::Written;
}

void RunToolIfPresent(const AssociationSetup& setup, const QString& tool, const QString& dir) {
    const QString program = QStandardPaths::findExecutable(tool);
    // The tool is looked up on PATH. When it is absent or no runner is set, nothing is run.
    if (!program.isEmpty() && setup.runTool)
        setup.runTool(program, {dir});
}

} // namespace

QString DesktopExecLine(const QString& programPath) {
    // Inside a quoted argument ", `, $ and \ take a backslash; the string value is unescaped once
    // more, so every backslash is doubled again. A literal % is written %%.
    QString quoted;
    for (const QChar c : programPath) {
        // Example: the path /opt/50%/a"b gives "/opt/50%%/a\\"b" %f.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$'))
            quoted += QLatin1String("\\\\") + c;
        else if (c == QLatin1Char('\\'))
            quoted += QLatin1String("\\\\\\\\");
        else if (c == QLatin1Char('%'))
            quoted += QLatin1String("%%");
        else
            quoted += c;
    }
    return QLatin1Char('"') + quoted + QLatin1String("\" %f");
}

QByteArray MimePackageXml() {
    return ReadResource(QStringLiteral(":/hushledger/mime/hushledger.xml"));
}

QByteArray DesktopEntry(const QString& programPath) {
    // The installed entry is the template: only its Exec line names this program.
    const QByteArray installed = ReadResource(QStringLiteral(":/hushledger/hushledger.desktop"));
    QByteArray entry;
    // Empty lines are dropped and each kept line gets a newline. Every line starting with Exec= is
    // replaced.
    for (const QByteArray& line : installed.split('\n')) {
        if (line.isEmpty())
            continue;
        entry += line.startsWith("Exec=") ? "Exec=" + DesktopExecLine(programPath).toUtf8() : line;
        entry += '\n';
    }
    return entry;
}

AssociationResult WriteFileAssociation(const AssociationSetup& setup) {
    AssociationResult result;
    const QByteArray mime = MimePackageXml();
    if (mime.isEmpty())
        return result;

    const QString mimeDir = setup.dataHome + QStringLiteral("/mime");
    const WriteOutcome mimeOutcome =
        WriteIfChanged(mimeDir + QStringLiteral("/packages"), QString::fromLatin1(kMimePackageName), mime);
    if (mimeOutcome == WriteOutcome::Failed)
        return result;
    if (mimeOutcome == WriteOutcome::Written) {
        ++result.written;
        RunToolIfPresent(setup, QStringLiteral("update-mime-database"), mimeDir);
    }

    const QString appsDir = setup.dataHome + QStringLiteral("/applications");
    const WriteOutcome desktopOutcome =
        WriteIfChanged(appsDir, QString::fromLatin1(kDesktopFileName), DesktopEntry(setup.programPath));
    if (desktopOutcome == WriteOutcome::Failed)
        return result;
    if (desktopOutcome == WriteOutcome::Written) {
        ++result.written;
        RunToolIfPresent(setup, QStringLiteral("update-desktop-database"), appsDir);
    }

    // With no icon the step is skipped and the result can still be complete.
    if (!setup.iconPng.isEmpty()) {
        const WriteOutcome iconOutcome =
            WriteIfChanged(setup.dataHome + QStringLiteral("/icons/hicolor/48x48/apps"),
                           QString::fromLatin1(kIconName) + QStringLiteral(".png"), setup.iconPng);
        if (iconOutcome == WriteOutcome::Failed)
            return result;
        if (iconOutcome == WriteOutcome::Written)
            ++result.written;
    }
    result.complete = true;
    return result;
}

void RegisterFileAssociation(const QByteArray& iconPng) {
    AssociationSetup setup;
    setup.programPath = QCoreApplication::applicationFilePath();
    // The writable data location would add the application's own folder; the association
    // belongs in the data home itself.
    setup.dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    // An empty or relative XDG_DATA_HOME is ignored.
    if (setup.dataHome.isEmpty() || !QDir::isAbsolutePath(setup.dataHome))
        setup.dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    setup.iconPng = iconPng;
    setup.runTool = [](const QString& program, const QStringList& args) {
        // startDetached does not wait for the tool to finish.
        QProcess::startDetached(program, args);
    };
    WriteFileAssociation(setup);
}

} // namespace hl
