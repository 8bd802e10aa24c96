#pragma once

#include <QMainWindow>
#include <functional>

#include "app/Commands.h"

class QMenu;
class QSplitter;
class QToolBar;

namespace hl {

class CNotePreview;
class CNotesDoc;
class CViewBase;
class SettingsStore;
class SoftKeyBar;

// From this width on, the main window shows the selected item's preview beside the tree.
inline constexpr int kPreviewMinWindowWidth = 720;

// The single top-level window: the command bar (toolbar) on top, the view as the only client,
// and the soft-key bar at the bottom with "New" and the "Menu" popup. Closing it (title bar,
// Exit, a phone's task switcher) ends the application through the save prompt; minimising only
// minimises. A close that comes while a dialog is open lets the dialog decide first.
class CMainFrame : public QMainWindow, public CommandTarget {
    Q_OBJECT
public:
    using ViewFactory = std::function<CViewBase*(CNotesDoc&, QWidget* parent)>;

    CMainFrame(CNotesDoc& doc, CommandRouter& router, const ViewFactory& makeView, SettingsStore* store = nullptr,
               QWidget* parent = nullptr);

    CViewBase* View() const { return m_view; }
    // The preview beside a notes tree (hidden on a narrow window); nullptr for another view.
    CNotePreview* Preview() const { return m_preview; }
    QSplitter* Splitter() const { return m_splitter; }
    SoftKeyBar* SoftKeys() const { return m_softKeys; }
    QMenu* MainMenu() const { return m_menu; }
    QToolBar* CommandBar() const { return m_commandBar; }
    // Fills a handheld screen; on a desktop, where the window was when it last closed (moved
    // onto the screen if it would stick out), or the first time a window of a handheld's
    // proportions, centred.
    void PlaceOnScreen();
    // The popup of the main menu with this caption ("File", "Edit", "Tools", "Help").
    QMenu* Popup(const QString& caption) const;

    bool HandlesCommand(CommandId) const override { return false; }
    void RunCommand(CommandId) override {}

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenu();
    void BuildCommandBar();
    void UpdateTitle();
    void UpdateCommands();
    // Shows the preview from kPreviewMinWindowWidth on and hides it below.
    void UpdatePreviewPane();
    // Gives the tree its remembered width beside the preview once the splitter has its size.
    void ApplyTreeWidth();
    void SavePlacement();
    // Asks every open dialog and menu to close, topmost first, as its own close button would.
    // False when one of them stays open.
    static bool EndOpenDialogs();

    CNotesDoc& m_doc;
    CommandRouter& m_router;
    SettingsStore* m_store;
    CViewBase* m_view = nullptr;
    QSplitter* m_splitter = nullptr;
    CNotePreview* m_preview = nullptr;
    // The preview was just shown: the tree takes its remembered width at the next layout.
    bool m_treeWidthDue = false;
    // The tree's width beside the preview that the user chose (0: none yet).
    int m_treeWidth = 0;
    SoftKeyBar* m_softKeys = nullptr;
    QMenu* m_menu = nullptr;
    QToolBar* m_commandBar = nullptr;
};

} // namespace hl
