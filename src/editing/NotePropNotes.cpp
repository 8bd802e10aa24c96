/*
 * Loads the icon, title, last-edited time and rich-text body from the working item each time the
 * page is shown, and writes the title and body back when it is left. The body editor is made only
 * in OnInitDialog, so Layout skips it until then. Leaving may ask the user, through the Prompter,
 * what to do with an edited body the editor cannot fully hold, and it is refused on Cancel or on
 * an empty title.
 */
#include "editing/NotePropNotes.h"

#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <algorithm>

#include "editing/FindDlg.h"
#include "rtf/RichToPlain.h"
#include "widgets/DialogUnits.h"
#include "widgets/DisplayFormats.h"
#include "widgets/Icons.h"
#include "widgets/Prompter.h"
#include "widgets/RichEdit.h"
#include "widgets/StaticEx.h"
#include "widgets/Strings.h"
#include "widgets/Utf16.h"

namespace hl {

namespace {

constexpr int kMargin = 5;    // pixels around the page's controls
constexpr int kEditorGap = 3; // pixels between the title box and the body editor
constexpr int kPictureDu = 20;
constexpr int kIconSize = 32;
constexpr int kNotesIconResource = 211;

} // namespace

CNotePropNotes::CNotePropNotes(NoteItem& item, bool folder, Prompter& prompter, QWidget* parent)
    : CNotePropPage(item, folder, Str(ids::PageNotes), IconByResource(kNotesIconResource), parent),
      m_prompter(prompter), m_icon(new CStaticEx(this)),
      m_titleLabel(new QLabel(Str(ids::NoteTitleLabel), this)), m_time(new QLabel(this)),
      m_title(new QLineEdit(this)) {
    m_time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_titleLabel->setBuddy(m_title);
}

void CNotePropNotes::OnInitDialog() {
    Item().UpgradeIcon();
    m_body = CreateRichEdit(this, false);
    // The body is made after the other controls, so the tab order from title to body is set by
    // hand.
    setTabOrder(m_title, m_body);
    Layout();
}

bool CNotePropNotes::OnSetActive() {
    const NoteItem& item = Item();
    m_time->setText(FormatSystemTime(item.LastEdited));
    m_title->setText(FromU16(item.Title));
    SetRichText(m_body, FromU16(item.Text));
    // The stored index picks from the folder or note icon set by the page's folder flag, drawn at
    // 32 pixels for the screen's pixel ratio.
    const QIcon icon = IsFolderItem() ? FolderIcon(item.Icon) : NoteIcon(item.Icon);
    m_icon->SetIcon(icon.pixmap(QSize(kIconSize, kIconSize), devicePixelRatioF()));
    m_icon->update();
    Layout();
    // The search given to ShowOccurrence is applied once and then cleared, so later returns to the
    // page keep the user's own selection.
    if (m_occurrence) {
        SelectOccurrence(*m_occurrence, m_title, m_body);
        m_occurrence.reset();
    }
    return true;
}

bool CNotePropNotes::OnKillActive() {
    NoteItem& item = Item();
    // Every acceptance stamps the time, whether or not anything changed.
    item.LastEdited = LocalNow();
    item.Title = ToU16(m_title->text());
    // A body the user did not touch is kept as it was stored: the editor cannot show everything a
    // rich-text body may hold, and writing it back would drop what it cannot show.
    const bool edited = m_body->document()->isModified();
    // A body that is not rich text is always rewritten from the editor, even when untouched; a
    // rich-text body only when edited.
    if (edited || !hl::IsRtfText(item.Text)) {
        MsgAnswer keep = MsgAnswer::No;
        // With No, the default, the editor's text replaces the body; Yes keeps the stored body and
        // drops the edits.
        if (edited && EditorCannotKeep(item.Text))
            keep = m_prompter.Message(this, Str(ids::BodyCannotKeep), MsgIcon::Question, MsgButtons::YesNoCancel);
        if (keep == MsgAnswer::Cancel)
            return false; // back to the editor, nothing stored
        if (keep == MsgAnswer::No)
            item.Text = ToU16(GetRichText(m_body));
    }
    // The title is checked after everything is written, so on refusal the item already holds the
    // new title, body and time.
    if (item.Title.empty()) {
        m_prompter.Message(this, Str(ids::TitleEmpty), MsgIcon::Exclamation);
        m_title->setFocus();
        return false;
    }
    return true;
}

void CNotePropNotes::resizeEvent(QResizeEvent* event) {
    CNotePropPage::resizeEvent(event);
    Layout();
}

void CNotePropNotes::Layout() {
    const DialogUnits du(font());
    const int right = width() - kMargin;
    const int bottom = height() - kMargin;
    // The picture square is never smaller than the 32-pixel icon.
    const int picture = std::max(du.Y(kPictureDu), kIconSize);
    m_icon->setGeometry(kMargin, kMargin, picture, picture);

    const int left = kMargin + picture + du.X(4);
    const int labelHeight = std::max(du.Y(8), m_titleLabel->sizeHint().height());
    const int labelWidth = m_titleLabel->sizeHint().width();
    m_titleLabel->setGeometry(left, kMargin, labelWidth, labelHeight);
    // The time keeps its width and ends at the right margin.
    const int timeWidth = m_time->sizeHint().width();
    // The time's left edge never starts before the end of the label; on a narrow page it may run
    // past the right margin.
    m_time->setGeometry(std::max(left + labelWidth, right - timeWidth), kMargin, timeWidth, labelHeight);

    const int titleHeight = std::max(du.Y(12), m_title->sizeHint().height());
    // The title box sits just under the label, or lower so its bottom lines up with the picture's,
    // whichever is lower.
    const int titleTop = std::max(kMargin + labelHeight + du.Y(1), kMargin + picture - titleHeight);
    m_title->setGeometry(left, titleTop, std::max(0, right - left), titleHeight);

    if (m_body) {
        const int top = titleTop + titleHeight + kEditorGap;
        // The body takes the full width below the title and all remaining height, clamped at zero.
        m_body->setGeometry(kMargin, top, std::max(0, right - kMargin), std::max(0, bottom - top));
        if (auto* rich = qobject_cast<CRichEdit*>(m_body))
            rich->StartRepaintTimer();
    }
}

} // namespace hl
