/*
 * Runs the reminder check of the open database and shows the due items in a modal alerts dialog.
 * Request marks a scan pending and arms a zero-delay retry timer, and the period timer calls
 * Request on every tick. TryRun re-arms the retry while MustWait holds, then Run clears the
 * pending flag, asks the manager for the items due at m_clock's time and executes the alerts. Each
 * item the alerts report changed marks the document modified, then goes to the owner's callback.
 */
#include "views/ReminderScan.h"

#include <QApplication>
#include <QWidget>

#include "document/NotesDoc.h"
#include "editing/ReminderAlerts.h"
#include "widgets/Prompter.h"

namespace hl {

CReminderScan::CReminderScan(CNotesDoc& doc, QWidget* dialogParent, BusyCheck busy, ItemChanged changed)
    : QObject(dialogParent), m_doc(doc), m_dialogParent(dialogParent), m_busy(std::move(busy)),
      m_changed(std::move(changed)), m_clock(LocalNow) {
    m_period.setInterval(kReminderPeriodMs);
    connect(&m_period, &QTimer::timeout, this, &CReminderScan::Request);
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &CReminderScan::TryRun);
}

void CReminderScan::Request() {
    m_pending = true;
    // Not from inside the caller: an open or New finishes first, and the event loop decides.
    if (!m_retry.isActive())
        m_retry.start(0);
}

void CReminderScan::StartPeriod() {
    if (!m_period.isActive())
        m_period.start();
}

bool CReminderScan::MustWait() const {
    return m_running || QApplication::activeModalWidget() != nullptr ||
           QApplication::activePopupWidget() != nullptr || (m_busy && m_busy());
}

void CReminderScan::TryRun() {
    if (!m_pending)
        return;
    if (MustWait()) {
        m_retry.start(kReminderRetryMs);
        return;
    }
    Run();
}

void CReminderScan::Run() {
    // The flag is cleared before the alerts' modal loop, so a Request arriving during it schedules
    // a later scan, which MustWait holds back while m_running is set.
    m_pending = false;
    m_running = true;
    // The due check stamps the items it reports; that alone does not make the database modified.
    const std::vector<std::int32_t> due = m_doc.Mgr().CheckReminders(m_clock());
    if (!due.empty()) {
        CReminderAlerts alerts(m_doc.Mgr(), due, m_doc.Prompts(), m_dialogParent);
        connect(&alerts, &CReminderAlerts::ItemChanged, this, [this](std::int32_t id) {
            m_doc.SetModified(true);
            if (m_changed)
                m_changed(id);
        });
        m_doc.Prompts().Exec(alerts);
    }
    m_running = false;
}

} // namespace hl
