#pragma once

namespace hl {

// The upper half (bytes 0x80-0xFF) of a single-byte code page as UTF-16, or nullptr when the code
// page is not one we carry (the reader then falls back to 1252).
const char16_t* CodePageTable(int codePage);

// The code page a font's \fcharset selects, or 0 when the charset leaves it to the document.
int CodePageOfCharset(int charset);

} // namespace hl
