#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace hl {

inline constexpr const char* kMimeType = "application/x-hushledger";
inline constexpr const char* kDesktopFileName = "hushledger.desktop";
inline constexpr const char* kMimePackageName = "hushledger.xml";
inline constexpr const char* kIconName = "hushledger";

// What the association writes and where; RegisterFileAssociation fills it from the running
// program and the environment, tests fill it themselves.
struct AssociationSetup {
    QString programPath; // the executable, as the system reports it
    QString dataHome;    // $XDG_DATA_HOME, or ~/.local/share
    QByteArray iconPng;  // the application icon; no icon file is written when empty
    // Starts a desktop database tool without waiting for it. Called only for tools that exist.
    std::function<void(const QString& program, const QStringList& args)> runTool;
};

struct AssociationResult {
    int written = 0;       // files whose content changed
    bool complete = false; // false when a step failed and the rest was not attempted
};

// The Exec line of the desktop entry: the program path quoted as the desktop entry format asks,
// then %f for the file the desktop passes.
QString DesktopExecLine(const QString& programPath);
QByteArray MimePackageXml();
QByteArray DesktopEntry(const QString& programPath);

// Writes, in order, the shared-mime-info package, the desktop entry and the icon under
// setup.dataHome, stopping at the first failure. Files whose content is unchanged are left
// alone; the desktop's caches are refreshed only for what changed.
AssociationResult WriteFileAssociation(const AssociationSetup& setup);

// The association of the running program, rewritten at every start; iconPng is the 48-pixel
// application icon. Failures are ignored.
void RegisterFileAssociation(const QByteArray& iconPng);

} // namespace hl
