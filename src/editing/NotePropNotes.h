#pragma once

#include <optional>

#include "editing/NotePropPage.h"
#include "model/FindMatch.h"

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
    // When the page is first shown, the first occurrence of this search is selected.
    void ShowOccurrence(const FindOptions& options) { m_occurrence = options; }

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
    std::optional<FindOptions> m_occurrence;
};

} // namespace hl
