#include "app/MainFrame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "document/NotesDoc.h"
#include "document/ViewBase.h"
#include "platform/WindowPlacement.h"
#include "views/NotePreview.h"
#include "views/NotesView.h"
#include "widgets/Icons.h"
#include "widgets/SoftKeyBar.h"
#include "widgets/SoftKeyDialog.h"
#include "widgets/Strings.h"

namespace hl {

namespace {

constexpr int kStandardToolbarId = 59392;
constexpr int kDesktopWindowWidth = 480;
constexpr int kDesktopWindowHeight = 640;
// The tree's share of the width the first time the preview shows, and the least either keeps.
constexpr double kFirstTreeShare = 0.35;
constexpr int kMinPaneWidth = 160;

// One row of menu 128: a command, a separator, or the start or end of a popup.
struct MenuRow {
    enum Kind { Command, Separator, PopupBegin, PopupEnd } kind;
    CommandId id = CommandId::New;
    int captionId = 0;
    // Shown only once a part of the program handles the command.
    bool whenHandled = false;
};

constexpr MenuRow kMenu[] = {
    {MenuRow::PopupBegin, {}, ids::MenuFile},
    {MenuRow::Command, CommandId::New},
    {MenuRow::Command, CommandId::Open},
    {MenuRow::Command, CommandId::Save},
    {MenuRow::Command, CommandId::SaveAs},
    {MenuRow::Separator},
    {MenuRow::Command, CommandId::Exit},
    {MenuRow::PopupEnd},
    {MenuRow::PopupBegin, {}, ids::MenuEdit},
    {MenuRow::Command, CommandId::Cut},
    {MenuRow::Command, CommandId::Copy},
    {MenuRow::Command, CommandId::Paste},
    {MenuRow::Separator},
    {MenuRow::Command, CommandId::Find},
    {MenuRow::Command, CommandId::FindNext},
    {MenuRow::PopupEnd},
    {MenuRow::PopupBegin, {}, ids::MenuTools},
    {MenuRow::Command, CommandId::OpenItem},
    {MenuRow::Separator},
    {MenuRow::Command, CommandId::NewNote},
    {MenuRow::Command, CommandId::Delete},
    {MenuRow::Separator},
    {MenuRow::Command, CommandId::DatabaseProperties},
    // The commands no menu of the resources names, offered where a user looks for them.
    {MenuRow::Command, CommandId::EditTemplates, 0, true},
    {MenuRow::Command, CommandId::FtpManager, 0, true},
    {MenuRow::Command, CommandId::FtpSettings, 0, true},
    {MenuRow::PopupEnd},
    {MenuRow::Separator},
    {MenuRow::PopupBegin, {}, ids::MenuHelp},
    {MenuRow::Command, CommandId::VisitWebSite},
    {MenuRow::Separator},
    {MenuRow::Command, CommandId::About},
    {MenuRow::PopupEnd},
};

// Toolbar 128; an empty entry is a separator.
constexpr std::optional<CommandId> kToolbar[] = {CommandId::Cut,  CommandId::Copy,    CommandId::Paste,
                                                 std::nullopt,    CommandId::NewNote, CommandId::Delete,
                                                 CommandId::Find, std::nullopt,       CommandId::About};

// Commands whose desktop shortcut works whether or not a menu shows them.
constexpr CommandId kShortcutCommands[] = {
    CommandId::New,  CommandId::Open,  CommandId::Save, CommandId::SaveAs, CommandId::Exit, CommandId::Cut,
    CommandId::Copy, CommandId::Paste, CommandId::Delete, CommandId::Find, CommandId::FindNext};

} // namespace

CMainFrame::CMainFrame(CNotesDoc& doc, CommandRouter& router, const ViewFactory& makeView, SettingsStore* store,
                       QWidget* parent)
    : QMainWindow(parent), m_doc(doc), m_router(router), m_store(store) {
    setWindowIcon(AppIcon());
    BuildCommandBar();

    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The tree and, on a wide window, the preview. With the preview hidden the splitter shows
    // no handle and the tree fills the client as it always did.
    m_splitter = new QSplitter(Qt::Horizontal, client);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->installEventFilter(this);
    m_view = makeView(doc, m_splitter);
    m_splitter->addWidget(m_view);
    if (auto* notes = qobject_cast<CNotesView*>(m_view)) {
        m_preview = new CNotePreview(*notes, m_splitter);
        m_preview->setMinimumWidth(kMinPaneWidth);
        m_preview->hide();
        m_splitter->addWidget(m_preview);
        // The tree keeps its width as the window grows; the preview takes the rest.
        m_splitter->setStretchFactor(0, 0);
        m_splitter->setStretchFactor(1, 1);
        connect(m_preview, &CNotePreview::OpenRequested, this, [this] { m_router.Execute(CommandId::OpenItem); });
        // Whatever a command changed (templates renamed, a file reopened), the preview reads
        // the selected item again.
        connect(&m_router, &CommandRouter::Executed, m_preview, &CNotePreview::Follow);
        // Kept as the user drags, written when the window closes.
        m_treeWidth = m_store ? ReadTreeWidth(*m_store) : 0;
        connect(m_splitter, &QSplitter::splitterMoved, this,
                [this] { m_treeWidth = m_splitter->sizes().constFirst(); });
    }
    layout->addWidget(m_splitter, 1);
    m_softKeys = new SoftKeyBar(client);
    layout->addWidget(m_softKeys);
    setCentralWidget(client);

    BuildMenu();
    m_softKeys->SetLeft(Str(ids::SoftKeyNew));
    m_softKeys->SetRight(Str(ids::SoftKeyMenu), m_menu);
    connect(m_softKeys, &SoftKeyBar::LeftClicked, this, [this] { m_router.Execute(CommandId::New); });

    for (CommandId id : kShortcutCommands)
        addAction(m_router.Action(id));

    connect(m_view, &CViewBase::SelectionChanged, this, &CMainFrame::UpdateCommands);
    connect(&m_doc, &CNotesDoc::Updated, m_view, &CViewBase::OnUpdate);
    connect(&m_doc, &CNotesDoc::Updated, this, &CMainFrame::UpdateCommands);
    connect(&m_doc, &CNotesDoc::TitleChanged, this, &CMainFrame::UpdateTitle);
    UpdateTitle();
}

void CMainFrame::PlaceOnScreen() {
    const std::optional<WindowPlacement> saved = m_store ? ReadWindowPlacement(*m_store) : std::nullopt;
    // The screen the window was on, if it is still there; otherwise the window comes onto this one.
    const QScreen* screen = saved ? QGuiApplication::screenAt(saved->normal.center()) : nullptr;
    if (!screen)
        screen = this->screen();
    if (!screen)
        return;
    const WindowPlan plan = PlanWindow(screen->availableGeometry(), IsHandheldScreen(screen), saved,
                                       QSize(kDesktopWindowWidth, kDesktopWindowHeight));
    setGeometry(plan.rect);
    if (plan.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    UpdatePreviewPane();
}

void CMainFrame::UpdatePreviewPane() {
    if (!m_preview)
        return;
    const bool wide = width() >= kPreviewMinWindowWidth;
    if (wide == !m_preview->isHidden())
        return;
    if (wide) {
        m_treeWidthDue = true;
        m_preview->show();
        ApplyTreeWidth();
    } else {
        m_preview->hide();
    }
}

void CMainFrame::ApplyTreeWidth() {
    const int total = m_splitter->width() - m_splitter->handleWidth();
    // Until the layout gives the splitter the window's width, there is nothing to divide.
    if (!m_treeWidthDue || m_preview->isHidden() || total < 2 * kMinPaneWidth)
        return;
    m_treeWidthDue = false;
    int tree = m_treeWidth;
    if (tree <= 0)
        tree = static_cast<int>(total * kFirstTreeShare);
    tree = std::clamp(tree, kMinPaneWidth, total - kMinPaneWidth);
    m_splitter->setSizes({tree, total - tree});
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_splitter && event->type() == QEvent::Resize && m_treeWidthDue) {
        // The splitter has its new size already; its own handler runs next and keeps these widths.
        ApplyTreeWidth();
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::SavePlacement() {
    // A handheld's screen is always filled: nothing there is the user's choice.
    if (!m_store || IsHandheldScreen(screen()))
        return;
    const bool maximized = windowState().testFlag(Qt::WindowMaximized);
    const QRect normal = maximized || isMinimized() ? normalGeometry() : geometry();
    WriteWindowPlacement(*m_store, {normal, maximized});
    WriteTreeWidth(*m_store, m_treeWidth);
}

QMenu* CMainFrame::Popup(const QString& caption) const {
    for (QAction* action : m_menu->actions())
        if (action->menu() && action->text() == caption)
            return action->menu();
    return nullptr;
}

void CMainFrame::BuildCommandBar() {
    m_commandBar = new QToolBar(this);
    m_commandBar->setObjectName(QStringLiteral("CommandBar%1").arg(kStandardToolbarId));
    m_commandBar->setMovable(false);
    m_commandBar->setFloatable(false);
    m_commandBar->setIconSize(QSize(16, 16));
    m_commandBar->setContextMenuPolicy(Qt::PreventContextMenu);
    for (const std::optional<CommandId>& id : kToolbar) {
        if (id)
            m_commandBar->addAction(m_router.Action(*id));
        else
            m_commandBar->addSeparator();
    }
    addToolBar(Qt::TopToolBarArea, m_commandBar);
}

void CMainFrame::BuildMenu() {
    m_menu = new QMenu(Str(ids::SoftKeyMenu), this);
    QMenu* current = m_menu;
    for (const MenuRow& row : kMenu) {
        switch (row.kind) {
        case MenuRow::PopupBegin:
            current = m_menu->addMenu(Str(row.captionId));
            break;
        case MenuRow::PopupEnd:
            current = m_menu;
            break;
        case MenuRow::Separator:
            current->addSeparator();
            break;
        case MenuRow::Command: {
            QAction* action = m_router.Action(row.id);
            current->addAction(action);
            if (row.whenHandled) {
                action->setVisible(m_router.TargetFor(row.id) != nullptr);
                connect(current, &QMenu::aboutToShow, action, [this, action, id = row.id] {
                    action->setVisible(m_router.TargetFor(id) != nullptr);
                });
            }
            break;
        }
        }
    }
    // The enabling rules run as a popup opens.
    const auto popups = m_menu->findChildren<QMenu*>();
    for (QMenu* menu : popups)
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommands);
    connect(m_menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommands);
}

void CMainFrame::UpdateCommands() {
    m_router.UpdateActions();
}

void CMainFrame::UpdateTitle() {
    const QString readOnly = m_doc.IsReadOnly() ? Str(ids::ReadOnlySuffix) : QString();
    setWindowTitle(Str(ids::WindowTitle).arg(m_doc.Title() + readOnly + QStringLiteral("[*]")));
    setWindowModified(m_doc.IsModified());
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The database must not be cleared under a sheet or dialog that still holds edits: the
    // dialog decides first. The close goes on once the dialogs' loops have returned.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        event->ignore();
        if (EndOpenDialogs())
            QTimer::singleShot(0, this, [this] {
                if (!QApplication::activeModalWidget() && !QApplication::activePopupWidget())
                    close();
            });
        return;
    }
    // A close from the task bar may come while the window is minimised: the prompt shows over it.
    if (m_doc.IsModified() && isMinimized())
        showNormal();
    if (!m_doc.SaveModified()) {
        event->ignore();
        return;
    }
    SavePlacement();
    m_doc.ClearDocument();
    event->accept();
}

bool CMainFrame::EndOpenDialogs() {
    // Each round closes the topmost one; one that is still there refused (or could not close).
    QPointer<QWidget> previous;
    while (QWidget* popup = QApplication::activePopupWidget()) {
        if (popup == previous)
            return false;
        previous = popup;
        popup->close();
    }
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (modal == previous)
            return false;
        previous = modal;
        modal->close();
    }
    return true;
}

} // namespace hl
