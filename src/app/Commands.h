#pragma once

#include <QObject>
#include <map>
#include <vector>

#include "document/CommandTarget.h"

class QAction;

namespace hl {

class Prompter;

// Gives each command to the first target of the chain that handles it, and keeps one action
// per command whose enabled state follows the rules. A command no target handles is greyed.
class CommandRouter : public QObject, public CommandDispatcher {
    Q_OBJECT
public:
    CommandRouter(Prompter& prompter, QObject* parent = nullptr);

    // In routing order: view, document, frame, application.
    void SetChain(std::vector<CommandTarget*> chain);
    CommandTarget* TargetFor(CommandId id) const;
    bool IsEnabled(CommandId id) const;
    // Runs the command if it is handled and enabled. File errors end the command and are shown.
    bool Execute(CommandId id) override;

    // The action of a command: menu text, tooltip from the command string, desktop shortcut.
    QAction* Action(CommandId id);
    // Runs the enabling rules for every action made so far.
    void UpdateActions();

Q_SIGNALS:
    // A command ran (whether or not it changed anything).
    void Executed(CommandId id);

private:
    Prompter& m_prompter;
    std::vector<CommandTarget*> m_chain;
    std::map<CommandId, QAction*> m_actions;
};

} // namespace hl
