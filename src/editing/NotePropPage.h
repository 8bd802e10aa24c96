#pragma once

#include <QIcon>
#include <QWidget>

#include "model/NoteItem.h"

namespace hl {

// One tab of the note property sheet. It edits the sheet's working item: it loads its controls
// from the item each time it becomes the visible tab and writes them back when it is left.
class CNotePropPage : public QWidget {
    Q_OBJECT
public:
    CNotePropPage(NoteItem& item, bool folder, QString tabText, QIcon tabIcon, QWidget* parent = nullptr)
        : QWidget(parent), m_item(item), m_folder(folder), m_tabText(std::move(tabText)),
          m_tabIcon(std::move(tabIcon)) {}

    const QString& TabText() const { return m_tabText; }
    const QIcon& TabIcon() const { return m_tabIcon; }

    // Runs OnInitDialog the first time the page is shown.
    void EnsureInitialised() {
        if (!m_initialised) {
            m_initialised = true;
            OnInitDialog();
        }
    }
    bool IsInitialised() const { return m_initialised; }

    // Loads the controls from the working item.
    virtual bool OnSetActive() { return true; }
    // Writes the controls into the working item; false refuses (the page has said why) and
    // keeps the page visible, with what it wrote kept in the item.
    virtual bool OnKillActive() { return true; }

protected:
    // Creates what the page makes at run time.
    virtual void OnInitDialog() {}

    NoteItem& Item() const { return m_item; }
    bool IsFolderItem() const { return m_folder; }

private:
    NoteItem& m_item;
    bool m_folder;
    QString m_tabText;
    QIcon m_tabIcon;
    bool m_initialised = false;
};

} // namespace hl
