#pragma once

#include <string>

namespace hl {

// A body is RTF when its first 10 characters, lower-cased, contain "{\rtf", "{\urtf" or "{\pwd".
bool IsRtfText(const std::u16string& body);

// The visible text of an RTF body; a plain body comes back unchanged.
std::u16string RichToPlain(const std::u16string& body);

// Whether an RTF body holds what the editor cannot keep through an edit (a field other than a
// hyperlink, a footnote, a drawing or embedded object, a header or footer).
bool EditorCannotKeep(const std::u16string& body);

} // namespace hl
