#pragma once

#include <string>

namespace hl {

// A body is RTF when its first 10 characters, lower-cased, contain "{\rtf", "{\urtf" or "{\pwd".
bool IsRtfText(const std::u16string& body);

// The visible text of an RTF body; a plain body comes back unchanged.
std::u16string RichToPlain(const std::u16string& body);

} // namespace hl
