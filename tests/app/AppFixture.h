/*
 * Shared setup for application tests. MakeDatabase and TitleOnDisk write and read real database
 * files through NotesMgr. The DialogStep factories return actions that a ScriptedPrompter runs on
 * the dialog it is handed. AppFixture builds a CNotesApp on an in-memory settings store with that
 * prompter. A test sets m_makeView, if it needs one, before calling Start, which copies it into
 * the options.
 */
#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "QtTestEnvironment.h"
#include "ScriptedPrompter.h"
#include "app/NotesApp.h"
#include "document/NotesDoc.h"
#include "editing/DatabaseProperties.h"
#include "editing/PasswordDlg.h"
#include "model/NotesMgr.h"
#include "model/Settings.h"
#include "widgets/SoftKeyBar.h"

namespace hl::test {

// Writes a real database file: the starter content, a title and the given notes.
inline void MakeDatabase(const QString& path, const QString& password, const QString& title, int notes = 1) {
    NotesMgr mgr;
    mgr.NewDatabase();
    mgr.Title = ToU16(title);
    // Titles run "Note 0", "Note 1" and so on; notes = 0 leaves only the starter content.
    for (int i = 0; i < notes; ++i)
        mgr.AddItem(kRootId, 16, false, ToU16(QString("Note %1").arg(i)), u"body", u"", LocalNow());
    // The password is set after the notes are added and before Save, so the file is written with
    // it; TitleOnDisk needs the same password to read it back.
    mgr.Password = ToU16(password);
    mgr.Save(ToFsPath(path));
}

// The title stored in a database file, read with the given password.
inline QString TitleOnDisk(const QString& path, const QString& password) {
    NotesMgr mgr;
    mgr.Password = ToU16(password);
    mgr.Load(ToFsPath(path));
    return FromU16(mgr.Title);
}

// Dialog steps for the scripted prompter.
inline ScriptedPrompter::DialogStep TypePassword(const QString& password) {
    return [password](QDialog& dialog) {
        // A reference dynamic_cast throws std::bad_cast when the prompter hands over another kind
        // of dialog, so a script that is out of step fails at once.
        auto& dlg = dynamic_cast<CPasswordDlg&>(dialog);
        QTest::keyClicks(dlg.Edit(), password);
        dlg.SoftKeys()->Left()->click();
    };
}

inline ScriptedPrompter::DialogStep CancelDialog() {
    return [](QDialog& dialog) { dialog.reject(); };
}

inline ScriptedPrompter::DialogStep FillProperties(const QString& title, const QString& description,
                                                   const QString& password, const QString& repeat) {
    // Captures by value, because the step runs after this function has returned.
    return [=](QDialog& dialog) {
        auto& dlg = dynamic_cast<CDatabaseProperties&>(dialog);
        dlg.TitleEdit()->setText(title);
        dlg.DescriptionEdit()->setPlainText(description);
        dlg.PasswordEdit()->setText(password);
        dlg.RepeatEdit()->setText(repeat);
        dlg.SoftKeys()->Left()->click();
    };
}

// An application on a memory store and a scripted prompter, started without the chooser.
class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        CPasswordDlg::SetKeyboardShown(false);
        // The directory is named after the running test, so tests keep their files apart.
        m_dir = FreshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override {
        // The frame can be null when InitInstance failed.
        if (m_app && m_app->Frame())
            m_app->Frame()->hide();
        m_app.reset();
    }

    void Start(const QStringList& arguments = {}, bool chooser = false) {
        CNotesApp::Options options;
        options.store = &m_store;
        options.prompter = &m_prompter;
        options.registerFileAssociation = false;
        options.showStartUpChooser = chooser;
        if (m_makeView)
            options.makeView = m_makeView;
        m_app = std::make_unique<CNotesApp>(options);
        // The result is kept rather than asserted, so a test can also check a start that fails.
        m_started = m_app->InitInstance(arguments);
    }
    CNotesDoc& Doc() { return m_app->Doc(); }
    QString File(const QString& name) const { return m_dir + "/" + name; }
    bool Run(CommandId id) { return m_app->Router().Execute(id); }

    QString m_dir;
    // m_store and m_prompter are declared before m_app, so they are destroyed after it; the
    // options hand the app pointers to both.
    MemorySettingsStore m_store;
    ScriptedPrompter m_prompter;
    CMainFrame::ViewFactory m_makeView;
    std::unique_ptr<CNotesApp> m_app;
    bool m_started = false;
};

} // namespace hl::test
