#pragma once

#include <array>
#include <string>

#include "editing/NotePropPage.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollBar;
class QTimer;
class QToolButton;

namespace hl {

class NotesMgr;
struct NoteTemplate;
class Prompter;
class SecretClipboard;

// The "Data" page: the note's account type and the values of the type's captioned fields. Each
// of the seven rows keeps its place, so an empty caption leaves a gap; on a short screen the
// whole page scrolls.
class CNotePropData : public CNotePropPage {
    Q_OBJECT
public:
    CNotePropData(NotesMgr& db, NoteItem& item, bool folder, Prompter& prompter, QWidget* parent = nullptr);

    bool OnSetActive() override;
    bool OnKillActive() override;

    // Copies go here instead of the program's shared clipboard (tests count on their own).
    void SetClipboard(SecretClipboard* clipboard) { m_clipboard = clipboard; }

    QLabel* TypeLabel() const { return m_typeLabel; }
    QComboBox* TypeList() const { return m_types; }
    QLabel* CaptionLabel(int row) const { return m_rows.at(static_cast<std::size_t>(row)).caption; }
    QLineEdit* FieldEdit(int row) const { return m_rows.at(static_cast<std::size_t>(row)).edit; }
    QToolButton* CopyButton(int row) const { return m_rows.at(static_cast<std::size_t>(row)).copy; }
    QScrollBar* ScrollBar() const { return m_scrollBar; }
    QLabel* StatusLabel() const { return m_status; }
    int ScrollPosition() const { return m_scrollPos; }
    int ScrollMaximum() const { return m_scrollMax; }
    int RowHeight() const { return m_rowHeight; }
    bool StackedRows() const { return m_stacked; }

    // Puts a row's value on the clipboard as a secret and says so on the page.
    void CopyField(int row);

protected:
    void OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        QLabel* caption = nullptr;
        QLineEdit* edit = nullptr;
        QToolButton* copy = nullptr;
        std::u16string loaded; // the stored value, kept byte for byte while the box is unedited
        QString shown;         // what the box held once loaded
    };

    void FillList();
    void ApplySelection();
    // Empties every box and captions the rows from the template (none: every row hidden).
    void RebuildRows(const NoteTemplate* tmpl);
    // A TemplateId the database does not hold: every row visible as "Field n:", so the stored
    // values stay in sight.
    void ShowUnknownTypeRows();
    void FinishRebuild();
    void Layout();
    // Places the controls at their unscrolled positions less the scroll position.
    void PlaceControls();
    void ScrollTo(int position);
    void ShowFieldMenu(int row, const QPoint& pos);
    // Unscrolled tops of a row's caption and of its edit box.
    int ListTop() const;
    int RowTop(int row) const;
    int EditTop(int row) const;
    int EditHeight() const;
    int CaptionHeight() const;
    // A page too narrow for caption and box side by side puts each caption above its box.
    bool WantsStackedRows() const;

    NotesMgr& m_db;
    Prompter& m_prompter;
    SecretClipboard* m_clipboard = nullptr;
    QLabel* m_typeLabel;
    QComboBox* m_types;
    std::array<Row, kFieldCount> m_rows;
    QScrollBar* m_scrollBar;
    QLabel* m_status;
    QTimer* m_statusTimer;

    int m_scrollPos = 0;
    int m_contentBottom = 0;
    int m_scrollMax = 0;
    int m_rowHeight = 0;
    int m_innerHeight = 0;
    int m_lastVisibleRow = -1;
    bool m_stacked = false;
    int m_lastIndex = -1;
    int m_lastId = -1;
};

} // namespace hl
