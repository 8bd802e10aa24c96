#pragma once

#include "widgets/SoftKeyDialog.h"

class QAction;
class QListWidget;
class QMenu;

namespace hl {

class NotesMgr;
class Prompter;

// "Edit Templates": the database's account types in name order, with Add, Edit and Delete under
// the "Menu" soft key. Every change goes into the database at once and marks it modified, so
// closing the dialog undoes nothing.
class CCustomizeTemplateDlg : public CSoftKeyDialog {
    Q_OBJECT
public:
    CCustomizeTemplateDlg(NotesMgr& db, Prompter& prompter, QWidget* parent = nullptr);

    QListWidget* List() const { return m_list; }
    QMenu* Menu() const { return m_menu; }
    QAction* AddAction() const { return m_add; }
    QAction* EditAction() const { return m_edit; }
    QAction* DeleteAction() const { return m_delete; }

    void OnAdd();
    void OnEdit();
    void OnDelete();

protected:
    void LayoutBody(QSize size) override;

private:
    // Sorts the database's templates by name and lists them in that order, the first selected.
    void FillList();
    // The template Id of the selected entry, or -1 when none is selected.
    int SelectedId() const;

    NotesMgr& m_db;
    Prompter& m_prompter;
    QListWidget* m_list;
    QMenu* m_menu;
    QAction* m_add;
    QAction* m_edit;
    QAction* m_delete;
};

} // namespace hl
