#include "storage/AttachmentFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/TextUtil.h"
#include "storage/FileError.h"
#include "storage/FileOps.h"

namespace hl {

namespace {

[[noreturn]] void Fail(int err, const std::filesystem::path& path) {
    throw FileError(FileError::CauseFromErrno(err), path);
}

// Closes a descriptor unless it was handed on.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    // Closes now and returns the errno of a failed close (data not written), or 0.
    int Close() {
        const int fd = m_fd;
        m_fd = -1;
        return ActiveFileOps().close(fd) == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

// Returns 0 or the errno that stopped the write.
int WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ActiveFileOps().write(fd, data, std::min<std::size_t>(size, 1u << 30));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

void SyncDirectory(const std::filesystem::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A device or a pipe has no folder entry to replace: it is written as it is.
void WriteInPlace(const std::filesystem::path& path, const std::filesystem::path& shown,
                  const std::uint8_t* data, std::size_t size) {
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0)
        Fail(errno, shown);
    if (const int err = WriteAll(fd.get(), data, size))
        Fail(err, shown);
    if (const int err = fd.Close())
        Fail(err, shown);
}

} // namespace

AttachSizeVerdict CheckAttachSize(std::uint64_t size) {
    if (size > kAttachSizeLimit)
        return AttachSizeVerdict::TooLarge;
    return size > kAttachAskAbove ? AttachSizeVerdict::AskFirst : AttachSizeVerdict::Fits;
}

std::uint64_t SizeInMegabytes(std::uint64_t size) {
    constexpr std::uint64_t kMegabyte = 1024 * 1024;
    return (size + kMegabyte / 2) / kMegabyte;
}

bool HasAttachment(const NoteItem& item) {
    return item.AttachData.has_value() || !item.AttachName.empty();
}

AttachmentSource::AttachmentSource(const std::filesystem::path& path) : m_path(path) {
    // Without O_NONBLOCK, opening a pipe would wait for a writer before the type can be checked.
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (m_fd < 0)
        Fail(errno, path);
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) {
        const int err = errno;
        ::close(m_fd);
        Fail(err, path);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(m_fd);
        // A folder cannot be read as a file; a device or a pipe has no size to attach.
        throw FileError(S_ISDIR(st.st_mode) ? FileError::Cause::AccessDenied : FileError::Cause::BadFormat,
                        path);
    }
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
    m_size = static_cast<std::uint64_t>(st.st_size);
    if (!UnixSecondsToLocal(st.st_mtim.tv_sec, m_modified))
        m_modified = SYSTEMTIME{};
}

AttachmentSource::~AttachmentSource() {
    if (m_fd >= 0)
        ::close(m_fd);
}

std::u16string AttachmentSource::Name() const {
    return FromUtf8(m_path.filename().string());
}

std::vector<std::uint8_t> AttachmentSource::ReadAll() {
    if (m_size > kAttachSizeLimit)
        throw FileError(FileError::Cause::Generic, m_path);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(m_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::pread(m_fd, bytes.data() + done, std::min<std::size_t>(bytes.size() - done, 1u << 30),
                    static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno, m_path);
        }
        // The file was cut short since it was opened: a partial copy is no copy.
        if (n == 0)
            throw FileError(FileError::Cause::EndOfFile, m_path);
        done += static_cast<std::size_t>(n);
    }
    return bytes;
}

void SetAttachment(NoteItem& item, std::u16string name, std::vector<std::uint8_t> bytes,
                   const SYSTEMTIME& modified) {
    item.ClearAttachment();
    item.AttachName = std::move(name);
    item.AttachSize = static_cast<std::uint32_t>(bytes.size());
    item.AttachTime = modified;
    item.AttachData = std::move(bytes);
}

void WriteFileReplacing(const std::filesystem::path& shown, const std::uint8_t* data, std::size_t size) {
    // A link is replaced where it points, so it stays a link; errors name the path the user gave.
    std::error_code ec;
    std::filesystem::path path = shown;
    if (std::filesystem::is_symlink(shown, ec)) {
        const auto target = std::filesystem::canonical(shown, ec);
        if (!ec)
            path = target;
    }
    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        Fail(EISDIR, shown);
    if (exists && !S_ISREG(old.st_mode)) {
        WriteInPlace(path, shown, data, size);
        return;
    }

    const std::filesystem::path dir = path.parent_path();
    std::string tempName = (dir / ("." + path.filename().string() + ".XXXXXX")).string();
    // mkstemp creates the file with mode 0600, which a new file keeps.
    Descriptor fd(ActiveFileOps().makeTemp(tempName.data()));
    if (fd.get() < 0)
        Fail(errno, shown);
    int err = 0;
    if (exists)
        ::fchmod(fd.get(), old.st_mode & 07777);
    err = WriteAll(fd.get(), data, size);
    if (err == 0 && ActiveFileOps().fsync(fd.get()) != 0)
        err = errno;
    if (const int closeErr = fd.Close(); err == 0)
        err = closeErr;
    if (err == 0 && ActiveFileOps().rename(tempName.c_str(), path.c_str()) != 0)
        err = errno;
    if (err != 0) {
        ::unlink(tempName.c_str());
        Fail(err, shown);
    }
    SyncDirectory(dir);
}

} // namespace hl
