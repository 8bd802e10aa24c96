#pragma once

#include <QObject>
#include <QStringList>
#include <memory>

#include "app/Commands.h"
#include "app/MainFrame.h"

namespace hl {

class CFtpCommands;
class CNotesDoc;
class Prompter;
class SecretStore;
class SettingsStore;

// What the program does before the application object: names, window icon, a font that fits the
// screen, and the cipher self-test. False when the self-test failed (the user was told) and the
// program must end. The start-up benchmark runs it too.
bool PrepareApplication();

// The application object: runs the start-up sequence, owns the document, the main window and
// the command router, and handles New, Open, Exit and the Help entries (web site, About).
class CNotesApp : public QObject, public CommandTarget {
    Q_OBJECT
public:
    struct Options {
        // The user's settings and Qt's dialogs unless a test brings its own.
        SettingsStore* store = nullptr;
        Prompter* prompter = nullptr;
        bool registerFileAssociation = true;
        bool showStartUpChooser = true;
        CMainFrame::ViewFactory makeView; // the notes tree when empty
        SecretStore* secrets = nullptr;   // the desktop's secret store unless a test brings its own
    };

    CNotesApp();
    explicit CNotesApp(Options options);
    ~CNotesApp() override;

    // The start-up sequence. arguments are the command-line arguments after the program name:
    // an optional database path. False when start-up fails and the program must end.
    bool InitInstance(const QStringList& arguments);

    CNotesDoc& Doc() const { return *m_doc; }
    CMainFrame* Frame() const { return m_frame.get(); }
    CommandRouter& Router() const { return *m_router; }
    SettingsStore& Store() const { return *m_store; }
    Prompter& Prompts() const { return *m_prompter; }

    bool HandlesCommand(CommandId id) const override;
    void RunCommand(CommandId id) override;

    void OnFileNew();
    void OnFileOpen();
    void OnAppAbout();

private:
    Options m_options;
    std::unique_ptr<SettingsStore> m_ownStore;
    std::unique_ptr<Prompter> m_ownPrompter;
    SettingsStore* m_store;
    Prompter* m_prompter;
    std::unique_ptr<CommandRouter> m_router;
    std::unique_ptr<CNotesDoc> m_doc;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<CFtpCommands> m_ftp;
};

// The address the Help menu's web-site entry opens.
inline constexpr const char* kWebSiteUrl = "https://hushledger.example/";
// Opens the web site with the desktop's URL handler; the result is ignored.
void OpenWebSite();

} // namespace hl
