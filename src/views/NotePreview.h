#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <utility>

class QLabel;
class QMouseEvent;
class QTextEdit;

namespace hl {

class CNotesView;
class NotesMgr;
struct NoteItem;

// The read-only preview beside the tree on a wide window: the selected item's icon, title,
// last-edited time and body, and for a note its account type with the captioned values, its
// reminder and its attachment. For the database item: the database's title and description.
// It follows the tree's selection and renders only the selected item, and nothing while it is
// hidden. It keeps copies of what it shows, never pointers into the database.
class CNotePreview : public QWidget {
    Q_OBJECT
public:
    explicit CNotePreview(CNotesView& view, QWidget* parent = nullptr);

    // The item shown (or to be shown once visible), or -2 for none.
    std::int32_t ShownId() const { return m_id; }
    QLabel* TitleLabel() const { return m_title; }
    QLabel* TimeLabel() const { return m_time; }
    QTextEdit* Body() const { return m_body; }
    QLabel* Details() const { return m_details; }

    // Shows what the tree has selected now, read afresh from the database.
    void Follow();

Q_SIGNALS:
    // A double click: the item's sheet, as the tree's double click opens it.
    void OpenRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowItem(std::int32_t id);
    void Render();
    // A left double click on a shown item asks for its sheet; true when it did.
    bool RequestOpen(const QMouseEvent& event);

    CNotesView& m_view;
    QLabel* m_icon;
    QLabel* m_title;
    QLabel* m_time;
    QTextEdit* m_body;
    QLabel* m_details;
    std::int32_t m_id = -2;
    // The shown item changed while the pane was hidden: render it when it shows.
    bool m_pending = false;
};

// The rows under a note's body, as (caption, value).
using PreviewRows = QList<std::pair<QString, QString>>;
// The account type and its captioned values, as the Data page names them (a type the database
// does not hold shows its values as "Field n:"); empty values are left out. A value whose caption
// names a secret is shown as kMaskedValue: the pane shows whatever is selected, to whoever sees
// the screen, so secrets are read on the Data page, opened on purpose.
PreviewRows AccountRows(const NotesMgr& mgr, const NoteItem& item);
// A caption with a word such as "Password", "PIN", "PUK" or "CVC", in any case.
bool IsSecretCaption(const QString& caption);
// Always the same length, so the mask does not tell how long the secret is.
inline constexpr char16_t kMaskedValue[] = u"\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022";
// ("Reminder:", "Weekly, 9:30, Monday, Friday"); nothing when the reminder is off.
PreviewRows ReminderRows(const NoteItem& item);
// ("File:", "name (1234 bytes)"); nothing without an attachment.
PreviewRows AttachmentRows(const NoteItem& item);

} // namespace hl
