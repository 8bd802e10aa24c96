// Feeds arbitrary bytes to the database stream reader; what it accepts must write back and
// read again to the same database.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "model/NotesMgr.h"
#include "storage/FileError.h"
#include "storage/Stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hl::NotesMgr db;
    hl::StreamReader reader(data, size);
    try {
        db.LoadStream(reader);
    } catch (const hl::StreamEnd&) {
        return 0;
    } catch (const hl::StreamBadFormat&) {
        return 0;
    } catch (const hl::WrongPassword&) {
        return 0;
    }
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
