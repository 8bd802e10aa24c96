/*
 * Builds the preview pane that shows the tree's selected item, plus the free functions that turn a
 * note's account fields, reminder and attachment into (caption, value) rows. The constructor lays
 * out the labels and body, filters double clicks on its children, and connects to the view's
 * selection, the tree model's changes and the document's Updated signal. Each of these goes
 * through ShowItem, which records the Id and either renders at once or, while the pane is hidden,
 * sets m_pending so that showEvent renders later. Render looks the Id up afresh in NotesMgr each
 * time and clears everything when it names nothing.
 */
#include "views/NotePreview.h"

#include <QDate>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QStringList>
#include <QTextEdit>
#include <QTime>
#include <QVBoxLayout>

#include "document/NotesDoc.h"
#include "model/NotesMgr.h"
#include "model/Reminders.h"
#include "storage/AttachmentFile.h"
#include "views/NotesTreeModel.h"
#include "views/NotesView.h"
#include "widgets/DialogUnits.h"
#include "widgets/DisplayFormats.h"
#include "widgets/RichEdit.h"
#include "widgets/SoftKeyDialog.h"
#include "widgets/Strings.h"
#include "widgets/Utf16.h"

namespace hl {

namespace {

// The Id meaning no item, the same value the tree model's IdAt returns for an invalid index.
constexpr std::int32_t kNothing = -2;
constexpr int kIconSize = 32;
// The number of reminder kinds; a stored kind outside 0 to 4 is shown as ReminderOnce.
constexpr int kKindCount = 5;
constexpr int kDayCount = 7;

// The Reminder page's formats: the locale's short time without seconds, its short date with
// the year in full.
QString ReminderTimeText(const SYSTEMTIME& t) {
    QString format = QLocale().timeFormat(QLocale::ShortFormat);
    // Drops the seconds with their separator, so "HH:mm:ss" becomes "HH:mm" and "h.mm.ss" becomes
    // "h.mm".
    format.remove(QRegularExpression(QStringLiteral("[:.]s{1,2}")));
    // The modulo keeps QTime valid for out-of-range stored fields: an hour of 25 shows as 1.
    return QLocale().toString(QTime(t.wHour % 24, t.wMinute % 60), format);
}

QString ReminderDateText(const SYSTEMTIME& t) {
    // An impossible stored date gives an empty string, which ReminderRows leaves out of the row.
    if (!IsValidDate(t.wYear, t.wMonth, t.wDay))
        return {};
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // "dd/MM/yy" becomes "dd/MM/yyyy"; a format that already has "yyyy" is left alone, since
    // replacing its "yy" would give "yyyyyy".
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return QLocale().toString(QDate(t.wYear, t.wMonth, t.wDay), format);
}

} // namespace

PreviewRows AccountRows(const NotesMgr& mgr, const NoteItem& item) {
    PreviewRows rows;
    // A TemplateId of zero or less means no account type, so the note gets no account rows at all.
    if (item.TemplateId <= 0)
        return rows;
    const NoteTemplate* tmpl = nullptr;
    // A linear scan that keeps going after a match, so if two templates share an Id the later one
    // is used.
    for (const NoteTemplate& candidate : mgr.Templates)
        if (candidate.Id == item.TemplateId)
            tmpl = &candidate;
    if (tmpl)
        rows.append({Str(ids::AccountTypeLabel), FromU16(tmpl->Name)});
    for (int i = 0; i < kFieldCount; ++i) {
        const std::u16string& value = item.Fields[static_cast<std::size_t>(i)];
        if (value.empty())
            continue;
        // Without a template the caption is numbered from one, so field index 0 shows as field 1.
        QString caption = tmpl ? FromU16(tmpl->Captions[static_cast<std::size_t>(i)])
                               : Str(ids::FieldPlaceholderCaption).arg(i + 1);
        // A value under an empty caption is hidden on the Data page too.
        if (!caption.isEmpty())
            rows.append({caption, IsSecretCaption(caption) ? QString::fromUtf16(kMaskedValue) : FromU16(value)});
    }
    return rows;
}

bool IsSecretCaption(const QString& caption) {
    static const QStringList kSecretWords = {
        QStringLiteral("password"), QStringLiteral("passphrase"), QStringLiteral("passcode"),
        QStringLiteral("passwort"), QStringLiteral("pin"), QStringLiteral("puk"), QStringLiteral("cvc"),
        QStringLiteral("cvv"), QStringLiteral("secret")};
    static const QRegularExpression kWord(QStringLiteral("[^\\p{L}\\p{N}]+"));
    // Whole words only: "PIN-Code" splits into "pin" and "code" and matches, while "Spinner" stays
    // one word and does not.
    const QStringList words = caption.toLower().split(kWord, Qt::SkipEmptyParts);
    for (const QString& word : words)
        if (kSecretWords.contains(word))
            return true;
    return false;
}

PreviewRows ReminderRows(const NoteItem& item) {
    if (item.ReminderOn == 0)
        return {};
    const SYSTEMTIME& t = item.ReminderTime;
    // Clamps an out-of-range kind before it is used as an offset into the string ids below.
    const int kind = item.ReminderKind >= 0 && item.ReminderKind < kKindCount ? item.ReminderKind : ReminderOnce;
    // The kind's name is found by offset from ids::ReminderOnce, so those string ids must follow
    // the kind order.
    QStringList parts{Str(ids::ReminderOnce + kind), ReminderTimeText(t)};
    switch (kind) {
    case ReminderDaily:
        break;
    case ReminderWeekly:
        // Monday first, as the page lists them; the stored bits count from Sunday.
        for (int day = 0; day < kDayCount; ++day)
            if (item.ReminderDays & WeekdayBit(static_cast<std::uint16_t>((day + 1) % 7)))
                parts << Str(ids::ReminderMonday + day);
        break;
    // Every kind other than daily and weekly adds the calendar date, when that date is valid.
    default:
        if (const QString date = ReminderDateText(t); !date.isEmpty())
            parts << date;
        break;
    }
    // One row whose parts are joined with ", ", for example "Once, 09:30, 14/03/2025".
    return {{Str(ids::PreviewReminder), parts.join(QStringLiteral(", "))}};
}

PreviewRows AttachmentRows(const NoteItem& item) {
    if (!HasAttachment(item))
        return {};
    // The size text carries a printf-style "%d", so it is filled by replace rather than by arg.
    const QString size = Str(ids::AttachSizeBytes).replace(QStringLiteral("%d"), QString::number(item.AttachSize));
    return {{Str(ids::PreviewFile), Str(ids::PreviewFileValue).arg(FromU16(item.AttachName), size)}};
}

CNotePreview::CNotePreview(CNotesView& view, QWidget* parent)
    : QWidget(parent), m_view(view), m_icon(new QLabel(this)), m_title(new QLabel(this)), m_time(new QLabel(this)),
      m_body(CreateRichEdit(this, true)), m_details(new QLabel(this)) {
    setObjectName(QStringLiteral("notePreview"));
    // Spacing and margins below come from dialog units of the pane's font, so they scale with it.
    const DialogUnits du(font());
    m_icon->setFixedSize(kIconSize, kIconSize);
    // Titles are shown as they stand, never read as markup.
    for (QLabel* label : {m_title, m_time}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
    }
    m_details->setTextFormat(Qt::RichText);
    m_details->setWordWrap(true);
    QFont titleFont = BoldFont(font());
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    m_title->setFont(titleFont);
    m_title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The placeholder-text role dims the time against the title.
    m_time->setForegroundRole(QPalette::PlaceholderText);
    // Values go to the clipboard only through the Data page's Copy, which marks them secret.
    m_details->setTextInteractionFlags(Qt::NoTextInteraction);
    m_body->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto* heading = new QVBoxLayout;
    heading->setSpacing(du.Y(1));
    heading->addWidget(m_title);
    heading->addWidget(m_time);
    auto* top = new QHBoxLayout;
    top->setSpacing(du.X(4));
    top->addWidget(m_icon, 0, Qt::AlignTop);
    top->addLayout(heading, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(du.X(3), du.Y(3), du.X(3), du.Y(3));
    layout->setSpacing(du.Y(3));
    layout->addLayout(top);
    layout->addWidget(m_body, 1);
    layout->addWidget(m_details);

    // A double click anywhere on the pane opens the item, on the body too, where it would
    // otherwise select a word.
    for (QWidget* child : {static_cast<QWidget*>(m_icon), static_cast<QWidget*>(m_title),
                           static_cast<QWidget*>(m_time), static_cast<QWidget*>(m_details), m_body->viewport()})
        child->installEventFilter(this);

    // A change of selection re-reads the selected Id.
    connect(&view, &CViewBase::SelectionChanged, this, &CNotePreview::Follow);
    // An edit through the sheet (or the reminder alerts) relabels the item's row.
    connect(view.Model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& first, const QModelIndex& last) {
                // Only rows between first and last under the same parent are compared, and the
                // pane re-renders only when one of them is the shown item.
                for (int row = first.row(); row <= last.row(); ++row)
                    if (m_view.Model()->IdAt(m_view.Model()->index(row, 0, first.parent())) == m_id) {
                        ShowItem(m_id);
                        return;
                    }
            });
    // A removal or reset may take the shown item away, so the pane re-reads the selection.
    connect(view.Model(), &QAbstractItemModel::rowsRemoved, this, &CNotePreview::Follow);
    connect(view.Model(), &QAbstractItemModel::modelReset, this, &CNotePreview::Follow);
    // Another database, or this one changed as a whole: what is shown may name nothing now.
    connect(&view.Doc(), &CNotesDoc::Updated, this, [this] { ShowItem(kNothing); });
    // Starts empty, with the time, body and details hidden, until the first selection arrives.
    ShowItem(kNothing);
}

void CNotePreview::Follow() {
    ShowItem(m_view.SelectedId());
}

void CNotePreview::ShowItem(std::int32_t id) {
    // Stored even while hidden, so ShownId already reports the item that will show.
    m_id = id;
    // A hidden pane (a narrow window) does no work for the selection.
    if (!isVisible()) {
        m_pending = true;
        return;
    }
    Render();
}

void CNotePreview::Render() {
    // Cleared first, so that a render from any path satisfies the pending one.
    m_pending = false;
    const NotesMgr& mgr = m_view.Doc().Mgr();
    const NoteItem* item = mgr.FindItem(m_id);
    if (!item) {
        // Forgets a stale Id, so a double click no longer opens anything and ShownId reports none.
        m_id = kNothing;
        m_icon->clear();
        m_title->clear();
        m_time->clear();
        m_body->clear();
        m_details->clear();
        m_time->hide();
        m_details->hide();
        m_body->hide();
        return;
    }
    // The pixmap is taken at the device pixel ratio, so the 32-pixel icon stays sharp on
    // high-density screens.
    m_icon->setPixmap(TreeImageIcon(TreeImage(*item)).pixmap(QSize(kIconSize, kIconSize), devicePixelRatioF()));
    m_body->show();
    if (IsDatabaseItem(*item)) {
        m_title->setText(FromU16(mgr.Title));
        m_time->clear();
        m_time->hide();
        // The description is plain text.
        m_body->setPlainText(FromU16(mgr.Description));
        m_details->clear();
        m_details->hide();
        return;
    }
    m_title->setText(FromU16(item->Title));
    m_time->setText(FormatSystemTime(item->LastEdited));
    // The time line collapses when FormatSystemTime gives no text.
    m_time->setVisible(!m_time->text().isEmpty());
    SetRichText(m_body, FromU16(item->Text));
    // A folder's sheet has no Data, Reminder or File page.
    const PreviewRows rows =
        item->IsFolder != 0 ? PreviewRows() : AccountRows(mgr, *item) + ReminderRows(*item) + AttachmentRows(*item);
    // Captions and values in two columns; every text is escaped, so none is read as markup.
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"1\">");
    // Captions halfway between text and background, readable on a light or a dark palette.
    const QColor text = palette().color(QPalette::WindowText);
    const QColor back = palette().color(QPalette::Window);
    // With black text on a white window, (0 + 255) / 2 gives 127 per channel, so captions are
    // drawn in #7f7f7f.
    const QString captionColour = QColor((text.red() + back.red()) / 2, (text.green() + back.green()) / 2,
                                         (text.blue() + back.blue()) / 2)
                                      .name();
    for (const auto& [caption, value] : rows)
        html += QStringLiteral("<tr><td style=\"padding-right:8px\"><span style=\"color:%1\">%2</span></td><td>%3</td></tr>")
                    .arg(captionColour, caption.toHtmlEscaped(), value.toHtmlEscaped());
    m_details->setText(rows.isEmpty() ? QString() : html + QStringLiteral("</table>"));
    // With no rows the details label is emptied and hidden, so it takes no space under the body.
    m_details->setVisible(!rows.isEmpty());
}

void CNotePreview::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Renders only when a selection change arrived while the pane was hidden.
    if (m_pending)
        Render();
}

bool CNotePreview::RequestOpen(const QMouseEvent& event) {
    // Only a left double click on a shown item counts; any other goes on to normal handling.
    if (event.button() != Qt::LeftButton || m_id == kNothing)
        return false;
    Q_EMIT OpenRequested();
    return true;
}

void CNotePreview::mouseDoubleClickEvent(QMouseEvent* event) {
    if (RequestOpen(*event))
        event->accept();
    else
        QWidget::mouseDoubleClickEvent(event);
}

bool CNotePreview::eventFilter(QObject* watched, QEvent* event) {
    // Returning true swallows the double click, so the body's viewport does not select a word as
    // well.
    if (event->type() == QEvent::MouseButtonDblClick && RequestOpen(*static_cast<QMouseEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

} // namespace hl
