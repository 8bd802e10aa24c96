// Feeds arbitrary bytes to the RTF reader. Besides crashes, leaks and undefined behaviour it checks
// the codec's own promises: the plain-text path and the document path see the same text, a body
// read as UTF-16 reads like its bytes, and what the writer makes reads back to the same text and
// then to a fixed point.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "rtf/RichToPlain.h"
#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const hl::RtfDocument doc = hl::ReadRtf(input);
    const std::u16string plain = hl::RtfToPlain(input);
    if (hl::DocumentToPlain(doc) != plain)
        std::abort();

    const std::u16string body(data, data + size);
    if (hl::RtfToPlain(std::u16string_view(body)) != plain)
        std::abort();
    if (hl::IsRtfText(body) && hl::RichToPlain(body) != plain)
        std::abort();

    const hl::RtfDocument again = hl::ReadRtf(hl::WriteRtf(doc));
    if (hl::DocumentToPlain(again) != plain)
        std::abort();
    if (!(hl::ReadRtf(hl::WriteRtf(again)) == again))
        std::abort();
    return 0;
}
