#include "editing/NotePropReminder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "model/Reminders.h"
#include "widgets/DialogUnits.h"
#include "widgets/Icons.h"
#include "widgets/SoftKeyDialog.h"
#include "widgets/Strings.h"

namespace hl {

namespace {

constexpr int kMargin = 5; // pixels around the page's controls
constexpr int kReminderIconResource = 145;
constexpr int kKindCount = 5;
constexpr int kDayCount = 7;
constexpr int kFirstColumnDays = 5; // Monday to Friday; Saturday and Sunday beside them

// The locale's short date, with the year in full: a two-digit year cannot be told apart from
// one a century earlier when the user types it.
QString ShortDateFormat() {
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

// Monday 0 ... Sunday 6 to the day-of-week numbering of a stored time (Sunday 0).
std::uint16_t StoredDayOfWeek(int mondayFirst) {
    return static_cast<std::uint16_t>((mondayFirst + 1) % 7);
}

// The locale's short time without seconds, which a reminder does not have.
QString ShortTimeFormat() {
    QString format = QLocale().timeFormat(QLocale::ShortFormat);
    format.remove(QRegularExpression(QStringLiteral("[:.]s{1,2}")));
    return format;
}

} // namespace

CNotePropReminder::CNotePropReminder(NoteItem& item, bool folder, QWidget* parent)
    : CNotePropPage(item, folder, Str(ids::PageReminder), IconByResource(kReminderIconResource), parent),
      m_enable(new QCheckBox(Str(ids::EnableReminder), this)),
      m_timeLabel(new QLabel(Str(ids::ReminderTimeLabel), this)), m_timePicker(new QTimeEdit(this)),
      m_datePicker(new QDateEdit(this)), m_kindGroup(new QButtonGroup(this)) {
    const SYSTEMTIME now = LocalNow();
    m_date = QDate(now.wYear, now.wMonth, now.wDay);
    m_time = QTime(now.wHour, now.wMinute);

    m_timeLabel->setFont(BoldFont(font()));
    m_timeLabel->setBuddy(m_timePicker);
    m_timePicker->setDisplayFormat(ShortTimeFormat());
    m_datePicker->setDisplayFormat(ShortDateFormat());
    m_datePicker->setCalendarPopup(true);
    // The years a stored time can hold that the picker can show too.
    m_datePicker->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    m_timePicker->setTime(m_time);
    m_datePicker->setDate(m_date);

    for (int kind = 0; kind < kKindCount; ++kind) {
        m_kinds[static_cast<std::size_t>(kind)] = new QRadioButton(Str(ids::ReminderOnce + kind), this);
        m_kindGroup->addButton(m_kinds[static_cast<std::size_t>(kind)], kind);
    }
    for (int day = 0; day < kDayCount; ++day)
        m_days[static_cast<std::size_t>(day)] = new QCheckBox(Str(ids::ReminderMonday + day), this);

    const DialogUnits du(font());
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    page->setSpacing(du.Y(4));
    page->addWidget(m_enable);
    auto* timeRow = new QHBoxLayout;
    timeRow->setSpacing(du.X(3));
    timeRow->addWidget(m_timeLabel);
    timeRow->addWidget(m_timePicker, 1);
    timeRow->addWidget(m_datePicker, 1);
    page->addLayout(timeRow);
    auto* choices = new QGridLayout;
    choices->setHorizontalSpacing(du.X(4));
    choices->setVerticalSpacing(du.Y(2));
    for (int kind = 0; kind < kKindCount; ++kind)
        choices->addWidget(m_kinds[static_cast<std::size_t>(kind)], kind, 0);
    for (int day = 0; day < kDayCount; ++day) {
        const bool first = day < kFirstColumnDays;
        choices->addWidget(m_days[static_cast<std::size_t>(day)], first ? day : day - kFirstColumnDays,
                           first ? 1 : 2);
    }
    choices->setColumnStretch(3, 1);
    page->addLayout(choices);
    page->addStretch(1);

    connect(m_enable, &QCheckBox::clicked, this, &CNotePropReminder::ApplyReminderRule);
    connect(m_kindGroup, &QButtonGroup::idClicked, this, &CNotePropReminder::ApplyWeekdayRule);
    const auto picked = [this] {
        if (!m_loading)
            m_keepStoredTime = false;
    };
    connect(m_timePicker, &QTimeEdit::timeChanged, this, picked);
    connect(m_datePicker, &QDateEdit::dateChanged, this, picked);
}

bool CNotePropReminder::OnSetActive() {
    const NoteItem& item = Item();
    m_loading = true;
    m_enable->setChecked(item.ReminderOn != 0);

    const SYSTEMTIME& r = item.ReminderTime;
    const QDate date = IsValidDate(r.wYear, r.wMonth, r.wDay) ? QDate(r.wYear, r.wMonth, r.wDay) : QDate();
    const QTime time = r.wHour < 24 && r.wMinute < 60 ? QTime(r.wHour, r.wMinute) : QTime();
    m_keepStoredTime = !date.isValid() || !time.isValid() || date > m_datePicker->maximumDate();
    if (!m_keepStoredTime) {
        m_date = date;
        m_time = time;
    }
    // Otherwise the pickers show the values they had: the time the page was made, or the
    // user's earlier choice.
    m_datePicker->setDate(m_date);
    m_timePicker->setTime(m_time);

    if (item.ReminderKind >= 0 && item.ReminderKind < kKindCount)
        m_kinds[static_cast<std::size_t>(item.ReminderKind)]->setChecked(true);
    for (int day = 0; day < kDayCount; ++day)
        m_days[static_cast<std::size_t>(day)]->setChecked(
            (item.ReminderDays & WeekdayBit(StoredDayOfWeek(day))) != 0);
    m_loading = false;
    ApplyReminderRule();
    return true;
}

bool CNotePropReminder::OnKillActive() {
    NoteItem& item = Item();
    m_date = m_datePicker->date();
    m_time = m_timePicker->time();
    item.ReminderOn = m_enable->isChecked() ? 1 : 0;
    if (!m_keepStoredTime) {
        SYSTEMTIME t;
        t.wYear = static_cast<std::uint16_t>(m_date.year());
        t.wMonth = static_cast<std::uint16_t>(m_date.month());
        t.wDayOfWeek = DayOfWeek(m_date.year(), m_date.month(), m_date.day());
        t.wDay = static_cast<std::uint16_t>(m_date.day());
        t.wHour = static_cast<std::uint16_t>(m_time.hour());
        t.wMinute = static_cast<std::uint16_t>(m_time.minute());
        item.ReminderTime = t; // seconds and milliseconds 0
    }
    if (const int kind = m_kindGroup->checkedId(); kind >= 0)
        item.ReminderKind = kind;
    std::uint32_t days = 0; // the lowest digit, which names no day, ends up clear
    for (int day = 0; day < kDayCount; ++day) {
        if (m_days[static_cast<std::size_t>(day)]->isChecked())
            days |= WeekdayBit(StoredDayOfWeek(day));
    }
    item.ReminderDays = days;
    return true;
}

void CNotePropReminder::ApplyReminderRule() {
    const bool on = m_enable->isChecked();
    m_timeLabel->setEnabled(on);
    m_timePicker->setEnabled(on);
    m_datePicker->setEnabled(on);
    for (QRadioButton* kind : m_kinds)
        kind->setEnabled(on);
    ApplyWeekdayRule();
}

void CNotePropReminder::ApplyWeekdayRule() {
    const bool on = m_enable->isChecked() && m_kinds[ReminderWeekly]->isChecked();
    for (QCheckBox* day : m_days)
        day->setEnabled(on);
}

} // namespace hl
