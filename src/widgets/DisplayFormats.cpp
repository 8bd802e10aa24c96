/*
 * Formats byte counts and times as display text, filling the localized templates from Str; both
 * time forms go through strftime with one localized format.
 */
#include "widgets/DisplayFormats.h"

#include "widgets/Strings.h"

namespace hl {

QString FormatFileSize(std::uint32_t size) {
    // Example: 1536 bytes gives 1 in the Kb text.
    if (size > 1023)
        return Str(ids::SizeKb).replace(QStringLiteral("%d"), QString::number(size / 1024));
    return Str(ids::SizeBytes).replace(QStringLiteral("%d"), QString::number(size));
}

namespace {

QString FormatTm(const std::tm& local) {
    char buffer[128];
    const QByteArray format = Str(ids::TimeFormat).toUtf8();
    // strftime returns 0 when the text does not fit, which gives an empty string.
    const std::size_t length = std::strftime(buffer, sizeof buffer, format.constData(), &local);
    return QString::fromLocal8Bit(buffer, static_cast<qsizetype>(length));
}

} // namespace

QString FormatFileTime(std::time_t time) {
    std::tm local{};
    if (!localtime_r(&time, &local))
        return {};
    return FormatTm(local);
}

QString FormatSystemTime(const SYSTEMTIME& time) {
    if (IsNever(time))
        return {};
    std::tm local{};
    local.tm_year = time.wYear - 1900;
    // tm_mon counts from 0; a month of 0 is treated as January.
    local.tm_mon = time.wMonth > 0 ? time.wMonth - 1 : 0;
    local.tm_mday = time.wDay;
    local.tm_wday = time.wDayOfWeek % 7;
    local.tm_hour = time.wHour;
    local.tm_min = time.wMinute;
    local.tm_sec = time.wSecond;
    // -1 leaves daylight saving for the library to work out.
    local.tm_isdst = -1;
    return FormatTm(local);
}

} // namespace hl
