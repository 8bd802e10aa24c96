#include "RichToPlain.h"

#include <string_view>

#include "RtfReader.h"

namespace hl {

bool IsRtfText(const std::u16string& body) {
    std::u16string head = body.substr(0, 10);
    for (char16_t& c : head)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    const std::u16string_view h(head);
    return h.find(u"{\\rtf") != h.npos || h.find(u"{\\urtf") != h.npos || h.find(u"{\\pwd") != h.npos;
}

bool EditorCannotKeep(const std::u16string& body) {
    if (!IsRtfText(body))
        return false;
    RtfReadStatus status;
    ReadRtf(std::u16string_view(body), &status);
    return status.unkept;
}

std::u16string RichToPlain(const std::u16string& body) {
    if (!IsRtfText(body))
        return body;
    return RtfToPlain(std::u16string_view(body));
}

} // namespace hl
