// A save that fails at any step loses nothing: the failure point walks across every write of a
// whole save and every step of the backup rotation.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "FaultyFileOps.h"
#include "TempDir.h"
#include "model/NotesMgr.h"
#include "storage/FileError.h"
#include "storage/FileOps.h"

using namespace hl;
using Bytes = std::vector<std::uint8_t>;
using hl::test::FaultyOps;

namespace {

// One failure case: a label for traces, a function that arms which FaultyOps operation fails,
// whether Save should still succeed, and the FileError cause expected.
struct Fault {
    std::string name;
    std::function<void(FaultyOps&)> arm;
    bool saves; // the save still succeeds (a backup step failed; the backup is the one before)
    FileError::Cause cause;
};

class SaveFailure : public ::testing::Test {
protected:
    // Two saves leave version one in notes.hlx.bak and version two in notes.hlx. m_one and m_two
    // keep their bytes as the whole versions a failed save must leave behind.
    void SetUp() override {
        m_path = m_dir / "notes.hlx";
        m_db.NewDatabase();
        auto* note = m_db.FindItem(m_db.AddItem(kRootId, 16, false, u"card", u"body", u"", {}));
        note->AttachName = u"scan.bin";
        // A 20000-byte attachment makes one save take many write calls, which
        // EveryWriteOfTheNewFile needs (more than five).
        note->AttachData = Bytes(20000);
        for (std::size_t i = 0; i < note->AttachData->size(); ++i)
            (*note->AttachData)[i] = static_cast<std::uint8_t>(i * 7);
        note->AttachSize = static_cast<std::uint32_t>(note->AttachData->size());
        m_db.Password = u"old";
        m_db.Title = u"one";
        m_db.Save(m_path);
        m_db.Title = u"two";
        m_db.Save(m_path);
        m_one = ReadBytes(m_path.string() + ".bak");
        m_two = ReadBytes(m_path);
        // The save under test: new title, new password.
        m_db.Title = u"three";
        m_db.Password = u"new";
        m_db.SetModified(true);
    }

    std::u16string TitleOnDisk(const std::u16string& password) {
        NotesMgr db;
        db.Password = password;
        db.Load(m_path);
        return db.Title;
    }

    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.path()))
            names.insert(entry.path().filename().string());
        return names;
    }

    void Check(const Fault& fault) {
        SCOPED_TRACE(fault.name);
        FaultyOps ops;
        // Maps the expected cause to the errno the armed operation fails with: ENOSPC for
        // DiskFull, EACCES for AccessDenied, EIO otherwise. This checks Save's translation back to
        // a cause.
        ops.m_err = fault.cause == FileError::Cause::DiskFull      ? ENOSPC
                    : fault.cause == FileError::Cause::AccessDenied ? EACCES
                                                                    : EIO;
        fault.arm(ops);
        bool threw = false;
        try {
            m_db.Save(m_path);
        } catch (const FileError& error) {
            threw = true;
            EXPECT_EQ(error.cause(), fault.cause);
            EXPECT_EQ(std::string(error.what()), FileError::Text(fault.cause, m_path.string()));
        }
        EXPECT_EQ(threw, !fault.saves);
        EXPECT_EQ(Names(), (std::set<std::string>{"notes.hlx", "notes.hlx.bak"})) << "a temporary file was left";
        const Bytes backup = ReadBytes(m_path.string() + ".bak");
        if (fault.saves) {
            EXPECT_EQ(TitleOnDisk(u"new"), u"three");
            EXPECT_FALSE(m_db.IsModified());
            // When only a backup step failed, the backup may hold either earlier version, but
            // never a partial file.
            EXPECT_TRUE(backup == m_two || backup == m_one);
        } else {
            EXPECT_EQ(ReadBytes(m_path), m_two);
            EXPECT_EQ(TitleOnDisk(u"old"), u"two");
            EXPECT_TRUE(m_db.IsModified());
            EXPECT_TRUE(backup == m_two || backup == m_one) << "the backup is not a whole earlier version";
        }
    }

    // Saves once through counting operations and restores the files: the write calls of a save.
    int CountWrites() {
        int writes = 0;
        {
            // The block ends ops before Restore rewrites the files.
            FaultyOps ops;
            m_db.Save(m_path);
            writes = ops.m_writes;
        }
        Restore();
        return writes;
    }
    void Restore() {
        WriteBytes(m_path, m_two);
        WriteBytes(m_path.string() + ".bak", m_one);
        // Marks the database modified again so each case starts as the first did, since Check
        // expects the flag to survive a failed save.
        m_db.SetModified(true);
    }

    TempDir m_dir;
    std::filesystem::path m_path;
    NotesMgr m_db;
    Bytes m_one, m_two;
};

TEST_F(SaveFailure, EveryWriteOfTheNewFile) {
    const int writes = CountWrites();
    ASSERT_GT(writes, 5);
    for (int n = 1; n <= writes; ++n) {
        // Odd write numbers fail with ENOSPC and even ones with EACCES, so the walk covers both
        // translations.
        const auto cause = n % 2 ? FileError::Cause::DiskFull : FileError::Cause::AccessDenied;
        Check({"write " + std::to_string(n), [n](FaultyOps& ops) { ops.m_failWrite = n; }, false, cause});
        Restore();
    }
}

TEST_F(SaveFailure, EveryStepOfTheRotation) {
    using C = FileError::Cause;
    // The save's own writes come first, so the next write is the first one of the backup copy made
    // when linking fails.
    const int copyWrite = CountWrites() + 1; // the first write of the backup copy
    // As the labels show, the first rename places the backup and the second places the new file. A
    // failing link falls back to copying through a second temporary file.
    const Fault faults[] = {
        {"temporary file", [](FaultyOps& o) { o.m_failTemp = 1; }, false, C::AccessDenied},
        {"flush", [](FaultyOps& o) { o.m_failSync = 1; }, false, C::Generic},
        {"close", [](FaultyOps& o) { o.m_failClose = 1; }, false, C::DiskFull},
        {"new file into place", [](FaultyOps& o) { o.m_failRename = 2; }, false, C::AccessDenied},
        {"backup link, then copied", [](FaultyOps& o) { o.m_failLink = 1; }, true, C::Generic},
        {"backup link and copy", [](FaultyOps& o) { o.m_failLink = 1, o.m_failTemp = 2; }, true, C::Generic},
        {"backup link and copy write", [copyWrite](FaultyOps& o) { o.m_failLink = 1, o.m_failWrite = copyWrite; }, true,
         C::DiskFull},
        {"backup into place", [](FaultyOps& o) { o.m_failRename = 1; }, true, C::Generic},
    };
    for (const Fault& fault : faults) {
        Check(fault);
        Restore();
    }
}

} // namespace
