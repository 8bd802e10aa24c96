#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "model/NoteItem.h"

namespace hl {

class NotesMgr;

// Whether a title may be stored: any text of at least one character, spaces included.
bool TitleAccepted(std::u16string_view title);

// What stops a template form from being accepted; the title is checked first.
enum class TemplateFormProblem { None, EmptyTitle, EmptyFirstCaption };
TemplateFormProblem CheckTemplateForm(std::u16string_view title, std::u16string_view firstCaption);

// The note with the lowest Id whose TemplateId is id, or nullptr. Folders do not count: a
// folder's TemplateId shows nowhere, so it cannot keep a template alive.
const NoteItem* FirstNoteUsingTemplate(const NotesMgr& db, std::int32_t id);

// The position in Templates of the template with that Id.
std::optional<std::size_t> TemplatePosition(const NotesMgr& db, std::int32_t id);

} // namespace hl
