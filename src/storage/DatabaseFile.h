#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

#include "storage/SecureWipe.h"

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

// A deciphered file: the plaintext stream lies in buffer from offset on.
struct Plaintext {
    SecureBytes buffer;
    std::size_t offset = 0;
    const std::uint8_t* data() const { return buffer.data() + offset; }
    std::size_t size() const { return buffer.size() - offset; }
};

class StreamReader;

// Opens an enciphered file (either layout) and hands parse a reader over its deciphered stream.
// The file is read and deciphered in chunks as parse consumes it.
void ReadEncryptedStream(const std::filesystem::path& path, std::u16string_view password,
                         const std::function<void(StreamReader&)>& parse);

// Reads a whole file and deciphers it in place; the layout is told by the magic.
Plaintext ReadEncryptedFile(const std::filesystem::path& path, std::u16string_view password);
// Deciphers a file image already in memory (the same work without the file system).
Plaintext DecipherImage(SecureBytes image, std::u16string_view password);

// Builds the file image around a plaintext stream: the stream buffer is enciphered in place and
// becomes the body; header receives the 4 magic bytes and the enciphered 64-byte header.
// random() must give values 0..32767.
template <class Random>
void EncipherImage(std::uint8_t header[kBodyOffset], std::uint8_t* stream, std::size_t size,
                   std::u16string_view password, Random&& random);
void EncipherImageWithRandom(std::uint8_t header[kBodyOffset], std::uint8_t* stream, std::size_t size,
                             std::u16string_view password, const std::uint16_t randomValues[kHeaderSize]);

template <class Random>
void EncipherImage(std::uint8_t header[kBodyOffset], std::uint8_t* stream, std::size_t size,
                   std::u16string_view password, Random&& random) {
    std::uint16_t values[kHeaderSize];
    for (auto& v : values)
        v = random();
    EncipherImageWithRandom(header, stream, size, password, values);
}

// Writes the file beside the old one, flushes it, and only then keeps the old file as path.bak
// and moves the new one into place. On failure the old file is untouched and FileError is raised.
void WriteFileSafely(const std::filesystem::path& path, const std::uint8_t* head, std::size_t headSize,
                     const std::uint8_t* body, std::size_t bodySize);

// An upper bound of the bytes NotesMgr::Store writes, to size the buffer once.
std::size_t EstimatedStreamSize(const NotesMgr& db);

} // namespace hl
