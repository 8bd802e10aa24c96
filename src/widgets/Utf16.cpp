#include "widgets/Utf16.h"

#include "model/TextUtil.h"

namespace hl {

std::filesystem::path ToFsPath(const QString& path) {
    // UTF-8, as Qt encodes file names, except that bytes kept from a non-UTF-8 name (a recent
    // file, for one) come back as they were.
    return std::filesystem::path(TextToPath(path.toStdU16String()));
}

QString FromU16(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

std::u16string ToU16(const QString& text) {
    return text.toStdU16String();
}

} // namespace hl
