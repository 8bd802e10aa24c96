#pragma once

namespace hl {

// The code page number of a symbol font (\fcharset2).
inline constexpr int kSymbolCodePage = 42;

// The upper half (bytes 0x80-0xFF) of a single-byte code page as UTF-16, or nullptr when the code
// page is not one we carry (the reader then falls back to 1252).
const char16_t* CodePageTable(int codePage);

// The code page a font's \fcharset selects, or 0 when the charset leaves it to the document.
int CodePageOfCharset(int charset);

// A double-byte code page (932, 936, 949, 950) as decoded by the C library's iconv. A byte that
// leads a pair is flagged; other bytes decode alone. Pairs iconv cannot decode give U+FFFD.
class DoubleByteTable {
public:
    explicit DoubleByteTable(const char* iconvName);
    bool IsLead(unsigned byte) const { return m_lead[byte & 0xFFu]; }
    char16_t Single(unsigned byte) const { return m_single[byte & 0xFFu]; }
    char16_t Pair(unsigned lead, unsigned trail) const { return m_pairs[((lead & 0x7Fu) << 8) | (trail & 0xFFu)]; }

private:
    bool m_lead[256] = {};
    char16_t m_single[256] = {};
    char16_t m_pairs[128 * 256] = {};
};

// The table of a double-byte code page, built on first use, or nullptr for any other code page.
const DoubleByteTable* DoubleByteCodePage(int codePage);

} // namespace hl
