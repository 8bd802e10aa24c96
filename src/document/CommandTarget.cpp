/*
 * Gives a command's menu caption by looking it up in a fixed table, and falls back to the
 * command's status prompt for commands the table does not list.
 */
#include "document/CommandTarget.h"

#include "widgets/Strings.h"

namespace hl {

namespace {

// Pairs a command number with the string id of its caption. Two commands may share one caption.
struct CommandCaption {
    CommandId id;
    int textId;
};

// Commands without a caption of their own show their status prompt.
constexpr CommandCaption kCaptions[] = {
    {CommandId::New, ids::MenuNew},
    {CommandId::Open, ids::MenuOpen},
    {CommandId::Save, ids::MenuSave},
    {CommandId::SaveAs, ids::MenuSaveAs},
    {CommandId::Exit, ids::MenuExit},
    {CommandId::Cut, ids::MenuCut},
    {CommandId::Copy, ids::MenuCopy},
    {CommandId::Paste, ids::MenuPaste},
    {CommandId::OpenItem, ids::MenuOpenItem},
    {CommandId::NewNote, ids::MenuNewNote},
    {CommandId::Delete, ids::MenuDelete},
    {CommandId::DatabaseProperties, ids::MenuDatabaseProperties},
    {CommandId::DatabasePropertiesFromOpen, ids::MenuDatabaseProperties},
    {CommandId::VisitWebSite, ids::MenuVisitWebSite},
    {CommandId::About, ids::MenuAbout},
    {CommandId::Find, ids::MenuFind},
    {CommandId::FindAlt, ids::MenuFind},
    {CommandId::FindNext, ids::MenuFindNext},
    {CommandId::FtpManager, ids::MenuFtpManager},
    {CommandId::FtpSettings, ids::MenuFtpSettings},
    {CommandId::EditTemplates, ids::MenuEditTemplates},
};

} // namespace

// Linear search, where the first match wins. Find and FindAlt both show MenuFind, while NewFolder
// (32772) is missing from the table and gets CommandPrompt(32772).
QString CommandText(CommandId id) {
    for (const CommandCaption& caption : kCaptions)
        if (caption.id == id)
            return Str(caption.textId);
    return CommandPrompt(static_cast<int>(id));
}

} // namespace hl
