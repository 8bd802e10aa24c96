/*
 * A modal chooser that lists the .hlx files of one folder and opens a database from a row, a typed
 * path, the Browse dialog or the recent-files menu. The folder comes from the StartUpPath setting,
 * or else the user's Documents folder. Each edit of the path field writes the setting and refills
 * the list. A successful open accepts the dialog. A FileError is shown and the dialog stays open.
 * The left soft key rejects without opening anything, which leaves the caller's document as it
 * was.
 */
#include "app/StartUpDlg.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeWidget>
#include <algorithm>

#include "document/NotesDoc.h"
#include "model/Settings.h"
#include "model/TextUtil.h"
#include "storage/FileError.h"
#include "widgets/DisplayFormats.h"
#include "widgets/Icons.h"
#include "widgets/Prompter.h"
#include "widgets/SoftKeyBar.h"
#include "widgets/Strings.h"

namespace hl {

namespace {

constexpr int kMargin = 3; // pixels
// The dialog's width in dialog units, used both for its initial size and for fitting the layout
// across the actual width.
constexpr int kWidthDu = 160;
constexpr int kMaxPathLength = 768;
// The recent-files menu lists at most this many entries.
constexpr int kRecentShown = 7;

} // namespace

CStartUpDlg::CStartUpDlg(CNotesDoc& doc, SettingsStore& store, QWidget* parent)
    : CSoftKeyDialog(parent, Str(ids::AppTitle), QSize(kWidthDu, 140)), m_doc(doc), m_store(store),
      m_prompter(doc.Prompts()), m_heading(new QLabel(Str(ids::ChooseDatabase), Body())),
      m_pathLabel(new QLabel(Str(ids::PathLabel), Body())), m_path(new QLineEdit(Body())),
      m_recent(new QPushButton(Str(ids::RecentFilesButton), Body())), m_list(new QTreeWidget(Body())) {
    SoftKeys()->SetLeft(Str(ids::CreateNew));
    SoftKeys()->SetRight(Str(ids::Browse));
    // Every connection from the soft-key bar to this dialog is dropped, including any the base
    // class made, so the two keys do only what the next two lines give them.
    disconnect(SoftKeys(), nullptr, this, nullptr);
    connect(SoftKeys(), &SoftKeyBar::LeftClicked, this, &CStartUpDlg::reject);
    connect(SoftKeys(), &SoftKeyBar::RightClicked, this, &CStartUpDlg::Browse);

    m_heading->setFont(BoldFont(m_heading->font()));
    m_path->setMaxLength(kMaxPathLength);
    // Without this, the button could become the default and be pressed by Enter typed in the path
    // field.
    m_recent->setAutoDefault(false);
    connect(m_recent, &QPushButton::clicked, this, &CStartUpDlg::ShowRecentFiles);

    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHeaderLabels({Str(ids::ColumnName), Str(ids::ColumnSize), Str(ids::ColumnModified)});
    m_list->setColumnWidth(0, 100);
    m_list->setColumnWidth(1, 60);
    m_list->setColumnWidth(2, 120);
    m_list->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Kept sorted by name, without regard to case as the tree is; a header tap does not re-sort.
    m_list->setSortingEnabled(false);
    m_list->header()->setSectionsClickable(false);
    m_list->setIconSize(QSize(16, 16));
    connect(m_list, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { OpenRow(m_list->indexOfTopLevelItem(item)); });

    // An empty setting falls back to the Documents folder; the setText below fires before
    // textChanged is connected, so it neither writes the setting nor lists twice.
    QString folder = FromU16(Read(m_store, settings::StartUpPath));
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    m_path->setText(folder);
    m_recent->setEnabled(!m_doc.Mgr().RecentFiles.empty());
    FillList();
    // Every change of the folder is kept at once and lists the new folder.
    connect(m_path, &QLineEdit::textChanged, this, [this](const QString& text) {
        Write(m_store, settings::StartUpPath, ToU16(text));
        FillList();
    });
}

void CStartUpDlg::FillList() {
    // The list is cleared first, so an empty or missing folder leaves it empty.
    m_list->clear();
    const QDir dir(m_path->text());
    if (m_path->text().isEmpty() || !dir.exists())
        return;
    const QIcon icon = AppIcon();
    // QDir sorts by name with case, then the stable sort orders without case. For example,
    // "B.hlx", "a.hlx", "b.hlx" become "a.hlx", "B.hlx", "b.hlx", with B still before b.
    QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.hlx")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    // Names that differ only in case keep the case-sensitive order between them.
    std::stable_sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return CompareNoCase(ToU16(a.fileName()), ToU16(b.fileName())) < 0;
    });
    QList<QTreeWidgetItem*> rows;
    rows.reserve(files.size());
    for (const QFileInfo& file : files) {
        auto* row = new QTreeWidgetItem;
        row->setIcon(0, icon);
        row->setText(0, file.fileName());
        row->setText(1, FormatFileSize(static_cast<std::uint32_t>(file.size())));
        row->setText(2, FormatFileTime(static_cast<std::time_t>(file.lastModified().toSecsSinceEpoch())));
        rows.append(row);
    }
    m_list->addTopLevelItems(rows);
}

// The result of OpenDocument is not used, and only a thrown FileError counts as a failure. Whoever
// calls this sees false only in that case.
bool CStartUpDlg::OpenFile(const QString& path) {
    try {
        m_doc.OpenDocument(path);
    } catch (const FileError& error) {
        m_prompter.Message(this, QString::fromStdString(error.what()), MsgIcon::Stop);
        return false;
    }
    accept();
    return true;
}

void CStartUpDlg::OpenRow(int row) {
    // indexOfTopLevelItem yields -1 for an item it does not hold, and topLevelItem returns null
    // for that, so nothing opens.
    const QTreeWidgetItem* item = m_list->topLevelItem(row);
    if (!item)
        return;
    // Joined as typed: no normalisation of the folder.
    OpenFile(m_path->text() + QLatin1Char('/') + item->text(0));
}

void CStartUpDlg::Browse() {
    const QString path =
        m_prompter.OpenFileName(this, Str(ids::OpenTitle), {Str(ids::FilterHlx), Str(ids::FilterAll)});
    // A cancelled file dialog returns an empty path and leaves the chooser open.
    if (!path.isEmpty())
        OpenFile(path);
}

void CStartUpDlg::ShowRecentFiles() {
    const std::vector<std::u16string>& recent = m_doc.Mgr().RecentFiles;
    if (recent.empty())
        return;
    QMenu menu(this);
    // With 10 recent files, only the first 7 are offered, numbered 1 to 7.
    const int shown = std::min(static_cast<int>(recent.size()), kRecentShown);
    for (int i = 0; i < shown; ++i) {
        // An empty entry is skipped but keeps its number, so the numbers and the stored indexes
        // still match the recent list.
        if (recent[static_cast<std::size_t>(i)].empty())
            continue;
        // The placeholders are replaced as plain text, so a "%" inside a path is left as it is.
        const QString text = Str(ids::RecentEntry)
                                 .replace(QStringLiteral("%d"), QString::number(i + 1))
                                 .replace(QStringLiteral("%s"), FromU16(recent[static_cast<std::size_t>(i)]));
        // "&" in a path is text, not an access key.
        QAction* action = menu.addAction(QString(text).replace(QLatin1Char('&'), QStringLiteral("&&")));
        action->setData(i);
    }
    // Top-right corner of the menu at the bottom-right corner of the button.
    const QPoint corner = m_recent->mapToGlobal(QPoint(m_recent->width(), m_recent->height()));
    // The menu's size hint width is subtracted so that its right edge lines up with the button's.
    const QAction* chosen = m_prompter.ExecMenu(menu, corner - QPoint(menu.sizeHint().width(), 0));
    if (!chosen)
        return;
    const int index = chosen->data().toInt();
    const QString path = FromU16(recent[static_cast<std::size_t>(index)]);
    // A recent file that fails to open is removed from the list, and the button is disabled once
    // the list is empty.
    if (!OpenFile(path)) {
        m_doc.Mgr().RemoveRecentFile(static_cast<std::size_t>(index));
        m_recent->setEnabled(!m_doc.Mgr().RecentFiles.empty());
    }
}

// Enter on a path that is not a file only refreshes the list, so typing a folder and pressing
// Enter lists it.
void CStartUpDlg::OnPathEntered() {
    const QString path = m_path->text();
    const QFileInfo info(path);
    if (!info.isFile()) {
        FillList();
        return;
    }
    // A typed file opens; the chooser then starts in its folder next time.
    if (OpenFile(path))
        Write(m_store, settings::StartUpPath, ToU16(info.absolutePath()));
}

void CStartUpDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter in the list opens the row (the list reports it); it must not also close the dialog.
        if (m_list->hasFocus()) {
            event->accept();
            return;
        }
        // Enter in the path field is consumed here, so the base dialog never treats it as
        // accepting the dialog.
        if (focusWidget() == m_path) {
            event->accept();
            OnPathEntered();
            return;
        }
    }
    // All other keys, and Enter on any other widget, go to the soft-key dialog.
    CSoftKeyDialog::keyPressEvent(event);
}

void CStartUpDlg::LayoutBody(QSize size) {
    // Horizontal positions come from units fitted to kWidthDu across the given width, while
    // heights use the dialog's own Units().Y.
    const DialogUnits du = Units().FittedTo(kWidthDu, size.width());
    const int right = size.width() - kMargin;
    const int bottom = size.height() - kMargin;
    m_heading->setGeometry(QRect(du.Rect(4, 4, 153, 8).topLeft(), QSize(right - du.X(4), Units().Y(8))));
    const QRect pathLabel = du.Rect(3, 18, 18, 8);
    m_pathLabel->setGeometry(pathLabel.left(), pathLabel.top(), du.X(22) - pathLabel.left(), Units().Y(8));

    QRect button = du.Rect(108, 16, 49, 12);
    // The button is at least as wide as its text needs, and it is right-aligned one pixel inside
    // the margin.
    button.setWidth(std::max(button.width(), m_recent->sizeHint().width()));
    button.setHeight(Units().Y(12));
    button.moveRight(right - 1);
    m_recent->setGeometry(button);
    const QRect path = du.Rect(22, 16, 84, 12);
    // The path field runs from its left edge to 3 pixels before the button; max(0, ...) keeps the
    // width from going negative on a very narrow body.
    m_path->setGeometry(path.left(), button.top(), std::max(0, button.left() - 3 - path.left()),
                        button.height());

    const QRect list = du.Rect(3, 31, 154, 106);
    // The list fills the body from its top down to the bottom margin, and across between the two
    // margins.
    m_list->setGeometry(kMargin, list.top(), std::max(0, right - kMargin), std::max(0, bottom - list.top()));
}

} // namespace hl
