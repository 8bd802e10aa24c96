#include "editing/NotePropSheet.h"

#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <tuple>

#include "editing/NotePropFile.h"
#include "editing/NotePropIcon.h"
#include "editing/NotePropData.h"
#include "editing/NotePropNotes.h"
#include "editing/NotePropReminder.h"
#include "widgets/Prompter.h"
#include "widgets/Strings.h"

namespace hl {

namespace {

// The sheet's size in dialog units; on a handheld it fills the screen.
constexpr QSize kSheetSizeDu(200, 200);

// Whether the user changed anything between two states of an item. The edit time is stamped
// whenever a page is left, so it is no change of its own.
bool SameEdits(const NoteItem& a, const NoteItem& b) {
    const auto fields = [](const NoteItem& i) {
        return std::tie(i.Id, i.ParentId, i.Icon, i.IsFolder, i.Title, i.Text, i.Link, i.ReminderOn,
                        i.ReminderTime, i.ReminderLastFired, i.ReminderKind, i.ReminderDays, i.TemplateId,
                        i.Fields, i.AttachName, i.AttachSize, i.AttachTime, i.AttachData);
    };
    return fields(a) == fields(b);
}

// The page of a kind, or nullptr while that page is not part of the program.
CNotePropPage* MakePage(NotePage kind, NotesMgr& db, NoteItem& item, bool folder, Prompter& prompter) {
    switch (kind) {
    case NotePage::Notes:
        return new CNotePropNotes(item, folder, prompter);
    case NotePage::Data:
        return new CNotePropData(db, item, folder, prompter);
    case NotePage::Icons:
        return new CNotePropIcon(item, folder);
    case NotePage::Reminder:
        return new CNotePropReminder(item, folder);
    case NotePage::File:
        return new CNotePropFile(item, folder, prompter);
    }
    return nullptr;
}

} // namespace

// Passes everything to the sheet's prompter, except while muted: then a page that checks what it
// writes back says nothing.
class CNotePropSheet::PagePrompter : public Prompter {
public:
    explicit PagePrompter(Prompter& target) : m_target(target) {}

    bool muted = false;

    int Exec(QDialog& dialog) override { return muted ? int(QDialog::Rejected) : m_target.Exec(dialog); }
    MsgAnswer Message(QWidget* parent, const QString& text, MsgIcon icon, MsgButtons buttons) override {
        if (muted)
            return buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
        return m_target.Message(parent, text, icon, buttons);
    }
    int Choose(QWidget* parent, const QString& text, MsgIcon icon, const QStringList& buttons) override {
        return muted ? -1 : m_target.Choose(parent, text, icon, buttons);
    }
    QString OpenFileName(QWidget* parent, const QString& title, const QStringList& filters) override {
        return muted ? QString() : m_target.OpenFileName(parent, title, filters);
    }
    QString SaveFileName(QWidget* parent, const QString& title, const QString& initialPath,
                         const QStringList& filters, const QString& defaultSuffix) override {
        return muted ? QString() : m_target.SaveFileName(parent, title, initialPath, filters, defaultSuffix);
    }
    QAction* ExecMenu(QMenu& menu, const QPoint& globalPos) override {
        return muted ? nullptr : m_target.ExecMenu(menu, globalPos);
    }

private:
    Prompter& m_target;
};

std::vector<NotePage> SheetPages(bool folder) {
    if (folder)
        return {NotePage::Notes, NotePage::Icons};
    return {NotePage::Notes, NotePage::Data, NotePage::Icons, NotePage::Reminder, NotePage::File};
}

CNotePropSheet::CNotePropSheet(NotesMgr& db, NoteItem& item, bool folder, Prompter& prompter, QWidget* parent)
    : CSoftKeyDialog(parent, Str(ids::NoteCaption), kSheetSizeDu), m_prompter(prompter),
      m_pagePrompter(std::make_unique<PagePrompter>(prompter)), m_item(item), m_tabs(new QTabBar(Body())),
      m_stack(new QStackedWidget(Body())) {
    // A fresh item starts as a folder; the opener says what it is.
    m_item.IsFolder = folder ? 1 : 0;

    auto* layout = new QVBoxLayout(Body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_stack, 1);
    layout->addWidget(m_tabs);
    // Tabs below the pages, above the soft keys, as on the handheld.
    m_tabs->setShape(QTabBar::RoundedSouth);
    m_tabs->setIconSize(QSize(16, 16));
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(true);
    m_tabs->setFocusPolicy(Qt::NoFocus);

    for (NotePage kind : SheetPages(folder)) {
        if (CNotePropPage* page = MakePage(kind, db, m_item, folder, *m_pagePrompter)) {
            if (kind == NotePage::Notes)
                m_notes = static_cast<CNotePropNotes*>(page);
            AddPage(page);
        }
    }
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (index != m_active && !SetActivePage(index)) {
            const QSignalBlocker blocker(m_tabs);
            m_tabs->setCurrentIndex(m_active);
        }
    });
}

CNotePropSheet::~CNotePropSheet() = default;

void CNotePropSheet::AddPage(CNotePropPage* page) {
    m_pages.push_back(page);
    m_stack->addWidget(page);
    const QSignalBlocker blocker(m_tabs);
    m_tabs->addTab(page->TabIcon(), page->TabText());
    if (m_active >= 0)
        m_tabs->setCurrentIndex(m_active);
}

bool CNotePropSheet::SetActivePage(int index) {
    if (index < 0 || index >= PageCount())
        return false;
    if (index == m_active)
        return true;
    if (m_active >= 0 && !Page(m_active)->OnKillActive())
        return false;
    m_active = index;
    CNotePropPage* page = Page(index);
    m_stack->setCurrentWidget(page);
    page->EnsureInitialised();
    page->OnSetActive();
    // Until the user changes something, what this page would write back is the unchanged state:
    // a page may store a value in its own form (a body as rich text) without any edit.
    if (!m_unchanged || SameEdits(m_item, *m_unchanged))
        m_unchanged = WrittenBack(&m_refusedUnchanged);
    const QSignalBlocker blocker(m_tabs);
    m_tabs->setCurrentIndex(index);
    return true;
}

NoteItem CNotePropSheet::WrittenBack(bool* refused) {
    NoteItem kept = m_item;
    m_pagePrompter->muted = true;
    const bool left = Page(m_active)->OnKillActive();
    m_pagePrompter->muted = false;
    if (refused)
        *refused = !left;
    std::swap(kept, m_item);
    return kept;
}

bool CNotePropSheet::OnOK() {
    if (m_active < 0 && !SetActivePage(0))
        return true;
    return Page(m_active)->OnKillActive();
}

bool CNotePropSheet::OnCancel() {
    // A stray Escape must not lose a long note: ask when the user changed anything.
    if (!m_unchanged)
        return true;
    // A page that will not be left silently now, though it would have been as loaded, holds an
    // edit it did not write: ask.
    bool refused = false;
    const NoteItem now = WrittenBack(&refused);
    if (refused == m_refusedUnchanged && SameEdits(now, *m_unchanged))
        return true;
    return m_prompter.Message(this, Str(ids::DiscardNoteChanges), MsgIcon::Question,
                              MsgButtons::DiscardKeepEditing) == MsgAnswer::Discard;
}

void CNotePropSheet::LayoutBody(QSize) {
    // The body's layout places the pages and the tabs; each page places its own controls.
}

void CNotePropSheet::showEvent(QShowEvent* event) {
    // The first tab is shown first; its page is made and loaded now.
    if (m_active < 0 && PageCount() > 0)
        SetActivePage(0);
    CSoftKeyDialog::showEvent(event);
}

} // namespace hl
