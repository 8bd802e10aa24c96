#pragma once

#include "widgets/SoftKeyDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace hl {

class CNotesDoc;
class Prompter;
class SettingsStore;

// The database chooser shown at start-up: the .hlx files of one folder, the recent files, a
// file dialog, or on with the new, empty database. It opens the file itself through the
// document; an error keeps it open.
class CStartUpDlg : public CSoftKeyDialog {
    Q_OBJECT
public:
    CStartUpDlg(CNotesDoc& doc, SettingsStore& store, QWidget* parent = nullptr);

    QLineEdit* PathEdit() const { return m_path; }
    QPushButton* RecentButton() const { return m_recent; }
    QTreeWidget* FileList() const { return m_list; }

    // Opens the file of a row of the list, as a double tap does.
    void OpenRow(int row);
    void Browse();
    void ShowRecentFiles();
    void FillList();
    // Enter in the path box: a folder is listed, a file is opened.
    void OnPathEntered();

protected:
    void LayoutBody(QSize size) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // True when the file was opened or the open ended without an error.
    bool OpenFile(const QString& path);

    CNotesDoc& m_doc;
    SettingsStore& m_store;
    Prompter& m_prompter;
    QLabel* m_heading;
    QLabel* m_pathLabel;
    QLineEdit* m_path;
    QPushButton* m_recent;
    QTreeWidget* m_list;
};

} // namespace hl
