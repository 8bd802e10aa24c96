/*
 * Tests the attachment file layer: the size verdict, reading a source file with its name and local
 * modification time, refusing unusable sources, keeping an empty attachment through save and
 * reload, and WriteFileReplacing, which writes a temporary file and renames it over the target.
 * FaultyOps makes a chosen call of one kind fail, and InSmallTmpfs forks a child with a tiny
 * private tmpfs to provoke real full-disk and read-only errors. The shared checks are that the
 * existing file keeps its bytes, no temporary file remains, and the FileError carries the expected
 * cause.
 */
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "FaultyFileOps.h"
#include "TempDir.h"
#include "model/NotesMgr.h"
#include "storage/AttachmentFile.h"
#include "storage/FileError.h"

using namespace hl;
using Bytes = std::vector<std::uint8_t>;
using Cause = FileError::Cause;

namespace {

// Each byte is i*7+3 cut to a byte, so every position depends on its offset and a shifted or cut
// copy differs.
Bytes Pattern(std::size_t size) {
    Bytes b(size);
    for (std::size_t i = 0; i < size; ++i)
        b[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return b;
}

// The names in a folder, to see that no temporary file was left behind.
std::vector<std::string> Names(const std::filesystem::path& dir) {
    // Sorted so comparisons with expected lists do not depend on directory order.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Permission bits only, with 07777 masking out the file type; a failed stat leaves st zeroed and
// gives 0.
mode_t Mode(const std::filesystem::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 07777;
}

// Returns the cause of a FileError thrown by f, or nullopt if f returns normally; any other
// exception passes through.
std::optional<Cause> CauseOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const FileError& e) {
        return e.cause();
    }
    return std::nullopt;
}

TEST(AttachmentFile, SizeRulesFollowTheFileFieldAndTheQuestionThreshold) {
    constexpr std::uint64_t MiB = 1024 * 1024;
    const struct {
        std::uint64_t size;
        AttachSizeVerdict verdict;
    } cases[] = {
        {0, AttachSizeVerdict::Fits},
        {50 * MiB, AttachSizeVerdict::Fits},
        {50 * MiB + 1, AttachSizeVerdict::AskFirst},
        {0xFFFFFFFFull, AttachSizeVerdict::AskFirst},
        {0x100000000ull, AttachSizeVerdict::TooLarge},
    };
    // Up to 50 MiB fits, above that up to 0xFFFFFFFF asks first, and 0x100000000, one past the
    // largest 32-bit value, is too large.
    for (const auto& c : cases)
        EXPECT_EQ(CheckAttachSize(c.size), c.verdict) << c.size;
    // Rounded to the nearest MiB: 50 MiB plus one byte gives 50, and 75.5 MiB gives 76.
    EXPECT_EQ(SizeInMegabytes(50 * MiB + 1), 50u);
    EXPECT_EQ(SizeInMegabytes(75 * MiB + MiB / 2), 76u);
}

TEST(AttachmentFile, ReadsTheWholeFileWithItsNameAndLocalModificationTime) {
    TempDir dir;
    const auto path = dir / "a.txt";
    const Bytes bytes = Pattern(1234);
    WriteBytes(path, bytes);
    // 2021-06-15 10:20:30 UTC; shown as the local wall-clock time of that moment.
    const std::time_t when = 1623752430;
    // Access and modification times both set to the same moment, with zero nanoseconds.
    const timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    std::tm local{};
    // Comparing against localtime_r's fields keeps the test right in any time zone; seconds are
    // not compared.
    localtime_r(&when, &local);

    AttachmentSource source(path);
    EXPECT_EQ(source.Size(), 1234u);
    EXPECT_EQ(source.Name(), u"a.txt");
    const SYSTEMTIME& t = source.Modified();
    EXPECT_EQ(t.wYear, local.tm_year + 1900);
    EXPECT_EQ(t.wMonth, local.tm_mon + 1);
    EXPECT_EQ(t.wDay, local.tm_mday);
    EXPECT_EQ(t.wHour, local.tm_hour);
    EXPECT_EQ(t.wMinute, local.tm_min);
    EXPECT_EQ(source.ReadAll(), bytes);
}

TEST(AttachmentFile, FilesThatCannotBeAttachedRaiseTheFileError) {
    TempDir dir;
    const auto fifo = dir / "pipe";
    // A pipe is made as a real fifo so the source meets one on disk.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::filesystem::path path;
        Cause cause;
    } cases[] = {
        {dir / "missing.txt", Cause::NotFound},
        {dir.path(), Cause::AccessDenied},
        // A pipe would block a reader with no end in sight; it is refused at once.
        {fifo, Cause::BadFormat},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CauseOf([&] { AttachmentSource source(c.path); }), c.cause) << c.path;
}

TEST(AttachmentFile, AFileCutShortAfterOpeningIsNotTakenAsACopy) {
    TempDir dir;
    const auto path = dir / "shrinks.bin";
    WriteBytes(path, Pattern(4096));
    AttachmentSource source(path);
    // Cut after the source was opened, so ReadAll meets the end at 1000 of 4096 bytes and throws
    // EndOfFile instead of returning a short copy.
    std::filesystem::resize_file(path, 1000);
    EXPECT_EQ(CauseOf([&] { source.ReadAll(); }), Cause::EndOfFile);
}

TEST(AttachmentFile, AnEmptyFileStaysAttachedThroughSaveAndReopen) {
    TempDir dir;
    NotesMgr db;
    db.NewDatabase();
    const std::int32_t id = db.AddItem(kRootId, 16, false, u"Note", u"", u"", LocalNow());
    // The 29th of February at 23:59, an edge date the saved form must keep to the minute.
    SYSTEMTIME when{};
    when.wYear = 2024;
    when.wMonth = 2;
    when.wDay = 29;
    when.wHour = 23;
    when.wMinute = 59;
    // Empty bytes; the attachment must still count as present with size zero.
    SetAttachment(*db.FindItem(id), u"empty.txt", {}, when);
    EXPECT_TRUE(HasAttachment(*db.FindItem(id)));
    db.Save(dir / "db.hlx");

    NotesMgr reopened;
    reopened.Load(dir / "db.hlx");
    const NoteItem& item = *reopened.FindItem(id);
    EXPECT_TRUE(HasAttachment(item));
    EXPECT_EQ(item.AttachName, u"empty.txt");
    EXPECT_EQ(item.AttachSize, 0u);
    EXPECT_TRUE(TimeEqual(item.AttachTime, when));

    // Cleared on a copy, so the reopened item is left as loaded.
    NoteItem cleared = item;
    cleared.ClearAttachment();
    EXPECT_FALSE(HasAttachment(cleared));
}

TEST(AttachmentFile, ExportWritesByteIdenticalFilesAndKeepsModesAndLinks) {
    TempDir dir;
    const Bytes bytes = Pattern(70000);

    // A new file is private to its owner, whatever the umask.
    const auto fresh = dir / "new.bin";
    // With umask 0 a plain create could give wide permissions, so the 0600 result shows the writer
    // sets the mode itself; the mask is restored right after.
    const mode_t oldMask = ::umask(0);
    WriteFileReplacing(fresh, bytes.data(), bytes.size());
    ::umask(oldMask);
    EXPECT_EQ(ReadBytes(fresh), bytes);
    EXPECT_EQ(Mode(fresh), 0600u);

    // A replaced file keeps its mode.
    const auto existing = dir / "shared.txt";
    WriteBytes(existing, Pattern(10));
    // 0644 differs from the 0600 a new file gets, so keeping it shows the old mode was copied.
    ASSERT_EQ(::chmod(existing.c_str(), 0644), 0);
    WriteFileReplacing(existing, bytes.data(), bytes.size());
    EXPECT_EQ(ReadBytes(existing), bytes);
    EXPECT_EQ(Mode(existing), 0644u);

    // A link stays a link and its target gets the bytes.
    const auto link = dir / "link.txt";
    std::filesystem::create_symlink(existing, link);
    const Bytes other = Pattern(5);
    WriteFileReplacing(link, other.data(), other.size());
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(existing), other);

    // Nothing of zero bytes is still a file.
    const auto empty = dir / "empty";
    // A null pointer with zero length must still produce an empty regular file.
    WriteFileReplacing(empty, nullptr, 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(empty));
    EXPECT_EQ(std::filesystem::file_size(empty), 0u);

    // Exactly these four names, so none of the exports left a temporary file behind.
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"empty", "link.txt", "new.bin", "shared.txt"}));
}

// An export that fails at any step leaves the file that was there, and no temporary file.
TEST(AttachmentFile, AnExportThatFailsAtAnyStepKeepsTheExistingFile) {
    TempDir dir;
    const auto target = dir / "card.pdf";
    const std::vector<std::uint8_t> before(5000, 1);
    std::vector<std::uint8_t> after(30000);
    for (std::size_t i = 0; i < after.size(); ++i)
        after[i] = static_cast<std::uint8_t>(i * 13);
    // One kind of file operation to break, how many calls of it an export makes, and the cause
    // FileError must then report.
    struct Step {
        const char* name;
        void (*arm)(hl::test::FaultyOps&, int n);
        int count; // how many calls of that kind an export makes
        FileError::Cause cause;
    };
    // Each step is armed for every call number from 1 to count, so any of the eight writes can be
    // the failing one.
    const Step steps[] = {
        {"temporary file", [](hl::test::FaultyOps& o, int n) { o.m_failTemp = n; }, 1,
         FileError::Cause::AccessDenied},
        {"write", [](hl::test::FaultyOps& o, int n) { o.m_failWrite = n; }, 8, FileError::Cause::DiskFull},
        {"flush", [](hl::test::FaultyOps& o, int n) { o.m_failSync = n; }, 1, FileError::Cause::Generic},
        {"close", [](hl::test::FaultyOps& o, int n) { o.m_failClose = n; }, 1, FileError::Cause::DiskFull},
        {"rename", [](hl::test::FaultyOps& o, int n) { o.m_failRename = n; }, 1,
         FileError::Cause::AccessDenied},
    };
    for (const Step& step : steps) {
        for (int n = 1; n <= step.count; ++n) {
            SCOPED_TRACE(std::string(step.name) + " " + std::to_string(n));
            // The target is rewritten before each case so every case starts from the same 5000
            // bytes.
            WriteBytes(target, before);
            hl::test::FaultyOps ops;
            // The errno each injected failure reports, chosen to match the expected cause: ENOSPC
            // for DiskFull, EACCES for AccessDenied, EIO otherwise.
            ops.m_err = step.cause == FileError::Cause::DiskFull       ? ENOSPC
                        : step.cause == FileError::Cause::AccessDenied ? EACCES
                                                                       : EIO;
            step.arm(ops, n);
            try {
                WriteFileReplacing(target, after.data(), after.size());
                // Reaching here means the export succeeded although a failure was armed.
                ADD_FAILURE() << "no error";
            } catch (const FileError& error) {
                EXPECT_EQ(error.cause(), step.cause);
                // The message must be the standard text for that cause and the target path.
                EXPECT_EQ(std::string(error.what()), FileError::Text(step.cause, target.string()));
            }
            EXPECT_EQ(ReadBytes(target), before);
            // Only one entry may remain in the folder, the target itself.
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
                << "a temporary file was left";
        }
    }
    // The short writes of the fault table: 30000 bytes in 4096-byte pieces are eight writes.
    hl::test::FaultyOps ops;
    // With nothing armed, the export must succeed while m_writes counts its write calls.
    WriteFileReplacing(target, after.data(), after.size());
    EXPECT_EQ(ops.m_writes, 8);
    EXPECT_EQ(ReadBytes(target), after);
}

TEST(AttachmentFile, ExportToAPipeWritesIntoItInsteadOfReplacingIt) {
    TempDir dir;
    const auto fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening the read end non-blocking gives the fifo a reader at once, so the writer's open does
    // not wait.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const Bytes bytes = Pattern(100);
    WriteFileReplacing(fifo, bytes.data(), bytes.size());
    Bytes got(200);
    // Asking for 200 bytes shows no more than the 100 written arrived.
    const ssize_t n = ::read(reader, got.data(), got.size());
    ::close(reader);
    ASSERT_EQ(n, 100);
    got.resize(100);
    EXPECT_EQ(got, bytes);
    struct stat st {};
    // lstat looks at the path itself, which must still be a fifo rather than a regular file
    // renamed into its place.
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(AttachmentFile, ExportThatCannotBeWrittenLeavesThePlaceAsItWas) {
    TempDir dir;
    const auto folder = dir / "folder";
    std::filesystem::create_directory(folder);
    WriteBytes(folder / "inside", Pattern(3));
    const Bytes bytes = Pattern(10);
    // A folder as target is refused with AccessDenied and nothing is created inside it.
    EXPECT_EQ(CauseOf([&] { WriteFileReplacing(folder, bytes.data(), bytes.size()); }), Cause::AccessDenied);
    EXPECT_EQ(Names(folder), std::vector<std::string>{"inside"});
    // A missing parent folder gives NotFound, and dir must still hold only the folder.
    EXPECT_EQ(CauseOf([&] { WriteFileReplacing(dir / "no" / "such.txt", bytes.data(), bytes.size()); }),
              Cause::NotFound);
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"folder"});
}

// Runs `body` in a child process with a 64 KiB tmpfs mounted on `dir` in a mount namespace of its
// own. The child reports a failure as text; an empty result means passed. Nullopt: the place
// could not be made here (no user or mount namespaces).
std::optional<std::string> InSmallTmpfs(const std::filesystem::path& dir,
                                        const std::function<std::string()>& body) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return std::string("no pipe");
    // Taken before unshare, because inside a new user namespace getuid no longer reports the outer
    // ids needed for the maps.
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        // Sends the text to the parent and leaves with _exit, which skips the exit handlers and
        // gtest teardown inherited from the parent.
        auto finish = [&](int code, const std::string& text) {
            (void)!::write(pipeFds[1], text.data(), text.size());
            ::_exit(code);
        };
        auto writeFile = [](const char* path, const std::string& text) {
            std::ofstream out(path);
            out << text;
            return static_cast<bool>(out.flush());
        };
        // A user namespace grants mount rights without root; the maps make the caller root inside
        // it, and setgroups must be denied before an unprivileged process may write gid_map.
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
            writeFile("/proc/self/setgroups", "deny");
            if (!writeFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
                !writeFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
                finish(77, "");
        } else if (::unshare(CLONE_NEWNS) != 0) {
            // No namespace at all: exit code 77, which the parent turns into nullopt.
            finish(77, "");
        }
        // Propagation is made private first so the tmpfs stays inside this namespace; 64 KiB is
        // far less than the 200 KiB the test writes.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") != 0)
            finish(77, "");
        std::string failure;
        try {
            failure = body();
        } catch (const std::exception& e) {
            failure = std::string("unexpected exception: ") + e.what();
        }
        // Exit 0 with no text means passed; exit 1 with text is a failure.
        finish(failure.empty() ? 0 : 1, failure);
    }
    ::close(pipeFds[1]);
    std::string text;
    char buffer[256];
    ssize_t n;
    // Reads until end of file, which comes when the child exits; the parent closed its own write
    // end above, or this read would never end.
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A crash or signal in the child counts as a failure, not a skip.
    if (!WIFEXITED(status))
        return std::string("child ended abnormally");
    if (WEXITSTATUS(status) == 77)
        return std::nullopt;
    // A failing child with no message still yields non-empty text, so the caller's empty check
    // fails.
    return WEXITSTATUS(status) == 0 ? std::string() : (text.empty() ? std::string("failed") : text);
}

TEST(AttachmentFile, ExportToAFullOrReadOnlyPlaceKeepsTheExistingFile) {
    const struct {
        const char* place;
        bool readOnly;
        Cause cause;
    } cases[] = {{"full", false, Cause::DiskFull}, {"read-only", true, Cause::AccessDenied}};
    for (const auto& c : cases) {
        TempDir dir;
        // The lambda runs in the child, whose EXPECTs would not reach the parent, so it returns
        // failure text instead.
        const auto result = InSmallTmpfs(dir.path(), [&]() -> std::string {
            const auto target = dir / "secret.txt";
            const Bytes old = Pattern(100);
            WriteBytes(target, old);
            // Remounted read-only after the old file is written, so the file exists and the
            // export's writes are refused.
            if (c.readOnly &&
                ::mount(nullptr, dir.path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                return std::string("cannot remount read-only: ") + std::strerror(errno);
            // 200 KiB cannot fit in the 64 KiB tmpfs, so the full case runs out of space during
            // the writes.
            const Bytes big = Pattern(200 * 1024);
            const auto cause = CauseOf([&] { WriteFileReplacing(target, big.data(), big.size()); });
            if (cause != c.cause)
                return "wrong or no error: " + std::to_string(cause ? static_cast<int>(*cause) : -1);
            if (ReadBytes(target) != old)
                return "the existing file changed";
            if (Names(dir.path()) != std::vector<std::string>{"secret.txt"})
                return "a temporary file was left";
            return {};
        });
        // Skips rather than fails where user or mount namespaces are not available.
        if (!result)
            GTEST_SKIP() << "no mount namespace to make a small file system in";
        EXPECT_EQ(*result, "") << c.place;
    }
}

} // namespace
