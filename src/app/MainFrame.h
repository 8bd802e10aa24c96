#pragma once

#include <QMainWindow>
#include <functional>

#include "app/Commands.h"

class QMenu;
class QToolBar;

namespace hl {

class CNotesDoc;
class CViewBase;
class SoftKeyBar;

// The single top-level window: the command bar (toolbar) on top, the view as the only client,
// and the soft-key bar at the bottom with "New" and the "Menu" popup. Closing it (title bar,
// Exit, a phone's task switcher) ends the application through the save prompt; minimising only
// minimises. A close that comes while a dialog is open lets the dialog decide first.
class CMainFrame : public QMainWindow, public CommandTarget {
    Q_OBJECT
public:
    using ViewFactory = std::function<CViewBase*(CNotesDoc&, QWidget* parent)>;

    CMainFrame(CNotesDoc& doc, CommandRouter& router, const ViewFactory& makeView, QWidget* parent = nullptr);

    CViewBase* View() const { return m_view; }
    SoftKeyBar* SoftKeys() const { return m_softKeys; }
    QMenu* MainMenu() const { return m_menu; }
    QToolBar* CommandBar() const { return m_commandBar; }
    // Fills a handheld screen; on a desktop, a window of a handheld's proportions, centred.
    void PlaceOnScreen();
    // The popup of the main menu with this caption ("File", "Edit", "Tools", "Help").
    QMenu* Popup(const QString& caption) const;

    bool HandlesCommand(CommandId) const override { return false; }
    void RunCommand(CommandId) override {}

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenu();
    void BuildCommandBar();
    void UpdateTitle();
    void UpdateCommands();
    // Asks every open dialog and menu to close, topmost first, as its own close button would.
    // False when one of them stays open.
    static bool EndOpenDialogs();

    CNotesDoc& m_doc;
    CommandRouter& m_router;
    CViewBase* m_view = nullptr;
    SoftKeyBar* m_softKeys = nullptr;
    QMenu* m_menu = nullptr;
    QToolBar* m_commandBar = nullptr;
};

} // namespace hl
