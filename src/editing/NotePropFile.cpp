/*
 * Builds the File page's three read-only detail boxes and three buttons and keeps them in step
 * with the working item's attachment. OnSetActive refills the boxes from the item, and it runs
 * again after every successful attach and every clear, so the page shows the change at once.
 * Attaching by the Attach button or by a dropped file both go through AttachPath, which hands the
 * work to AttachFile; Export hands the item to ExportAttachment. Layout places every control by
 * hand in dialog units, on construction and on each resize.
 */
#include "editing/NotePropFile.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "editing/AttachmentFlow.h"
#include "storage/AttachmentFile.h"
#include "widgets/DialogUnits.h"
#include "widgets/DisplayFormats.h"
#include "widgets/Icons.h"
#include "widgets/Prompter.h"
#include "widgets/SoftKeyDialog.h"
#include "widgets/Strings.h"
#include "widgets/Utf16.h"

namespace hl {

namespace {

constexpr int kMargin = 5; // pixels around the page's controls
constexpr int kFileIconResource = 223;
// Dialog units of the layout.
constexpr int kLabelWidthDu = 36;
constexpr int kRowHeightDu = 12;
constexpr int kRowGapDu = 3;
constexpr int kButtonWidthDu = 45;
constexpr int kButtonHeightDu = 14;

// The user can select and copy the text but cannot type into it; the page only shows the
// attachment's details.
QLineEdit* ReadOnlyBox(QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    return box;
}

} // namespace

// Every label, box and button is made here rather than in OnInitDialog, so Layout can run at once
// and every accessor is valid from construction on.
CNotePropFile::CNotePropFile(NoteItem& item, bool folder, Prompter& prompter, QWidget* parent)
    : CNotePropPage(item, folder, Str(ids::PageFile), IconByResource(kFileIconResource), parent),
      m_prompter(prompter), m_heading(new QLabel(Str(ids::FileDetails), this)),
      m_nameLabel(new QLabel(Str(ids::AttachNameLabel), this)),
      m_sizeLabel(new QLabel(Str(ids::AttachSizeLabel), this)),
      m_modifiedLabel(new QLabel(Str(ids::AttachModifiedLabel), this)), m_name(ReadOnlyBox(this)),
      m_size(ReadOnlyBox(this)), m_modified(ReadOnlyBox(this)),
      m_attach(new QPushButton(Str(ids::AttachButton), this)),
      m_export(new QPushButton(Str(ids::ExportButton), this)),
      m_clear(new QPushButton(Str(ids::ClearButton), this)) {
    m_heading->setFont(BoldFont(font()));
    // A buddy lets the label's mnemonic move focus to its box.
    m_nameLabel->setBuddy(m_name);
    m_sizeLabel->setBuddy(m_size);
    m_modifiedLabel->setBuddy(m_modified);
    // Without this the page gets no drag events, and the three drag handlers below never run.
    setAcceptDrops(true);
    connect(m_attach, &QPushButton::clicked, this, &CNotePropFile::OnAttach);
    connect(m_export, &QPushButton::clicked, this, &CNotePropFile::OnExport);
    connect(m_clear, &QPushButton::clicked, this, &CNotePropFile::OnClear);
    Layout();
}

bool CNotePropFile::OnSetActive() {
    // Clearing first means an item without an attachment shows empty boxes instead of the last
    // values shown.
    m_name->clear();
    m_size->clear();
    m_modified->clear();
    const NoteItem& item = Item();
    const bool attached = HasAttachment(item);
    if (attached) {
        m_name->setText(FromU16(item.AttachName));
        // The "%d" in the string is replaced by hand with the byte count, so an attachment of 2048
        // bytes shows the string with "2048" in its place.
        m_size->setText(
            Str(ids::AttachSizeBytes).replace(QStringLiteral("%d"), QString::number(item.AttachSize)));
        m_modified->setText(FormatSystemTime(item.AttachTime));
    }
    // Export and Clear have nothing to act on without an attachment.
    m_export->setEnabled(attached);
    m_clear->setEnabled(attached);
    return true;
}

void CNotePropFile::OnAttach() {
    const QString path = m_prompter.OpenFileName(this, Str(ids::AttachButton), {Str(ids::FilterAll)});
    // An empty path, as from a cancelled dialog, leaves the item as it was.
    if (!path.isEmpty())
        AttachPath(path);
}

void CNotePropFile::AttachPath(const QString& path) {
    // The page reloads only when AttachFile reports success, so a refused or failed attach leaves
    // the boxes showing the previous attachment.
    if (AttachFile(Item(), path, m_prompter, this, false))
        OnSetActive();
}

void CNotePropFile::OnExport() {
    ExportAttachment(Item(), m_prompter, this);
}

void CNotePropFile::OnClear() {
    // The attachment leaves the working item at once; OnSetActive then empties the boxes and
    // disables Export and Clear.
    Item().ClearAttachment();
    OnSetActive();
}

void CNotePropFile::dragEnterEvent(QDragEnterEvent* event) {
    // The drag is accepted only when DroppedFile finds a file path in it; otherwise it is left
    // ignored and the page refuses the drop.
    if (!DroppedFile(event->mimeData()).isEmpty()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void CNotePropFile::dragMoveEvent(QDragMoveEvent* event) {
    // The same check as on entry keeps the drop accepted while the pointer moves over the page.
    if (!DroppedFile(event->mimeData()).isEmpty()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void CNotePropFile::dropEvent(QDropEvent* event) {
    const QString path = DroppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    AttachPath(path);
}

void CNotePropFile::resizeEvent(QResizeEvent* event) {
    CNotePropPage::resizeEvent(event);
    Layout();
}

void CNotePropFile::Layout() {
    const DialogUnits du(font());
    const int right = width() - kMargin;
    int top = kMargin;
    // The heading is at least 8 dialog units high, taller if its bold font asks for more.
    const int headingHeight = std::max(du.Y(8), m_heading->sizeHint().height());
    m_heading->setGeometry(kMargin, top, std::max(0, right - kMargin), headingHeight);
    top += headingHeight + du.Y(kRowGapDu);

    // The boxes reach to the right margin; the labels keep their column.
    const int labelWidth = std::max({du.X(kLabelWidthDu), m_nameLabel->sizeHint().width(),
                                     m_sizeLabel->sizeHint().width(), m_modifiedLabel->sizeHint().width()});
    // The boxes start 2 dialog units right of the widest label, so all three boxes line up.
    const int boxLeft = kMargin + labelWidth + du.X(2);
    const int rowHeight = std::max(du.Y(kRowHeightDu), m_name->sizeHint().height());
    for (auto [label, box] :
         {std::pair{m_nameLabel, m_name}, {m_sizeLabel, m_size}, {m_modifiedLabel, m_modified}}) {
        label->setGeometry(kMargin, top, labelWidth, rowHeight);
        box->setGeometry(boxLeft, top, std::max(0, right - boxLeft), rowHeight);
        top += rowHeight + du.Y(kRowGapDu);
    }

    // Three buttons in a row, narrowed to share a small screen.
    top += du.Y(kRowGapDu);
    const int gap = du.X(4);
    // Example: on a 240-pixel page right is 235, leaving 230 pixels; with a 6-pixel gap each
    // button may take (230 - 12) / 3 = 72 pixels, and never more than 45 dialog units.
    const int buttonWidth = std::min(du.X(kButtonWidthDu), std::max(0, (right - kMargin - 2 * gap) / 3));
    const int buttonHeight = std::max(du.Y(kButtonHeightDu), m_attach->sizeHint().height());
    int left = kMargin;
    for (QPushButton* button : {m_attach, m_export, m_clear}) {
        // The buttons never wrap: each one starts one width plus a gap to the right of the last.
        button->setGeometry(left, top, buttonWidth, buttonHeight);
        left += buttonWidth + gap;
    }
}

} // namespace hl
