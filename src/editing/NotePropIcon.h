#pragma once

#include "editing/NotePropPage.h"

namespace hl {

class CIconsList;

// The "Icons" page: the item's icon picked from the folder icons or the note icons.
class CNotePropIcon : public CNotePropPage {
    Q_OBJECT
public:
    CNotePropIcon(NoteItem& item, bool folder, QWidget* parent = nullptr);

    bool OnSetActive() override;
    bool OnKillActive() override;

    // Made when the page is first shown.
    CIconsList* IconsList() const { return m_list; }

protected:
    void OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Layout();

    CIconsList* m_list = nullptr;
};

} // namespace hl
