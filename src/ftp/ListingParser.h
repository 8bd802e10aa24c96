#pragma once

#include <ctime>
#include <string_view>
#include <vector>

#include "ftp/FtpClient.h"

namespace hl::ftp {

// The plain files of an MLSD reply ("type=file;size=N;modify=YYYYMMDDHHMMSS; name" lines).
std::vector<RemoteFile> ParseMlsd(std::string_view body);

// The plain files of a Unix-style LIST reply ("-rw-r--r-- 1 o g SIZE Mon DD HH:MM name" or
// "... Mon DD YYYY name"). A time without a year is in the last twelve months before now.
std::vector<RemoteFile> ParseList(std::string_view body, std::time_t now);

} // namespace hl::ftp
