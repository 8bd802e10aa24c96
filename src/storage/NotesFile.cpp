// Load and Save: the stream, the envelope, the backup and the recent-files list together.
#include "model/NotesMgr.h"
#include "model/TextUtil.h"
#include "storage/DatabaseFile.h"
#include "storage/FileError.h"
#include "storage/SecureWipe.h"
#include "storage/Stream.h"

namespace hl {

bool NotesMgr::Load(const std::filesystem::path& path) {
    // Read into a fresh database and swap it in only when the whole stream was read, so a
    // damaged file never leaves a half-filled database that a later save would write out.
    NotesMgr fresh;
    fresh.m_random = m_random;
    try {
        ReadEncryptedStream(path, Password, [&fresh](StreamReader& reader) { fresh.LoadStream(reader); });
    } catch (const StreamEnd&) {
        throw FileError(FileError::Cause::EndOfFile, path);
    } catch (const StreamBadFormat&) {
        throw FileError(FileError::Cause::BadFormat, path);
    }
    m_random = fresh.m_random;
    SwapContent(fresh);
    Dirty = false;
    AddRecentFile(PathToText(path.native()));
    return true;
}

bool NotesMgr::Save(const std::filesystem::path& path) {
    SecureBytes stream;
    stream.bytes().reserve(EstimatedStreamSize(*this));
    StreamWriter writer(stream.bytes());
    Store(writer);
    std::uint16_t random[kHeaderSize];
    for (auto& value : random)
        value = NextRandom();
    std::uint8_t head[kBodyOffset];
    EncipherImage(head, stream.data(), stream.size(), Password, random);
    WriteFileSafely(path, head, sizeof head, stream.data(), stream.size());
    Dirty = false;
    AddRecentFile(PathToText(path.native()));
    return true;
}

} // namespace hl
