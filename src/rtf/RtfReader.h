#pragma once

#include <string>
#include <string_view>

#include "RtfDocument.h"

namespace hl {

// What went wrong in a best-effort read; the text and formats read so far are kept either way.
struct RtfReadStatus {
    bool unbalanced = false; // the input ended inside a group or closed more groups than it opened
    bool tooDeep = false;    // groups nested beyond the limit shared their parent's state
    bool notRtf = false;     // the input does not start with a group
    bool unkept = false;     // holds what the editor cannot keep: a field other than a hyperlink,
                             // a footnote, a drawing object, an embedded object, a header or footer
};

// Readers of RTF text. The 8-bit form takes the bytes of a file; the UTF-16 form takes a stored
// body, whose characters up to U+00FF stand for bytes (anything above is taken as a character).
// Neither recurses on input structure: groups live on an explicit, bounded stack.
RtfDocument ReadRtf(std::string_view rtf, RtfReadStatus* status = nullptr);
RtfDocument ReadRtf(std::u16string_view rtf, RtfReadStatus* status = nullptr);

// The visible text only (no document is built): paragraphs and line breaks end with "\n", table
// cells are separated by a tab, the paragraph mark that closes the document adds nothing.
std::u16string RtfToPlain(std::string_view rtf, RtfReadStatus* status = nullptr);
std::u16string RtfToPlain(std::u16string_view rtf, RtfReadStatus* status = nullptr);

// The visible text of an already read document, by the same rules.
std::u16string DocumentToPlain(const RtfDocument& doc);

} // namespace hl
