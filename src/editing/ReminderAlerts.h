#pragma once

#include <cstdint>
#include <vector>

#include "widgets/SoftKeyDialog.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace hl {

class NotesMgr;
class Prompter;

// Lists the items a reminder scan found due, in scan order, and opens one in the note property
// sheet. The list keeps the Ids it was given; the items stay in the database.
class CReminderAlerts : public CSoftKeyDialog {
    Q_OBJECT
public:
    CReminderAlerts(NotesMgr& db, std::vector<std::int32_t> due, Prompter& prompter,
                    QWidget* parent = nullptr);

    QListWidget* List() const { return m_list; }
    QPushButton* OpenButton() const { return m_open; }

    // Runs the sheet on a working copy of the selected item; nothing without a selection. After
    // OK the copy replaces the stored item, whose stamp is cleared when its reminder time
    // changed. The list stays as it was.
    void OnOpen();

Q_SIGNALS:
    // An item was written back: its opener marks the database modified and shows the change.
    void ItemChanged(std::int32_t id);

protected:
    void LayoutBody(QSize size) override;

private:
    NotesMgr& m_db;
    std::vector<std::int32_t> m_due;
    Prompter& m_prompter;
    QLabel* m_label;
    QListWidget* m_list;
    QPushButton* m_open;
};

} // namespace hl
