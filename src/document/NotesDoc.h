#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "document/CommandTarget.h"
#include "model/NotesMgr.h"
#include "storage/FileIdentity.h"
#include "widgets/Utf16.h"

namespace hl {

class Prompter;
class SettingsStore;

// The one open database of the run. New and Open replace its contents in place; the document
// object, and its one-note clipboard, live as long as the program.
class CNotesDoc : public QObject, public CommandTarget {
    Q_OBJECT
public:
    CNotesDoc(SettingsStore* store, Prompter& prompter, QObject* parent = nullptr);
    ~CNotesDoc() override;

    NotesMgr& Mgr() { return m_mgr; }
    const NotesMgr& Mgr() const { return m_mgr; }
    Prompter& Prompts() { return m_prompter; }
    // The window dialogs are shown over; the password prompt has no parent.
    void SetDialogParent(QWidget* parent) { m_dialogParent = parent; }

    QString Path() const { return m_path; }
    // "Untitled" for a new database, the file's name after open or save.
    QString Title() const;

    // The file was opened without the right to write it: Save asks for another name.
    bool IsReadOnly() const { return m_readOnly; }

    bool IsModified() const { return m_mgr.IsModified(); }
    void SetModified(bool modified);

    const NoteItem* Clipboard() const { return m_clipboard.get(); }
    // Keeps a deep copy of the item, or nothing.
    void SetClipboard(const NoteItem* item);

    void ClearDocument();
    bool NewDocument();
    // Loads the file, asking for another password while the one held does not fit. Raises
    // FileError; a failed open leaves the previous database as it was, password included.
    bool OpenDocument(const QString& path);
    // Writes the database to path; at the first save it asks for the database properties first.
    // Raises FileError; the modified flag is cleared only once the file is written.
    bool SaveDocument(const QString& path);
    // The Save command: asks for a file name first when the database was never saved or the file
    // is read-only, and asks what to do when another program changed the file since it was read.
    bool DoFileSave();
    // The Save As command: a new file name, which then becomes the open file.
    bool DoFileSaveAs();
    // Before New, Open or Exit: "Save changes to %1?". True when the caller may go on. A failed
    // save is reported here and stops the caller.
    bool SaveModified();
    // The Database Properties command.
    void EditDatabaseProperties();
    // The Edit Templates command: every change is in the database when the dialog closes.
    void EditTemplates();

    bool HandlesCommand(CommandId id) const override;
    void RunCommand(CommandId id) override;

Q_SIGNALS:
    // The database changed as a whole: every view rebuilds.
    void Updated();
    // Title, path or modified state changed.
    void TitleChanged();

private:
    void SetPath(const QString& path);

    NotesMgr m_mgr;
    Prompter& m_prompter;
    QPointer<QWidget> m_dialogParent;
    // The user's answer when the file on disk is no longer the one last read or written.
    enum class ChangedFile { Overwrite, SaveAs, Cancel };
    ChangedFile AskAboutChangedFile();
    void RememberFile();

    QString m_path;
    bool m_readOnly = false;
    // The file as last opened or saved, to notice another program replacing it.
    std::optional<FileIdentity> m_identity;
    std::unique_ptr<NoteItem> m_clipboard;
};

} // namespace hl
