// Feeds arbitrary file images to the envelope and then the stream reader, as Load does.
#include <cstdint>
#include <string>

#include "model/NotesMgr.h"
#include "storage/DatabaseFile.h"
#include "storage/FileError.h"
#include "storage/Stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Files of both layouts under the empty password, so that seeds decipher to real streams.
    hl::SecureBytes image(size);
    if (size)
        std::copy(data, data + size, image.data());
    hl::Plaintext plain = hl::DecipherImage(std::move(image), u"");
    hl::NotesMgr db;
    hl::StreamReader reader(plain.data(), plain.size());
    try {
        db.LoadStream(reader);
    } catch (const hl::StreamEnd&) {
    } catch (const hl::StreamBadFormat&) {
    } catch (const hl::WrongPassword&) {
    }
    return 0;
}
