// Feeds arbitrary bytes to the database stream reader, once from memory and once in chunks as
// files are read; both must agree, and what is accepted must write back and read again alike.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "PieceSource.h"
#include "model/NotesMgr.h"
#include "storage/FileError.h"
#include "storage/Stream.h"

namespace {
// 0 accepted, 1 end of data, 2 bad format, 3 wrong password
int Parse(hl::NotesMgr& db, hl::StreamReader& reader) {
    try {
        db.LoadStream(reader);
        return 0;
    } catch (const hl::StreamEnd&) {
        return 1;
    } catch (const hl::StreamBadFormat&) {
        return 2;
    } catch (const hl::WrongPassword&) {
        return 3;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hl::NotesMgr db;
    hl::StreamReader reader(data, size);
    const int outcome = Parse(db, reader);

    PieceSource source(data, size, 16 + size % 61 * 16);
    hl::StreamReader chunked(source, size);
    hl::NotesMgr viaChunks;
    if (Parse(viaChunks, chunked) != outcome)
        std::abort();
    if (outcome != 0)
        return 0;
    if (viaChunks.Items.size() != db.Items.size() || viaChunks.Title != db.Title)
        std::abort();

    std::vector<std::uint8_t> out;
    hl::StreamWriter writer(out);
    db.Store(writer);
    hl::NotesMgr again;
    hl::StreamReader second(out.data(), out.size());
    again.LoadStream(second); // must not throw
    if (again.Items.size() != db.Items.size() || again.Templates.size() != db.Templates.size() ||
        again.Title != db.Title || again.NextItemId != db.NextItemId)
        std::abort();
    return 0;
}
