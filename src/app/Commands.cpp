/*
 * Routes each command id to the first target in a chain that handles it, and keeps one QAction per
 * command with its shortcut and toolbar icon from a static table. Triggering an action calls
 * Execute, and both SetChain and Execute refresh every cached action's enabled state. File errors
 * thrown by a command are caught here and shown as a stop message.
 */
#include "app/Commands.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <exception>

#include "app/AppResources.h"
#include "storage/FileError.h"
#include "widgets/Prompter.h"
#include "widgets/Strings.h"

namespace hl {

namespace {

// The shortcut is UnknownKey when a command has none.
struct CommandInfo {
    CommandId id;
    QKeySequence::StandardKey shortcut;
    const char* icon; // toolbar picture under :/toolbar, or nullptr
};

constexpr CommandInfo kCommands[] = {
    {CommandId::New, QKeySequence::New, nullptr},
    {CommandId::Open, QKeySequence::Open, nullptr},
    {CommandId::Save, QKeySequence::Save, nullptr},
    {CommandId::SaveAs, QKeySequence::SaveAs, nullptr},
    {CommandId::Exit, QKeySequence::Quit, nullptr},
    {CommandId::Cut, QKeySequence::Cut, "cut"},
    {CommandId::Copy, QKeySequence::Copy, "copy"},
    {CommandId::Paste, QKeySequence::Paste, "paste"},
    {CommandId::OpenItem, QKeySequence::UnknownKey, nullptr},
    {CommandId::NewFolder, QKeySequence::UnknownKey, nullptr},
    {CommandId::NewNote, QKeySequence::UnknownKey, "newnote"},
    {CommandId::Delete, QKeySequence::Delete, "delete"},
    {CommandId::DatabaseProperties, QKeySequence::UnknownKey, nullptr},
    {CommandId::DatabasePropertiesFromOpen, QKeySequence::UnknownKey, nullptr},
    {CommandId::VisitWebSite, QKeySequence::UnknownKey, nullptr},
    {CommandId::About, QKeySequence::UnknownKey, "about"},
    {CommandId::Find, QKeySequence::Find, "find"},
    {CommandId::FindAlt, QKeySequence::UnknownKey, nullptr},
    {CommandId::FindNext, QKeySequence::FindNext, nullptr},
    {CommandId::FtpManager, QKeySequence::UnknownKey, nullptr},
    {CommandId::FtpSettings, QKeySequence::UnknownKey, nullptr},
    {CommandId::EditTemplates, QKeySequence::UnknownKey, nullptr},
};

// Linear search; a command missing from kCommands yields null, and its action then gets neither
// shortcut nor icon.
const CommandInfo* Info(CommandId id) {
    for (const CommandInfo& info : kCommands)
        if (info.id == id)
            return &info;
    return nullptr;
}

// Loads both sizes, so "cut" gives ":/toolbar/cut-16.png" and ":/toolbar/cut-32.png", and
// registers the resources first so these paths resolve.
QIcon ToolbarIcon(const char* name) {
    InitAppResources();
    QIcon icon;
    const QString base = QStringLiteral(":/toolbar/") + QString::fromLatin1(name);
    icon.addFile(base + QStringLiteral("-16.png"), QSize(16, 16));
    icon.addFile(base + QStringLiteral("-32.png"), QSize(32, 32));
    return icon;
}

} // namespace

CommandRouter::CommandRouter(Prompter& prompter, QObject* parent) : QObject(parent), m_prompter(prompter) {}

void CommandRouter::SetChain(std::vector<CommandTarget*> chain) {
    m_chain = std::move(chain);
    UpdateActions();
}

// The first match wins: a target that handles a command shadows later ones even when its own
// CommandEnabled is false, since nothing looks further down the chain. Null entries are skipped.
CommandTarget* CommandRouter::TargetFor(CommandId id) const {
    for (CommandTarget* target : m_chain)
        if (target && target->HandlesCommand(id))
            return target;
    return nullptr;
}

bool CommandRouter::IsEnabled(CommandId id) const {
    const CommandTarget* target = TargetFor(id);
    return target && target->CommandEnabled(id);
}

bool CommandRouter::Execute(CommandId id) {
    CommandTarget* target = TargetFor(id);
    if (!target || !target->CommandEnabled(id))
        return false;
    try {
        target->RunCommand(id);
    } catch (const FileError& error) {
        // Undoes one override cursor so one set before the error does not stay; exceptions other
        // than FileError pass through.
        QApplication::restoreOverrideCursor();
        m_prompter.Message(QApplication::activeWindow(), QString::fromStdString(error.what()), MsgIcon::Stop);
    }
    // Enablement is refreshed and Executed emitted whether the command completed or failed with a
    // file error.
    UpdateActions();
    Q_EMIT Executed(id);
    return true;
}

QAction* CommandRouter::Action(CommandId id) {
    // One action per id, owned by the router, so the menu, toolbar and window shortcuts share one
    // enabled state.
    auto it = m_actions.find(id);
    if (it != m_actions.end())
        return it->second;
    auto* action = new QAction(CommandText(id), this);
    const QString tooltip = CommandTooltip(static_cast<int>(id));
    if (!tooltip.isEmpty())
        action->setToolTip(tooltip);
    action->setStatusTip(CommandPrompt(static_cast<int>(id)));
    if (const CommandInfo* info = Info(id)) {
        if (info->shortcut != QKeySequence::UnknownKey)
            action->setShortcuts(info->shortcut);
        if (info->icon)
            action->setIcon(ToolbarIcon(info->icon));
    }
    action->setEnabled(IsEnabled(id));
    connect(action, &QAction::triggered, this, [this, id] { Execute(id); });
    m_actions.emplace(id, action);
    return action;
}

void CommandRouter::UpdateActions() {
    for (auto& [id, action] : m_actions)
        action->setEnabled(IsEnabled(id));
}

} // namespace hl
