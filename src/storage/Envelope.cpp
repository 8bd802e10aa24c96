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
        const ssize_t n = ::write(fd, data, std::min<std::size_t>(size, 1u << 30));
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
    const std::filesystem::path dir = path.parent_path();
    std::string tempName = (dir / ("." + path.filename().string() + ".XXXXXX")).string();
    Fd fd(::mkstemp(tempName.data()));
    if (fd.get() < 0)
        ThrowErrno(errno, shownPath);
    const std::filesystem::path temp = tempName;
    try {
        struct stat old {};
        if (::stat(path.c_str(), &old) == 0)
            ::fchmod(fd.get(), old.st_mode & 07777);
        WriteAll(fd.get(), head, headSize);
        WriteAll(fd.get(), body, bodySize);
        if (::fsync(fd.get()) != 0)
            throw WriteFailure{errno};
        if (::close(fd.release()) != 0)
            throw WriteFailure{errno};
    } catch (const WriteFailure& failure) {
        ::unlink(temp.c_str());
        ThrowErrno(failure.err, shownPath);
    }

    // Keep the previous version as path.bak. A hard link leaves the old file at its own name until
    // the new one atomically replaces it; where links are not supported, rename instead.
    const std::filesystem::path backup = path.string() + ".bak";
    ::unlink(backup.c_str());
    if (::access(path.c_str(), F_OK) == 0 && ::link(path.c_str(), backup.c_str()) != 0)
        ::rename(path.c_str(), backup.c_str());
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        if (::access(path.c_str(), F_OK) != 0)
            ::rename(backup.c_str(), path.c_str());
        ThrowErrno(err, shownPath);
    }
    SyncDirectory(dir);
}

} // namespace hl
