/*
 * Checks the on-disk envelope of a saved notes database against an independent OpenSSL model: key
 * derivation from the password, the legacy key, four fixed leading bytes, a 64-byte header, and a
 * body. In the body, each whole 16-byte block is enciphered on its own with AES-256 in ECB mode
 * and the tail is left as it is. Le, ReferenceKey, Ecb and Body rebuild what MakeFileKey and the
 * writer produce, and Plain gives the clear stream to compare against. The remaining tests drive
 * NotesMgr::Save and Load through real files in a TempDir. They check backups, refused targets and
 * broken files, a database left untouched on failure, permissions and recent-file entries.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include <openssl/evp.h>
#include <openssl/sha.h>

#include "TempDir.h"
#include "model/NotesMgr.h"
#include "model/Settings.h"
#include "model/TextUtil.h"
#include "storage/DatabaseFile.h"
#include "storage/FileError.h"
#include "storage/Stream.h"

using namespace hl;
using Bytes = std::vector<std::uint8_t>;

namespace {
// Encodes UTF-16 code units little-endian, low byte first, so u"ab" becomes {'a', 0, 'b', 0}.
Bytes Le(const std::u16string& s) {
    Bytes b;
    for (char16_t c : s) {
        b.push_back(static_cast<std::uint8_t>(c));
        b.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    return b;
}

// The key computed independently with OpenSSL's SHA-1.
Bytes ReferenceKey(const std::u16string& password) {
    // An empty password is swapped for kEmptyPasswordText before hashing, which is why Key(u"")
    // equals the key of that text below.
    const std::u16string text = password.empty() ? std::u16string(kEmptyPasswordText) : password;
    const std::u16string reversed(text.rbegin(), text.rend());
    const Bytes a = Le(text), b = Le(reversed);
    unsigned char h1[20], h2[20];
    // Each digest covers only the first text.size() bytes of the encoding, that is half of it. For
    // u"x" both calls hash the single byte 'x', so key bytes 20 to 31 repeat bytes 0 to 11.
    SHA1(a.data(), text.size(), h1);
    SHA1(b.data(), text.size(), h2);
    // All 20 bytes of the forward digest plus the first 12 of the reversed one make the 32-byte
    // AES-256 key.
    Bytes key(h1, h1 + 20);
    key.insert(key.end(), h2, h2 + 12);
    return key;
}

Bytes Key(const std::u16string& password) {
    Bytes key(32);
    MakeFileKey(password, key.data());
    return key;
}

Bytes Ecb(const Bytes& key, const Bytes& in, bool encrypt) {
    // Sixteen bytes of slack cover the most EVP may write in one update; with padding off, n ends
    // equal to the input size and the resize drops the slack.
    Bytes out(in.size() + 16);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex(ctx, EVP_aes_256_ecb(), nullptr, key.data(), nullptr, encrypt ? 1 : 0);
    // With padding off the input must be a whole number of 16-byte blocks; Body and the 64-byte
    // header slice keep to that.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    int n = 0;
    EVP_CipherUpdate(ctx, out.data(), &n, in.data(), static_cast<int>(in.size()));
    EVP_CIPHER_CTX_free(ctx);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// A body as OpenSSL makes it: every whole block on its own, the tail unchanged.
Bytes Body(const Bytes& key, const Bytes& in, bool encrypt) {
    // Rounds down to whole blocks: a 37-byte input gives 32, so two blocks go through Ecb and the
    // last 5 bytes are appended unchanged.
    const auto whole = static_cast<std::ptrdiff_t>(in.size() / 16 * 16);
    Bytes out = Ecb(key, Bytes(in.begin(), in.begin() + whole), encrypt);
    out.insert(out.end(), in.begin() + whole, in.end());
    return out;
}

Bytes Plain(NotesMgr& db) {
    Bytes out;
    StreamWriter w(out);
    db.Store(w);
    return out;
}

// Gives the three items later tests count: the one NewDatabase creates, a folder under item 0, and
// a note inside the folder whose text is the body to protect.
NotesMgr& Sample(NotesMgr& db) {
    db.NewDatabase();
    db.Title = u"Sample";
    const auto f = db.AddItem(0, 2, true, u"Folder", u"", u"", LocalNow());
    db.AddItem(f, 20, false, u"Note", u"secret body", u"", LocalNow());
    return db;
}
} // namespace

TEST(FileKey, MatchesReferenceDerivation) {
    for (const std::u16string& pw : {std::u16string(), std::u16string(u"x"), std::u16string(u"abcd"),
                                     std::u16string(u"pässwörd\u4E2D"), std::u16string(33, u'z')}) {
        EXPECT_EQ(Key(pw), ReferenceKey(pw));
    }
    EXPECT_EQ(Key(u""), Key(std::u16string(kEmptyPasswordText)));
    // One character: both digests hash the same single byte.
    const Bytes one = Key(u"q");
    EXPECT_TRUE(std::equal(one.begin() + 20, one.end(), one.begin()));
    // Odd length: the high byte of the middle unit is hashed in neither digest.
    EXPECT_EQ(Key(u"ab\u0063de"), Key(u"ab\u7763de"));
    // With an even length of four, the reversed text starts with 'd' and then the changed unit in
    // full, so its high byte is hashed and the keys differ.
    EXPECT_NE(Key(u"ab\u0063d"), Key(u"ab\u7763d"));
}

TEST(FileKey, LegacyKeyPattern) {
    Bytes key(32);
    // An empty password leaves kLegacyKeyPattern in place except at six positions that
    // MakeLegacyKey forces to fixed values, as listed in the loop below.
    MakeLegacyKey(u"", key.data());
    Bytes expected(kLegacyKeyPattern, kLegacyKeyPattern + 32);
    for (auto [i, v] : {std::pair{1, 0x9C}, {7, 0x2E}, {13, 0xF1}, {21, 0x47}, {28, 0xB5}, {31, 0x6A}})
        expected[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v);
    EXPECT_EQ(key, expected);
    // Each password unit replaces one pattern byte from the start, low byte only. A forced
    // position keeps its value even when a character lands on it, so 'b' at index 1 is lost.
    MakeLegacyKey(u"\u0141bc", key.data());
    EXPECT_EQ(key[0], 0x41); // low byte only
    EXPECT_EQ(key[1], 0x9C); // forced
    EXPECT_EQ(key[2], 'c');
    EXPECT_EQ(key[3], expected[3]);
}

TEST(Envelope, FileLayout) {
    TempDir dir;
    NotesMgr db;
    Sample(db);
    db.Password = u"pw";
    const auto path = dir / "a.hlx";
    db.Save(path);
    const Bytes file = ReadBytes(path);
    ASSERT_GE(file.size(), kBodyOffset);
    // A current file begins with these four bytes; LegacyLayoutIsReadAndRewrittenCurrent relies on
    // old files lacking them.
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), (Bytes{0x1A, 0x7F, 0x1D, 0xAF}));

    // The header deciphers (CBC from a zero vector) to bytes of at most 225.
    Bytes header(file.begin() + 4, file.begin() + 68);
    // CBC decryption by hand: every block is ECB-deciphered, then each block after the first is
    // XORed with the cipher block before it. The first block needs no XOR because the vector is
    // zero.
    Bytes plainHeader = Ecb(Key(u"pw"), header, false);
    for (int i = 3; i > 0; --i)
        for (int j = 0; j < 16; ++j)
            plainHeader[static_cast<std::size_t>(16 * i + j)] ^=
                header[static_cast<std::size_t>(16 * (i - 1) + j)];
    for (auto b : plainHeader)
        EXPECT_LE(b, 225);

    // The body: each whole block enciphered on its own, the tail in the clear.
    const Bytes body(file.begin() + 68, file.end());
    // Deciphering with the key of "pw" must give Plain(db) byte for byte, apart from the nonce.
    const Bytes plain = Body(Key(u"pw"), body, false);
    Bytes expected = Plain(db);
    expected[0] = plain[0]; // the nonce is new at every write
    expected[1] = plain[1];
    EXPECT_EQ(plain, expected);
    // Bytes 2 and 3 are the check word 777 stored little-endian, the same value OldHeader writes
    // in StreamTest.
    EXPECT_EQ(plain[2], 0x09);
    EXPECT_EQ(plain[3], 0x03);

    // A new file is readable by its owner only.
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Saving unchanged content twice must still give different header bytes, and the second save must
// move the first file, unchanged, into the .bak copy.
TEST(Envelope, TwoSavesDifferInHeader) {
    TempDir dir;
    NotesMgr db;
    Sample(db);
    db.Save(dir / "x.hlx");
    const Bytes first = ReadBytes(dir / "x.hlx");
    db.Save(dir / "x.hlx");
    const Bytes second = ReadBytes(dir / "x.hlx");
    EXPECT_NE(Bytes(first.begin() + 4, first.begin() + 68), Bytes(second.begin() + 4, second.begin() + 68));
    EXPECT_EQ(ReadBytes(dir / "x.hlx.bak"), first);
}

// The file is saved with an empty password; opening it with kEmptyPasswordText works because both
// derive the same key.
TEST(Envelope, EmptyPasswordFileOpensWithReplacementText) {
    TempDir dir;
    NotesMgr db;
    Sample(db);
    db.Save(dir / "e.hlx");
    NotesMgr other;
    other.Password = std::u16string(kEmptyPasswordText);
    EXPECT_TRUE(other.Load(dir / "e.hlx"));
    EXPECT_EQ(other.Title, u"Sample");
}

TEST(Envelope, LegacyLayoutIsReadAndRewrittenCurrent) {
    TempDir dir;
    NotesMgr db;
    Sample(db);
    const std::u16string pw = u"old password";
    Bytes plain = Plain(db);
    Bytes key(32);
    MakeLegacyKey(pw, key.data());
    // An old file is the bare stream body-enciphered with the legacy key, with no leading bytes
    // and no header.
    const Bytes file = Body(key, plain, true);
    // Guards the premise that the enciphered start does not happen to match the current leading
    // bytes, which would make the file look current.
    ASSERT_NE(Bytes(file.begin(), file.begin() + 4), (Bytes{0x1A, 0x7F, 0x1D, 0xAF}));
    WriteBytes(dir / "old.hlx", file);

    NotesMgr reader;
    reader.Password = pw;
    ASSERT_TRUE(reader.Load(dir / "old.hlx"));
    EXPECT_EQ(reader.Items.size(), 3u);
    // Saving a loaded legacy file writes the current layout, and the result must open again with
    // the same password.
    reader.Save(dir / "old.hlx");
    const Bytes rewritten = ReadBytes(dir / "old.hlx");
    EXPECT_EQ(Bytes(rewritten.begin(), rewritten.begin() + 4), (Bytes{0x1A, 0x7F, 0x1D, 0xAF}));
    NotesMgr again;
    again.Password = pw;
    ASSERT_TRUE(again.Load(dir / "old.hlx"));
    EXPECT_EQ(again.Title, u"Sample");
}

TEST(Load, WrongPasswordAndBrokenFilesLeaveTheOpenDatabase) {
    TempDir dir;
    NotesMgr db;
    Sample(db);
    db.Password = u"right";
    db.Save(dir / "s.hlx");
    const Bytes good = ReadBytes(dir / "s.hlx");

    // Four broken copies of a good file: half of it, the leading bytes and header only, two bytes,
    // and nothing.
    WriteBytes(dir / "short.hlx",
               Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)));
    WriteBytes(dir / "header-only.hlx", Bytes(good.begin(), good.begin() + 68));
    WriteBytes(dir / "tiny.hlx", Bytes{0x1A, 0x7F});
    WriteBytes(dir / "empty.hlx", Bytes{});

    NotesMgr open;
    open.NewDatabase();
    open.Title = u"unsaved work";
    open.SetModified(true);
    open.Password = u"wrong";
    // A wrong password must throw WrongPassword without touching the open, modified database.
    EXPECT_THROW(open.Load(dir / "s.hlx"), WrongPassword);
    open.Password = u"right";
    // Each broken file may be refused with either error, but the title, the modified flag and the
    // single item of the open database must stay as they were.
    for (const char* name : {"short.hlx", "header-only.hlx", "tiny.hlx", "empty.hlx"}) {
        try {
            open.Load(dir / name);
            ADD_FAILURE() << name << " loaded";
        } catch (const FileError& e) {
            EXPECT_EQ(e.cause(), FileError::Cause::EndOfFile) << name;
            EXPECT_NE(std::string(e.what()).find("past its end"), std::string::npos);
        } catch (const WrongPassword&) {
            // A too-short file deciphers to noise or nothing; either refusal keeps the database.
        }
        EXPECT_EQ(open.Title, u"unsaved work") << name;
        EXPECT_TRUE(open.IsModified()) << name;
        EXPECT_EQ(open.Items.size(), 1u) << name;
    }
    // No failed load may add a recent-file entry.
    EXPECT_TRUE(open.RecentFiles.empty());

    try {
        open.Load(dir / "missing.hlx");
        ADD_FAILURE();
    } catch (const FileError& e) {
        EXPECT_EQ(e.cause(), FileError::Cause::NotFound);
        EXPECT_EQ(std::string(e.what()), (dir / "missing.hlx").string() + " was not found.");
    }

    // Only the successful load replaces the database, clears the modified flag and puts the path
    // first in RecentFiles as text converted from UTF-8.
    ASSERT_TRUE(open.Load(dir / "s.hlx"));
    EXPECT_EQ(open.Title, u"Sample");
    EXPECT_FALSE(open.IsModified());
    EXPECT_EQ(open.RecentFiles.front(), FromUtf8((dir / "s.hlx").string()));
}

// The first save has nothing to back up. Each later save moves the previous file to .bak, so after
// three saves it holds the second version.
TEST(Save, BackupHoldsThePreviousVersion) {
    TempDir dir;
    NotesMgr db;
    Sample(db);
    const auto path = dir / "n.hlx";
    db.Save(path);
    EXPECT_FALSE(std::filesystem::exists(dir / "n.hlx.bak"));
    const Bytes v1 = ReadBytes(path);
    db.Title = u"second";
    db.Save(path);
    const Bytes v2 = ReadBytes(path);
    EXPECT_EQ(ReadBytes(dir / "n.hlx.bak"), v1);
    db.Title = u"third";
    db.SetModified(true);
    db.Save(path);
    EXPECT_EQ(ReadBytes(dir / "n.hlx.bak"), v2);
    // A successful save clears the modified flag.
    EXPECT_FALSE(db.IsModified());
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 2u); // the file and one backup, no temporary left over
}

TEST(Save, FailureKeepsThePreviousFileAndNoPartialFile) {
    TempDir dir;
    NotesMgr db;
    Sample(db);
    const auto path = dir / "big.hlx";
    db.Save(path);
    const Bytes before = ReadBytes(path);
    // A 1 MiB attachment makes the next save far larger than the 64 KiB write limit set below.
    db.Items.at(1).AttachData.emplace(Bytes(1 << 20, 1));
    db.SetModified(true);

    // Limit the size of files this process may write, so the save runs out of room.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 64 * 1024;
    ::setrlimit(RLIMIT_FSIZE, &small);
    try {
        db.Save(path);
        ADD_FAILURE() << "save succeeded";
    } catch (const FileError& e) {
        EXPECT_EQ(e.cause(), FileError::Cause::DiskFull);
        EXPECT_EQ(std::string(e.what()), "Disk full while accessing " + path.string() + ".");
    }
    ::setrlimit(RLIMIT_FSIZE, &old);

    // The limit is back before these checks. The file must still hold the earlier save, the
    // database stays modified, and no backup or temporary file remains, since the first save left
    // none.
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_TRUE(db.IsModified());
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 1u);

    try {
        // A path whose folder does not exist is reported as NotFound.
        db.Save(dir / "no-such-folder" / "x.hlx");
        ADD_FAILURE();
    } catch (const FileError& e) {
        EXPECT_EQ(e.cause(), FileError::Cause::NotFound);
    }
}

// Saving through a symbolic link must write the file it points to, keep the link itself, and place
// the backup beside the real file.
TEST(Save, ThroughASymbolicLinkKeepsTheLink) {
    TempDir dir;
    std::filesystem::create_directory(dir / "real");
    NotesMgr db;
    Sample(db);
    db.Save(dir / "real" / "db.hlx");
    const Bytes first = ReadBytes(dir / "real" / "db.hlx");
    std::filesystem::create_symlink(dir / "real" / "db.hlx", dir / "link.hlx");
    db.Title = u"via link";
    db.Save(dir / "link.hlx");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.hlx"));
    EXPECT_EQ(ReadBytes(dir / "real" / "db.hlx.bak"), first);
    NotesMgr reread;
    ASSERT_TRUE(reread.Load(dir / "real" / "db.hlx"));
    EXPECT_EQ(reread.Title, u"via link");
}

// Sets up four targets that are not regular files: a folder, a link to a folder, a link to a
// missing file and a named pipe.
TEST(Save, RefusesAPathThatIsNotARegularFile) {
    TempDir dir;
    std::filesystem::create_directory(dir / "folder");
    WriteBytes(dir / "folder" / "inside.txt", {1, 2, 3});
    std::filesystem::create_directory_symlink(dir / "folder", dir / "folder-link");
    std::filesystem::create_symlink(dir / "missing.hlx", dir / "dangling.hlx");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    // Lists every entry relative to dir, links marked @ and folders /, sorted, so any entry that
    // Save adds, removes or replaces shows as a change.
    auto listing = [&dir] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
            names.push_back(e.path().lexically_relative(dir.path()).string() +
                            (e.is_symlink() ? "@" : e.is_directory() ? "/" : ""));
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto before = listing();
    // Each refusal must be AccessDenied with that message, leave the database modified and leave
    // the listing as it was.
    for (const char* name : {"folder", "folder-link", "dangling.hlx", "pipe"}) {
        NotesMgr db;
        Sample(db);
        db.SetModified(true);
        const auto target = dir / name;
        try {
            db.Save(target);
            ADD_FAILURE() << name << ": saved";
        } catch (const FileError& e) {
            EXPECT_EQ(e.cause(), FileError::Cause::AccessDenied) << name;
            EXPECT_EQ(std::string(e.what()), "Access to " + target.string() + " was denied.");
        }
        EXPECT_TRUE(db.IsModified()) << name;
        EXPECT_EQ(listing(), before) << name;
    }
    // The file inside the folder must survive a refused save to the folder.
    EXPECT_EQ(ReadBytes(dir / "folder" / "inside.txt"), (Bytes{1, 2, 3}));
}

TEST(Save, RecentEntriesReopenFilesWhoseNamesAreNotUtf8) {
    TempDir dir;
    MemorySettingsStore store;
    // The byte 0xE9 on its own is not valid UTF-8. Notes.hlx and notes.hlx check that names
    // differing only in case stay separate entries.
    const std::string latin1 = (dir.path() / "caf\xE9.hlx").native();
    const std::string upper = (dir.path() / "Notes.hlx").native();
    const std::string lower = (dir.path() / "notes.hlx").native();
    {
        // Both NotesMgr objects share store, so the reader sees the recent files the writer
        // recorded.
        NotesMgr db(&store);
        Sample(db);
        db.Password = u"pw";
        db.Title = u"latin-1 name";
        db.Save(latin1);
        db.Title = u"upper";
        db.Save(upper);
        db.Title = u"lower";
        db.Save(lower);
    }
    NotesMgr reader(&store);
    ASSERT_EQ(reader.RecentFiles.size(), 3u);
    // Newest first: the last save, lower, heads the list and the first, the latin-1 name, comes
    // last.
    const char16_t* titles[] = {u"lower", u"upper", u"latin-1 name"};
    for (std::size_t i = 0; i < 3; ++i) {
        reader.Password = u"pw";
        ASSERT_NO_THROW(reader.Load(TextToPath(reader.RecentFiles[i]))) << i;
        EXPECT_EQ(reader.Title, titles[i]);
    }
    // Converting the entry back gives exactly the original bytes of the name.
    EXPECT_EQ(TextToPath(reader.RecentFiles[0]), latin1);
}
