#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hl::ftp {

// Path rules of the FTP exchange. Names and paths are UTF-8.

// The remote folder as stored: one trailing "/" or, failing that, one trailing "\" removed.
std::string TrimFolder(std::string_view folder);

// The remote path of a file: folder + "/" + name ("/" + name for an empty folder).
std::string RemotePath(std::string_view folder, std::string_view name);

// The name a previous copy is kept under: the final ".hlx" (any case) becomes "_old.hlx"; a
// name without it gets "_old" appended. Only the last path component is changed.
std::string BackupPath(std::string_view path);

// The new name of a rename: spaces become "_", and ".hlx" is appended unless the name already
// ends with it (any case).
std::string RenameTarget(std::string_view entered);

// Whether a listed name is a database file (ends with ".hlx", any case).
bool IsDatabaseName(std::string_view name);

// "%d Kb" (size / 1024) above 1023 bytes, else "%d B", on the full 64-bit size.
std::string SizeText(std::uint64_t size);

} // namespace hl::ftp

namespace hl::ftp {

// The port box's text read as a signed decimal number the way the C library's atoi reads it
// (leading blanks, a sign, digits up to the first other character); no digits give 0.
int PortFromText(std::string_view text);

} // namespace hl::ftp
