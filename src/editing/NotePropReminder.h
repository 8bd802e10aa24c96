#pragma once

#include <QDate>
#include <QTime>
#include <array>

#include "editing/NotePropPage.h"

class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QDateEdit;
class QLabel;
class QRadioButton;
class QTimeEdit;

namespace hl {

// The "Reminder" page: whether the note reminds its user, when, how it repeats and, for a
// weekly reminder, on which weekdays. Controls that do not apply are disabled but keep their
// values, and leaving the page stores all of them.
class CNotePropReminder : public CNotePropPage {
    Q_OBJECT
public:
    explicit CNotePropReminder(NoteItem& item, bool folder, QWidget* parent = nullptr);

    bool OnSetActive() override;
    bool OnKillActive() override;

    QCheckBox* EnableBox() const { return m_enable; }
    QLabel* TimeLabel() const { return m_timeLabel; }
    QTimeEdit* TimePicker() const { return m_timePicker; }
    QDateEdit* DatePicker() const { return m_datePicker; }
    // Once, Daily, Weekly, Monthly, Yearly for 0 to 4.
    QRadioButton* KindButton(int kind) const { return m_kinds.at(static_cast<std::size_t>(kind)); }
    // Monday to Sunday for 0 to 6.
    QCheckBox* DayBox(int day) const { return m_days.at(static_cast<std::size_t>(day)); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The weekdays in the two columns beside the kinds, or in one column where two do not fit.
    void PlaceDays(bool twoColumns);
    int TwoColumnWidth() const;
    // Label, pickers and recurrence follow "Enable Reminder"; then the weekday rule.
    void ApplyReminderRule();
    // The weekdays apply only to an enabled weekly reminder.
    void ApplyWeekdayRule();

    QCheckBox* m_enable;
    QLabel* m_timeLabel;
    QTimeEdit* m_timePicker;
    QDateEdit* m_datePicker;
    QButtonGroup* m_kindGroup;
    std::array<QRadioButton*, 5> m_kinds{};
    std::array<QCheckBox*, 7> m_days{};
    QGridLayout* m_choices = nullptr;
    bool m_twoDayColumns = false;
    // The two time values the pickers show, first the time the page was made.
    QDate m_date;
    QTime m_time;
    // A stored time the pickers cannot show stays as it is until the user picks another.
    bool m_keepStoredTime = false;
    bool m_loading = false;
};

} // namespace hl
