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

// File names are bytes, not always valid UTF-8. PathToText keeps every byte: valid UTF-8 decodes
// as usual, and each byte outside a valid sequence becomes U+DC80..U+DCFF (a lone low surrogate,
// which valid UTF-8 never yields). TextToPath gives the bytes back; on text without lone
// surrogates it is plain UTF-8.
std::u16string PathToText(std::string_view bytes);
std::string TextToPath(std::u16string_view text);
// True when the text has a surrogate without its partner (as PathToText gives for stray bytes).
bool HasLoneSurrogate(std::u16string_view text);

} // namespace hl
