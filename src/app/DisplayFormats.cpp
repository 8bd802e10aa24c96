/*
 * Formats file sizes and times for display using format strings from the string table.
 */
#include "app/DisplayFormats.h"

#include "app/Strings.h"

namespace hl {

QString FormatFileSize(std::uint32_t size) {
    // Integer division: 1023 shows in bytes, while 1536 and 2047 both show as 1.
    if (size > 1023)
        return Str(ids::SizeKb).replace(QStringLiteral("%d"), QString::number(size / 1024));
    return Str(ids::SizeBytes).replace(QStringLiteral("%d"), QString::number(size));
}

QString FormatFileTime(std::time_t time) {
    std::tm local{};
    if (!localtime_r(&time, &local))
        return {};
    char buffer[128];
    const QByteArray format = Str(ids::TimeFormat).toUtf8();
    // strftime returns 0 when the result exceeds 128 bytes, giving an empty string.
    const std::size_t length = std::strftime(buffer, sizeof buffer, format.constData(), &local);
    return QString::fromLocal8Bit(buffer, static_cast<qsizetype>(length));
}

} // namespace hl
