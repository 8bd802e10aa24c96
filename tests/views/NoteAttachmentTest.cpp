/*
 * Tests attaching files to a note, both through the file page of the properties sheet and by
 * dropping a file onto the notes tree. The fixture builds a folder Cards holding the note Visa,
 * which carries stored.txt with four bytes. ScriptedPrompter hands out the queued answers,
 * open-file paths and dialog scripts in order, and TearDown checks that each was used.
 */
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTreeView>
#include <QUrl>
#include <gtest/gtest.h>

#include <fstream>

#include "QtTestEnvironment.h"
#include "ScriptedPrompter.h"
#include "document/NotesDoc.h"
#include "editing/NotePropFile.h"
#include "editing/NotePropSheet.h"
#include "model/NotesMgr.h"
#include "storage/AttachmentFile.h"
#include "views/NotesTreeModel.h"
#include "views/NotesView.h"
#include "widgets/SoftKeyBar.h"
#include "widgets/Utf16.h"

namespace {

using hl::MsgAnswer;
using Bytes = std::vector<std::uint8_t>;

// Returns the path so a test can write a file and keep its name in one step.
QString Write(const QString& path, const Bytes& bytes) {
    std::ofstream out(hl::ToFsPath(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

class NoteAttachmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc.NewDocument();
        const SYSTEMTIME t = hl::LocalNow();
        folder = Mgr().AddItem(0, 3, true, u"Cards", u"", u"", t);
        note = Mgr().AddItem(folder, 20, false, u"Visa", u"body", u"", t);
        hl::SetAttachment(*Mgr().FindItem(note), u"stored.txt", stored, t);
        view.resize(240, 320);
        view.show();
        view.RebuildTree();
        // RowCentre needs the note's row laid out; under a collapsed folder it would have no
        // visible rect.
        view.Tree()->expandAll();
        dir = hl::test::FreshDir(QStringLiteral("drops"));
    }
    void TearDown() override { prompter.ExpectDone(); }

    hl::NotesMgr& Mgr() { return doc.Mgr(); }
    const hl::NoteItem& Note() { return *Mgr().FindItem(note); }
    QPoint RowCentre(std::int32_t id) { return view.Tree()->visualRect(view.Model()->IndexOf(id)).center(); }

    // Drags one file over a point of the tree and drops it there; whether the drop was taken.
    bool DropAt(QPoint at, const QString& file) {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(file)});
        QWidget* viewport = view.Tree()->viewport();
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &move);
        if (!move.isAccepted())
            return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &drop);
        return drop.isAccepted();
    }

    hl::test::ScriptedPrompter prompter;
    hl::CNotesDoc doc{nullptr, prompter};
    hl::CNotesView view{doc, nullptr};
    std::int32_t folder = 0, note = 0;
    // The attachment's bytes from SetUp, compared later to tell whether it was kept.
    const Bytes stored{1, 2, 3, 4};
    QString dir;
};

TEST_F(NoteAttachmentTest, CancelOnTheSheetKeepsTheStoredAttachmentAndOkStoresTheNewOne) {
    const Bytes fresh{9, 8, 7};
    const QString file = Write(dir + "/fresh.bin", fresh);
    // Cancel runs first, so the OK pass still starts from stored.txt and its result shows only
    // what OK did.
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        view.SelectItem(note);
        prompter.openFiles.push_back(file);
        prompter.dialogs.push_back([ok](QDialog& dialog) {
            auto& sheet = dynamic_cast<hl::CNotePropSheet&>(dialog);
            // The file page is the sheet's last page.
            auto* page = qobject_cast<hl::CNotePropFile*>(sheet.Page(sheet.PageCount() - 1));
            ASSERT_TRUE(page);
            sheet.SetActivePage(sheet.PageCount() - 1);
            // Attach takes the path queued in openFiles just before.
            page->ClearButton()->click();
            page->AttachButton()->click();
            (ok ? sheet.SoftKeys()->Left() : sheet.SoftKeys()->Right())->click();
        });
        if (!ok)
            prompter.answers.push_back(MsgAnswer::Discard); // the attachment changed: Cancel asks
        // Cleared so IsModified reflects only this pass.
        doc.SetModified(false);
        view.OnOpen();
        EXPECT_EQ(Note().AttachName, ok ? u"fresh.bin" : u"stored.txt");
        EXPECT_EQ(Note().AttachData, ok ? fresh : stored);
        EXPECT_EQ(doc.Mgr().IsModified(), ok);
    }
}

TEST_F(NoteAttachmentTest, AFileDroppedOnANoteIsAttachedAfterAskingToReplace) {
    const Bytes bytes(100, 0x5A);
    const QString file = Write(dir + "/dropped.txt", bytes);

    // Folders and the database item keep no files.
    EXPECT_FALSE(DropAt(RowCentre(folder), file));
    // Row 0 is the database item.
    EXPECT_FALSE(DropAt(RowCentre(0), file));

    // Keeping the old attachment changes nothing.
    prompter.answers.push_back(MsgAnswer::Cancel);
    EXPECT_TRUE(DropAt(RowCentre(note), file));
    // The only message is the replace question.
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              QStringLiteral("Replace the attached file stored.txt with dropped.txt?"));
    EXPECT_EQ(Note().AttachData, stored);
    EXPECT_FALSE(doc.Mgr().IsModified());

    prompter.answers.push_back(MsgAnswer::Ok);
    EXPECT_TRUE(DropAt(RowCentre(note), file));
    EXPECT_EQ(Note().AttachName, u"dropped.txt");
    EXPECT_EQ(Note().AttachData, bytes);
    EXPECT_TRUE(doc.Mgr().IsModified());
    EXPECT_EQ(view.SelectedId(), note);

    // A file that has gone is reported and nothing changes.
    doc.SetModified(false);
    const QString gone = dir + "/gone.txt";
    // The drop of a missing file is still taken; it is reported afterwards rather than refused.
    EXPECT_TRUE(DropAt(RowCentre(note), gone));
    // Two replace questions came first, so the not-found report is the third message.
    ASSERT_EQ(prompter.messages.size(), 3u);
    EXPECT_EQ(prompter.messages[2].text, gone + QStringLiteral(" was not found."));
    EXPECT_EQ(Note().AttachData, bytes);
    EXPECT_FALSE(doc.Mgr().IsModified());
}

} // namespace
