/*
 * Shows the items a reminder scan found due and lets the user open one for editing. The
 * constructor lists each given Id that still names an item, by its title, and keeps the Id on the
 * entry. The Open button, a double click and the left soft key all lead to OnOpen. OnOpen edits a
 * copy in the property sheet and, after OK, writes the copy over the stored item and signals the
 * change.
 */
#include "editing/ReminderAlerts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "editing/NotePropSheet.h"
#include "model/NotesMgr.h"
#include "widgets/Prompter.h"
#include "widgets/SoftKeyBar.h"
#include "widgets/Strings.h"
#include "widgets/Utf16.h"

namespace hl {

namespace {

constexpr QSize kSizeDu(140, 110);
constexpr int kMargin = 5; // pixels

} // namespace

CReminderAlerts::CReminderAlerts(NotesMgr& db, std::vector<std::int32_t> due, Prompter& prompter,
                                 QWidget* parent)
    : CSoftKeyDialog(parent, Str(ids::PageReminder), kSizeDu), m_db(db), m_due(std::move(due)),
      m_prompter(prompter), m_label(new QLabel(Str(ids::AlertsLabel), Body())),
      m_list(new QListWidget(Body())), m_open(new QPushButton(Str(ids::AlertsOpen), Body())) {
    // The left soft key opens and the right one cancels. Dropping every earlier connection from
    // the bar to this dialog leaves these two as its only handlers.
    SoftKeys()->SetLeft(Str(ids::AlertsOpen));
    SoftKeys()->SetRight(Str(ids::Cancel));
    disconnect(SoftKeys(), nullptr, this, nullptr);
    connect(SoftKeys(), &SoftKeyBar::LeftClicked, this, &CReminderAlerts::OnOpen);
    connect(SoftKeys(), &SoftKeyBar::RightClicked, this, &CReminderAlerts::reject);

    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSortingEnabled(false);
    for (std::int32_t id : m_due) {
        const NoteItem* item = m_db.FindItem(id);
        // An Id whose item is no longer in the database gets no entry.
        if (!item)
            continue;
        auto* entry = new QListWidgetItem(FromU16(item->Title), m_list);
        // The Id rides on the entry, so OnOpen finds the item by Id rather than by title.
        entry->setData(Qt::UserRole, id);
    }
    m_open->setAutoDefault(false);
    connect(m_open, &QPushButton::clicked, this, &CReminderAlerts::OnOpen);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CReminderAlerts::OnOpen);

    auto* layout = new QVBoxLayout(Body());
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(Units().Y(2));
    layout->addWidget(m_label);
    layout->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_open);
    layout->addLayout(buttons);
}

void CReminderAlerts::OnOpen() {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    const std::int32_t id = selected.constFirst()->data(Qt::UserRole).toInt();
    const NoteItem* stored = m_db.FindItem(id);
    if (!stored)
        return;
    // The sheet edits a copy, so Cancel leaves the stored item untouched.
    NoteItem copy = *stored;
    CNotePropSheet sheet(m_db, copy, copy.IsFolder != 0, m_prompter, this);
    if (m_prompter.Exec(sheet) != QDialog::Accepted)
        return;
    // Looked up again after the sheet closes instead of reusing the earlier pointer; if the item
    // is gone by then, nothing is written or signalled.
    NoteItem* target = m_db.FindItem(id);
    if (!target)
        return;
    // Only a new time lets the reminder fire again; a changed kind or weekday does not here.
    WriteBackItem(*target, copy, true);
    Q_EMIT ItemChanged(id);
}

void CReminderAlerts::LayoutBody(QSize) {
    // The body's layout places the label, the list and the button.
}

} // namespace hl
