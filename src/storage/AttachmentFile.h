#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "model/NoteItem.h"

namespace hl {

// The file stores an attachment's size as a 32-bit count: a file of 4 GiB or more cannot be kept.
inline constexpr std::uint64_t kAttachSizeLimit = 0xFFFFFFFFull;
// Above this size the user is asked first: every save rewrites the whole database.
inline constexpr std::uint64_t kAttachAskAbove = 50ull * 1024 * 1024;

enum class AttachSizeVerdict { Fits, AskFirst, TooLarge };
AttachSizeVerdict CheckAttachSize(std::uint64_t size);
// The size in whole megabytes (MiB), rounded to the nearest, for the question above.
std::uint64_t SizeInMegabytes(std::uint64_t size);

// An item holds an attachment when it has its bytes or, for a file of 0 bytes (whose bytes the
// file does not keep), its name.
bool HasAttachment(const NoteItem& item);

// A file opened to be attached. Its size and last-write time are known before its bytes are
// read, so the caller can refuse or ask first; the bytes then come from the same open file.
class AttachmentSource {
public:
    // Raises FileError when the path cannot be opened or is not a regular file.
    explicit AttachmentSource(const std::filesystem::path& path);
    ~AttachmentSource();
    AttachmentSource(const AttachmentSource&) = delete;
    AttachmentSource& operator=(const AttachmentSource&) = delete;

    std::uint64_t Size() const { return m_size; }
    // The last-write time as local calendar fields, as every stored time is; never for a time
    // before 1970.
    const SYSTEMTIME& Modified() const { return m_modified; }
    // The file's name without its folder.
    std::u16string Name() const;

    // Reads the whole file. Raises FileError when the size is beyond kAttachSizeLimit, when a read
    // fails, or when the file ends before Size() bytes were read.
    std::vector<std::uint8_t> ReadAll();

private:
    std::filesystem::path m_path;
    int m_fd = -1;
    std::uint64_t m_size = 0;
    SYSTEMTIME m_modified{};
};

// Replaces the item's attachment with a file read completely.
void SetAttachment(NoteItem& item, std::u16string name, std::vector<std::uint8_t> bytes,
                   const SYSTEMTIME& modified);

// Writes bytes to a file the user named without ever leaving a half-written file there: the bytes
// go to a temporary file beside it, are flushed, and the temporary file is renamed over the target.
// A new file gets mode 0600; a file that is replaced keeps its mode; a link is followed and stays a
// link. A device or pipe is written directly. On failure the temporary file is removed, an existing
// file is left as it was, and FileError names the path.
void WriteFileReplacing(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size);

} // namespace hl
