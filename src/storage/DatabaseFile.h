#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

#include "storage/AesCipher.h"
#include "storage/Stream.h"

namespace hl {

class NotesMgr;

inline constexpr std::uint32_t kFileMagic = 0xAF1D7F1Au;
inline constexpr std::size_t kHeaderSize = 64;
inline constexpr std::size_t kBodyOffset = 4 + kHeaderSize;
// Stands in for an empty password when the key is made, so that such files are still enciphered.
inline constexpr std::u16string_view kEmptyPasswordText = u"Wd3!pK9&xR2^mZ";
// The fixed pattern the key of the older file layout starts from.
inline constexpr char kLegacyKeyPattern[] = "Hushledger-1.0 legacy key block!";

void MakeFileKey(std::u16string_view password, std::uint8_t key[32]);
void MakeLegacyKey(std::u16string_view password, std::uint8_t key[32]);

class StreamReader;

// Picks the key from the first bytes of a file (the magic tells the layout) and returns where
// the enciphered body starts: after the header in the current layout, at 0 in the older one.
std::uint64_t SelectKey(const std::uint8_t* head, std::size_t headSize, std::uint64_t fileSize,
                        std::u16string_view password, std::uint8_t key[32]);

// Deciphers what `raw` delivers from the start of a body. Every read is a whole number of
// 16-byte units but for the last, so each unit is deciphered on its own exactly as it was written.
class DecipheringSource : public StreamSource {
public:
    DecipheringSource(StreamSource& raw, const std::uint8_t key[32]);
    std::size_t Read(std::uint8_t* dst, std::size_t max) override;

private:
    StreamSource& m_raw;
    AesCipher m_cipher;
};

// Opens an enciphered file (either layout) and hands parse a reader over its deciphered stream.
// The file is read and deciphered in chunks as parse consumes it.
void ReadEncryptedStream(const std::filesystem::path& path, std::u16string_view password,
                         const std::function<void(StreamReader&)>& parse);

// Builds the file image around a plaintext stream: the stream buffer is enciphered in place and
// becomes the body; header receives the 4 magic bytes and the enciphered 64-byte header, whose
// byte i is made from randomValues[i] (each 0..32767).
void EncipherImage(std::uint8_t header[kBodyOffset], std::uint8_t* stream, std::size_t size,
                   std::u16string_view password, const std::uint16_t randomValues[kHeaderSize]);

// Writes the file beside the old one, flushes it, and only then keeps the old file as path.bak
// and moves the new one into place. On failure the old file is untouched and FileError is raised.
void WriteFileSafely(const std::filesystem::path& path, const std::uint8_t* head, std::size_t headSize,
                     const std::uint8_t* body, std::size_t bodySize);

// An upper bound of the bytes NotesMgr::Store writes, to size the buffer once.
std::size_t EstimatedStreamSize(const NotesMgr& db);

} // namespace hl
