// The enciphered file envelope: magic, enciphered header, body enciphered block by block.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "storage/AesCipher.h"
#include "storage/DatabaseFile.h"
#include "storage/FileError.h"
#include "storage/FileOps.h"
#include "storage/SecureWipe.h"
#include "storage/Sha1Hash.h"
#include "storage/Stream.h"

namespace hl {

namespace {
constexpr std::uint8_t kMagicBytes[4] = {0x1A, 0x7F, 0x1D, 0xAF};

// SHA-1 over the first `count` bytes of the text's UTF-16LE encoding.
void HashPrefix(std::u16string_view text, std::size_t count, std::uint8_t out[Sha1Hash::DigestSize]) {
    std::vector<std::uint8_t> bytes(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        bytes[2 * i] = static_cast<std::uint8_t>(text[i]);
        bytes[2 * i + 1] = static_cast<std::uint8_t>(text[i] >> 8);
    }
    Sha1Hash sha;
    sha.Update(bytes.data(), std::min(count, bytes.size()));
    sha.Final();
    sha.GetHash(out);
    SecureWipe(bytes);
}

[[noreturn]] void ThrowErrno(int err, const std::filesystem::path& path) {
    throw FileError(FileError::CauseFromErrno(err), path);
}

// An errno value carried out of the write steps to the one place that cleans up.
struct WriteFailure {
    int err;
};

class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    int release() {
        int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

void WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ActiveFileOps().write(fd, data, std::min<std::size_t>(size, 1u << 30));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw WriteFailure{errno};
        }
        if (n == 0)
            throw WriteFailure{ENOSPC};
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void SyncDirectory(const std::filesystem::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
} // namespace

void MakeFileKey(std::u16string_view password, std::uint8_t key[32]) {
    const std::u16string_view text = password.empty() ? kEmptyPasswordText : password;
    const std::size_t length = text.size();
    std::u16string reversed(text.rbegin(), text.rend());
    std::uint8_t h1[Sha1Hash::DigestSize];
    std::uint8_t h2[Sha1Hash::DigestSize];
    HashPrefix(text, length, h1);
    HashPrefix(reversed, length, h2);
    std::memcpy(key, h1, 20);
    std::memcpy(key + 20, h2, 12);
    SecureWipe(h1, sizeof h1);
    SecureWipe(h2, sizeof h2);
    SecureWipe(reversed);
}

void MakeLegacyKey(std::u16string_view password, std::uint8_t key[32]) {
    std::copy_n(kLegacyKeyPattern, 32, key);
    const std::size_t n = std::min<std::size_t>(password.size(), 32);
    for (std::size_t i = 0; i < n; ++i)
        key[i] = static_cast<std::uint8_t>(password[i] & 0xFF);
    key[1] = 0x9C;
    key[7] = 0x2E;
    key[13] = 0xF1;
    key[21] = 0x47;
    key[28] = 0xB5;
    key[31] = 0x6A;
}

std::uint64_t SelectKey(const std::uint8_t* head, std::size_t headSize, std::uint64_t fileSize,
                        std::u16string_view password, std::uint8_t key[32]) {
    if (headSize >= 4 && std::memcmp(head, kMagicBytes, 4) == 0) {
        MakeFileKey(password, key);
        return std::min<std::uint64_t>(kBodyOffset, fileSize); // the header carries nothing
    }
    MakeLegacyKey(password, key);
    return 0;
}

DecipheringSource::DecipheringSource(StreamSource& raw, const std::uint8_t key[32]) : m_raw(raw) {
    m_cipher.Init(AesCipher::Direction::Decrypt, key);
}

std::size_t DecipheringSource::Read(std::uint8_t* dst, std::size_t max) {
    std::size_t got = 0;
    while (got < max) {
        const std::size_t n = m_raw.Read(dst + got, max - got);
        if (n == 0)
            break;
        got += n;
    }
    m_cipher.DecryptIndependentBlocks(dst, dst, got / AesCipher::BlockSize);
    return got;
}

namespace {
// The bytes of an open file from its current position.
class FdSource : public StreamSource {
public:
    FdSource(int fd, const std::filesystem::path& path) : m_fd(fd), m_path(path) {}

    std::size_t Read(std::uint8_t* dst, std::size_t max) override {
        for (;;) {
            const ssize_t n = ::read(m_fd, dst, max);
            if (n >= 0)
                return static_cast<std::size_t>(n);
            if (errno != EINTR)
                ThrowErrno(errno, m_path);
        }
    }

private:
    int m_fd;
    const std::filesystem::path& m_path;
};
} // namespace

void ReadEncryptedStream(const std::filesystem::path& path, std::u16string_view password,
                         const std::function<void(StreamReader&)>& parse) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        ThrowErrno(errno, path);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        ThrowErrno(errno, path);
    if (S_ISDIR(st.st_mode)) // a folder is refused like a file we may not read
        throw FileError(FileError::Cause::AccessDenied, path);
    const auto size = static_cast<std::uint64_t>(st.st_size);
    std::uint8_t head[4] = {};
    const ssize_t headSize = size >= 4 ? ::pread(fd.get(), head, 4, 0) : 0;
    std::uint8_t key[32];
    const std::uint64_t bodyOffset =
        SelectKey(head, headSize > 0 ? static_cast<std::size_t>(headSize) : 0, size, password, key);
    if (::lseek(fd.get(), static_cast<off_t>(bodyOffset), SEEK_SET) < 0)
        ThrowErrno(errno, path);
    FdSource raw(fd.get(), path);
    DecipheringSource source(raw, key);
    SecureWipe(key, sizeof key);
    StreamReader reader(source, size - bodyOffset);
    parse(reader);
}

void EncipherImage(std::uint8_t header[kBodyOffset], std::uint8_t* stream, std::size_t size,
                   std::u16string_view password, const std::uint16_t randomValues[kHeaderSize]) {
    std::uint8_t key[32];
    MakeFileKey(password, key);
    AesCipher cipher;
    cipher.Init(AesCipher::Direction::Encrypt, key);
    SecureWipe(key, sizeof key);
    std::memcpy(header, kMagicBytes, 4);
    for (std::size_t i = 0; i < kHeaderSize; ++i)
        header[4 + i] = static_cast<std::uint8_t>((static_cast<unsigned>(randomValues[i]) * 225u) / 32767u);
    cipher.EncryptBlocks(header + 4, static_cast<long>(kHeaderSize * 8), header + 4);
    cipher.EncryptIndependentBlocks(stream, stream, size / AesCipher::BlockSize);
}

namespace {

// Makes a new file beside `path` whose name nobody else uses, writes it completely and flushes it
// to disk. On failure the partial file is removed and the errno value is thrown as WriteFailure.
std::filesystem::path WriteTempBeside(const std::filesystem::path& path, const std::string& suffix, mode_t mode,
                                      const std::function<void(int fd)>& fill) {
    FileOps& ops = ActiveFileOps();
    std::string name = (path.parent_path() / ("." + path.filename().string() + suffix + ".XXXXXX")).string();
    Fd fd(ops.makeTemp(name.data()));
    if (fd.get() < 0)
        throw WriteFailure{errno};
    try {
        if (mode)
            ::fchmod(fd.get(), mode);
        fill(fd.get());
        if (ops.fsync(fd.get()) != 0)
            throw WriteFailure{errno};
        if (ops.close(fd.release()) != 0)
            throw WriteFailure{errno};
    } catch (const WriteFailure&) {
        ::unlink(name.c_str());
        throw;
    }
    return name;
}

// A copy of the file at `path` in a new file beside it, for file systems without hard links.
std::filesystem::path CopyBeside(const std::filesystem::path& path, const std::string& suffix, mode_t mode) {
    Fd in(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
        throw WriteFailure{errno};
    return WriteTempBeside(path, suffix, mode, [&in](int out) {
        std::vector<std::uint8_t> buffer(1 << 16);
        for (;;) {
            const ssize_t n = ::read(in.get(), buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw WriteFailure{errno};
            if (n == 0)
                break;
            WriteAll(out, buffer.data(), static_cast<std::size_t>(n));
        }
    });
}

} // namespace

FileOps SystemFileOps() {
    FileOps ops;
    ops.makeTemp = [](char* name) { return ::mkostemp(name, O_CLOEXEC); };
    ops.write = [](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); };
    ops.fsync = [](int fd) { return ::fsync(fd); };
    ops.close = [](int fd) { return ::close(fd); };
    ops.link = [](const char* from, const char* to) { return ::link(from, to); };
    ops.rename = [](const char* from, const char* to) { return ::rename(from, to); };
    return ops;
}

FileOps& ActiveFileOps() {
    static FileOps ops = SystemFileOps();
    return ops;
}

void WriteFileSafely(const std::filesystem::path& shownPath, const std::uint8_t* head, std::size_t headSize,
                     const std::uint8_t* body, std::size_t bodySize) {
    // A database reached through a symbolic link is replaced where it really lives, so the link
    // stays a link. Errors still name the path the user knows.
    // Only a regular file (or a link to one) is replaced: a folder, a device, a pipe or a dangling
    // link at this name would otherwise be renamed to .bak and lost from where the user keeps it.
    struct stat existing {};
    if (::lstat(shownPath.c_str(), &existing) == 0 &&
        (::stat(shownPath.c_str(), &existing) != 0 || !S_ISREG(existing.st_mode)))
        throw FileError(FileError::Cause::AccessDenied, shownPath);
    std::error_code ec;
    std::filesystem::path path = shownPath;
    if (std::filesystem::is_symlink(shownPath, ec)) {
        const auto target = std::filesystem::canonical(shownPath, ec);
        if (!ec)
            path = target;
    }
    FileOps& ops = ActiveFileOps();
    struct stat old {};
    const bool hadFile = ::stat(path.c_str(), &old) == 0;
    const mode_t mode = hadFile ? (old.st_mode & 07777) : 0;

    // 1. The new file, complete and on disk, beside the old one. Until step 3 nothing the user
    // has is touched.
    std::filesystem::path temp;
    try {
        temp = WriteTempBeside(path, "", mode, [&](int fd) {
            WriteAll(fd, head, headSize);
            WriteAll(fd, body, bodySize);
        });
    } catch (const WriteFailure& failure) {
        ThrowErrno(failure.err, shownPath);
    }

    // 2. The previous file becomes path.bak in one atomic rename, so the backup is always a whole
    // file: the previous version, or the one before it when this step fails. A hard link costs
    // nothing; where links are not supported the old file is copied.
    const std::filesystem::path backup = path.string() + ".bak";
    if (hadFile) {
        std::filesystem::path previous = temp.string() + ".bak";
        if (ops.link(path.c_str(), previous.c_str()) != 0) {
            try {
                previous = CopyBeside(path, ".bak", mode);
            } catch (const WriteFailure&) {
                previous.clear();
            }
        }
        if (!previous.empty() && ops.rename(previous.c_str(), backup.c_str()) != 0)
            ::unlink(previous.c_str());
    }

    // 3. The new file replaces the old one atomically.
    if (ops.rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        ThrowErrno(err, shownPath);
    }
    SyncDirectory(path.parent_path());
}

} // namespace hl
