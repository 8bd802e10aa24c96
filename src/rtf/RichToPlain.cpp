/*
 * Tells RTF bodies from plain ones by markers in their first ten characters; only RTF goes to the
 * reader, either for its visible text or for the status flag that says the editor cannot keep it.
 */
#include "RichToPlain.h"

#include <algorithm>
#include <string_view>

#include "RtfReader.h"

namespace hl {

bool IsRtfText(const std::u16string& body) {
    // Lower-cased in a fixed buffer: every body shown as text passes here.
    char16_t head[10];
    const std::size_t n = std::min<std::size_t>(body.size(), 10);
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = body[i];
        head[i] = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
    }
    const std::u16string_view h(head, n);
    // A marker must lie wholly inside those ten characters, so "{\rtf" that starts at index 6 is
    // not found.
    return h.find(u"{\\rtf") != h.npos || h.find(u"{\\urtf") != h.npos || h.find(u"{\\pwd") != h.npos;
}

bool EditorCannotKeep(const std::u16string& body) {
    if (!IsRtfText(body))
        return false;
    RtfReadStatus status;
    // The reader's result is dropped; only the unkept flag it sets in status decides the answer.
    ReadRtf(std::u16string_view(body), &status);
    return status.unkept;
}

std::u16string RichToPlain(const std::u16string& body) {
    if (!IsRtfText(body))
        return body;
    return RtfToPlain(std::u16string_view(body));
}

} // namespace hl
