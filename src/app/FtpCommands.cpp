/*
 * Implements the FTP Settings and FTP Manager commands. The manager refuses while the document has
 * unsaved changes or no FTP host is set, runs its dialog, and offers to reopen the open database
 * if the dialog replaced that file. Dialogs go through the prompter with m_parent as owner, which
 * may be null.
 */
#include "app/FtpCommands.h"

#include <QDialog>

#include "document/NotesDoc.h"
#include "editing/FtpManagerDlg.h"
#include "editing/FtpSettingsDlg.h"
#include "model/Settings.h"
#include "platform/SecretStore.h"
#include "storage/FileError.h"
#include "widgets/Prompter.h"
#include "widgets/Strings.h"

namespace hl {

// Without a store, one is created and owned; m_ownSecrets is declared before m_secrets, so it
// already exists when m_secrets takes its pointer.
CFtpCommands::CFtpCommands(CNotesDoc& doc, SettingsStore& settings, Prompter& prompter, SecretStore* secrets)
    : m_doc(doc), m_settings(settings), m_prompter(prompter),
      m_ownSecrets(secrets ? nullptr : std::make_unique<SecretStore>()),
      m_secrets(secrets ? secrets : m_ownSecrets.get()) {}

CFtpCommands::~CFtpCommands() = default;

bool CFtpCommands::HandlesCommand(CommandId id) const {
    return id == CommandId::FtpSettings || id == CommandId::FtpManager;
}

void CFtpCommands::RunCommand(CommandId id) {
    if (id == CommandId::FtpSettings)
        OnFtpSettings();
    else if (id == CommandId::FtpManager)
        OnFtpManager();
}

void CFtpCommands::OnFtpSettings() {
    CFTPSettingsDlg dialog(m_settings, *m_secrets, m_prompter, m_parent);
    m_prompter.Exec(dialog);
}

void CFtpCommands::OnFtpManager() {
    if (m_doc.IsModified()) {
        m_prompter.Message(m_parent, Str(ids::SaveYourWork), MsgIcon::Stop);
        return;
    }
    if (Read(m_settings, settings::FTPHost).empty()) {
        m_prompter.Message(m_parent, Str(ids::CheckFtpSettings), MsgIcon::Stop);
        return;
    }
    // The path is captured before the manager runs, so a reopen loads the file that was open when
    // it started.
    const QString openPath = m_doc.Path();
    bool reopen = false;
    {
        CFTPManagerDlg manager(m_settings, *m_secrets, m_prompter, m_parent, openPath);
        m_prompter.Exec(manager);
        reopen = manager.ReplacedOpenDatabase();
    }
    // The window still shows the file as it was before the download; a later save would write
    // that back over it. Nothing is unsaved (the manager only opens then), so reopening is safe.
    if (reopen && m_prompter.Message(m_parent, Str(ids::FtpReopen).arg(m_doc.Title()), MsgIcon::Question,
                                     MsgButtons::OkCancel) == MsgAnswer::Ok) {
        // A failed reopen is reported here, so the manager command itself does not end in an
        // error.
        try {
            m_doc.OpenDocument(openPath);
        } catch (const FileError& error) {
            m_prompter.Message(m_parent, QString::fromStdString(error.what()), MsgIcon::Stop);
        }
    }
}

} // namespace hl
