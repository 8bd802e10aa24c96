#pragma once

#include <string>
#include <string_view>

namespace hl {

// Lower-casing and character classes for UTF-16 text, independent of the process locale.
char16_t ToLower(char16_t c);
std::u16string ToLower(std::u16string_view s);
bool EqualsNoCase(std::u16string_view a, std::u16string_view b);
// <0, 0, >0 comparing lower-cased code units.
int CompareNoCase(std::u16string_view a, std::u16string_view b);
bool IsSpace(char16_t c);
bool IsPunct(char16_t c);
std::u16string Trim(std::u16string_view s);

std::string ToUtf8(std::u16string_view s);
// Invalid UTF-8 sequences become U+FFFD.
std::u16string FromUtf8(std::string_view s);

} // namespace hl
