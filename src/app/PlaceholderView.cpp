/*
 * A view that shows a database icon, the open database's title in bold and its folder and note
 * counts. OnUpdate recomputes the labels from the document's manager, and Caption reads back the
 * title label. The web-site command is the only one it takes.
 */
#include "app/PlaceholderView.h"

#include <QDesktopServices>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

#include "app/NotesDoc.h"
#include "app/Strings.h"
#include "views/Icons.h"

namespace hl {

void OpenWebSite() {
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(kWebSiteUrl)));
}

CPlaceholderView::CPlaceholderView(CNotesDoc& doc, QWidget* parent)
    : CViewBase(doc, parent), m_icon(new QLabel(this)), m_title(new QLabel(this)),
      m_counts(new QLabel(this)) {
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(m_icon, 0, Qt::AlignHCenter);
    layout->addWidget(m_title, 0, Qt::AlignHCenter);
    layout->addWidget(m_counts, 0, Qt::AlignHCenter);
    layout->addStretch(2);
    m_icon->setPixmap(DatabaseIcon().pixmap(32, 32));
    m_title->setWordWrap(true);
    m_title->setAlignment(Qt::AlignHCenter);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    // Filling the labels here means they hold text before the first show, without waiting for an
    // update from the document.
    OnUpdate();
}

// Folders are counted without the root, and notes are everything else minus the root if it exists.
// With 10 items, the root among them and 3 folders, that gives 10 - 3 - 1 = 6 notes.
void CPlaceholderView::OnUpdate() {
    const NotesMgr& mgr = Doc().Mgr();
    int folders = 0;
    for (const auto& [id, item] : mgr.Items)
        if (id != kRootId && item.IsFolder)
            ++folders;
    const int notes = static_cast<int>(mgr.Items.size()) - folders - (mgr.FindItem(kRootId) ? 1 : 0);
    m_title->setText(Str(ids::PlaceholderView).arg(FromU16(mgr.Title)));
    m_counts->setText(Str(ids::PlaceholderCounts).arg(folders).arg(notes));
}

bool CPlaceholderView::HandlesCommand(CommandId id) const {
    return id == CommandId::VisitWebSite;
}

void CPlaceholderView::RunCommand(CommandId id) {
    if (id == CommandId::VisitWebSite)
        OpenWebSite();
}

// The caption is the title label's text, so it follows the last OnUpdate.
QString CPlaceholderView::Caption() const {
    return m_title->text();
}

} // namespace hl
