/*
 * Answers the questions asked about templates: whether a form's title and first caption are
 * filled, which note still uses a template, and where a template sits in the list. Both searches
 * are linear scans that return the first match.
 */
#include "model/TemplateRules.h"

#include "model/NotesMgr.h"

namespace hl {

bool TitleAccepted(std::u16string_view title) {
    return !title.empty();
}

TemplateFormProblem CheckTemplateForm(std::u16string_view title, std::u16string_view firstCaption) {
    if (!TitleAccepted(title))
        return TemplateFormProblem::EmptyTitle;
    if (firstCaption.empty())
        return TemplateFormProblem::EmptyFirstCaption;
    return TemplateFormProblem::None;
}

const NoteItem* FirstNoteUsingTemplate(const NotesMgr& db, std::int32_t id) {
    // Items is keyed by Id, so the first match is the lowest.
    for (const auto& [itemId, item] : db.Items) {
        if (item.IsFolder == 0 && item.TemplateId == id)
            return &item;
    }
    return nullptr;
}

std::optional<std::size_t> TemplatePosition(const NotesMgr& db, std::int32_t id) {
    for (std::size_t i = 0; i < db.Templates.size(); ++i) {
        // With duplicate Ids, the lower position is returned.
        if (db.Templates[i].Id == id)
            return i;
    }
    return std::nullopt;
}

} // namespace hl
