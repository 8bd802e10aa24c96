#pragma once

#include <QString>

namespace hl {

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
    SaveAs = 57604,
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

// Runs a command through the whole routing chain. The application's router implements it, so
// that a view can send its context-menu commands down the chain without knowing the application.
class CommandDispatcher {
public:
    virtual ~CommandDispatcher() = default;
    // False when no target handles the command or its enabling rule refuses it.
    virtual bool Execute(CommandId id) = 0;
};

// The menu caption of a command.
QString CommandText(CommandId id);

} // namespace hl
