/*
 * Text helpers for UTF-16 strings: case folding, character classes, case-insensitive comparison,
 * trimming, and conversion to and from UTF-8. ASCII follows fixed rules, and every other character
 * goes through one process-wide UTF-8 C locale. Paths travel as raw bytes. PathToText decodes each
 * valid UTF-8 sequence and maps every other byte to U+DC00 plus that byte. TextToPath turns those
 * units back into the same bytes.
 */
#include "model/TextUtil.h"

#include <algorithm>
#include <clocale>
#include <cwctype>
#include <locale.h>

namespace hl {

namespace {
// One UTF-8 C locale for the whole run, so results don't depend on the user's LANG.
locale_t Utf8Locale() {
    // The locale is created on the first call and lives for the whole process. When C.UTF-8 is
    // unavailable, the plain C locale is used instead.
    static locale_t loc = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        if (!l)
            l = newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(nullptr));
        return l;
    }();
    return loc;
}

bool IsSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}
} // namespace

char16_t ToLower(char16_t c) {
    // ASCII is folded by hand: 'A' (0x41) plus 32 gives 'a' (0x61), with no locale call.
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    // A surrogate half alone is no character, so it is returned unchanged.
    if (IsSurrogate(c))
        return c;
    const wint_t lower = towlower_l(static_cast<wint_t>(c), Utf8Locale());
    // A result above 0xFFFF would not fit in one code unit, so the character is then kept as it
    // is.
    return lower <= 0xFFFF ? static_cast<char16_t>(lower) : c;
}

std::u16string ToLower(std::u16string_view s) {
    std::u16string out(s);
    for (auto& c : out)
        c = ToLower(c);
    return out;
}

// Each code unit is folded before comparing. When one string is a prefix of the other, the shorter
// one sorts first: "ab" comes before "ABC".
int CompareNoCase(std::u16string_view a, std::u16string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t x = ToLower(a[i]);
        const char16_t y = ToLower(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

bool IsSpace(char16_t c) {
    // In ASCII the spaces are the space character plus tab, line feed, vertical tab, form feed and
    // carriage return (0x09 to 0x0D).
    if (c < 0x80)
        return c == u' ' || (c >= 0x09 && c <= 0x0D);
    return !IsSurrogate(c) && iswspace_l(static_cast<wint_t>(c), Utf8Locale());
}

bool IsPunct(char16_t c) {
    if (IsSurrogate(c))
        return false;
    return iswpunct_l(static_cast<wint_t>(c), Utf8Locale());
}

std::u16string Trim(std::u16string_view s) {
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end && IsSpace(s[begin]))
        ++begin;
    // This loop stops at begin, so an all-space string gives an empty result.
    while (end > begin && IsSpace(s[end - 1]))
        --end;
    return std::u16string(s.substr(begin, end - begin));
}

std::string ToUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        // A high surrogate followed by a low one forms one code point: U+D83D U+DE00 gives 0x10000
        // + (0x3D << 10) + 0x200 = 0x1F600.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        // UTF-8 takes one byte below 0x80, two below 0x800, three below 0x10000 and four above;
        // for example, U+00E9 gives C3 A9.
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// Decodes leniently: a malformed lead byte, a truncated sequence, an overlong form, a surrogate or
// a value past U+10FFFF each become one U+FFFD for the bytes consumed.
std::u16string FromUtf8(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        char32_t cp = 0xFFFD;
        std::size_t len = 1;
        // The bounds test keeps a sequence cut off at the end of the input from being read past
        // it.
        auto cont = [&](std::size_t k) {
            return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        };
        auto at = [&](std::size_t k) {
            return static_cast<char32_t>(static_cast<unsigned char>(s[i + k]) & 0x3F);
        };
        if (b0 < 0x80) {
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0 && cont(1)) {
            cp = ((b0 & 0x1F) << 6) | at(1);
            len = 2;
            // An overlong form is refused: C0 80 decodes to 0, which is below 0x80.
            if (cp < 0x80)
                cp = 0xFFFD;
        } else if ((b0 & 0xF0) == 0xE0 && cont(1) && cont(2)) {
            cp = ((b0 & 0x0F) << 12) | (at(1) << 6) | at(2);
            len = 3;
            if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))
                cp = 0xFFFD;
        } else if ((b0 & 0xF8) == 0xF0 && cont(1) && cont(2) && cont(3)) {
            cp = ((b0 & 0x07) << 18) | (at(1) << 12) | (at(2) << 6) | at(3);
            len = 4;
            if (cp < 0x10000 || cp > 0x10FFFF)
                cp = 0xFFFD;
        }
        // Code points above U+FFFF are split into a surrogate pair, so 0x1F600 becomes D83D DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        // After a bad lead byte, len stays 1, so decoding resumes at the very next byte.
        i += len;
    }
    return out;
}

namespace {
// The length of the valid, shortest-form UTF-8 sequence at s[i] (no surrogates, at most
// U+10FFFF), or 0 when there is none.
std::size_t ValidSequence(std::string_view s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    // Callers pass i inside s, so left is at least 1, and cont checks k against left before
    // reading.
    const std::size_t left = s.size() - i;
    const unsigned char b0 = b(0);
    if (b0 < 0x80)
        return 1;
    auto cont = [&](std::size_t k) { return k < left && (b(k) & 0xC0) == 0x80; };
    // C0 and C1 can only start overlong two-byte forms, so they are not accepted as leads.
    if (b0 >= 0xC2 && b0 <= 0xDF)
        return cont(1) ? 2 : 0;
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        if (!cont(1) || !cont(2))
            return 0;
        // After E0, a second byte of A0 or more is needed to reach U+0800; after ED, A0 or more
        // would encode U+D800 to U+DFFF.
        if ((b0 == 0xE0 && b(1) < 0xA0) || (b0 == 0xED && b(1) >= 0xA0))
            return 0; // overlong, or a surrogate
        return 3;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3))
            return 0;
        if ((b0 == 0xF0 && b(1) < 0x90) || (b0 == 0xF4 && b(1) >= 0x90))
            return 0; // overlong, or past U+10FFFF
        return 4;
    }
    return 0;
}
} // namespace

std::u16string PathToText(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t len = ValidSequence(bytes, i);
        if (len == 0) {
            // A byte that starts no valid sequence becomes a lone low surrogate, so 0xFF gives
            // U+DCFF. Bytes below 0x80 are always valid, so only U+DC80 to U+DCFF arise here.
            out += static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(bytes[i]));
            ++i;
        } else {
            // Each valid sequence is decoded on its own, so FromUtf8 never sees a bad byte here.
            out += FromUtf8(bytes.substr(i, len));
            i += len;
        }
    }
    return out;
}

std::string TextToPath(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0; // the run of ordinary text not yet converted
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // A proper pair is stepped over whole, so its low half is not taken for an escaped byte.
        const bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                          text[i + 1] <= 0xDFFF;
        if (pair) {
            ++i;
        } else if (c >= 0xDC80 && c <= 0xDCFF) {
            out += ToUtf8(text.substr(start, i - start));
            out += static_cast<char>(c - 0xDC00);
            start = i + 1;
        }
    }
    // The ordinary text after the last escape is encoded here; with no escapes, this is the whole
    // string.
    out += ToUtf8(text.substr(start));
    return out;
}

bool HasLoneSurrogate(std::u16string_view text) {
    // Pairs are stepped over, and any other surrogate unit counts as lone, including a path byte
    // escaped by PathToText.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
            ++i;
        else if (c >= 0xD800 && c <= 0xDFFF)
            return true;
    }
    return false;
}

} // namespace hl
