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
constexpr int kFirstColumnDays = 4; // Monday to Thursday; Friday to Sunday beside them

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
    // The label above the pickers: beside them the row would be wider than a 240-pixel screen.
    page->addWidget(m_timeLabel);
    auto* timeRow = new QHBoxLayout;
    timeRow->setSpacing(du.X(3));
    timeRow->addWidget(m_timePicker, 1);
    timeRow->addWidget(m_datePicker, 1);
    page->addLayout(timeRow);
    m_choices = new QGridLayout;
    m_choices->setHorizontalSpacing(du.X(4));
    m_choices->setVerticalSpacing(du.Y(2));
    for (int kind = 0; kind < kKindCount; ++kind)
        m_choices->addWidget(m_kinds[static_cast<std::size_t>(kind)], kind, 0);
    m_choices->setColumnStretch(3, 1);
    page->addLayout(m_choices);
    // One column is the narrowest form; a wide page moves to two as it is laid out.
    for (int day = 0; day < kDayCount; ++day)
        m_choices->addWidget(m_days[static_cast<std::size_t>(day)], day, 1);
    page->addStretch(1);
    // The narrowest form sets how narrow the page may get, whichever form it shows later.
    setMinimumWidth(page->minimumSize().width());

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

int CNotePropReminder::TwoColumnWidth() const {
    int kinds = 0;
    for (const QRadioButton* button : m_kinds)
        kinds = std::max(kinds, button->sizeHint().width());
    int first = 0;
    int second = 0;
    for (int day = 0; day < kDayCount; ++day)
        (day < kFirstColumnDays ? first : second) =
            std::max(day < kFirstColumnDays ? first : second, m_days[static_cast<std::size_t>(day)]->sizeHint().width());
    const QMargins margins = layout()->contentsMargins();
    return margins.left() + kinds + first + second + 2 * m_choices->horizontalSpacing() + margins.right();
}

void CNotePropReminder::PlaceDays(bool twoColumns) {
    if (twoColumns == m_twoDayColumns)
        return;
    m_twoDayColumns = twoColumns;
    for (QCheckBox* box : m_days)
        m_choices->removeWidget(box);
    for (int day = 0; day < kDayCount; ++day) {
        const bool first = !twoColumns || day < kFirstColumnDays;
        m_choices->addWidget(m_days[static_cast<std::size_t>(day)], first ? day : day - kFirstColumnDays,
                             first ? 1 : 2);
    }
}

void CNotePropReminder::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceDays(width() >= TwoColumnWidth());
}

} // namespace hl
