/*
 * Maps the numbers in ids, and a few bare command numbers, to English UTF-8 texts held in one
 * constant table. Str looks a number up by scanning the table and converts its text to a QString.
 * CommandPrompt and CommandTooltip split a command's text at its line feed into the prompt part
 * and the tooltip part. Nothing is loaded or cached, and the table is a constexpr array, so the
 * functions need no setup before their first call.
 */
#include "widgets/Strings.h"

#include <algorithm>
#include <iterator>

namespace hl {

namespace {

// One row of the table: a number and a pointer to a string literal. Literals have static storage,
// so the pointer stays valid for the whole run and Str can convert it on every call.
struct Entry {
    // Mostly an ids constant. Some rows use a bare number, and some use an ids constant plus an
    // offset for runs the enum names only by their first member. ReminderOnce is 1622, so Yearly
    // at ReminderOnce + 4 is 1626, and ReminderMonday starts at 1627; a sixth repeat choice would
    // collide with Monday.
    int id;
    const char* text; // UTF-8
};

// Rows need not be in id order, since Find scans them all. An id must appear only once, because a
// second row with the same id is never reached. Texts with %1 suit QString::arg; others carry %d
// or %s, and TimeFormat carries time fields. Str returns them all unfilled, so each caller must
// substitute in the matching way. Command texts hold the prompt, a line feed, then the tooltip.
constexpr Entry kTable[] = {
    {ids::SoftKeyNew, "New"},
    {ids::SoftKeyMenu, "Menu"},
    {ids::Ok, "OK"},
    {ids::Cancel, "Cancel"},
    {ids::Yes, "Yes"},
    {ids::No, "No"},
    {ids::AppComment, "Encrypted notes database"},
    {ids::SaveChangesTo, "Save changes to %1?"},
    {ids::FilterHlx, "Hushledger Files (*.hlx)"},
    {ids::FilterAll, "All Files (*)"},
    {ids::OpenTitle, "Open"},
    {ids::SaveAsTitle, "Save As"},
    {ids::AboutTitle, "About Tarnwicke Hushledger"},
    {ids::AboutVersion, "Version 1.0"},
    {ids::WindowTitle, "%1 - Tarnwicke Hushledger"},
    {ids::FileNameBase, "Hushledger"},
    {ids::DefaultExtension, ".hlx"},
    {ids::MenuFile, "File"},
    {ids::MenuEdit, "Edit"},
    {ids::MenuTools, "Tools"},
    {ids::MenuHelp, "Help"},
    {ids::MenuNew, "New"},
    {ids::MenuOpen, "Open"},
    {ids::MenuSave, "Save"},
    {ids::MenuExit, "Exit"},
    {ids::MenuCut, "Cut"},
    {ids::MenuCopy, "Copy"},
    {ids::MenuPaste, "Paste"},
    {ids::MenuOpenItem, "Open"},
    {ids::MenuNewNote, "New Note"},
    {ids::MenuDelete, "Delete"},
    {ids::MenuDatabaseProperties, "Database Properties"},
    {ids::MenuVisitWebSite, "Visit the Hushledger web site"},
    {ids::MenuAbout, "About Tarnwicke Hushledger..."},
    {ids::MenuFind, "Find..."},
    {ids::MenuFindNext, "Find Next"},
    {ids::MenuFtpManager, "FTP Manager..."},
    {ids::MenuFtpSettings, "FTP Settings..."},
    {ids::MenuEditTemplates, "Edit Templates..."},
    {ids::ChooseDatabase, "Please, choose Hushledger database"},
    {ids::PathLabel, "Path:"},
    {ids::RecentFilesButton, "Recent Files"},
    {ids::ColumnName, "Name"},
    {ids::ColumnSize, "Size"},
    {ids::ColumnModified, "Modified"},
    {ids::CreateNew, "Create new"},
    {ids::Browse, "Browse"},
    {ids::RecentEntry, "%d. %s"},
    {ids::SizeKb, "%d Kb"},
    {ids::SizeBytes, "%d B"},
    {ids::TimeFormat, "%I:%M %p, %x"},
    {ids::EnterPasswordTitle, "Enter Password"},
    {ids::EnterPasswordLabel, "Enter Password:"},
    {ids::ShowKeyboard, "Show anti-keylogger keyboard  >>"},
    {ids::HideKeyboard, "Hide anti-keylogger keyboard  <<"},
    {ids::KeyCaps, "CAP"},
    {ids::KeyShift, "Shift"},
    {ids::KeyClear, "Clear"},
    {ids::DatabasePropertiesTitle, "Database Properties"},
    {ids::DatabaseTitleLabel, "Database Title:"},
    {ids::PasswordLabel, "Password:"},
    {ids::RepeatLabel, "Repeat:"},
    {ids::PasswordMismatch, "The password confirmation does not match."},
    {ids::NoteCaption, "Note"},
    {ids::NewFolderTitle, "New Folder"},
    {ids::NewNoteTitle, "New Note"},
    {ids::PasswordNotSet, " (the password is not set)"},
    {ids::ConfirmDeleteNote, "Are you sure that you want to delete the selected note?"},
    {ids::ConfirmDeleteFolder, "Are you sure that you want to delete the selected folder?"},
    {ids::PageNotes, "Notes"},
    {ids::PageData, "Data"},
    {ids::PageIcons, "Icons"},
    {ids::PageReminder, "Reminder"},
    {ids::PageFile, "File"},
    {ids::NoteTitleLabel, "Title:"},
    // Reminders.
    {ids::EnableReminder, "Enable Reminder"},
    {ids::ReminderTimeLabel, "Time:"},
    {ids::ReminderOnce, "Once"},
    {ids::ReminderOnce + 1, "Daily"},
    {ids::ReminderOnce + 2, "Weekly"},
    {ids::ReminderOnce + 3, "Monthly"},
    {ids::ReminderOnce + 4, "Yearly"},
    {ids::ReminderMonday, "Monday"},
    {ids::ReminderMonday + 1, "Tuesday"},
    {ids::ReminderMonday + 2, "Wednesday"},
    {ids::ReminderMonday + 3, "Thursday"},
    {ids::ReminderMonday + 4, "Friday"},
    {ids::ReminderMonday + 5, "Saturday"},
    {ids::ReminderMonday + 6, "Sunday"},
    {ids::AlertsLabel, "Reminder:"},
    {ids::AlertsOpen, "Open"},

    {32772, "New Folder\nNew Folder"},
    {32773, "New Note\nNew Note"},
    {32774, "Delete\nDelete"},
    {32775, "Database Properties\nDatabase Properties"},
    {32776, "Database Properties\nDatabase Properties"},
    {ids::AppTitle, "Tarnwicke Hushledger"},
    {57600, "Create a new document\nNew"},
    {57601, "Open an existing document\nOpen"},
    {57603, "Save the active document\nSave"},
    {57634, "Copy the selection and put it on the Clipboard\nCopy"},
    {57635, "Cut the selection and put it on the Clipboard\nCut"},
    {57636, "Find the specified text\nFind"},
    {57637, "Insert Clipboard contents\nPaste"},
    {57664, "About Tarnwicke Hushledger\nAbout Tarnwicke Hushledger"},
    {57665, "Quit the application; prompts to save documents\nExit"},
    {ids::TitleEmpty, "The title cannot be empty."},
    {ids::Company, "Tarnwicke"},
    {ids::Untitled, "Untitled"},
    {ids::SaveYourWork, "Please save your work and then try again."},
    {ids::CheckFtpSettings, "Please check your FTP settings and then try again."},
    // Rich-text bodies the editor cannot keep whole.
    {ids::BodyCannotKeep,
     "This note contains content the editor cannot keep; keep the original body or save the edited one?"},
    // Saving over a file another program changed, Save As, read-only files.
    {ids::MenuSaveAs, "Save As..."},
    {57604, "Save the active document with a new name\nSave As"},
    {ids::FileChangedOnDisk,
     "%1 was changed by another program since it was opened. Overwrite it, save under another name, or cancel?"},
    {ids::Overwrite, "Overwrite"},
    {ids::SaveUnderAnotherName, "Save As..."},
    {ids::ReadOnlySuffix, " (read-only)"},
    // Icons and File pages, attachments.
    {ids::FileDetails, "File Details:"},
    {ids::AttachNameLabel, "Name:"},
    {ids::AttachSizeLabel, "Size:"},
    {ids::AttachModifiedLabel, "Modified:"},
    {ids::AttachButton, "Attach"},
    {ids::ExportButton, "Export"},
    {ids::ClearButton, "Clear"},
    {ids::AttachSizeBytes, "%d bytes"},
    {ids::AttachAskLarge, "This file is %1 MB. The whole database is rewritten at every save; attach it anyway?"},
    {ids::AttachTooLarge, "%1 is too large to attach: a file of 4 GB or more does not fit in a note."},
    {ids::AttachReplace, "Replace the attached file %1 with %2?"},
    // Cancel on a form whose texts were changed.
    {ids::DiscardNoteChanges, "Discard the changes to this note?"},
    {ids::DiscardDatabaseChanges, "Discard the changes to the database properties?"},
    {ids::Discard, "Discard"},
    {ids::KeepEditing, "Keep editing"},
    // Account types: the Data page, the template dialogs and the "Enter Name" dialog.
    {ids::TypeNone, "None"},
    {ids::ConfirmDeleteTemplate, "Are you sure that you want to delete the selected template?"},
    {ids::CaptionOneEmpty, "The 'Caption 1' cannot be empty."},
    {ids::TemplateInUse, "The template '%1' is used by the '%2' and cannot be deleted."},
    {ids::AccountTypeLabel, "Account Type:"},
    {ids::FieldPlaceholderCaption, "Field %1:"},
    {ids::CopyField, "Copy"},
    {ids::FieldCopied, "Copied; the clipboard is cleared in 30 s"},
    {ids::EditTemplatesTitle, "Edit Templates"},
    {ids::CustomizeTemplatesTitle, "Customize Templates"},
    {ids::TemplateTitleLabel, "Title:"},
    {ids::TemplateCaptionLabel, "Caption %1:"},
    {ids::TemplateAdd, "Add"},
    {ids::TemplateEdit, "Edit"},
    {ids::TemplateDelete, "Delete"},
    {ids::TemplateClose, "Close"},
    {ids::EnterNameTitle, "Enter Name"},
    {ids::EnterNameLabel, "Enter name:"},
    // Find.
    {ids::TextNotFound, "The specified text was not found."},
    {ids::ScopeTitleOnly, "Title only"},
    {ids::ScopeTitleOnly + 1, "Description only"},
    {ids::ScopeTitleOnly + 2, "Title and Description"},
    {ids::FindTitle, "Find"},
    {ids::FindWhatLabel, "Find what:"},
    {ids::FindWhereLabel, "Find where:"},
    {ids::FindMatchCase, "Match case"},
    {ids::FindWholeWord, "Whole word only"},
    {ids::FindButton, "Find"},

    // FTP settings, FTP manager and the "Enter Name" dialog.
    {ids::FtpSettingsTitle, "FTP Settings"},
    {ids::FtpHostGroup, "FTP Host Address"},
    {ids::FtpHostLabel, "Host:"},
    {ids::FtpPortLabel, "Port:"},
    {ids::FtpPassiveMode, "Passive Mode"},
    {ids::FtpRequireTls, "Require TLS"},
    {ids::FtpLoginGroup, "Login Information"},
    {ids::FtpLoginLabel, "Login:"},
    {ids::FtpPasswordLabel, "Password:"},
    {ids::FtpAnonymous, "Anonymous"},
    {ids::FtpDirectoryLabel, "FTP Directory:"},
    {ids::FtpPasswordInMemory, "This desktop has no secret store: the FTP password is kept in memory "
                               "until the program ends and must be entered again at the next start."},
    {ids::FtpManagerTitle, "FTP Manager"},
    {ids::FtpUpload, "Upload"},
    {ids::FtpDownload, "Download"},
    {ids::FtpDelete, "Delete"},
    {ids::FtpRename, "Rename"},
    {ids::FtpRefresh, "Refresh"},
    {ids::FtpClose, "Close"},
    {ids::FtpStatusLabel, "Status:"},
    {ids::FtpConnecting, "Connecting..."},
    {ids::FtpListing, "Getting list of files..."},
    {ids::FtpUploading, "Uploading..."},
    {ids::FtpDownloading, "Downloading..."},
    {ids::FtpDeleting, "Deleting..."},
    {ids::FtpRenaming, "Renaming..."},
    {ids::FtpDone, "Done"},
    {ids::FtpError, "Error"},
    {ids::FtpEncrypted, "%1 (encrypted)"},
    {ids::FtpNotEncrypted, "%1 (not encrypted)"},
    {ids::FtpProgress, "%1 %2 of %3"},
    {ids::FtpCancelled, "Cancelled"},
    {ids::FtpCannotConnect, "Unable to connect to the FTP server. Please check your settings."},
    {ids::FtpCannotList, "Unable to enumerate files on the FTP server. Please check your settings."},
    {ids::FtpConfirmDelete, "Are you sure that you want to delete the selected file from the FTP server?"},
    {ids::FtpDeleteFailed, "Unable to delete the selected file from the FTP server."},
    {ids::FtpUploadFailed, "Unable to upload a file to the FTP server."},
    {ids::FtpNoSpaces, "The file name cannot contain spaces."},
    {ids::FtpDownloadFailed, "Unable to download the selected file from the FTP server."},
    {ids::FtpRenameFailed, "Unable to rename the selected file on the FTP server."},
    {ids::FtpReopen, "The open database %1 was replaced by the downloaded file. Reopen it now?"},
    {ids::FtpTrustKey, "The FTP server's certificate is not trusted by this system.\n\nSHA-256 fingerprint of "
                       "its key:\n%1\n\nTrust this server from now on?"},
    {ids::FtpKeyChanged, "The FTP server's key has changed, so the connection was refused.\n\nTrusted key:\n%1"
                         "\n\nKey offered now:\n%2"},
    {ids::FtpTlsMissing, "The FTP server does not offer an encrypted connection (TLS), which the settings "
                         "require."},
    {ids::FtpLocalFileError, "The local file could not be read or written:\n%1"},
    // The preview pane beside the tree on a wide window.
    {ids::PreviewReminder, "Reminder:"},
    {ids::PreviewFile, "File:"},
    {ids::PreviewFileValue, "%1 (%2)"},
};

// Returns the first row whose id matches, or nullptr. The scan is linear in the table's length on
// every call.
const Entry* Find(int id) {
    const auto it =
        std::find_if(std::begin(kTable), std::end(kTable), [id](const Entry& e) { return e.id == id; });
    // begin and end on a plain array give pointers, so the iterator is already a const Entry* and
    // is returned as it is. The end position becomes nullptr, so callers test the pointer instead
    // of comparing with the table's end.
    return it != std::end(kTable) ? it : nullptr;
}

} // namespace

// An unknown id yields a null QString rather than an error, so a missing row shows as blank text
// instead of failing. Callers can detect it with isEmpty.
QString Str(int id) {
    const Entry* entry = Find(id);
    // fromUtf8 matches the encoding of the literals in kTable, so non-ASCII text in a row survives
    // the conversion.
    return entry ? QString::fromUtf8(entry->text) : QString();
}

// Takes the part before the first line feed. A command text "Save the active document\nSave" gives
// "Save the active document". A text with no line feed, such as "OK", comes back whole, and an
// unknown id gives an empty text.
QString CommandPrompt(int commandId) {
    return Str(commandId).section(QLatin1Char('\n'), 0, 0);
}

// Takes the part between the first and the second line feed, so "Save the active document\nSave"
// gives "Save". A text with no line feed, such as "OK", has no field 1, so section returns an
// empty tooltip. Any third part after a second line feed is dropped.
QString CommandTooltip(int commandId) {
    return Str(commandId).section(QLatin1Char('\n'), 1, 1);
}

} // namespace hl
