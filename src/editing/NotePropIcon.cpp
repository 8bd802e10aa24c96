/*
 * Offers the folder icons or the note icons in a grid and writes the picked index back to the
 * working item's Icon when the page is left. The grid exists only once OnInitDialog has run, so
 * Layout and OnKillActive check it for null.
 */
#include "editing/NotePropIcon.h"

#include "widgets/CIconsList.h"
#include "widgets/Icons.h"
#include "widgets/Strings.h"

namespace hl {

namespace {

constexpr int kMargin = 5; // pixels around the grid
constexpr int kIconsIconResource = 159;

} // namespace

CNotePropIcon::CNotePropIcon(NoteItem& item, bool folder, QWidget* parent)
    : CNotePropPage(item, folder, Str(ids::PageIcons), IconByResource(kIconsIconResource), parent) {
    // The item's folder flag is set from the argument, so it matches the icon set the page offers.
    item.IsFolder = folder ? 1 : 0;
}

void CNotePropIcon::OnInitDialog() {
    m_list = new CIconsList(this);
    QList<QIcon> icons;
    if (IsFolderItem()) {
        for (int i = 0; i < FolderIconCount; ++i)
            icons.append(FolderIcon(i));
    } else {
        for (int i = 0; i < NoteIconCount; ++i)
            icons.append(NoteIcon(i));
    }
    // Resizes that came before this point found no list to place, so the grid is laid out here.
    Layout();
    m_list->SetImageList(icons);
    m_list->show();
    setFocusProxy(m_list);
}

bool CNotePropIcon::OnSetActive() {
    // This dereferences the list unchecked, so it relies on OnInitDialog having run first.
    m_list->SetSelection(Item().Icon);
    m_list->EnsureVisible(m_list->GetSelection());
    m_list->viewport()->update();
    m_list->setFocus();
    return true;
}

bool CNotePropIcon::OnKillActive() {
    // With nothing picked (an icon number no set has), the item keeps its icon.
    if (m_list && m_list->GetSelection() != CIconsList::kNone)
        Item().Icon = m_list->GetSelection();
    return true;
}

void CNotePropIcon::resizeEvent(QResizeEvent* event) {
    CNotePropPage::resizeEvent(event);
    Layout();
}

void CNotePropIcon::Layout() {
    if (m_list)
        m_list->setGeometry(rect().adjusted(kMargin, kMargin, -kMargin, -kMargin));
}

} // namespace hl
