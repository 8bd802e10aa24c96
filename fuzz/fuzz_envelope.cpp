// Feeds arbitrary file images through the same layout detection, deciphering source and stream
// reader that Load uses, in pieces as a file is read.
#include <algorithm>
#include <cstdint>

#include "PieceSource.h"
#include "model/NotesMgr.h"
#include "storage/DatabaseFile.h"
#include "storage/FileError.h"
#include "storage/Stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The empty password, so that the seeds decipher to real streams.
    std::uint8_t key[32];
    const auto offset =
        static_cast<std::size_t>(hl::SelectKey(data, std::min<std::size_t>(size, 4), size, u"", key));
    PieceSource raw(data + offset, size - offset, 16 + size % 7 * 16);
    hl::DecipheringSource source(raw, key);
    hl::StreamReader reader(source, size - offset);
    hl::NotesMgr db;
    try {
        db.LoadStream(reader);
    } catch (const hl::StreamEnd&) {
    } catch (const hl::StreamBadFormat&) {
    } catch (const hl::WrongPassword&) {
    }
    return 0;
}
