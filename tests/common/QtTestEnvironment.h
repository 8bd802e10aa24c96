#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <ostream>

// One QApplication per GUI test executable, on the offscreen platform, with HOME and the XDG
// folders in a temporary directory so nothing touches the real home.
namespace hl::test {

// The temporary home of this test run; HOME, XDG_CONFIG_HOME and XDG_DATA_HOME point below it.
QString TestHome();
// A fresh empty folder below the test home.
QString FreshDir(const QString& name);
// Where a test may write a screenshot for a person to look at (HL_SCREENSHOT_DIR), or empty.
QString ScreenshotDir();

} // namespace hl::test

// Readable values in gtest messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << l.join(u'|').toStdString();
}
inline void PrintTo(const QUrl& u, std::ostream* os) {
    *os << u.toString().toStdString();
}
