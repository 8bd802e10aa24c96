#include "editing/NotePropSheet.h"

#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "editing/NotePropData.h"
#include "editing/NotePropNotes.h"
#include "widgets/Strings.h"

namespace hl {

namespace {

// The sheet's size in dialog units; on a handheld it fills the screen.
constexpr QSize kSheetSizeDu(200, 200);

// The page of a kind, or nullptr while that page is not part of the program.
CNotePropPage* MakePage(NotePage kind, NotesMgr& db, NoteItem& item, bool folder, Prompter& prompter) {
    switch (kind) {
    case NotePage::Notes:
        return new CNotePropNotes(item, folder, prompter);
    case NotePage::Data:
        return new CNotePropData(db, item, folder, prompter);
    case NotePage::Icons:
    case NotePage::Reminder:
    case NotePage::File:
        return nullptr;
    }
    return nullptr;
}

} // namespace

std::vector<NotePage> SheetPages(bool folder) {
    if (folder)
        return {NotePage::Notes, NotePage::Icons};
    return {NotePage::Notes, NotePage::Data, NotePage::Icons, NotePage::Reminder, NotePage::File};
}

CNotePropSheet::CNotePropSheet(NotesMgr& db, NoteItem& item, bool folder, Prompter& prompter, QWidget* parent)
    : CSoftKeyDialog(parent, Str(ids::NoteCaption), kSheetSizeDu), m_item(item), m_tabs(new QTabBar(Body())),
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
        if (CNotePropPage* page = MakePage(kind, db, m_item, folder, prompter)) {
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
    const QSignalBlocker blocker(m_tabs);
    m_tabs->setCurrentIndex(index);
    return true;
}

bool CNotePropSheet::OnOK() {
    if (m_active < 0 && !SetActivePage(0))
        return true;
    return Page(m_active)->OnKillActive();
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
