/*
 * Maps errno values to causes and builds each FileError's message from a fixed sentence for the
 * cause, with the path put in place of %1, before the cause and path are stored.
 */
#include "storage/FileError.h"

#include <cerrno>

namespace hl {

namespace {
// Only the first %1 is replaced, and a pattern without one comes back unchanged: "%1 was not
// found." with "a.db" gives "a.db was not found."
std::string Fill(const char* pattern, const std::string& name) {
    std::string s = pattern;
    auto pos = s.find("%1");
    if (pos != std::string::npos)
        s.replace(pos, 2, name);
    return s;
}
} // namespace

FileError::FileError(Cause cause, const std::filesystem::path& path)
    : std::runtime_error(Text(cause, path.string())), m_cause(cause), m_path(path) {}

// Any errno not listed, EIO for one, gives Generic.
FileError::Cause FileError::CauseFromErrno(int err) noexcept {
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return Cause::NotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return Cause::AccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return Cause::DiskFull;
    default:
        return Cause::Generic;
    }
}

std::string FileError::Text(Cause cause, const std::string& name) {
    switch (cause) {
    case Cause::NotFound:
        return Fill("%1 was not found.", name);
    case Cause::AccessDenied:
        return Fill("Access to %1 was denied.", name);
    case Cause::DiskFull:
        return Fill("Disk full while accessing %1.", name);
    case Cause::EndOfFile:
        return Fill("An attempt was made to access %1 past its end.", name);
    case Cause::BadFormat:
        return Fill("%1 has an unsupported format.", name);
    case Cause::Generic:
        break;
    }
    // Reached by Generic and by any value outside the named causes.
    return Fill("An unexpected error occurred while accessing %1.", name);
}

} // namespace hl
