/*
 * Tests the File page of the note property sheet: attaching a file from the open dialog or by drag
 * and drop, showing its name, size and modification time, exporting it, clearing it, and reporting
 * failures. Each test starts with a new database, opens the sheet at 240 by 320 and switches to
 * the File page. The scripted prompter is loaded in advance with file paths, save targets and
 * answers, which the page consumes as it asks. Tests that change the note's attachment queue a
 * Discard answer before reject, because leaving then asks first.
 */
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "QtTestEnvironment.h"
#include "ScriptedPrompter.h"
#include "editing/NotePropFile.h"
#include "editing/NotePropSheet.h"
#include "model/NotesMgr.h"
#include "storage/AttachmentFile.h"
#include "widgets/DisplayFormats.h"
#include "widgets/Utf16.h"

namespace {

using hl::CNotePropSheet;
using hl::MsgAnswer;
using hl::MsgIcon;
using hl::NoteItem;
using Bytes = std::vector<std::uint8_t>;

// Byte i is i*13 plus the seed, wrapped to eight bits, so seed 1 gives 1, 14, 27 and so on.
// Different seeds give different contents, so a test can tell one attachment from another.
Bytes Pattern(std::size_t size, std::uint8_t seed) {
    Bytes b(size);
    for (std::size_t i = 0; i < size; ++i)
        b[i] = static_cast<std::uint8_t>(i * 13 + seed);
    return b;
}

// The stream is binary and truncating, so an existing file is overwritten exactly. Returning the
// path lets a call be nested inside Attach.
QString Write(const QString& path, const Bytes& bytes) {
    std::ofstream out(hl::ToFsPath(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Reads the whole file through stream buffer iterators; a file that cannot be opened yields an
// empty vector.
Bytes Read(const QString& path) {
    std::ifstream in(hl::ToFsPath(path), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A file of that size whose bytes take no room on the disk.
QString Sparse(const QString& path, std::uint64_t size) {
    // The file must exist before resize_file, which extends it with zero bytes without writing
    // them. This makes a 4 GB file cheap to create.
    Write(path, {});
    std::filesystem::resize_file(hl::ToFsPath(path), size);
    return path;
}

class NotePropFileTest : public ::testing::Test {
protected:
    // The export tests later check what the directory holds, so they rely on it starting empty.
    void SetUp() override {
        db.NewDatabase();
        item.Title = u"Visa";
        dir = hl::test::FreshDir(QStringLiteral("attach"));
    }
    void TearDown() override { prompter.ExpectDone(); }

    // The note's sheet with its File page shown.
    hl::CNotePropFile& Show(CNotePropSheet& sheet) {
        // The right-margin check in the first test is measured against this narrow size.
        sheet.resize(240, 320);
        sheet.show();
        // Finds the page by its type rather than by index. If no page is a CNotePropFile, the
        // logic_error ends the test as a failure.
        for (int i = 0; i < sheet.PageCount(); ++i) {
            if (auto* page = qobject_cast<hl::CNotePropFile*>(sheet.Page(i))) {
                EXPECT_TRUE(sheet.SetActivePage(i));
                return *page;
            }
        }
        throw std::logic_error("no File page");
    }
    QStringList Boxes(const hl::CNotePropFile& page) {
        return {page.NameBox()->text(), page.SizeBox()->text(), page.ModifiedBox()->text()};
    }
    QString Path(const QString& name) { return dir + QLatin1Char('/') + name; }
    // The path is queued as the prompter's next open-file answer before the click, so the dialog
    // the button opens returns it.
    void Attach(hl::CNotePropFile& page, const QString& path) {
        prompter.openFiles.push_back(path);
        page.AttachButton()->click();
    }

    hl::NotesMgr db;
    NoteItem item;
    hl::test::ScriptedPrompter prompter;
    QString dir;
};

TEST_F(NotePropFileTest, AttachShowsTheFileAndExportWritesItBackByteForByte) {
    CNotePropSheet sheet(db, item, false, prompter);
    hl::CNotePropFile& page = Show(sheet);
    EXPECT_EQ(page.Heading()->text(), QStringLiteral("File Details:"));
    EXPECT_EQ(page.Heading()->font().weight(), QFont::Bold);
    EXPECT_EQ(Boxes(page), (QStringList{"", "", ""}));
    EXPECT_FALSE(page.ExportButton()->isEnabled());
    EXPECT_FALSE(page.ClearButton()->isEnabled());
    // The boxes end 5 pixels inside the page.
    for (QLineEdit* box : {page.NameBox(), page.SizeBox(), page.ModifiedBox()})
        EXPECT_EQ(box->geometry().right() + 1, page.width() - 5);

    const Bytes bytes = Pattern(1234, 1);
    const QString source = Write(Path("a.txt"), bytes);
    Attach(page, source);
    // The expected third box comes from the source file's own modification time, converted to
    // local time. This way the check follows the test machine's time zone.
    SYSTEMTIME modified{};
    ASSERT_TRUE(hl::UnixSecondsToLocal(QFileInfo(source).lastModified().toSecsSinceEpoch(), modified));
    EXPECT_EQ(Boxes(page), (QStringList{"a.txt", "1234 bytes", hl::FormatSystemTime(modified)}));
    EXPECT_EQ(item.AttachName, u"a.txt");
    EXPECT_EQ(item.AttachSize, 1234u);
    EXPECT_EQ(item.AttachData, bytes);
    EXPECT_TRUE(page.ExportButton()->isEnabled());

    const QString target = Path("out.txt");
    prompter.saveFiles.push_back(target);
    page.ExportButton()->click();
    // The save dialog is offered the attachment's stored name as its starting path.
    EXPECT_EQ(prompter.saveInitialPaths, std::vector<QString>{"a.txt"});
    EXPECT_EQ(Read(target), bytes);
    // Only the permission bits are compared: the exported file must be readable and writable by
    // its owner alone.
    struct stat st {};
    ASSERT_EQ(::stat(hl::ToFsPath(target).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A second file replaces the first; Clear empties everything.
    const Bytes second = Pattern(10, 2);
    // Write returns the path, so the second file is written and attached in one step, and its
    // bytes replace the first file's.
    Attach(page, Write(Path("b.bin"), second));
    EXPECT_EQ(Boxes(page).mid(0, 2), (QStringList{"b.bin", "10 bytes"}));
    EXPECT_EQ(item.AttachData, second);
    page.ClearButton()->click();
    EXPECT_EQ(Boxes(page), (QStringList{"", "", ""}));
    EXPECT_FALSE(hl::HasAttachment(item));
    EXPECT_FALSE(page.ExportButton()->isEnabled());
    EXPECT_TRUE(prompter.messages.empty());
    sheet.reject();
}

TEST_F(NotePropFileTest, AFileThatCannotBeReadLeavesThePreviousAttachment) {
    const Bytes kept = Pattern(50, 3);
    hl::SetAttachment(item, u"kept.txt", kept, hl::LocalNow());
    CNotePropSheet sheet(db, item, false, prompter);
    hl::CNotePropFile& page = Show(sheet);
    const QStringList before = Boxes(page);
    // One case is a path that does not exist; the other is the directory itself, which exists but
    // cannot be read as a file. Each must give one Stop message and leave the name, data and boxes
    // unchanged.
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {Path("missing.txt"), Path("missing.txt") + " was not found."},
        {dir, "Access to " + dir + " was denied."},
    };
    for (const auto& c : cases) {
        prompter.messages.clear();
        Attach(page, c.path);
        ASSERT_EQ(prompter.messages.size(), 1u) << c.path.toStdString();
        EXPECT_EQ(prompter.messages[0].text, c.message);
        EXPECT_EQ(prompter.messages[0].icon, MsgIcon::Stop);
        EXPECT_EQ(item.AttachData, kept);
        EXPECT_EQ(item.AttachName, u"kept.txt");
        EXPECT_EQ(Boxes(page), before);
    }
    sheet.reject();
}

TEST_F(NotePropFileTest, LargeFilesAreAskedForAndFilesOfFourGigabytesRefused) {
    const Bytes kept = Pattern(5, 4);
    hl::SetAttachment(item, u"kept.txt", kept, hl::LocalNow());
    CNotePropSheet sheet(db, item, false, prompter);
    hl::CNotePropFile& page = Show(sheet);

    // Refused before a byte is read: the file is far larger than any memory needs to be.
    Attach(page, Sparse(Path("huge.iso"), 0x100000000ull));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(
        prompter.messages[0].text,
        QStringLiteral("huge.iso is too large to attach: a file of 4 GB or more does not fit in a note."));
    EXPECT_EQ(item.AttachData, kept);

    // At 75 MB the page asks before reading. The answers are queued in order: first Cancel, which
    // keeps the old attachment, then Ok, which takes the file.
    const QString big = Sparse(Path("big.bin"), 75ull * 1024 * 1024);
    const QString question = QStringLiteral(
        "This file is 75 MB. The whole database is rewritten at every save; attach it anyway?");
    prompter.answers.push_back(MsgAnswer::Cancel);
    Attach(page, big);
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].text, question);
    EXPECT_EQ(prompter.messages[1].icon, MsgIcon::Question);
    EXPECT_EQ(item.AttachData, kept);

    prompter.answers.push_back(MsgAnswer::Ok);
    Attach(page, big);
    EXPECT_EQ(item.AttachName, u"big.bin");
    EXPECT_EQ(item.AttachSize, 75u * 1024 * 1024);
    ASSERT_TRUE(item.AttachData);
    // The data read from the sparse file is 75 MB of zero bytes, and the stored size matches it.
    EXPECT_EQ(item.AttachData->size(), 75u * 1024 * 1024);
    // Messages build up across the three attempts. A count of 3 shows that the accepted attempt
    // asked its question and reported nothing more.
    EXPECT_EQ(prompter.messages.size(), 3u);
    // The attachment changed: leaving asks first.
    prompter.answers.push_back(MsgAnswer::Discard);
    sheet.reject();
}

TEST_F(NotePropFileTest, AFailedExportIsReportedAndLeavesThePlaceAsItWas) {
    hl::SetAttachment(item, u"notes.txt", Pattern(20, 5), hl::LocalNow());
    CNotePropSheet sheet(db, item, false, prompter);
    hl::CNotePropFile& page = Show(sheet);
    const QString folder = Path("folder");
    QDir().mkpath(folder);
    // One target is an existing folder, which is denied; the other lies under a missing directory,
    // which is not found.
    const struct {
        QString target;
        QString message;
    } cases[] = {
        {folder, "Access to " + folder + " was denied."},
        {Path("no/such.txt"), Path("no/such.txt") + " was not found."},
    };
    for (const auto& c : cases) {
        prompter.messages.clear();
        prompter.saveFiles.push_back(c.target);
        page.ExportButton()->click();
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].text, c.message);
        EXPECT_EQ(prompter.messages[0].icon, MsgIcon::Stop);
    }
    // After both failures the folder is still empty and dir holds nothing else, so a failed export
    // leaves no file behind.
    EXPECT_TRUE(QDir(folder).isEmpty());
    EXPECT_EQ(QDir(dir).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"folder"});
    sheet.reject();
}

TEST_F(NotePropFileTest, ExportOffersOnlyTheFileNamePartOfAStoredName) {
    // The stored name is cut to its last path component before it is offered. For example,
    // "../../.profile" offers ".profile" and ".." offers an empty name.
    const struct {
        std::u16string stored;
        QString offered;
    } cases[] = {{u"plain.txt", "plain.txt"},
                 {u"../../.profile", ".profile"},
                 {u"/etc/x/key.pem", "key.pem"},
                 {u"..", ""}};
    for (const auto& c : cases) {
        hl::SetAttachment(item, c.stored, Pattern(3, 7), hl::LocalNow());
        // Each case opens its own sheet, because the attachment is set on the item before the
        // sheet is built.
        CNotePropSheet sheet(db, item, false, prompter);
        hl::CNotePropFile& page = Show(sheet);
        prompter.saveInitialPaths.clear();
        // An empty save path cancels, so nothing is written, and the directory check at the end
        // confirms this.
        prompter.saveFiles.push_back(QString()); // the user cancels
        page.ExportButton()->click();
        EXPECT_EQ(prompter.saveInitialPaths, std::vector<QString>{c.offered});
        sheet.reject();
    }
    EXPECT_TRUE(QDir(dir).isEmpty());
}

TEST_F(NotePropFileTest, AnEmptyFileIsAnAttachmentToo) {
    CNotePropSheet sheet(db, item, false, prompter);
    hl::CNotePropFile& page = Show(sheet);
    // A zero-byte file still counts as an attachment: Export is enabled and writes a file of
    // length zero.
    Attach(page, Write(Path("empty.cfg"), {}));
    EXPECT_EQ(Boxes(page).mid(0, 2), (QStringList{"empty.cfg", "0 bytes"}));
    EXPECT_TRUE(page.ExportButton()->isEnabled());
    const QString target = Path("copy.cfg");
    prompter.saveFiles.push_back(target);
    page.ExportButton()->click();
    EXPECT_TRUE(QFileInfo(target).isFile());
    EXPECT_EQ(QFileInfo(target).size(), 0);
    // The attachment changed: leaving asks first.
    prompter.answers.push_back(MsgAnswer::Discard);
    sheet.reject();
}

TEST_F(NotePropFileTest, OneFileDroppedOnThePageIsAttached) {
    CNotePropSheet sheet(db, item, false, prompter);
    hl::CNotePropFile& page = Show(sheet);
    const Bytes bytes = Pattern(300, 6);
    const QString file = Write(Path("dropped.pdf"), bytes);
    const QString other = Write(Path("other.pdf"), bytes);

    // Two files, or something that is no local file, are not taken.
    for (const QList<QUrl>& urls : {QList<QUrl>{QUrl::fromLocalFile(file), QUrl::fromLocalFile(other)},
                                    QList<QUrl>{QUrl(QStringLiteral("https://example.org/a.pdf"))}}) {
        QMimeData mime;
        mime.setUrls(urls);
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(&page, &enter);
        EXPECT_FALSE(enter.isAccepted());
    }

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(file)});
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(&page, &enter);
    EXPECT_TRUE(enter.isAccepted());
    // The drop is sent after an accepted drag-enter with the same mime data. The drop sets the
    // note's name and data and fills the name box.
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(&page, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(item.AttachName, u"dropped.pdf");
    EXPECT_EQ(item.AttachData, bytes);
    EXPECT_EQ(page.NameBox()->text(), QStringLiteral("dropped.pdf"));
    // The attachment changed: leaving asks first.
    prompter.answers.push_back(MsgAnswer::Discard);
    sheet.reject();
}

} // namespace
