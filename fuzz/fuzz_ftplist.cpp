// Feeds arbitrary server replies to the FTP listing parsers: a server is outside input. Besides
// crashes and undefined behaviour it checks that every name taken is a plain file name a later
// command can use as it stands: no control character, no slash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ftp/ListingParser.h"

namespace {
void Check(const std::vector<hl::ftp::RemoteFile>& files) {
    for (const auto& file : files) {
        if (file.name.empty())
            std::abort();
        for (const char c : file.name)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '/')
                std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    Check(hl::ftp::ParseMlsd(body));
    Check(hl::ftp::ParseList(body, 1790000000));
    return 0;
}
