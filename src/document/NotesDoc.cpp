/*
 * Owns the NotesMgr of the open database and leads its New, Open, Save and properties flows
 * through Prompter dialogs. It emits Updated when the contents change as a whole and TitleChanged
 * when the path, title or modified state may have changed. Open asks for another password on each
 * WrongPassword, and PasswordGuard restores the earlier password unless the load succeeded. After
 * each successful open or save, RememberFile records the file's identity and writability, so later
 * saves notice a file replaced on disk and send read-only files to Save As.
 */
#include "document/NotesDoc.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include "editing/CustomizeTemplateDlg.h"
#include "editing/DatabaseProperties.h"
#include "editing/PasswordDlg.h"
#include "storage/FileError.h"
#include "storage/SecureWipe.h"
#include "widgets/Prompter.h"
#include "widgets/Strings.h"

namespace hl {

namespace {

// Restores the password held before an open, unless the open succeeded.
class PasswordGuard {
public:
    // Keeps a reference to the manager's live password and a copy of its value at the start.
    explicit PasswordGuard(std::u16string& password) : m_password(password), m_saved(password) {}
    // Without Commit, the password tried last is wiped and the saved one restored. The copy is
    // wiped in every case.
    ~PasswordGuard() {
        if (!m_committed) {
            SecureWipe(m_password);
            m_password = m_saved;
        }
        SecureWipe(m_saved);
    }
    void Commit() { m_committed = true; }

private:
    std::u16string& m_password;
    std::u16string m_saved;
    bool m_committed = false;
};

} // namespace

CNotesDoc::CNotesDoc(SettingsStore* store, Prompter& prompter, QObject* parent)
    : QObject(parent), m_mgr(store), m_prompter(prompter) {}

CNotesDoc::~CNotesDoc() = default;

QString CNotesDoc::Title() const {
    return m_path.isEmpty() ? Str(ids::Untitled) : QFileInfo(m_path).fileName();
}

void CNotesDoc::SetModified(bool modified) {
    // Signals only on a real change of state.
    if (m_mgr.IsModified() == modified)
        return;
    m_mgr.SetModified(modified);
    Q_EMIT TitleChanged();
}

void CNotesDoc::SetClipboard(const NoteItem* item) {
    // The old copy is freed first, so a null item just empties the clipboard.
    m_clipboard.reset();
    if (item)
        m_clipboard = std::make_unique<NoteItem>(*item);
}

void CNotesDoc::ClearDocument() {
    m_mgr.Clear();
    SetModified(false);
}

bool CNotesDoc::NewDocument() {
    ClearDocument();
    m_mgr.NewDatabase();
    m_mgr.Title = ToU16(Str(ids::Untitled));
    // The root item's title follows the database title.
    if (auto* root = m_mgr.FindItem(kRootId))
        root->Title = m_mgr.Title;
    // Cleared after the titles are set, so that a new database starts out unchanged.
    m_mgr.SetModified(false);
    SetPath(QString());
    RememberFile();
    Q_EMIT Updated();
    return true;
}

bool CNotesDoc::OpenDocument(const QString& path) {
    QApplication::restoreOverrideCursor();
    PasswordGuard guard(m_mgr.Password);
    // Loops until the load succeeds. Any exception other than WrongPassword leaves the function,
    // and the guard restores the earlier password.
    for (;;) {
        try {
            m_mgr.Load(ToFsPath(path));
            break;
        } catch (const WrongPassword&) {
            CPasswordDlg dialog;
            // Cancelling the dialog gives up the open, and the guard brings back the earlier
            // password.
            if (m_prompter.Exec(dialog) != QDialog::Accepted)
                return false;
            SecureWipe(m_mgr.Password);
            m_mgr.Password = ToU16(dialog.Password());
        }
    }
    // Only a completed load keeps the new password.
    guard.Commit();
    m_mgr.SetModified(false);
    SetPath(path);
    RememberFile();
    Q_EMIT Updated();
    return true;
}

bool CNotesDoc::SaveDocument(const QString& path) {
    QApplication::restoreOverrideCursor();
    // The first save of a database that was never saved asks for its properties. The file's base
    // name is offered as the title, so "/home/u/notes.hlx" offers "notes".
    if (m_path.isEmpty()) {
        CDatabaseProperties dialog(m_prompter, m_dialogParent);
        dialog.SetTexts(QFileInfo(path).completeBaseName(), QString(), QString(), QString());
        if (m_prompter.Exec(dialog) != QDialog::Accepted)
            return false;
        m_mgr.Title = ToU16(dialog.Title());
        m_mgr.Description = ToU16(dialog.Description());
        m_mgr.Password = ToU16(dialog.Password());
        Q_EMIT Updated();
    }
    // If Save throws, the path and the recorded identity stay as they were.
    m_mgr.Save(ToFsPath(path));
    SetPath(path);
    RememberFile();
    return true;
}

bool CNotesDoc::DoFileSave() {
    // Read-only files and databases that were never saved skip the check for changes on disk.
    if (m_path.isEmpty() || m_readOnly)
        return DoFileSaveAs();
    switch (AskAboutChangedFile()) {
    case ChangedFile::Overwrite:
        return SaveDocument(m_path);
    case ChangedFile::SaveAs:
        return DoFileSaveAs();
    case ChangedFile::Cancel:
        break;
    }
    return false;
}

bool CNotesDoc::DoFileSaveAs() {
    const QString initial = m_path.isEmpty() ? Title() + Str(ids::DefaultExtension) : m_path;
    const QString path = m_prompter.SaveFileName(m_dialogParent, Str(ids::SaveAsTitle), initial,
                                                 {Str(ids::FilterHlx)}, Str(ids::DefaultExtension));
    if (path.isEmpty())
        return false;
    return SaveDocument(path);
}

CNotesDoc::ChangedFile CNotesDoc::AskAboutChangedFile() {
    const std::optional<FileIdentity> now = IdentifyFile(ToFsPath(m_path));
    // A file that is gone has nothing to lose; one that is still ours is saved as usual.
    if (!now || !m_identity || *now == *m_identity)
        return ChangedFile::Overwrite;
    const int choice = m_prompter.Choose(
        m_dialogParent, Str(ids::FileChangedOnDisk).arg(QFileInfo(m_path).fileName()), MsgIcon::Exclamation,
        {Str(ids::Overwrite), Str(ids::SaveUnderAnotherName), Str(ids::Cancel)});
    // The buttons map by index: 0 Overwrite, 1 SaveAs. Any other index, for example a closed
    // dialog, means Cancel.
    return choice == 0 ? ChangedFile::Overwrite : choice == 1 ? ChangedFile::SaveAs : ChangedFile::Cancel;
}

void CNotesDoc::RememberFile() {
    if (m_path.isEmpty()) {
        m_identity.reset();
        m_readOnly = false;
    } else {
        m_identity = IdentifyFile(ToFsPath(m_path));
        // A file that cannot be written makes the next Save ask for a new name.
        m_readOnly = !QFileInfo(m_path).isWritable();
    }
    Q_EMIT TitleChanged();
}

bool CNotesDoc::SaveModified() {
    if (!IsModified())
        return true;
    switch (m_prompter.Message(m_dialogParent, Str(ids::SaveChangesTo).arg(Title()), MsgIcon::Exclamation,
                               MsgButtons::YesNoCancel)) {
    case MsgAnswer::Yes:
        // Only FileError is caught. The user sees it, and the caller is stopped by the false.
        try {
            return DoFileSave();
        } catch (const FileError& error) {
            m_prompter.Message(m_dialogParent, QString::fromStdString(error.what()), MsgIcon::Stop);
            return false;
        }
    case MsgAnswer::No:
        return true;
    // Cancel, or any other answer, stops the caller.
    default:
        return false;
    }
}

void CNotesDoc::EditDatabaseProperties() {
    CDatabaseProperties dialog(m_prompter, m_dialogParent);
    const QString password = FromU16(m_mgr.Password);
    // The current password fills both password fields of the dialog.
    dialog.SetTexts(FromU16(m_mgr.Title), FromU16(m_mgr.Description), password, password);
    if (m_prompter.Exec(dialog) != QDialog::Accepted)
        return;
    m_mgr.Title = ToU16(dialog.Title());
    m_mgr.Description = ToU16(dialog.Description());
    m_mgr.Password = ToU16(dialog.Password());
    // Set on the manager directly so that the two signals below are emitted even when the database
    // was already modified.
    m_mgr.SetModified(true);
    Q_EMIT Updated();
    Q_EMIT TitleChanged();
}

void CNotesDoc::EditTemplates() {
    // The dialog changes the manager directly, so the state before it is the only way to notice a
    // change.
    const bool wasModified = IsModified();
    CCustomizeTemplateDlg dialog(m_mgr, m_prompter, m_dialogParent);
    m_prompter.Exec(dialog);
    // The dialog marked the database itself; the window title shows it from now on.
    if (IsModified() != wasModified)
        Q_EMIT TitleChanged();
}

bool CNotesDoc::HandlesCommand(CommandId id) const {
    return id == CommandId::Save || id == CommandId::SaveAs || id == CommandId::DatabaseProperties ||
           id == CommandId::DatabasePropertiesFromOpen || id == CommandId::EditTemplates;
}

void CNotesDoc::RunCommand(CommandId id) {
    switch (id) {
    case CommandId::Save:
        DoFileSave();
        break;
    case CommandId::SaveAs:
        DoFileSaveAs();
        break;
    case CommandId::DatabaseProperties:
    case CommandId::DatabasePropertiesFromOpen:
        EditDatabaseProperties();
        break;
    case CommandId::EditTemplates:
        EditTemplates();
        break;
    // Commands outside HandlesCommand are ignored.
    default:
        break;
    }
}

void CNotesDoc::SetPath(const QString& path) {
    m_path = path;
    Q_EMIT TitleChanged();
}

} // namespace hl
