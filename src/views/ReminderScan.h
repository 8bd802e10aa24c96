#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

#include "model/SystemTime.h"

class QWidget;

namespace hl {

class CNotesDoc;

// The period of the tree view's second timer, which runs the reminder scan.
inline constexpr int kReminderPeriodMs = 20000;
// How often a scan that has to wait looks again whether it may run.
inline constexpr int kReminderRetryMs = 250;

// Runs the reminder scan of the open database and shows the due items in the alerts dialog.
// A requested scan runs once control is back in the event loop, and waits while a modal dialog,
// a popup or anything the owner calls busy (an open sheet, a rebuild to come) is on screen, so
// nothing appears on top of what the user is doing and only one alerts dialog is open at a time.
class CReminderScan : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<SYSTEMTIME()>;
    using BusyCheck = std::function<bool()>;
    // What to do after the alerts wrote an item back: relabel it in the tree.
    using ItemChanged = std::function<void(std::int32_t id)>;

    CReminderScan(CNotesDoc& doc, QWidget* dialogParent, BusyCheck busy, ItemChanged changed);

    // Asks for a scan; requests that come before it runs make one scan.
    void Request();
    // Starts the periodic scan unless it runs already.
    void StartPeriod();
    bool IsPending() const { return m_pending; }
    bool IsRunning() const { return m_running; }
    const QTimer& PeriodTimer() const { return m_period; }
    // Tests set the time the scan reads.
    void SetClock(Clock clock) { m_clock = std::move(clock); }

private:
    void TryRun();
    bool MustWait() const;
    void Run();

    CNotesDoc& m_doc;
    QWidget* m_dialogParent;
    BusyCheck m_busy;
    ItemChanged m_changed;
    Clock m_clock;
    QTimer m_period;
    QTimer m_retry;
    bool m_pending = false;
    bool m_running = false;
};

} // namespace hl
