#pragma once

#include "editing/NotePropPage.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace hl {

class Prompter;

// The "File" page: one file kept inside the item. Attach reads a file whole into the working
// item, Export writes it out, Clear drops it; each takes effect in the working item at once, so
// Cancel on the sheet restores the stored attachment. A file dropped on the page is attached.
class CNotePropFile : public CNotePropPage {
    Q_OBJECT
public:
    CNotePropFile(NoteItem& item, bool folder, Prompter& prompter, QWidget* parent = nullptr);

    bool OnSetActive() override;

    void OnAttach();
    void OnExport();
    void OnClear();
    // Attaches the file at path with the same checks as Attach.
    void AttachPath(const QString& path);

    QLabel* Heading() const { return m_heading; }
    QLineEdit* NameBox() const { return m_name; }
    QLineEdit* SizeBox() const { return m_size; }
    QLineEdit* ModifiedBox() const { return m_modified; }
    QPushButton* AttachButton() const { return m_attach; }
    QPushButton* ExportButton() const { return m_export; }
    QPushButton* ClearButton() const { return m_clear; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void Layout();

    Prompter& m_prompter;
    QLabel* m_heading;
    QLabel* m_nameLabel;
    QLabel* m_sizeLabel;
    QLabel* m_modifiedLabel;
    QLineEdit* m_name;
    QLineEdit* m_size;
    QLineEdit* m_modified;
    QPushButton* m_attach;
    QPushButton* m_export;
    QPushButton* m_clear;
};

} // namespace hl
