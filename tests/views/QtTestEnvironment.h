#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <ostream>

namespace hltest {

// Where a test may write a screenshot for a person to look at (HL_SCREENSHOT_DIR), or empty.
QString ScreenshotDir();

} // namespace hltest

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
