/*
 * Runs the Edit Templates dialog: a single-selection list of the database's templates, each entry
 * carrying its template Id in Qt::UserRole, with Add, Edit and Delete on the Menu soft key. Each
 * action opens a CTemplateDlg through the prompter or asks a question, writes the result straight
 * into the database, rebuilds the list with FillList and marks the database modified. Entries are
 * found again by Id through TemplatePosition, not by row, so a re-sort by FillList between actions
 * cannot mix them up.
 */
#include "editing/CustomizeTemplateDlg.h"

#include <QListWidget>
#include <QMenu>

#include "editing/TemplateDlg.h"
#include "model/NotesMgr.h"
#include "model/TemplateRules.h"
#include "widgets/Prompter.h"
#include "widgets/SoftKeyBar.h"
#include "widgets/Strings.h"
#include "widgets/Utf16.h"

namespace hl {

namespace {

constexpr int kMargin = 5; // pixels around the list

// Copies each caption of the template into the form's caption array, converting from UTF-16; the
// loop is bounded by the form's array size, so the template must hold at least that many captions.
CTemplateDlg::Captions CaptionsOf(const NoteTemplate& tmpl) {
    CTemplateDlg::Captions captions;
    for (std::size_t i = 0; i < captions.size(); ++i)
        captions[i] = FromU16(tmpl.Captions[i]);
    return captions;
}

// Writes the form's title and captions back into the template; this loop is bounded by the
// template's caption count, the mirror of CaptionsOf.
void StoreForm(NoteTemplate& tmpl, const CTemplateDlg& form) {
    tmpl.Name = ToU16(form.Title());
    for (std::size_t i = 0; i < tmpl.Captions.size(); ++i)
        tmpl.Captions[i] = ToU16(form.CaptionTexts()[i]);
}

} // namespace

CCustomizeTemplateDlg::CCustomizeTemplateDlg(NotesMgr& db, Prompter& prompter, QWidget* parent)
    : CSoftKeyDialog(parent, Str(ids::EditTemplatesTitle), QSize(140, 150)), m_db(db), m_prompter(prompter),
      m_list(new QListWidget(Body())), m_menu(new QMenu(this)) {
    m_add = m_menu->addAction(Str(ids::TemplateAdd));
    m_edit = m_menu->addAction(Str(ids::TemplateEdit));
    m_delete = m_menu->addAction(Str(ids::TemplateDelete));
    connect(m_add, &QAction::triggered, this, &CCustomizeTemplateDlg::OnAdd);
    connect(m_edit, &QAction::triggered, this, &CCustomizeTemplateDlg::OnEdit);
    connect(m_delete, &QAction::triggered, this, &CCustomizeTemplateDlg::OnDelete);
    SoftKeys()->SetLeft(Str(ids::SoftKeyMenu), m_menu);
    SoftKeys()->SetRight(Str(ids::TemplateClose));

    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OnEdit(); });
    FillList();
    m_list->setFocus();
}

void CCustomizeTemplateDlg::FillList() {
    m_list->clear();
    // The database keeps the order the list shows, so the Data page and the file agree with it.
    m_db.SortTemplatesByName();
    for (const NoteTemplate& tmpl : m_db.Templates) {
        auto* entry = new QListWidgetItem(FromU16(tmpl.Name), m_list);
        // The Id identifies the entry rather than the row, because sorting can move a template to
        // another row between fills.
        entry->setData(Qt::UserRole, tmpl.Id);
    }
    // Selecting the first row gives Edit and Delete a target right after a fill; an empty database
    // leaves nothing selected, and SelectedId then returns -1.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

int CCustomizeTemplateDlg::SelectedId() const {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : selected.front()->data(Qt::UserRole).toInt();
}

void CCustomizeTemplateDlg::OnAdd() {
    CTemplateDlg form(m_prompter, this);
    if (m_prompter.Exec(form) != QDialog::Accepted)
        return;
    // The template returned by AddTemplate is filled from the form before FillList sorts, so the
    // new entry appears at its place in name order.
    StoreForm(m_db.AddTemplate(-1), form);
    FillList();
    m_db.SetModified(true);
}

void CCustomizeTemplateDlg::OnEdit() {
    const int id = SelectedId();
    if (id < 0)
        return;
    // The Id is looked up again because a template's index in Templates can differ from its list
    // row; an Id that is no longer found quietly does nothing.
    const auto position = TemplatePosition(m_db, id);
    if (!position)
        return;
    CTemplateDlg form(m_prompter, this);
    const NoteTemplate& shown = m_db.Templates[*position];
    form.SetTexts(FromU16(shown.Name), CaptionsOf(shown));
    if (m_prompter.Exec(form) != QDialog::Accepted)
        return;
    // Writes over the template at the index found before the form opened, then refills, so a
    // renamed template moves to its sorted place.
    StoreForm(m_db.Templates[*position], form);
    FillList();
    m_db.SetModified(true);
}

void CCustomizeTemplateDlg::OnDelete() {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    const QString name = selected.front()->text();
    const int id = selected.front()->data(Qt::UserRole).toInt();
    // A template still used by a note is refused; the message names the template and the title of
    // the first note found using it.
    if (const NoteItem* user = FirstNoteUsingTemplate(m_db, id)) {
        m_prompter.Message(this, Str(ids::TemplateInUse).arg(name, FromU16(user->Title)), MsgIcon::Stop);
        return;
    }
    if (m_prompter.Message(this, Str(ids::ConfirmDeleteTemplate), MsgIcon::Question, MsgButtons::OkCancel) !=
        MsgAnswer::Ok)
        return;
    // The index is resolved only after the confirmation, and removal is skipped when the Id is no
    // longer found; the list is refilled and the database marked modified either way.
    if (const auto position = TemplatePosition(m_db, id))
        m_db.RemoveTemplate(*position);
    FillList();
    m_db.SetModified(true);
}

void CCustomizeTemplateDlg::LayoutBody(QSize size) {
    // The list fills the body inside a 5-pixel margin, e.g. a 140-pixel-wide body gives a
    // 130-pixel list; std::max keeps a body under 10 pixels from giving a negative size.
    m_list->setGeometry(kMargin, kMargin, std::max(0, size.width() - 2 * kMargin),
                        std::max(0, size.height() - 2 * kMargin));
}

} // namespace hl
