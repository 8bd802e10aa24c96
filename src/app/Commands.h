#pragma once

#include <QObject>
#include <map>
#include <vector>

class QAction;

namespace hl {

class Prompter;

// Command numbers as the resources give them.
enum class CommandId : int {
    NewFolder = 32772,
    NewNote = 32773,
    Delete = 32774,
    DatabasePropertiesFromOpen = 32775,
    DatabaseProperties = 32776,
    FindNext = 32781,
    VisitWebSite = 32782,
    FindAlt = 32784,
    FtpManager = 32804,
    FtpSettings = 32805,
    OpenItem = 32811,
    EditTemplates = 32814,
    New = 57600,
    Open = 57601,
    Save = 57603,
    Copy = 57634,
    Cut = 57635,
    Find = 57636,
    Paste = 57637,
    About = 57664,
    Exit = 57665,
};

// One link of the routing chain: the view, the document, the frame or the application.
class CommandTarget {
public:
    virtual ~CommandTarget() = default;
    virtual bool HandlesCommand(CommandId id) const = 0;
    // The enabling rule; a command without one is always enabled.
    virtual bool CommandEnabled(CommandId) const { return true; }
    virtual void RunCommand(CommandId id) = 0;
};

// Gives each command to the first target of the chain that handles it, and keeps one action
// per command whose enabled state follows the rules. A command no target handles is greyed.
class CommandRouter : public QObject {
    Q_OBJECT
public:
    CommandRouter(Prompter& prompter, QObject* parent = nullptr);

    // In routing order: view, document, frame, application.
    void SetChain(std::vector<CommandTarget*> chain);
    CommandTarget* TargetFor(CommandId id) const;
    bool IsEnabled(CommandId id) const;
    // Runs the command if it is handled and enabled. File errors end the command and are shown.
    bool Execute(CommandId id);

    // The action of a command: menu text, tooltip from the command string, desktop shortcut.
    QAction* Action(CommandId id);
    // Runs the enabling rules for every action made so far.
    void UpdateActions();

private:
    Prompter& m_prompter;
    std::vector<CommandTarget*> m_chain;
    std::map<CommandId, QAction*> m_actions;
};

// The menu caption of a command.
QString CommandText(CommandId id);

} // namespace hl
