#pragma once

#include "editing/NotePropPage.h"

class QLabel;
class QLineEdit;
class QTextEdit;

namespace hl {

class CStaticEx;
class Prompter;

// The "Notes" page: the item's icon, its title, when it was last edited and its body in the
// rich-text editor. Leaving the page stamps the edit time and refuses an empty title.
class CNotePropNotes : public CNotePropPage {
    Q_OBJECT
public:
    CNotePropNotes(NoteItem& item, bool folder, Prompter& prompter, QWidget* parent = nullptr);

    bool OnSetActive() override;
    bool OnKillActive() override;

    CStaticEx* IconPicture() const { return m_icon; }
    QLabel* TimeLabel() const { return m_time; }
    QLineEdit* TitleEdit() const { return m_title; }
    // Made when the page is first shown.
    QTextEdit* BodyEdit() const { return m_body; }

protected:
    void OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Layout();

    Prompter& m_prompter;
    CStaticEx* m_icon;
    QLabel* m_titleLabel;
    QLabel* m_time;
    QLineEdit* m_title;
    QTextEdit* m_body = nullptr;
};

} // namespace hl
