#pragma once

#include <QString>
#include <filesystem>
#include <string>

namespace hl {

// The core keeps texts as UTF-16 and paths as the file system's bytes; these convert at the
// boundary with Qt.
std::filesystem::path ToFsPath(const QString& path);
QString FromU16(const std::u16string& text);
std::u16string ToU16(const QString& text);

} // namespace hl
